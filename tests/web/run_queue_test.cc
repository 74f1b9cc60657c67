/*
 * Submits small runs to a RunQueue and follows them by id until they reach an end state. Two
 * executors stand behind the queue: a gate that holds runs in memory, for the tests of waiting and
 * removal, and the real child process executor started on shell scripts, for exit statuses, time
 * limits and shutdown. Runs execute on the queue's workers while the test thread polls find, so
 * the tests first wait for a known state before they check limits or times.
 */
#include "web/run_queue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace helixor::web {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A scratch directory for the runs, removed with the fixture.
class RunQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("helixor-run-queue-test-" + random_hex(6));
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // An executable shell script with this body, outside the runs' root.
  std::string script(const std::string& body) {
    const fs::path path = root_.parent_path() / (root_.filename().string() + "-program.sh");
    // The temporary stream closes the script at the end of the statement, before anything executes
    // it. The path is the same for every call in one test, so a later script replaces the earlier
    // one.
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path, fs::perms::owner_all);
    scripts_.push_back(path);
    return path.string();
  }
  ~RunQueueTest() override {
    // The scripts lie beside root_, so TearDown does not reach them. A path listed twice does no
    // harm: remove on a missing file just returns false.
    for (const fs::path& p : scripts_) fs::remove(p);
  }

  // Waits until the run has ended.
  static RunView finished(const RunQueue& queue, const std::string& id) {
    // Gives up after about 10 s (2000 waits of 5 ms), so a run that hangs fails the test instead
    // of blocking it. An unknown id is polled like an unfinished run.
    for (int i = 0; i < 2000; ++i) {
      std::optional<RunView> view = queue.find(id);
      if (view && view->state != RunState::kQueued && view->state != RunState::kRunning)
        return *view;
      std::this_thread::sleep_for(5ms);
    }
    ADD_FAILURE() << "run " << id << " never ended";
    return {};
  }

  static std::string read(const fs::path& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
  }

  fs::path root_;
  std::vector<fs::path> scripts_;
};

// Holds every run until released.
class GateExecutor final : public RunExecutor {
 public:
  Execution execute(const fs::path&, std::chrono::milliseconds,
                    const std::atomic<bool>& cancel) override {
    std::unique_lock lock(mutex_);
    ++started_;
    started_changed_.notify_all();
    // The condition is tested before waiting, so a run that starts after open() passes straight
    // through.
    open_changed_.wait(lock, [&] { return open_ || cancel.load(); });
    return {Execution::Kind::kFinished, 0, ""};
  }
  void wait_started(int n) {
    std::unique_lock lock(mutex_);
    // started_ only grows, so a start that came before this call is not missed.
    started_changed_.wait(lock, [&] { return started_ >= n; });
  }
  void open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    open_changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable started_changed_;
  std::condition_variable open_changed_;
  int started_ = 0;
  bool open_ = false;
};

TEST_F(RunQueueTest, RunsBeyondTheWaitingLimitAreBusyAndTheOthersAllRun) {
  auto gate = std::make_unique<GateExecutor>();
  // The queue takes over the pointer, but the object stays where it is, so the test can still
  // reach the gate through this reference.
  GateExecutor& g = *gate;
  RunQueueSettings settings;
  settings.workers = 1;
  settings.max_waiting = 64;
  RunQueue queue(root_, std::move(gate), settings);
  std::vector<std::string> ids(65);
  std::string error;
  ASSERT_EQ(queue.submit("T\nEOF\n", ids[0], error), RunQueue::Submitted::kAccepted);
  // Without this wait the first run could still count as waiting, and the 65th submit would be
  // refused. With it, one runs and 64 wait, and the 66th is busy.
  g.wait_started(1);  // the worker holds the first; 64 may wait
  for (int i = 1; i <= 64; ++i) {
    ASSERT_EQ(queue.submit("T\nEOF\n", ids[i], error), RunQueue::Submitted::kAccepted) << i;
  }
  std::string busy;
  EXPECT_EQ(queue.submit("T\nEOF\n", busy, error), RunQueue::Submitted::kBusy);
  EXPECT_EQ(queue.find(ids[64])->state, RunState::kQueued);
  EXPECT_EQ(read(root_ / ids[64] / "INPUT"), "T\nEOF\n");
  g.open();
  for (const std::string& id : ids) EXPECT_EQ(finished(queue, id).state, RunState::kDone);
  EXPECT_EQ(queue.submit("T\nEOF\n", busy, error), RunQueue::Submitted::kAccepted);
}

TEST_F(RunQueueTest, TheOldestFinishedRunsAreRemoved) {
  auto gate = std::make_unique<GateExecutor>();
  gate->open();
  RunQueueSettings settings;
  settings.workers = 1;
  settings.max_kept = 2;
  RunQueue queue(root_, std::move(gate), settings);
  std::vector<std::string> ids(4);
  std::string error;
  for (std::string& id : ids) {
    ASSERT_EQ(queue.submit("T\n", id, error), RunQueue::Submitted::kAccepted);
    // Waiting here makes the runs end in the order of ids. Of four with two kept, 0 and 1 must be
    // gone from both the queue and the disk.
    finished(queue, id);
  }
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(queue.find(ids[i]).has_value(), i >= 2) << i;
    EXPECT_EQ(fs::exists(root_ / ids[i]), i >= 2) << i;
  }
}

TEST_F(RunQueueTest, TheChildProcessEndsAsTheProgramOrTheLimitSays) {
  struct Case {
    const char* what;
    std::string body;  // of the program's script; "" for a program that does not exist
    std::chrono::milliseconds limit;
    RunState state;
    int exit_status;
    std::string console;  // CONSOLE.TXT holds this (with the run's directory for DIR)
    std::string error;    // the start of the run's error
  };
  // Any exit of the program is kDone, even status 3; a signal gives 128 plus its number, so 9
  // becomes 137. Runs stopped by the limit or never started have -1. exec makes sleep replace the
  // shell, so ending the child ends the sleep itself.
  const std::vector<Case> cases = {
      {"arguments and console", "echo \"$1 $2\"; echo oops >&2; exit 0", 10s, RunState::kDone, 0,
       "--batch DIR\noops\n", ""},
      {"exit status", "exit 3", 10s, RunState::kDone, 3, "", ""},
      {"no keyboard", "cat; echo end", 10s, RunState::kDone, 0, "end\n", ""},
      {"killed by a signal", "kill -9 $$", 10s, RunState::kDone, 137, "", ""},
      {"time limit", "exec sleep 30", 200ms, RunState::kTimedOut, -1, "",
       "the run took longer than 0.2 s"},
      {"no program", "", 10s, RunState::kFailed, -1, "", "cannot start"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string program =
        c.body.empty() ? (root_ / "no-such-program").string() : script(c.body);
    RunQueueSettings settings;
    settings.time_limit = c.limit;
    RunQueue queue(root_, std::make_unique<ChildProcessExecutor>(program), settings);
    std::string id;
    std::string error;
    ASSERT_EQ(queue.submit("T\n", id, error), RunQueue::Submitted::kAccepted);
    const auto start = std::chrono::steady_clock::now();
    const RunView view = finished(queue, id);
    EXPECT_LT(std::chrono::steady_clock::now() - start, c.limit + 5s);
    EXPECT_EQ(view.state, c.state);
    EXPECT_EQ(view.exit_status, c.exit_status);
    // Only the start is compared, as the rest of the message may vary.
    EXPECT_EQ(view.error.substr(0, c.error.size()), c.error);
    std::string console = c.console;
    const auto at = console.find("DIR");
    if (at != std::string::npos) console.replace(at, 3, view.directory.string());
    if (c.state == RunState::kDone) {
      EXPECT_EQ(read(view.directory / std::string(kConsoleFile)), console);
    }
  }
}

TEST_F(RunQueueTest, ShutdownStopsARunningChildAtOnce) {
  RunQueue queue(root_, std::make_unique<ChildProcessExecutor>(script("exec sleep 30")), {});
  std::string id;
  std::string error;
  ASSERT_EQ(queue.submit("T\n", id, error), RunQueue::Submitted::kAccepted);
  while (queue.find(id)->state == RunState::kQueued) std::this_thread::sleep_for(5ms);
  // The run has left the queue by now, so shutdown meets a started child. Returning within 5 s
  // shows that the 30 s sleep was ended, not waited out.
  const auto start = std::chrono::steady_clock::now();
  queue.shutdown();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  // Checked without polling: the end state must be set when shutdown returns, and find must still
  // answer.
  EXPECT_EQ(queue.find(id)->state, RunState::kFailed);
  EXPECT_EQ(queue.submit("T\n", id, error), RunQueue::Submitted::kFailed);
}

}  // namespace
}  // namespace helixor::web

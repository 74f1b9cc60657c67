/*
 * Takes design runs from submission to result on a fixed set of worker threads. submit writes the
 * INPUT into a new directory and queues the run's id; a worker takes the id, lets the executor
 * carry out the run with the lock released, and records how it ended. mutex_ guards the run table
 * and both id queues, while stopping_ is atomic because the executor polls it without the lock.
 * Finished runs stay available to find until enough newer ones push them out, directory included.
 */
#include "web/run_queue.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

// POSIX leaves it to the program to declare environ, which hands the server's environment on to
// the child.
extern char** environ;

namespace helixor::web {
namespace {

using Clock = std::chrono::steady_clock;

// Waits for the child, polling, until it ends, the limit passes or cancel
// is set; kills it in the two last cases.
Execution wait_for_child(pid_t pid, std::chrono::milliseconds limit,
                         const std::atomic<bool>& cancel) {
  const Clock::time_point deadline = Clock::now() + limit;
  // The pause doubles from 0.5 ms through 1, 2 and 4 to 8 ms and stays there, so a short run is
  // noticed quickly and a long one costs little polling.
  auto pause = std::chrono::microseconds(500);
  for (;;) {
    int status = 0;
    // The child is asked about before the clock, so a run that has already ended counts as
    // finished even when the deadline has just passed.
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      Execution e;
      e.kind = Execution::Kind::kFinished;
      // A child ended by a signal gets the shell's convention of 128 plus its number: SIGSEGV, 11
      // on Linux, gives 139.
      e.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return e;
    }
    if (done < 0 && errno != EINTR)
      return {Execution::Kind::kNotStarted, -1, "lost the run's process"};
    const bool late = Clock::now() >= deadline;
    if (late || cancel.load()) {
      kill(pid, SIGKILL);
      // SIGKILL cannot be caught, so this blocking wait is short. It collects the child, which
      // would otherwise remain as a zombie, and repeats when a signal interrupts it.
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      // A run that is both late and cancelled is reported as timed out.
      if (late) {
        std::ostringstream message;
        message << "the run took longer than " << static_cast<double>(limit.count()) / 1000.0
                << " s and was stopped";
        return {Execution::Kind::kTimedOut, -1, message.str()};
      }
      return {Execution::Kind::kCancelled, -1, "the server is shutting down"};
    }
    std::this_thread::sleep_for(pause);
    if (pause < std::chrono::milliseconds(5)) pause *= 2;
  }
}

}  // namespace

Execution ChildProcessExecutor::execute(const std::filesystem::path& directory,
                                        std::chrono::milliseconds limit,
                                        const std::atomic<bool>& cancel) {
  const std::string dir = directory.string();
  const std::string console = (directory / kConsoleFile).string();
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, console.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  // File actions are carried out in the order they were added, so descriptor 1 is already the
  // console file when 2 is made a copy of it; both streams end up in one file.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // The server blocks the interrupts in its threads to wait for them; the
  // run gets the default handling back, in a process group of its own.
  sigset_t none;
  sigset_t defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setpgroup(&attributes, 0);
  // The mask, default signals and group set above take effect only with their flags given here.
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  // argv needs writable char pointers, so the strings are copied into locals that live until the
  // spawn is done.
  std::string name = program_;
  std::string batch = "--batch";
  std::string where = dir;
  char* argv[] = {name.data(), batch.data(), where.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program_.c_str(), &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // posix_spawn returns the error number itself instead of setting errno, which is why strerror is
  // given spawned.
  if (spawned != 0) {
    return {Execution::Kind::kNotStarted, -1,
            "cannot start " + program_ + ": " + std::strerror(spawned)};
  }
  return wait_for_child(pid, limit, cancel);
}

std::string_view run_state_name(RunState state) {
  switch (state) {
    case RunState::kQueued:
      return "queued";
    case RunState::kRunning:
      return "running";
    case RunState::kDone:
      return "done";
    case RunState::kTimedOut:
      return "timed_out";
    case RunState::kFailed:
      return "failed";
  }
  return "failed";
}

std::string random_hex(std::size_t bytes) {
  std::vector<unsigned char> raw(bytes);
  std::ifstream source("/dev/urandom", std::ios::binary);
  source.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(bytes));
  if (!source) throw std::runtime_error("cannot read /dev/urandom");
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  // Each byte gives its high four bits first: 0x3f becomes "3f", and 8 bytes make 16 digits.
  for (unsigned char b : raw) {
    text.push_back(kDigits[b >> 4]);
    text.push_back(kDigits[b & 15]);
  }
  return text;
}

RunQueue::RunQueue(std::filesystem::path root, std::unique_ptr<RunExecutor> executor,
                   RunQueueSettings settings)
    : root_(std::move(root)), executor_(std::move(executor)), settings_(settings) {
  // The threads start in the constructor's body, when every member they use has been built.
  for (int i = 0; i < settings_.workers; ++i) workers_.emplace_back([this] { work(); });
}

RunQueue::~RunQueue() { shutdown(); }

void RunQueue::shutdown() {
  {
    // stopping_ is set under the lock so that a worker cannot miss it between testing its
    // condition and going to sleep. The lock is released before the joins, because a worker needs
    // it to record its last run.
    std::lock_guard lock(mutex_);
    stopping_ = true;
    waiting_.clear();
  }
  wake_.notify_all();
  for (std::thread& t : workers_) {
    if (t.joinable()) t.join();
  }
  // With the list empty, a second call, such as the destructor's after an explicit shutdown, has
  // nothing left to join.
  workers_.clear();
}

RunQueue::Submitted RunQueue::submit(std::string_view input, std::string& id, std::string& error) {
  std::lock_guard lock(mutex_);
  if (stopping_) {
    error = "the server is shutting down";
    return Submitted::kFailed;
  }
  // Only runs not yet started count: with max_waiting 64 and 64 in the queue, the next is refused
  // before anything is written to disk.
  if (waiting_.size() >= settings_.max_waiting) return Submitted::kBusy;
  forget_old_runs();
  id = random_hex(8);
  while (runs_.count(id) != 0) id = random_hex(8);
  std::filesystem::path dir = root_ / id;
  std::error_code code;
  if (!std::filesystem::create_directory(dir, code)) {
    error = "cannot make the run's directory: " + code.message();
    return Submitted::kFailed;
  }
  std::ofstream file(dir / "INPUT", std::ios::binary);
  file.write(input.data(), static_cast<std::streamsize>(input.size()));
  // Closing flushes the buffer, so the test below also catches a write that fails only then, as on
  // a full disk.
  file.close();
  if (!file) {
    std::filesystem::remove_all(dir, code);
    error = "cannot write the run's INPUT";
    return Submitted::kFailed;
  }
  Run run;
  run.view.id = id;
  run.view.directory = dir;
  // The run is entered only after its INPUT is complete, and in the table before the queue, since
  // a worker looks up each id it takes.
  runs_.emplace(id, std::move(run));
  waiting_.push_back(id);
  wake_.notify_one();
  return Submitted::kAccepted;
}

std::optional<RunView> RunQueue::find(const std::string& id) const {
  std::lock_guard lock(mutex_);
  auto it = runs_.find(id);
  if (it == runs_.end()) return std::nullopt;
  // The caller gets a copy, which it can read without the lock while a worker changes the entry.
  return it->second.view;
}

void RunQueue::forget_old_runs() {
  // Only ended runs are in finished_order_, so a queued or running one is never removed here. With
  // max_kept 256, the 257th run to finish pushes out the oldest.
  while (finished_order_.size() > settings_.max_kept) {
    auto it = runs_.find(finished_order_.front());
    finished_order_.pop_front();
    if (it == runs_.end()) continue;
    std::error_code code;
    std::filesystem::remove_all(it->second.view.directory, code);
    runs_.erase(it);
  }
}

void RunQueue::work() {
  for (;;) {
    std::string id;
    std::filesystem::path dir;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
      if (stopping_) return;
      id = waiting_.front();
      waiting_.pop_front();
      Run& run = runs_.at(id);
      run.view.state = RunState::kRunning;
      dir = run.view.directory;
    }
    const Clock::time_point start = Clock::now();
    // No lock is held here, so submit, find and the other workers carry on during the run. All
    // workers share the one executor, whose execute must therefore allow concurrent calls.
    Execution e = executor_->execute(dir, settings_.time_limit, stopping_);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::lock_guard lock(mutex_);
    Run& run = runs_.at(id);
    run.view.seconds = seconds;
    run.view.exit_status = e.exit_status;
    run.view.error = e.message;
    switch (e.kind) {
      case Execution::Kind::kFinished:
        // Done means that the process ended by itself; a nonzero exit status is still kDone.
        run.view.state = RunState::kDone;
        break;
      case Execution::Kind::kTimedOut:
        run.view.state = RunState::kTimedOut;
        break;
      case Execution::Kind::kCancelled:
      case Execution::Kind::kNotStarted:
        run.view.state = RunState::kFailed;
        break;
    }
    run.finished = Clock::now();
    finished_order_.push_back(id);
    // This may erase the entry run refers to when max_kept is 0, so run must not be used after it.
    forget_old_runs();
  }
}

}  // namespace helixor::web

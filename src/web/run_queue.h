// The design runs of the web server: each run in a scratch directory of its
// own, queued and worked off by a few worker threads, limited in time, and
// removed again once enough newer runs have finished.
//
// How one run is carried out is a RunExecutor. The one used today starts
// the console program in batch mode in the run's directory as a child
// process: a run may still end its process when it is stopped at once, so
// it cannot share the server's process. An executor that runs the design in
// this process (on the worker's thread, with the run's own units) fits the
// same interface.
#ifndef HELIXOR_WEB_RUN_QUEUE_H_
#define HELIXOR_WEB_RUN_QUEUE_H_

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace helixor::web {

// How an executed run ended.
struct Execution {
  enum class Kind {
    kFinished,   // the program ran to its end; exit_status is its status
    kTimedOut,   // the time limit was reached and the run ended there
    kCancelled,  // the server is shutting down
    kNotStarted  // the run could not be started; message says why
  };
  Kind kind = Kind::kNotStarted;
  int exit_status = -1;
  std::string message;
};

class RunExecutor {
 public:
  virtual ~RunExecutor() = default;
  // Runs the INPUT of directory; returns when the run has ended, by itself,
  // at the time limit, or soon after cancel is set.
  virtual Execution execute(const std::filesystem::path& directory, std::chrono::milliseconds limit,
                            const std::atomic<bool>& cancel) = 0;
};

// Runs `program --batch DIR` with no keyboard, its console written to the
// file kConsoleFile of DIR, in a process group of its own (a Ctrl-C at the
// server's terminal is the server's to handle).
class ChildProcessExecutor final : public RunExecutor {
 public:
  explicit ChildProcessExecutor(std::string program) : program_(std::move(program)) {}
  Execution execute(const std::filesystem::path& directory, std::chrono::milliseconds limit,
                    const std::atomic<bool>& cancel) override;

 private:
  std::string program_;
};

// The console of a run, in its directory.
inline constexpr std::string_view kConsoleFile = "CONSOLE.TXT";

enum class RunState { kQueued, kRunning, kDone, kTimedOut, kFailed };
std::string_view run_state_name(RunState state);

// What the server knows of one run.
struct RunView {
  std::string id;
  RunState state = RunState::kQueued;
  int exit_status = -1;
  std::string error;     // for kTimedOut and kFailed
  double seconds = 0.0;  // from the start of the run to its end
  std::filesystem::path directory;
};

struct RunQueueSettings {
  int workers = 2;
  std::size_t max_waiting = 64;  // runs queued and not started yet
  std::size_t max_kept = 256;    // finished runs kept; the oldest go first
  std::chrono::milliseconds time_limit{60000};
};

class RunQueue {
 public:
  // root must exist; each run gets a directory under it.
  RunQueue(std::filesystem::path root, std::unique_ptr<RunExecutor> executor,
           RunQueueSettings settings);
  ~RunQueue();
  RunQueue(const RunQueue&) = delete;
  RunQueue& operator=(const RunQueue&) = delete;

  enum class Submitted { kAccepted, kBusy, kFailed };
  // Queues a run of this INPUT text. On kAccepted, id names the run; on
  // kFailed, error says why (its directory could not be made).
  Submitted submit(std::string_view input, std::string& id, std::string& error);

  std::optional<RunView> find(const std::string& id) const;

  // Ends the workers: waiting runs are dropped, running ones cancelled.
  void shutdown();

 private:
  struct Run {
    RunView view;
    std::chrono::steady_clock::time_point finished;
  };
  void work();
  void forget_old_runs();  // with mutex_ held

  std::filesystem::path root_;
  std::unique_ptr<RunExecutor> executor_;
  RunQueueSettings settings_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::string> waiting_;
  std::map<std::string, Run> runs_;
  std::deque<std::string> finished_order_;
  std::atomic<bool> stopping_{false};
  std::vector<std::thread> workers_;
};

// A fresh random identifier of 2 * bytes hexadecimal digits, from the
// system's random source.
std::string random_hex(std::size_t bytes);

}  // namespace helixor::web

#endif  // HELIXOR_WEB_RUN_QUEUE_H_

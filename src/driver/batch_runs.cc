#include "driver/batch_runs.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <ostream>
#include <set>
#include <sstream>
#include <thread>

#include "driver/run.h"
#include "support/interrupt.h"
#include "support/units.h"

namespace helixor {

std::vector<std::string> distinct_directories(const std::vector<std::string>& named) {
  std::vector<std::string> distinct;
  std::set<std::string> seen;
  for (const std::string& name : named) {
    std::error_code code;
    std::filesystem::path key = std::filesystem::weakly_canonical(name, code);
    if (code) key = std::filesystem::absolute(name).lexically_normal();
    if (!seen.insert(key.string()).second) continue;
    distinct.push_back(name);
  }
  return distinct;
}

namespace {

// One directory's run, on a console and keyboard of its own: the keyboard
// is empty (batch runs never read it) and the console is a buffer.
int run_one(const std::string& directory, std::string& console_text) {
  std::istringstream keyboard;
  std::ostringstream console;
  int status = 0;
  {
    Units units(keyboard, console, /*terminal=*/false, directory);
    units.set_batch();
    status = run(units);
  }
  console_text = std::move(console).str();
  return status;
}

}  // namespace

int run_directories(const std::vector<std::string>& named, int jobs, std::ostream& out,
                    std::vector<DirectoryRun>* runs) {
  const std::vector<std::string> directories = distinct_directories(named);
  std::vector<DirectoryRun> done(directories.size());
  for (std::size_t i = 0; i < directories.size(); ++i) done[i].directory = directories[i];

  std::atomic<std::size_t> next{0};
  std::mutex out_mutex;
  // Each worker takes the next directory not yet started, until none is
  // left or an interrupt arrives; a run in progress sees the interrupt
  // itself and ends as an interrupted run.
  auto worker = [&] {
    for (;;) {
      if (pending_interrupt() != 0) return;
      const std::size_t i = next.fetch_add(1);
      if (i >= directories.size()) return;
      std::string console_text;
      const int status = run_one(directories[i], console_text);
      const std::lock_guard<std::mutex> hold(out_mutex);
      done[i].exit_status = status;
      out << "==> " << directories[i] << " <==\n" << console_text;
      if (!console_text.empty() && console_text.back() != '\n') out << '\n';
      out.flush();
    }
  };
  const std::size_t threads = std::min(static_cast<std::size_t>(std::max(jobs, 1)),
                                       std::max<std::size_t>(directories.size(), 1));
  if (threads <= 1) {
    worker();
  } else {
    std::vector<std::thread> pool;
    for (std::size_t t = 0; t < threads; ++t) pool.emplace_back(worker);
    for (std::thread& thread : pool) thread.join();
  }

  int combined = 0;
  out << "==> status <==\n";
  for (const DirectoryRun& r : done) {
    if (r.exit_status) {
      out << *r.exit_status << ' ' << r.directory << '\n';
      combined = std::max(combined, *r.exit_status);
    } else {
      out << "not run " << r.directory << '\n';
    }
  }
  if (const int signal = pending_interrupt(); signal != 0) {
    combined = interrupt_exit_status(signal);
  }
  out.flush();
  if (runs != nullptr) *runs = std::move(done);
  return combined;
}

}  // namespace helixor

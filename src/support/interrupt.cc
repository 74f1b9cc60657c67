#include "support/interrupt.h"

#include <signal.h>

#include <atomic>
#include <csignal>

namespace helixor {
namespace {

// The one piece of process-wide state: a signal handler can reach nothing
// else. It is an atomic, lock-free and so safe in a signal handler, because
// the runs of one process (on their threads) all read it.
std::atomic<int> g_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);

// The handler does nothing but note the signal: everything else (flushing,
// closing, removing files) is not safe inside a signal handler.
extern "C" void on_interrupt(int signal) {
  int none = 0;
  g_signal.compare_exchange_strong(none, signal);
}

}  // namespace

void catch_interrupts() {
  struct sigaction action {};
  action.sa_handler = on_interrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked read returns
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // A closed terminal ends the run as SIGTERM does.
  sigaction(SIGHUP, &action, nullptr);
  // A console that goes away (a pipe whose reader ended) is no reason to
  // lose the files: writes to it fail, and the run goes on.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

int pending_interrupt() { return g_signal.load(); }

void note_interrupt(int signal) { g_signal.store(signal); }

int interrupt_exit_status(int signal) { return 128 + signal; }

std::string interrupt_name(int signal) {
  if (signal == SIGINT) return "SIGINT";
  if (signal == SIGTERM) return "SIGTERM";
  if (signal == SIGHUP) return "SIGHUP";
  return "SIGNAL " + std::to_string(signal);
}

}  // namespace helixor

#include "support/interrupt.h"

#include <signal.h>

#include <csignal>

namespace helixor {
namespace {

// The one piece of process-wide state: a signal handler can reach nothing else.
volatile std::sig_atomic_t g_signal = 0;

// The handler does nothing but note the signal: everything else (flushing,
// closing, removing files) is not safe inside a signal handler.
extern "C" void on_interrupt(int signal) {
  if (g_signal == 0) g_signal = signal;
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

int pending_interrupt() { return static_cast<int>(g_signal); }

void note_interrupt(int signal) { g_signal = signal; }

int interrupt_exit_status(int signal) { return 128 + signal; }

std::string interrupt_name(int signal) {
  if (signal == SIGINT) return "SIGINT";
  if (signal == SIGTERM) return "SIGTERM";
  if (signal == SIGHUP) return "SIGHUP";
  return "SIGNAL " + std::to_string(signal);
}

}  // namespace helixor

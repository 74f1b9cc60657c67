// Interrupts (SIGINT, SIGTERM, SIGHUP) recorded instead of ending the program at
// once, so that the run can finish its files first: the handler only notes
// the signal; the program looks at the note where it waits for the keyboard
// or does long work, and ends there in order (see stop_interrupted in
// support/run_stop.h).
// A writer of a long file looks at the note between its parts and abandons
// the file (its temporary file removed) when an interrupt is pending.
#ifndef HELIXOR_SUPPORT_INTERRUPT_H_
#define HELIXOR_SUPPORT_INTERRUPT_H_

#include <string>

namespace helixor {

// Installs the handlers for SIGINT, SIGTERM and SIGHUP, and ignores SIGPIPE.
// A blocking read is not restarted after the signal, so a wait for the
// keyboard ends at once.
void catch_interrupts();

// The signal received and not yet acted on, or 0.
int pending_interrupt();

// The exit status of a run ended by a signal: 128 + the signal number
// (130 for SIGINT, 143 for SIGTERM, 129 for SIGHUP).
int interrupt_exit_status(int signal);

// "SIGINT", "SIGTERM", "SIGHUP" or "SIGNAL n".
std::string interrupt_name(int signal);

// Test seam: records a signal as the handler would (0 clears the note).
void note_interrupt(int signal);

}  // namespace helixor

#endif  // HELIXOR_SUPPORT_INTERRUPT_H_

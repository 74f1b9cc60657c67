// The one way the run is stopped at once (design-variable limits, two equal
// spline abscissae, the optimiser's reproducibility check): the message is
// written to the console and to the run's record (OUTPUT, when the run has
// named one), the record is closed with its closing line (the elapsed
// time), every file is flushed and closed, so OUTPUT keeps everything
// written so far and says why the run ended, the units' stop action runs
// (the run records its result), and the program ends with the given status.
#ifndef HELIXOR_SUPPORT_RUN_STOP_H_
#define HELIXOR_SUPPORT_RUN_STOP_H_

#include <functional>

#include "support/units.h"

namespace helixor {

// Exit statuses of the program.
enum ExitStatus : int {
  kExitOk = 0,           // a design was evaluated and reported, or the user quit
  kExitStopped = 1,      // an error stop, or output was lost
  kExitInputErrors = 2,  // input errors, or INPUT missing or empty
};

// Writes the stop's message with message(unit): to the run's record unit
// first, then to console, then ends the record with its closing line, runs
// the units' stop action with the message as the console showed it, and
// stops the program.
[[noreturn]] void stop_run(Units& units, int console, const std::function<void(int unit)>& message,
                           int status = kExitStopped);

// The end of a run interrupted by a signal (support/interrupt.h), as a stop:
// one line on the run's record and the console says so, the record gets its
// closing line, every file is flushed and closed, and the program ends with
// the signal's conventional status (130, 143).
[[noreturn]] void stop_interrupted(Units& units, int signal);

// Ends the run there when an interrupt is pending; returns otherwise.
void check_interrupt(Units& units);

// Test seam: replaces the program's exit in the two stops above, for a
// harness that runs the whole program in its own process. The handler must
// not return (it may throw).
using ExitHandler = void (*)(int status);
void set_exit_handler(ExitHandler handler);

}  // namespace helixor

#endif  // HELIXOR_SUPPORT_RUN_STOP_H_

// The one way the run is stopped at once (design-variable limits, two equal
// spline abscissae, the optimiser's reproducibility check, an unreadable
// input file): every file is flushed and closed, so OUTPUT keeps everything
// written so far, and the program ends with the given status.
#ifndef HELIXOR_SUPPORT_RUN_STOP_H_
#define HELIXOR_SUPPORT_RUN_STOP_H_

#include "support/units.h"

namespace helixor {

// Exit statuses of the program.
enum ExitStatus : int {
  kExitOk = 0,           // a design was evaluated and reported, or the user quit
  kExitStopped = 1,      // an error stop, or output was lost
  kExitInputErrors = 2,  // input errors, or INPUT missing or empty
};

[[noreturn]] void stop_run(Units& units, int status = kExitStopped);

}  // namespace helixor

#endif  // HELIXOR_SUPPORT_RUN_STOP_H_

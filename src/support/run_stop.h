// The one way the run is stopped at once (design-variable limits, two equal
// spline abscissae, the optimiser's reproducibility check, an interrupt):
// the code that finds the reason renders its message and hands it back,
// with the exit status, as a RunStop value. The value unwinds every caller
// between there and the driver, which is the one place that takes it: the
// driver writes the message to the run's record (OUTPUT) and the console,
// closes the record with its closing line, records the result and returns
// the status to main. No function below main ends the process.
#ifndef HELIXOR_SUPPORT_RUN_STOP_H_
#define HELIXOR_SUPPORT_RUN_STOP_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/units.h"

namespace helixor {

// Exit statuses of the program.
enum ExitStatus : int {
  kExitOk = 0,           // a design was evaluated and reported, or the user quit
  kExitStopped = 1,      // an error stop, or output was lost
  kExitInputErrors = 2,  // input errors, or INPUT missing or empty
};

// Why a run stopped at once. The message holds the records to write, each
// with its carriage-control character, exactly as they go to every unit.
struct RunStop {
  std::vector<std::string> message;
  int status = kExitStopped;
};

// Stops the run: renders the message with message(console) into a RunStop
// (nothing is written yet) and hands it to the driver by throwing it. The
// message writes its records through units.write.
[[noreturn]] void stop_run(Units& units, int console, const std::function<void(int unit)>& message,
                           int status = kExitStopped);

// The stop of a run interrupted by a signal (support/interrupt.h): one line
// says so, and the status is the signal's conventional one (130, 143).
[[noreturn]] void stop_interrupted(Units& units, int signal);

// Stops the run there when an interrupt is pending; returns otherwise.
void check_interrupt(Units& units);

// Writes a stop's message: to the record unit first (0: none), then to the
// console, then the record's closing line after it (none when empty).
// Returns the message as the console showed it: without carriage control
// and trailing blanks, empty records left out.
std::vector<std::string> write_stop(Units& units, int record, int console, const RunStop& stop,
                                    std::string_view closing);

}  // namespace helixor

#endif  // HELIXOR_SUPPORT_RUN_STOP_H_

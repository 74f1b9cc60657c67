// The whole run of the program, start to end: console set-up, date and
// clock, OUTPUT and INPUT, the title, input preparation, the evaluation or
// the optimisation, the elapsed time and the closing screens.
#ifndef HELIXOR_DRIVER_RUN_H_
#define HELIXOR_DRIVER_RUN_H_

#include <optional>
#include <string>
#include <vector>

#include "driver/command_line.h"
#include "optimiser/sqp.h"
#include "support/units.h"

namespace helixor {

// Runs the program on the real console and the files of the options'
// directory, in batch mode when they say so. Returns the exit status (see
// support/run_stop.h).
int run_program(const CommandLine& options = {});

// What a run did, for callers that measure it.
struct RunSummary {
  int evaluations = 0;  // model evaluations, gradient evaluations included
  bool optimised = false;
  std::optional<SqpResult> optimiser;  // how the optimisation ended, when there was one
  // The notes on the reported design, one string per printed line without
  // its leading blank (empty when there is nothing to note).
  std::vector<std::string> notes;
};

// The same on caller-supplied units (test seam). A unit the caller has
// already bound to a stream (attach_input, attach_output) is used as it is;
// the other files are those of the units' directory, RESULT.JSON included.
// A run stopped at once (support/run_stop.h) ends here too: its message is
// on OUTPUT and the console, and its status is returned.
int run(Units& units, RunSummary* summary = nullptr);

}  // namespace helixor

#endif  // HELIXOR_DRIVER_RUN_H_

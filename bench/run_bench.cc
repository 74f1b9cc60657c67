// A whole run in-process: input reading and preparation, the optimisation of
// the four-variable example and the final report, with every unit bound to
// memory.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "driver/run.h"
#include "support/units.h"

namespace {

constexpr const char* kFourVariables =
    "TWO-SEAT TOURER - ALL FOUR VARIABLES FOR CAFE SCORE\n"
    "CONTROL\n"
    "IOPT= 1 2 3 4   NPAYOFF= 1\n"
    "DESVAR\n"
    "ADRAG= 1.6  ALT= 7500.\n"
    "DIAM= 62.  PITCH= 60.  RPMREF= 2650.  TDMAX= .015\n"
    "EOF\n";

void BM_WholeOptimisation(benchmark::State& state) {
  int evaluations = 0;
  for (auto _ : state) {
    std::istringstream keyboard;
    std::ostringstream console;
    std::istringstream input(kFourVariables);
    std::ostringstream output;
    helixor::Units units(keyboard, console, false);
    units.attach_input(helixor::Units::kInput, input);
    units.attach_output(helixor::Units::kOutput, output);
    helixor::RunSummary summary;
    int status = helixor::run(units, &summary);
    benchmark::DoNotOptimize(status);
    evaluations = summary.evaluations;
  }
  state.counters["evaluations"] = evaluations;
}
BENCHMARK(BM_WholeOptimisation)->Unit(benchmark::kMillisecond);

}  // namespace

// Whole runs in-process: input reading and preparation, the optimisation of a
// four-variable example and the final report, with INPUT, OUTPUT and the
// console bound to memory. The tourer asks for airfoil coordinates, so its
// run also writes the blade drawings (to a scratch directory).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "driver/run.h"
#include "support/units.h"

namespace {

constexpr const char* kSpeedFourVariables =
    "DEFAULT AIRCRAFT - ALL FOUR VARIABLES FOR TOP SPEED, BLADES CHOSEN\n"
    "CONTROL\n"
    "IOPT= 1 2 3 4   NPAYOFF= 2\n"
    "DESVAR\n"
    "ADRAG= 1.75  ALT= 8500.\n"
    "DIAM= 56.  PITCH= 48.  RPMREF= 2600.\n"
    "EOF\n";

// The same design with the blade-element model designing the blade.
constexpr const char* kSpeedFourVariablesBladeElement =
    "DEFAULT AIRCRAFT - ALL FOUR VARIABLES FOR TOP SPEED, BLADE-ELEMENT MODEL\n"
    "CONTROL\n"
    "IOPT= 1 2 3 4   NPAYOFF= 2  MODEL= 2\n"
    "DESVAR\n"
    "ADRAG= 1.75  ALT= 8500.\n"
    "DIAM= 56.  PITCH= 48.  RPMREF= 2600.\n"
    "EOF\n";

constexpr const char* kTourerFourVariables =
    "TWO-SEAT TOURER - ALL FOUR VARIABLES FOR CAFE SCORE\n"
    "CONTROL\n"
    "IOPT= 1 2 3 4   NPAYOFF= 1\n"
    "DESVAR\n"
    "ADRAG= 1.6  ALT= 7500.\n"
    "DIAM= 62.  PITCH= 60.  RPMREF= 2650.  TDMAX= .015\n"
    "EOF\n";

void whole_run(benchmark::State& state, const char* input_text) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "helixor_run_bench";
  std::filesystem::create_directories(dir);
  int evaluations = 0;
  for (auto _ : state) {
    std::istringstream keyboard;
    std::ostringstream console;
    std::istringstream input(input_text);
    std::ostringstream output;
    helixor::Units units(keyboard, console, false, dir.string());
    units.attach_input(helixor::Units::kInput, input);
    units.attach_output(helixor::Units::kOutput, output);
    helixor::RunSummary summary;
    int status = helixor::run(units, &summary);
    benchmark::DoNotOptimize(status);
    evaluations = summary.evaluations;
  }
  state.counters["evaluations"] = evaluations;
  std::filesystem::remove_all(dir);
}

void BM_WholeOptimisation(benchmark::State& state) { whole_run(state, kSpeedFourVariables); }
BENCHMARK(BM_WholeOptimisation)->Unit(benchmark::kMillisecond);

// Goal: under 1 s.
void BM_WholeBladeElementOptimisation(benchmark::State& state) {
  whole_run(state, kSpeedFourVariablesBladeElement);
}
BENCHMARK(BM_WholeBladeElementOptimisation)->Unit(benchmark::kMillisecond);

void BM_WholeOptimisationWithCoordinatesAndDrawings(benchmark::State& state) {
  whole_run(state, kTourerFourVariables);
}
BENCHMARK(BM_WholeOptimisationWithCoordinatesAndDrawings)->Unit(benchmark::kMillisecond);

}  // namespace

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

// 300 hp at 12,000 ft: its optimum lies on the compressibility factor's step.
constexpr const char* kHeavyFourVariables =
    "ADRAG 2.7 AT 12000 FT, 300 HP, NB FREE, ALL FOUR FOR SPEED\n"
    "CONTROL\n"
    "IOPT= 1 2 3 4\n"
    "NPAYOFF= 2\n"
    "DESVAR\n"
    "ADRAG= 2.7 ALT= 12000.0 DIAM= 76.0\n"
    "PITCH= 84.0 RPMREF= 2500.0 TDMAX= 0.012\n"
    "TABLES\n"
    "RPMTAB= 1200.0 1400.0 1600.0 1800.0 2000.0 2100.0 2200.0 2300.0 2400.0 2500.0 2600.0 2700.0\n"
    "HPTAB= 110.0 135.0 160.0 185.0 210.0 222.0 235.0 248.0 260.0 272.0 286.0 300.0\n"
    "SFCTAB= 0.6 0.57 0.54 0.52 0.5 0.49 0.48 0.475 0.47 0.47 0.475 0.48\n"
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

void BM_WholeOptimisationOnACompressibilityStep(benchmark::State& state) {
  whole_run(state, kHeavyFourVariables);
}
BENCHMARK(BM_WholeOptimisationOnACompressibilityStep)->Unit(benchmark::kMillisecond);

}  // namespace

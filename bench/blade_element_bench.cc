// One blade-element analysis of a 40-element blade (the tourer's wooden
// blade at its design point and at rest), with the root search that starts
// from the neighbouring element's bracket and with the full downward scan
// of every element. A counting operator new shows that neither allocates.
// Then the whole check of a printed design: both models' full-power and
// static searches and the two analyses with their station loads.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <sstream>

#include "allocation_counter.h"
#include "model/blade_element.h"
#include "model/blade_element_check.h"
#include "model/input_prep.h"
#include "model/model.h"
#include "model/objective.h"
#include "support/units.h"

namespace helixor {
namespace {

BladeGeometry tourer_blade() {
  BladeGeometry b;
  b.stations = 9;
  b.fraction = {0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0};
  b.chord_in = {4.0, 4.0, 4.44, 4.6, 4.47, 4.11, 3.5, 2.64, 1.6};
  b.thickness_ratio = {0.26, 0.26, 0.24, 0.196, 0.178, 0.165, 0.169, 0.157, 0.124};
  b.diameter_in = 70.05;
  b.pitch_in = 75.68;
  b.blades = 2;
  b.hub_diameter_in = 6.5;
  return b;
}

void analysis(benchmark::State& state, InflowSearch search, double V, double rpm) {
  const BladeGeometry blade = tourer_blade();
  BladeElementSettings settings;
  settings.search = search;
  const BladeCondition at{V, rpm, 0.00188, 1087.26};
  const std::int64_t before = bench::heap_allocations();
  for (auto _ : state) {
    BladeAnalysis a = analyse_blade(blade, at, settings);
    benchmark::DoNotOptimize(a.thrust_lb);
  }
  state.counters["allocations"] = static_cast<double>(bench::heap_allocations() - before) /
                                  static_cast<double>(state.iterations());
}

void BM_BladeElementFromNeighbour(benchmark::State& state) {
  analysis(state, InflowSearch::kFromNeighbour, 290.75, 2800.0);
}
BENCHMARK(BM_BladeElementFromNeighbour)->Unit(benchmark::kMicrosecond);

void BM_BladeElementFromNeighbourAtRest(benchmark::State& state) {
  analysis(state, InflowSearch::kFromNeighbour, 0.0, 2343.0);
}
BENCHMARK(BM_BladeElementFromNeighbourAtRest)->Unit(benchmark::kMicrosecond);

void BM_BladeElementFullScan(benchmark::State& state) {
  analysis(state, InflowSearch::kFullScan, 290.75, 2800.0);
}
BENCHMARK(BM_BladeElementFullScan)->Unit(benchmark::kMicrosecond);

// The tourer's starting design as an analysis, printed once as final.
void BM_BladeElementCheckOfADesign(benchmark::State& state) {
  std::istringstream keyboard("");
  std::ostringstream console;
  std::ostringstream output;
  Units units(keyboard, console, /*terminal=*/false, ".");
  units.attach_output(2, output);
  DesignState s;
  s.limits.diam_upper = 80.0;
  s.limits.pitch_lower = 30.0;
  s.limits.pitch_upper = 120.0;
  s.run.NPAYOFF = 1;
  s.prop.ADRAG = 1.6;
  s.atmos.ALT = 7500.0;
  s.prop.DIAM = 62.0;
  s.prop.PITCH = 60.0;
  s.prop.RPMREF = 2650.0;
  Model model(s, units);
  std::int32_t errors = 0;
  PPINP(model, errors);
  if (errors != 0) std::abort();
  evaluate_design(model);
  for (auto _ : state) {
    BladeElementCheck check = check_blade_element(model);
    benchmark::DoNotOptimize(check.blade_element.CP);
  }
}
BENCHMARK(BM_BladeElementCheckOfADesign)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace helixor

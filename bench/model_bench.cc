// Cost of one silent model evaluation, as the optimiser runs it for every
// function value and every finite-difference gradient component: unload the
// design vector, solve the operating point, compute the merit function and
// load the constraints (NLFUNC at PRFLAG = 0), without and with the static
// constraint rows (which add the static search) and with the take-off rows
// (which add the ground roll and the best climb). A counting operator new
// shows that the evaluation allocates nothing either way.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <span>
#include <sstream>

#include "allocation_counter.h"
#include "model/input_prep.h"
#include "model/model.h"
#include "model/objective.h"
#include "model/operating_point.h"
#include "state/design_state.h"
#include "support/units.h"

namespace helixor {
namespace {

// A two-seat tourer with all four design variables freed for the CAFE
// score, prepared as a run prepares it.
void prepare_tourer(Model& model) {
  DesignState& s = model.s;
  s.limits.diam_lower = 40.0;
  s.limits.diam_upper = 80.0;
  s.limits.pitch_lower = 30.0;
  s.limits.pitch_upper = 120.0;
  s.run.NIOPT = 4;
  for (int k = 1; k <= 4; ++k) s.run.IOPT(k) = k;
  s.run.NPAYOFF = 1;
  s.prop.ADRAG = 1.6;
  s.atmos.ALT = 7500.0;
  s.prop.DIAM = 62.0;
  s.prop.PITCH = 60.0;
  s.prop.RPMREF = 2650.0;
  std::int32_t errors = 0;
  PPINP(model, errors);
  if (errors != 0) std::abort();
}

void BM_SilentModelEvaluation(benchmark::State& state) {
  std::istringstream keyboard("");
  std::ostringstream console;
  std::ostringstream output;
  Units units(keyboard, console, /*terminal=*/false, ".");
  units.attach_output(2, output);
  DesignState s;
  Model model(s, units);
  prepare_tourer(model);
  s.io.PRFLAG = PrintFlag::kSilent;
  // With static rows loaded every evaluation also searches the static
  // condition.
  if (state.range(0) == 1) {
    s.limits.HPRRQD = 60.0;
    s.limits.THRRQD = 200.0;
    s.limits.RPMRRQ = 2000.0;
  }
  // With the take-off rows every evaluation also integrates the ground roll
  // and maximises the climb over speed.
  if (state.range(0) == 2) {
    s.airframe.WEIGHT = 1500.0;
    s.takeoff.VSTALL = 55.0;
    s.takeoff.TODMAX = 1500.0;
    s.takeoff.ROCMIN = 500.0;
  }

  OptimiserArrays& opt = s.opt;
  const std::span<double> G(opt.G.v);
  const std::span<const double> X(opt.X.v);
  const std::span<const bool> ACTIVE(kEveryRow);
  std::int32_t M = 0, NEC = 0, N = 0;
  const double x1 = opt.X(1);

  const std::int64_t before = helixor::bench::heap_allocations();
  std::int64_t evaluations = 0;
  for (auto _ : state) {
    // Alternate between the point and a finite-difference neighbour, as
    // the gradient evaluations do.
    opt.X(1) = (evaluations % 2 == 0) ? x1 : x1 + 1.0e-8;
    NLFUNC(model, M, NEC, N, opt.F, G, X, ACTIVE);
    benchmark::DoNotOptimize(opt.F);
    ++evaluations;
  }
  const std::int64_t allocations = helixor::bench::heap_allocations() - before;
  state.counters["allocations"] = static_cast<double>(allocations);
  state.counters["allocations_per_eval"] =
      evaluations > 0 ? static_cast<double>(allocations) / static_cast<double>(evaluations) : 0.0;
}
// rows: 0 none beyond the power and activity rows, 1 the static rows, 2 the
// take-off rows.
BENCHMARK(BM_SilentModelEvaluation)->ArgName("rows")->Arg(0)->Arg(1)->Arg(2);

// The operating point alone (unload, thrust-drag search, engine, fuel, merit).
void BM_OperatingPoint(benchmark::State& state) {
  std::istringstream keyboard("");
  std::ostringstream console;
  std::ostringstream output;
  Units units(keyboard, console, /*terminal=*/false, ".");
  units.attach_output(2, output);
  DesignState s;
  Model model(s, units);
  prepare_tourer(model);
  s.io.PRFLAG = PrintFlag::kSilent;
  const std::span<const double> X(s.opt.X.v);
  const std::int64_t before = helixor::bench::heap_allocations();
  double f = 0.0;
  for (auto _ : state) {
    PPDES(model, X, f);
    benchmark::DoNotOptimize(f);
  }
  state.counters["allocations"] = static_cast<double>(helixor::bench::heap_allocations() - before);
}
BENCHMARK(BM_OperatingPoint);

}  // namespace
}  // namespace helixor

// Cost of the full-throttle performance table of one design (the table at
// the design altitude, the static point and the best climb at the strip's
// altitude, and the efficiency curve of the plots), against one silent model
// evaluation: the table is computed once per run, after the final design, so
// it must stay a small part of a four-variable optimisation, which runs the
// model evaluation hundreds of times (see run_bench for the whole run).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <span>
#include <sstream>

#include "model/input_prep.h"
#include "model/model.h"
#include "model/operating_point.h"
#include "model/performance.h"
#include "state/design_state.h"
#include "support/units.h"

namespace helixor {
namespace {

// The two-seat trainer with induced drag of the examples, analysed, so that
// the table has its climb rates and the back of the drag curve as well.
void prepare_trainer(Model& model) {
  DesignState& s = model.s;
  s.limits.diam_lower = 40.0;
  s.limits.diam_upper = 80.0;
  s.limits.pitch_lower = 30.0;
  s.limits.pitch_upper = 120.0;
  s.run.NPAYOFF = 3;
  s.prop.ADRAG = 4.0;
  s.atmos.ALT = 5000.0;
  s.prop.DIAM = 69.0;
  s.prop.PITCH = 56.0;
  s.prop.RPMREF = 2450.0;
  s.prop.NB = 2;
  s.prop.NNB = 1;
  s.airframe.WEIGHT = 1650.0;
  s.airframe.SPAN = 33.0;
  s.airframe.EOSW = 0.75;
  const double rpm[] = {800.0, 1200.0, 1600.0, 2000.0, 2300.0, 2500.0, 2700.0};
  const double hp[] = {20.0, 36.0, 52.0, 68.0, 80.0, 90.0, 100.0};
  const double sfc[] = {0.55, 0.5, 0.47, 0.46, 0.46, 0.48, 0.5};
  s.engine.NRPM = 7;
  s.counts.NHP = 7;
  s.counts.NSFC = 7;
  for (int i = 1; i <= 7; ++i) {
    s.engine.RPMTAB(i) = rpm[i - 1];
    s.engine.HPTAB(i) = hp[i - 1];
    s.engine.SFCTAB(i) = sfc[i - 1];
  }
  std::int32_t errors = 0;
  PPINP(model, errors);
  if (errors != 0) std::abort();
  s.io.PRFLAG = PrintFlag::kSilent;
  double f = 0.0;
  PPDES(model, std::span<const double>(s.opt.X.data(), 6), f);
}

struct Bench {
  std::istringstream keyboard{""};
  std::ostringstream console;
  std::ostringstream output;
  Units units{keyboard, console, /*terminal=*/false, "."};
  DesignState s;
  Model model{s, units};
  Bench() {
    units.attach_output(2, output);
    prepare_trainer(model);
  }
};

void BM_FullThrottleTable(benchmark::State& state) {
  Bench b;
  for (auto _ : state) {
    compute_performance(b.model);
    benchmark::DoNotOptimize(b.model.memory.performance.table.top_speed_mph);
  }
  state.counters["rows"] = static_cast<double>(b.model.memory.performance.table.rows.size());
}
BENCHMARK(BM_FullThrottleTable)->Unit(benchmark::kMillisecond);

// The yardstick: one silent design-point evaluation of the same design.
void BM_DesignPointOfTheSameDesign(benchmark::State& state) {
  Bench b;
  double f = 0.0;
  for (auto _ : state) {
    PPDES(b.model, std::span<const double>(b.s.opt.X.data(), 6), f);
    benchmark::DoNotOptimize(f);
  }
}
BENCHMARK(BM_DesignPointOfTheSameDesign)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace helixor

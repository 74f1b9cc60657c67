// A silent evaluation (print flag 0) must not touch the heap, also while an
// observer waits for printed designs and while the static rows make it
// search the static condition. The replaced global allocation
// functions count every allocation of this test program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <span>
#include <sstream>

#include "model/blade_element.h"
#include "model/blade_element_model.h"
#include "model/input_prep.h"
#include "model/model.h"
#include "model/model_fixture.h"
#include "model/objective.h"
#include "model/printed_design.h"

namespace {
long allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace helixor {
namespace {

class Recorder final : public DesignObserver {
 public:
  void design_printed(const PrintedDesign&) override { ++count; }
  int count = 0;
};

// The allocations three silent evaluations of the model's current design
// make.
long allocations_in_silent_evaluations(Model& model) {
  OptimiserArrays& opt = model.s.opt;
  std::int32_t M = 0, NEC = 0, N = 0;
  model.s.io.PRFLAG = PrintFlag::kSilent;
  const long before = allocations;
  for (int i = 0; i < 3; ++i) {
    NLFUNC(model, M, NEC, N, opt.F, std::span<double>(opt.G.v), std::span<const double>(opt.X.v),
           kEveryRow);
  }
  return allocations - before;
}

using ObserverAllocation = testing::ModelFixture;

TEST_F(ObserverAllocation, SilentEvaluationWithAnObserverAllocatesNothing) {
  s_.run.NIOPT = 4;
  for (int k = 1; k <= 4; ++k) s_.run.IOPT(k) = k;
  s_.run.NPAYOFF = 1;
  s_.prop.RPMREF = 2600.0;
  ASSERT_EQ(prepare(), 0);
  Recorder recorder;
  model_.observer = &recorder;
  EXPECT_EQ(allocations_in_silent_evaluations(model_), 0);
  EXPECT_EQ(recorder.count, 0);
}

using StaticRowsAllocation = testing::ModelFixture;

TEST_F(StaticRowsAllocation, SilentEvaluationsAllocateNothingWithOrWithoutStaticRows) {
  s_.prop.RPMREF = 2600.0;
  s_.run.NPAYOFF = 1;
  s_.run.NIOPT = 2;
  s_.run.IOPT(1) = 2;
  s_.run.IOPT(2) = 3;
  ASSERT_EQ(prepare(), 0);
  s_.io.PRFLAG = PrintFlag::kSilent;
  std::int32_t M = 0, NEC = 0, N = 0;
  for (bool rows : {false, true}) {
    s_.limits.THRRQD = rows ? 150.0 : 0.0;
    s_.limits.RPMRRQ = rows ? 2000.0 : 0.0;
    s_.limits.HPRRQD = rows ? 50.0 : 0.0;
    const long before = allocations;
    for (int k = 0; k < 3; ++k) {
      s_.opt.X(1) += 0.01;
      NLFUNC(model_, M, NEC, N, s_.opt.F, std::span<double>(s_.opt.G.v),
             std::span<const double>(s_.opt.X.v), kEveryRow);
    }
    EXPECT_EQ(allocations, before) << (rows ? "with" : "without") << " static rows";
    EXPECT_EQ(M, rows ? 5 : 2);
  }
  EXPECT_GT(s_.static_rpm.RPMS, 0.0);  // the static search ran
}

// With induced drag the level-flight search first steps the bracket's lower
// end past the back of the power curve, or finds no level flight at all;
// neither touches the heap.
TEST(ModelAllocation, SilentEvaluationWithInducedDragAllocatesNothing) {
  for (double weight : {800.0, 20000.0}) {
    DesignState s;
    s.limits.diam_upper = 80.0;
    s.limits.pitch_lower = 30.0;
    s.limits.pitch_upper = 120.0;
    s.run.NIOPT = 2;
    s.run.IOPT(1) = 3;
    s.run.IOPT(2) = 4;
    s.run.NPAYOFF = 3;
    s.prop.RPMREF = 2600.0;
    s.airframe.WEIGHT = std::min(weight, 10000.0);
    s.airframe.SPAN = 30.0;
    testing::CaseModel run(s);
    ASSERT_EQ(run.prepare(), 0);
    // A weight past its input range, set after the checks: the search for
    // level flight fails everywhere.
    s.airframe.WEIGHT = weight;
    EXPECT_EQ(allocations_in_silent_evaluations(run.model), 0) << weight;
    EXPECT_EQ(run.model.memory.level_flight_missed, weight > 10000.0) << weight;
    if (weight < 10000.0) {
      EXPECT_GT(run.model.memory.JLO, 1.0E-13) << weight;
    }
  }
}

// The blade-element analysis of a blade, at rest and in flight, with either
// root search, works on the stack alone.
TEST(ModelAllocation, BladeElementAnalysisAllocatesNothing) {
  BladeGeometry blade;
  blade.stations = 3;
  blade.fraction = {0.2, 0.6, 1.0};
  blade.chord_in = {4.5, 5.0, 1.8};
  blade.thickness_ratio = {0.5, 0.18, 0.12};
  blade.diameter_in = 62.0;
  blade.pitch_in = 60.0;
  blade.blades = 2;
  blade.hub_diameter_in = 6.5;
  BladeElementSettings full;
  full.search = InflowSearch::kFullScan;
  const long before = allocations;
  double thrust = 0.0;
  for (double V : {0.0, 150.0, 290.0}) {
    thrust += analyse_blade(blade, {V, 2600.0, 0.002, 1100.0}).thrust_lb;
    thrust += analyse_blade(blade, {V, 2600.0, 0.002, 1100.0}, full).thrust_lb;
  }
  EXPECT_EQ(allocations, before);
  EXPECT_GT(thrust, 0.0);
}

// The take-off rows and the climb merit integrate the ground roll and
// maximise the climb over speed on every silent evaluation, without the
// heap.
TEST(ModelAllocation, SilentEvaluationWithTheTakeoffRowsAllocatesNothing) {
  DesignState s;
  s.limits.diam_upper = 80.0;
  s.limits.pitch_lower = 30.0;
  s.limits.pitch_upper = 120.0;
  s.run.NIOPT = 2;
  s.run.IOPT(1) = 2;
  s.run.IOPT(2) = 3;
  s.run.NPAYOFF = 4;
  s.prop.RPMREF = 2600.0;
  s.airframe.WEIGHT = 1500.0;
  s.airframe.SPAN = 30.0;
  s.takeoff.VSTALL = 55.0;
  s.takeoff.TODMAX = 1500.0;
  s.takeoff.ROCMIN = 500.0;
  testing::CaseModel run(s);
  ASSERT_EQ(run.prepare(), 0);
  EXPECT_EQ(allocations_in_silent_evaluations(run.model), 0);
  EXPECT_GT(s.takeoff.distance_row, 0.0);  // the take-off was computed
  EXPECT_NE(s.takeoff.best_climb_fpm, 0.0);
}

// With the blade-element model as the run's model, the static rows and the
// take-off rows included: the analysis, its geometry and the coefficients
// stay off the heap.
TEST(ModelAllocation, SilentEvaluationWithTheBladeElementModelAllocatesNothing) {
  DesignState s;
  s.limits.diam_upper = 80.0;
  s.limits.pitch_lower = 30.0;
  s.limits.pitch_upper = 120.0;
  s.run.NIOPT = 4;
  for (int k = 1; k <= 4; ++k) s.run.IOPT(k) = k;
  s.run.NPAYOFF = 2;
  s.run.MODEL = kBladeElementModelCode;
  s.prop.RPMREF = 2600.0;
  s.limits.HPRRQD = 60.0;
  s.airframe.WEIGHT = 1500.0;
  s.airframe.SPAN = 30.0;
  s.takeoff.VSTALL = 55.0;
  s.takeoff.TODMAX = 1500.0;
  testing::CaseModel run(s);
  ASSERT_EQ(run.prepare(), 0);
  run.model.select_blade_model();
  ASSERT_TRUE(run.model.designs_with_blade_element());
  EXPECT_EQ(allocations_in_silent_evaluations(run.model), 0);
  EXPECT_GT(s.takeoff.distance_row, 0.0);
}

}  // namespace
}  // namespace helixor

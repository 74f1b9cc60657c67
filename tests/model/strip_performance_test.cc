// The take-off of a design through the model: no figures without the stall
// speed, the thrust at rest the same as the static condition's, the TODMAX
// row finite and falling with the gradient deficit when the aircraft cannot
// climb, and the evaluation's state left as it was.
#include "model/strip_performance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>

#include "model/model_fixture.h"
#include "model/operating_point.h"
#include "model/static_condition.h"

namespace helixor {
namespace {

class StripPerformanceTest : public testing::ModelFixture {
 public:
  void trainer() {
    s_.run.NPAYOFF = 2;
    s_.prop.ADRAG = 4.0;
    s_.atmos.ALT = 5000.0;
    s_.prop.DIAM = 69.0;
    s_.prop.PITCH = 56.0;
    s_.prop.RPMREF = 2450.0;
    s_.prop.NB = 2;
    s_.prop.NNB = 1;
    s_.airframe = Airframe{1650.0, 33.0, 0.75};
    s_.statics.ALTS = 4000.0;
    s_.takeoff.MUROLL = 0.06;
    const double rpm[] = {800.0, 1200.0, 1600.0, 2000.0, 2300.0, 2500.0, 2700.0};
    const double hp[] = {20.0, 36.0, 52.0, 68.0, 80.0, 90.0, 100.0};
    s_.engine.NRPM = s_.counts.NHP = s_.counts.NSFC = 7;
    for (int i = 0; i < 7; ++i) {
      s_.engine.RPMTAB(i + 1) = rpm[i];
      s_.engine.HPTAB(i + 1) = hp[i];
      s_.engine.SFCTAB(i + 1) = 0.5;
    }
  }
  void evaluate(PrintFlag flag) {
    s_.io.PRFLAG = flag;
    double f = 0.0;
    PPDES(model_, std::span<const double>(s_.opt.X.data(), 6), f);
  }
};

TEST_F(StripPerformanceTest, NoTakeoffFiguresWithoutTheStallSpeed) {
  trainer();
  ASSERT_EQ(prepare(), 0);
  evaluate(PrintFlag::kInitial);
  EXPECT_FALSE(model_.memory.takeoff.computed);
  EXPECT_EQ(s_.takeoff.distance_row, 0.0);
  s_.takeoff.VSTALL = 50.0;
  evaluate(PrintFlag::kInitial);
  ASSERT_TRUE(model_.memory.takeoff.computed);
  const TakeoffReport& t = model_.memory.takeoff;
  EXPECT_TRUE(t.lifts_off);
  EXPECT_TRUE(t.climbs);
  EXPECT_NEAR(t.total_ft, t.ground_roll_ft + t.air_distance_ft, 1e-9);
  EXPECT_NEAR(t.liftoff_cas_mph, 55.0, 1e-12);
  EXPECT_NEAR(t.liftoff_tas_mph * t.liftoff_tas_mph * s_.statics.SIGS, 55.0 * 55.0, 1e-9);
}

// The design's take-off against hand forms over its own thrust: the roll
// lies between the closed forms under the least and the greatest thrust met
// from rest to lift-off, and the air distance is the energy method with the
// level-flight drag worked out here.
TEST_F(StripPerformanceTest, TakeoffLiesWithinTheClosedFormsOfItsThrustRange) {
  trainer();
  s_.takeoff.VSTALL = 50.0;
  ASSERT_EQ(prepare(), 0);
  evaluate(PrintFlag::kInitial);
  const TakeoffReport t = model_.memory.takeoff;
  ASSERT_TRUE(t.lifts_off);
  const double fps = MathConstants::FPSMPH;
  const double v_lof = 50.0 * 1.1 / std::sqrt(s_.statics.SIGS) * fps;
  const double v2 = 50.0 * 1.2 / std::sqrt(s_.statics.SIGS) * fps;
  double least = 1e30;
  double most = -1e30;
  for (int k = 0; k <= 200; ++k) {
    const double thrust = strip_thrust(model_, v_lof * k / 200.0);
    least = std::min(least, thrust);
    most = std::max(most, thrust);
  }
  const double W = 1650.0;
  const double rho = 0.002377 * s_.statics.SIGS;
  const double mu = 0.06;
  const double kW = 0.4 * W;
  const double beta =
      mu * kW / (v_lof * v_lof) - 0.5 * rho * 4.0 -
      kW * kW / (std::pow(v_lof, 4) * 0.5 * rho * 3.141592653589793 * 33.0 * 33.0 * 0.75);
  auto roll_under = [&](double thrust) {
    return W / (2.0 * 32.174 * beta) * std::log(1.0 + beta * v_lof * v_lof / (thrust - mu * W));
  };
  EXPECT_LT(t.ground_roll_ft, roll_under(least));
  EXPECT_GT(t.ground_roll_ft, roll_under(most));
  EXPECT_LT(roll_under(least) - roll_under(most), 0.5 * t.ground_roll_ft);

  const double q = 0.5 * rho * v2 * v2;
  const double drag = 4.0 * q + W * W / (q * 3.141592653589793 * 33.0 * 33.0 * 0.75);
  EXPECT_NEAR(t.v2_drag_lb, drag, 1e-9 * drag);
  const double height = 50.0 + (v2 * v2 - v_lof * v_lof) / (2.0 * 32.174);
  EXPECT_NEAR(t.air_distance_ft, height * W / (t.v2_thrust_lb - drag), 1e-6);
  EXPECT_NEAR(t.v2_thrust_lb, strip_thrust(model_, v2), 1e-9);
}

TEST_F(StripPerformanceTest, ThrustAtRestIsTheStaticConditionsAndTheStateStays) {
  trainer();
  s_.takeoff.VSTALL = 50.0;
  ASSERT_EQ(prepare(), 0);
  evaluate(PrintFlag::kInitial);
  // The static condition's thrust at ALTS, capped at the momentum limit, by
  // another path.
  solve_static_condition(model_);
  EXPECT_NEAR(model_.memory.takeoff.static_thrust_lb, s_.statics.TSTAT, 1e-6);
  // Strip figures leave the level-flight point as they found it.
  const double vmph = s_.point.VMPH;
  const double thrust = s_.engine_state.THRUST;
  const double rho = s_.prop.RHOAIR;
  solve_strip_figures(model_);
  EXPECT_EQ(s_.point.VMPH, vmph);
  EXPECT_EQ(s_.engine_state.THRUST, thrust);
  EXPECT_EQ(s_.prop.RHOAIR, rho);
}

// The optimiser differences the rows: the distance over 50 ft and the best
// climb must vary smoothly with a design variable, with no jumps from the
// integration's intervals or the climb search's samples.
TEST_F(StripPerformanceTest, RowsVarySmoothlyWithPitch) {
  trainer();
  s_.takeoff.VSTALL = 50.0;
  s_.takeoff.TODMAX = 1500.0;
  s_.takeoff.ROCMIN = 500.0;
  ASSERT_EQ(prepare(), 0);
  constexpr double kStep = 0.005;  // in
  double distance[3] = {};
  double climb[3] = {};
  double worst_distance = 0.0;
  double worst_climb = 0.0;
  for (int k = 0; k <= 100; ++k) {
    s_.prop.PITCH = 48.0 + kStep * k;
    evaluate(PrintFlag::kSilent);
    distance[0] = distance[1];
    distance[1] = distance[2];
    distance[2] = s_.takeoff.distance_row;
    climb[0] = climb[1];
    climb[1] = climb[2];
    climb[2] = s_.takeoff.best_climb_fpm;
    if (k < 2) continue;
    worst_distance =
        std::max(worst_distance, std::abs(distance[2] - 2.0 * distance[1] + distance[0]));
    worst_climb = std::max(worst_climb, std::abs(climb[2] - 2.0 * climb[1] + climb[0]));
  }
  // Over the sweep the distance changes by some 30 ft and the climb by 10
  // ft/min. The best climb of this propeller lies where the full-throttle
  // rpm reaches the top of the table, a kink in the climb over speed that
  // the search finds to first order in its 0.01 mph: some 0.005 ft/min of
  // noise, where the best row of a 10 mph table would jump by whole ft/min.
  EXPECT_LT(worst_distance, 2e-3);
  EXPECT_LT(worst_climb, 0.02);
}

TEST_F(StripPerformanceTest, DistanceRowStaysFiniteAndFallsAsTheDeficitShrinks) {
  TakeoffReport t;
  t.computed = true;
  t.weight_lb = 1650.0;
  t.liftoff_tas_mph = 58.0;
  t.v2_tas_mph = 63.0;
  t.lifts_off = true;
  t.ground_roll_ft = 900.0;
  const double todmax = 1500.0;
  const double v_lof = 58.0 * MathConstants::FPSMPH;
  const double v2 = 63.0 * MathConstants::FPSMPH;
  const double height = kObstacleHeight + (v2 * v2 - v_lof * v_lof) / (2.0 * kGravity);
  // A climbing aircraft's row is its distance over 50 ft.
  t.climb_gradient = 0.08;
  EXPECT_NEAR(takeoff_distance_row(t, todmax), 900.0 + height / 0.08, 1e-9);
  // From four times the limit on, the tangent: continuous there, finite at
  // and below a zero gradient, and falling as the gradient rises.
  const double tangent_at = height / (4.0 * todmax);
  t.climb_gradient = tangent_at * (1.0 + 1e-9);
  const double above = takeoff_distance_row(t, todmax);
  t.climb_gradient = tangent_at * (1.0 - 1e-9);
  EXPECT_NEAR(takeoff_distance_row(t, todmax), above, 1e-3);
  double previous = 1e300;
  for (double gradient :
       {-0.05, -0.02, 0.0, 0.5 * tangent_at, tangent_at, 2.0 * tangent_at, 0.05}) {
    t.climb_gradient = gradient;
    const double row = takeoff_distance_row(t, todmax);
    EXPECT_TRUE(std::isfinite(row)) << gradient;
    EXPECT_LT(row, previous) << gradient;
    if (gradient <= 0.0) {
      EXPECT_GT(row, 4.0 * todmax) << gradient;
    }
    previous = row;
  }
  // An aircraft that cannot reach lift-off is further still from the limit.
  t.climb_gradient = 0.02;
  const double rolling = takeoff_distance_row(t, todmax);
  t.lifts_off = false;
  t.least_rolling_force_lb = -16.5;  // 1% of the weight
  EXPECT_NEAR(takeoff_distance_row(t, todmax), rolling - 900.0 + 9.0 * todmax, 1e-9);
}

}  // namespace
}  // namespace helixor

#include "model/power_balance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>

#include "model/chart.h"
#include "model/engine.h"
#include "model/model_fixture.h"
#include "model/operating_point.h"

namespace helixor {
namespace {

constexpr double kPi = 3.141592653589793;

// A propeller whose 75% section works at exactly 12 degrees at J = 0 (a
// knot of the section chart, so its lift and drag are the tabulated 0.099
// and 0.012), on an engine whose power rises linearly with rpm (a natural
// spline reproduces a straight line): the static balance can be solved by
// hand.
class PowerBalanceTest : public testing::ModelFixture {
 protected:
  static constexpr double kDiam = 60.0;
  static constexpr double kPowerSlope = 0.015;  // hp per rpm
  static constexpr double kPowerOffset = -10.0;

  void SetUp() override {
    s_.prop.DIAM = kDiam;
    s_.prop.PITCH = kDiam * 2.35619449 * std::tan(12.0 * MathConstants::DEGRAD);
    s_.prop.RPMREF = 2000.0;
    s_.prop.NB = 2;
    s_.prop.NNB = 1;
    s_.engine.NRPM = 5;
    s_.counts.NHP = 5;
    s_.counts.NSFC = 5;
    for (int i = 1; i <= 5; ++i) {
      s_.engine.RPMTAB(i) = 500.0 * (i + 1);
      s_.engine.HPTAB(i) = kPowerSlope * s_.engine.RPMTAB(i) + kPowerOffset;
      s_.engine.SFCTAB(i) = 0.5;
    }
    ASSERT_EQ(prepare(), 0);
    evaluate();
  }

  // One silent design-point evaluation, which sets BETA75, DFT and SIGF.
  void evaluate() {
    double f = 0.0;
    s_.io.PRFLAG = PrintFlag::kSilent;
    PPDES(model_, std::span<const double>(s_.opt.X.data(), 6), f);
  }

  PowerBalance balance(double V, double sigma, double lo, double hi) {
    PowerBalanceRequest r;
    r.airspeed_fps = V;
    r.sigma = sigma;
    r.sound_speed_fps = 1100.0;
    r.rpm_lo = lo;
    r.rpm_hi = hi;
    return power_balance(model_, r, root_);
  }

  // The static shaft power per (rev/s)^3 of the 12-degree section, by hand:
  // at J = 0 the inflow angle is 0, so CT = CLE / cos(gamma) and
  // CP = 2.356 CLE sin(gamma) / cos(gamma)^2 with tan(gamma) = CD / CL.
  double hand_power_per_rps_cubed(double density) const {
    const double SIGF = (s_.prop.AFTOT / 90.0 + 0.5) * 0.4;
    const double CLE = SIGF * 0.099;
    const double gamma = std::atan(0.012 / 0.099);
    const double CP = CLE * 2.356 * std::sin(gamma) / std::pow(std::cos(gamma), 2);
    const double SF = 1.005 - 1.0 / 30.0;  // at the diameter the inputs were prepared with
    return CP * density * std::pow(kDiam / 12.0, 5) / 550.0 / SF;
  }

  ZbrentMemory root_;
};

TEST_F(PowerBalanceTest, StaticBalanceAgreesWithAHandSolution) {
  const double sigma = 0.8881233513207513;  // 4000 ft
  const PowerBalance pb = balance(0.0, sigma, 1000.0, 3000.0);
  ASSERT_EQ(pb.outcome, PowerBalanceOutcome::kBalanced);

  // K (rpm / 60)^3 = (0.015 rpm - 10) * lapse, solved by bisection: the left
  // side grows as rpm^3, the right side linearly.
  const double K = hand_power_per_rps_cubed(sigma * 0.002377);
  const double lapse = (std::pow(sigma, 1.117) - 0.06) / 0.94;
  auto residual = [&](double rpm) {
    return K * std::pow(rpm / 60.0, 3) - (kPowerSlope * rpm + kPowerOffset) * lapse;
  };
  double lo = 1000.0, hi = 3000.0;
  ASSERT_LT(residual(lo), 0.0);
  ASSERT_GT(residual(hi), 0.0);
  for (int i = 0; i < 100; ++i) {
    const double mid = 0.5 * (lo + hi);
    (residual(mid) < 0.0 ? lo : hi) = mid;
  }
  EXPECT_NEAR(pb.engine_rpm, lo, 1e-3);
  EXPECT_NEAR(pb.hp_available, (kPowerSlope * lo + kPowerOffset) * lapse, 1e-6);
  EXPECT_NEAR(pb.hp_absorbed, pb.hp_available, 1e-6);
  EXPECT_DOUBLE_EQ(pb.hp_taken, std::min(pb.hp_absorbed, pb.hp_available));

  // Static figures: no advance, no efficiency; tip speed of the disk alone.
  const double n = pb.engine_rpm / 60.0;
  EXPECT_EQ(pb.J, 0.0);
  EXPECT_EQ(pb.ETA, 0.0);
  EXPECT_EQ(pb.CMPF, 1.0);
  EXPECT_NEAR(pb.VTIP, kPi * n * kDiam / 12.0, 1e-9);
  EXPECT_NEAR(pb.tip_mach, pb.VTIP / 1100.0, 1e-15);
  const double SIGF = (s_.prop.AFTOT / 90.0 + 0.5) * 0.4;
  const double CT = SIGF * 0.099 / std::cos(std::atan(0.012 / 0.099));
  EXPECT_NEAR(pb.CT, CT, 1e-12);
  EXPECT_NEAR(pb.thrust, CT * sigma * 0.002377 * std::pow(kDiam / 12.0, 4) * n * n, 1e-6);
}

TEST_F(PowerBalanceTest, ClampsToTheEndTheResidualAtTheTopChooses) {
  struct Case {
    const char* what;
    double lo, hi;
    PowerBalanceOutcome outcome;
    double rpm;
  };
  // The balance lies near 2 400 rpm.
  const Case cases[] = {
      {"range below the balance: too light, overspeeds", 1000.0, 1500.0,
       PowerBalanceOutcome::kClampedTop, 1500.0},
      {"range above the balance: too heavy", 2900.0, 3000.0, PowerBalanceOutcome::kClampedBottom,
       2900.0},
      {"empty range", 2000.0, 2000.0, PowerBalanceOutcome::kEmptyRange, 2000.0},
  };
  for (const Case& c : cases) {
    const PowerBalance pb = balance(0.0, 1.0, c.lo, c.hi);
    EXPECT_EQ(pb.outcome, c.outcome) << c.what;
    EXPECT_EQ(pb.engine_rpm, c.rpm) << c.what;
    // The propeller takes only what it absorbs, and never more than the
    // engine gives.
    EXPECT_DOUBLE_EQ(pb.hp_taken, std::min(pb.hp_absorbed, pb.hp_available)) << c.what;
  }
  const PowerBalance light = balance(0.0, 1.0, 1000.0, 1500.0);
  EXPECT_LT(light.hp_absorbed, light.hp_available);
  EXPECT_EQ(light.hp_taken, light.hp_absorbed);
  const PowerBalance heavy = balance(0.0, 1.0, 2900.0, 3000.0);
  EXPECT_GT(heavy.hp_absorbed, heavy.hp_available);
  EXPECT_EQ(heavy.hp_taken, heavy.hp_available);
}

TEST_F(PowerBalanceTest, LeavesTheStateAsItFoundIt) {
  const DesignState before = s_;
  const ModelMemory kept = model_.memory;
  // Searches that extrapolate the rpm table (and so count) and one at speed.
  balance(0.0, 0.7, 100.0, 5000.0);
  balance(150.0, 0.8, 1000.0, 3000.0);
  EXPECT_EQ(s_.blade.CT, before.blade.CT);
  EXPECT_EQ(s_.blade.CP, before.blade.CP);
  EXPECT_EQ(s_.blade.VFPS, before.blade.VFPS);
  EXPECT_EQ(s_.blade.ALPHAD, before.blade.ALPHAD);
  EXPECT_EQ(s_.point.ETA, before.point.ETA);
  EXPECT_EQ(s_.point.CMPF, before.point.CMPF);
  EXPECT_EQ(s_.point.SF, before.point.SF);
  EXPECT_EQ(s_.point.RPS, before.point.RPS);
  EXPECT_EQ(s_.point.VTIP, before.point.VTIP);
  EXPECT_EQ(s_.point.VMPH, before.point.VMPH);
  EXPECT_EQ(s_.inflow.PHI, before.inflow.PHI);
  EXPECT_EQ(s_.prop.RHOAIR, before.prop.RHOAIR);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(s_.warnings.counters(i), before.warnings.counters(i)) << i;
  }
  EXPECT_EQ(model_.memory.chart_index, kept.chart_index);
  EXPECT_EQ(model_.memory.hp_index, kept.hp_index);
  EXPECT_EQ(model_.memory.hpv_index, kept.hpv_index);
  // The level-flight search's own root-finder values are not the ones used.
  EXPECT_EQ(model_.memory.root.b, kept.root.b);
  EXPECT_EQ(model_.memory.root.iter, kept.root.iter);
  EXPECT_TRUE(console_.str().find("POWER BALANCE") == std::string::npos);
}

TEST_F(PowerBalanceTest, AtSpeedTheAdvanceRatioFollowsTheRpm) {
  const double V = 60.0;  // ft/s
  const PowerBalance pb = balance(V, 1.0, 1000.0, 3000.0);
  ASSERT_EQ(pb.outcome, PowerBalanceOutcome::kBalanced);
  const double n = pb.engine_rpm / 60.0;
  EXPECT_NEAR(pb.J, V / (n * kDiam / 12.0), 1e-15);
  EXPECT_NEAR(pb.VTIP, std::hypot(V, kPi * n * kDiam / 12.0), 1e-9);
  // Thrust power and shaft power: the efficiency the chart reports is
  // thrust times speed over the absorbed power.
  EXPECT_NEAR(pb.ETA, pb.thrust * V / 550.0 / pb.hp_absorbed, 1e-12);
  EXPECT_NEAR(pb.hp_absorbed, pb.hp_available, 1e-6);
  // The engine model's own power bookkeeping at the same point agrees.
  s_.prop.RHOAIR = 0.002377;
  F(model_, pb.J, pb.engine_rpm, s_.engine_state.THRUST);
  s_.point.VMPH = V / MathConstants::FPSMPH;
  double HPAV = 0.0, THP = 0.0, HPREQ = 0.0;
  HP(model_, 1.0, pb.engine_rpm, HPAV, THP, HPREQ);
  EXPECT_NEAR(HPREQ, pb.hp_absorbed, 1e-12 * HPREQ);
  EXPECT_NEAR(HPAV, pb.hp_available, 1e-12 * HPAV);
  EXPECT_NEAR(THP, pb.thrust * V / 550.0, 1e-12 * THP);
  // Momentum theory bounds the efficiency of any propeller at this thrust.
  const double q_area = 0.5 * 0.002377 * V * V * kPi / 4.0 * std::pow(kDiam / 12.0, 2);
  EXPECT_LT(pb.ETA, 2.0 / (1.0 + std::sqrt(1.0 + pb.thrust / q_area)));
}

TEST_F(PowerBalanceTest, AGearboxChangesTheEngineRpmButNotThePropeller) {
  const PowerBalance direct = balance(0.0, 1.0, 1000.0, 3000.0);
  // The same engine turning twice as fast through a 2:1 gearbox.
  s_.prop.GEAR = 2.0;
  for (int i = 1; i <= 5; ++i) s_.engine.RPMTAB(i) *= 2.0;
  s_.counts.NSTA = 9;
  ASSERT_EQ(prepare(), 0);
  evaluate();
  const PowerBalance geared = balance(0.0, 1.0, 2000.0, 6000.0);
  ASSERT_EQ(geared.outcome, PowerBalanceOutcome::kBalanced);
  EXPECT_NEAR(geared.engine_rpm, 2.0 * direct.engine_rpm, 2e-3);
  EXPECT_NEAR(geared.propeller_rpm, direct.propeller_rpm, 1e-3);
  EXPECT_NEAR(geared.thrust, direct.thrust, 1e-6);
  EXPECT_NEAR(geared.hp_taken, direct.hp_taken, 1e-6);
}

TEST(MomentumThrustLimit, SatisfiesTheMomentumRelation) {
  // T^1.5 = P sqrt(2 rho A).
  const double hp = 100.0, rho = 0.002377, D = 6.0;
  const double T = momentum_thrust_limit(hp, rho, D);
  const double A = kPi * D * D / 4.0;
  EXPECT_NEAR(std::pow(T, 1.5), hp * 550.0 * std::sqrt(2.0 * rho * A), 1e-8 * std::pow(T, 1.5));
  EXPECT_EQ(momentum_thrust_limit(0.0, rho, D), 0.0);
}

}  // namespace
}  // namespace helixor

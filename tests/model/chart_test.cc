#include "model/chart.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/model_fixture.h"

namespace helixor {
namespace {

constexpr double kTight = 1e-12;

// A prepared chart and a blade element of the default propeller at sea
// level, with the angle of attack set through the pitch angle at J = 0.
class ChartTest : public testing::ModelFixture {
 protected:
  void SetUp() override {
    s_.prop.RPMREF = 2600.0;
    prepare();
    s_.blade.DFT = 52.0 / 12.0;
    s_.blade.SIGF = 1.0;
    s_.prop.RHOAIR = 0.002377;
  }

  // At J = 0 the inflow angle is 0 and the angle of attack is BETA75.
  void run_at_angle(double alpha_deg, double rpm = 2600.0) {
    s_.blade.BETA75 = alpha_deg / MathConstants::RADDEG;
    F(model_, 0.0, rpm, thrust_);
  }

  double thrust_ = 0.0;
};

TEST_F(ChartTest, StaticCaseHasNoVelocityAndNoEfficiency) {
  run_at_angle(10.0);
  EXPECT_EQ(s_.inflow.PHI, 0.0);
  EXPECT_EQ(s_.blade.VFPS, 0.0);
  EXPECT_EQ(s_.point.ETA, 0.0);
  EXPECT_GT(thrust_, 0.0);
  EXPECT_DOUBLE_EQ(s_.point.RPS, 2600.0 / 60.0);
}

TEST_F(ChartTest, BelowChartFormulasMeetTheChartAtMinus4Degrees) {
  run_at_angle(-4.0);
  const double cl_chart = s_.blade.CLE;
  const double cd_chart = s_.blade.CDE;
  EXPECT_NEAR(cl_chart, 0.0, kTight);
  EXPECT_NEAR(cd_chart, 0.001, kTight);
  // No lift, no power absorbed: the efficiency is 0, not 0/0.
  EXPECT_EQ(s_.point.ETA, 0.0);
  run_at_angle(-4.0 - 1e-9);
  EXPECT_NEAR(s_.blade.CLE, cl_chart, 1e-10);
  EXPECT_NEAR(s_.blade.CDE, cd_chart, 1e-10);
  // Further down the polynomials themselves.
  run_at_angle(-6.0);
  EXPECT_NEAR(s_.blade.CLE, 0.007125 * -6.0 + 0.0285, kTight);
  EXPECT_NEAR(s_.blade.CDE, 3.125E-5 * 36.0 + 0.00025 * -6.0 + 0.0015, kTight);
}

TEST_F(ChartTest, BelowChartFormulasContinueTheFirstIntervalToZeroDegrees) {
  // The polynomials reproduce the chart's points at -4 and 0 deg.
  const double at_zero_cl = 0.007125 * 0.0 + 0.0285;
  const double at_zero_cd = 3.125E-5 * 0.0 + 0.00025 * 0.0 + 0.0015;
  run_at_angle(0.0);
  EXPECT_NEAR(s_.blade.CLE, at_zero_cl, kTight);
  EXPECT_NEAR(s_.blade.CDE, at_zero_cd, kTight);
  // Between -4 and -3.5 deg the chart's first interval gives a small lift.
  run_at_angle(-3.75);
  EXPECT_GT(s_.blade.CLE, 0.0);
  EXPECT_LT(s_.blade.CLE, 0.0285);
}

TEST_F(ChartTest, LoadingFactorScalesBothSectionCoefficients) {
  run_at_angle(8.0);
  const double cl = s_.blade.CLE;
  const double cd = s_.blade.CDE;
  EXPECT_NEAR(cl, 0.08, kTight);
  EXPECT_NEAR(cd, 0.006, kTight);
  s_.blade.SIGF = 2.5;
  run_at_angle(8.0);
  EXPECT_NEAR(s_.blade.CLE, 2.5 * cl, kTight);
  EXPECT_NEAR(s_.blade.CDE, 2.5 * cd, kTight);
}

TEST_F(ChartTest, AnglesAboveTheChartAreExtrapolatedAndCounted) {
  run_at_angle(45.0);
  EXPECT_EQ(s_.warnings.counters(TableWarnings::kTalpha), 0);
  run_at_angle(95.0);
  // Both look-ups (lift and drag) count.
  EXPECT_EQ(s_.warnings.counters(TableWarnings::kTalpha), 2);
}

TEST_F(ChartTest, CompressibilityAtTheInitialThicknessRatio) {
  const double t = s_.prop.TOC75;
  const double vcrit = (12500.0 * t - 3750.0) * t + 1240.0;
  EXPECT_NEAR(vcrit, 962.0, 0.5);

  // A helical tip speed of 1000 ft/s at J = 0: pi * RPS * DFT = 1000.
  s_.blade.DFT = 1.0;
  run_at_angle(10.0, 1000.0 / MathConstants::PI * 60.0);
  EXPECT_NEAR(s_.point.VTIP, 1000.0, 1e-9);
  EXPECT_NEAR(s_.point.CMPF, 0.88, 0.005);

  run_at_angle(10.0, 900.0 / MathConstants::PI * 60.0);  // below the critical speed
  EXPECT_EQ(s_.point.CMPF, 1.0);
  run_at_angle(10.0, 3000.0 / MathConstants::PI * 60.0);  // far above it: the floor
  EXPECT_EQ(s_.point.CMPF, 0.4);
}

TEST_F(ChartTest, SizeFactorAndThrustFromTheUncorrectedCt) {
  const double J = 0.5;
  s_.blade.BETA75 = 25.0 / MathConstants::RADDEG;
  struct Case {
    double diam;
    double sf;
  };
  const Case cases[] = {
      {52.0, 1.005 - 1.0 / 30.0},                                      // the reference diameter
      {78.0, 1.005 - std::pow(30.0, -(78.0 - 10.4) / (52.0 - 10.4))},  // larger
      {10.4, 0.005},                                                   // the root diameter
      {5.0, 0.005},                                                    // below it
  };
  for (const Case& c : cases) {
    s_.prop.DIAM = c.diam;
    F(model_, J, 2600.0, thrust_);
    const double uncorrected = s_.blade.CT * J / s_.blade.CP;
    EXPECT_NEAR(s_.point.ETA, s_.point.CMPF * c.sf * uncorrected, 1e-14) << "DIAM=" << c.diam;
    const double dft = s_.blade.DFT;
    const double rps = s_.point.RPS;
    EXPECT_NEAR(thrust_, s_.blade.CT * s_.prop.RHOAIR * dft * dft * dft * dft * rps * rps, 1e-12);
  }
}

TEST_F(ChartTest, ThrustIgnoresTheCompressibilityLoss) {
  s_.blade.BETA75 = 25.0 / MathConstants::RADDEG;
  s_.blade.DFT = 4.0;
  F(model_, 0.4, 2600.0, thrust_);
  const double slow_thrust_per_ct = thrust_ / s_.blade.CT;
  EXPECT_EQ(s_.point.CMPF, 1.0);
  F(model_, 0.4, 5000.0, thrust_);
  ASSERT_LT(s_.point.CMPF, 1.0);
  const double ratio = (5000.0 / 2600.0) * (5000.0 / 2600.0);
  EXPECT_NEAR(thrust_ / s_.blade.CT, slow_thrust_per_ct * ratio, 1e-9);
}

}  // namespace
}  // namespace helixor

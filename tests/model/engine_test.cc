#include "model/engine.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/model_fixture.h"

namespace helixor {
namespace {

class EngineTest : public testing::ModelFixture {
 protected:
  void SetUp() override {
    s_.prop.RPMREF = 2600.0;
    prepare();
    // A propeller state as the chart leaves it.
    s_.blade.CP = 0.03;
    s_.blade.DFT = 52.0 / 12.0;
    s_.point.RPS = 2600.0 / 60.0;
    s_.point.ETA = 0.8;
    s_.point.CMPF = 1.0;
    s_.point.SF = 1.0;
    s_.prop.RHOAIR = 0.002;
    s_.point.VMPH = 100.0;
    s_.blade.VFPS = 100.0 * 88.0 / 60.0;
    s_.engine_state.THRUST = 60.0;
  }

  void run_hp(double sigma, double rpm) { HP(model_, sigma, rpm, hpav_, thp_, hpreq_); }

  double hpav_ = 0.0, thp_ = 0.0, hpreq_ = 0.0;
};

TEST_F(EngineTest, TabulatedRpmAtSeaLevelGivesTheTabulatedPower) {
  for (int i = 1; i <= 8; ++i) {
    run_hp(1.0, s_.engine.RPMTAB(i));
    EXPECT_NEAR(hpav_, s_.engine.HPTAB(i), 1e-12) << "RPM=" << s_.engine.RPMTAB(i);
  }
  EXPECT_EQ(s_.warnings.counters(TableWarnings::kVeltab), 0);  // no velocity table
}

TEST_F(EngineTest, AltitudeCorrectionAndTheTurboRule) {
  const double sigma = 0.77;
  const double lapse = (std::pow(sigma, 1.117) - 0.06) / (1.0 - 0.06);
  run_hp(sigma, 2600.0);
  EXPECT_NEAR(hpav_, 95.2 * lapse, 1e-12);

  // Turbocharged, critical altitude below the flight altitude's density:
  // no correction at or above the critical density ratio.
  s_.payoff.TURBO = true;
  s_.prop.SIGCRT = 0.7;
  run_hp(sigma, 2600.0);
  EXPECT_NEAR(hpav_, 95.2, 1e-12);
  run_hp(0.7, 2600.0);
  EXPECT_NEAR(hpav_, 95.2, 1e-12);
  // Above the critical altitude the engine lapses from its power there:
  // the lapse relative to the critical altitude's own, so that the power is
  // continuous as the altitude crosses the critical one.
  run_hp(0.6, 2600.0);
  EXPECT_NEAR(hpav_, 95.2 * (std::pow(0.6, 1.117) - 0.06) / (std::pow(0.7, 1.117) - 0.06), 1e-12);
  run_hp(0.7 * (1.0 - 1e-12), 2600.0);
  EXPECT_NEAR(hpav_, 95.2, 1e-9);
}

// Thrust horsepower is thrust times speed; the power required is the shaft
// power of the power coefficient, raised by the two loss factors and never
// divided by the efficiency a second time.
TEST_F(EngineTest, ThrustPowerAndPowerRequired) {
  const double rps = 2600.0 / 60.0;
  const double dft = 52.0 / 12.0;
  const double shaft = 0.03 * 0.002 * std::pow(rps, 3) * std::pow(dft, 5) / 550.0;
  struct Case {
    const char* what;
    double cmpf, sf;
  };
  const Case cases[] = {
      {"no losses", 1.0, 1.0},
      {"compressibility loss", 0.88, 1.0},
      {"size loss", 1.0, 1.005 - 1.0 / 30.0},
      {"both", 0.88, 0.9},
  };
  for (const Case& c : cases) {
    s_.point.CMPF = c.cmpf;
    s_.point.SF = c.sf;
    run_hp(1.0, 2600.0);
    EXPECT_NEAR(thp_, 60.0 * (100.0 * 88.0 / 60.0) / 550.0, 1e-12) << c.what;
    EXPECT_NEAR(hpreq_, shaft / (c.cmpf * c.sf), 1e-12 * shaft) << c.what;
  }
}

// At the static point (no speed) the propeller does no useful work but
// still absorbs power: THP is 0 and HPREQ finite.
TEST_F(EngineTest, StaticPointAbsorbsPowerWithoutThrustPower) {
  s_.blade.VFPS = 0.0;
  s_.point.ETA = 0.0;
  run_hp(1.0, 2600.0);
  EXPECT_EQ(thp_, 0.0);
  EXPECT_TRUE(std::isfinite(hpreq_));
  EXPECT_GT(hpreq_, 0.0);
}

TEST_F(EngineTest, VelocityFactorScalesThePowerAvailable) {
  s_.prop.NVEL = 3;
  s_.counts.NHPV = 3;
  for (int i = 1; i <= 3; ++i) {
    s_.prop.VELTAB(i) = 50.0 * i;
    s_.prop.HPVTAB(i) = 0.9;
  }
  prepare();
  s_.point.VMPH = 120.0;
  run_hp(1.0, 2600.0);
  EXPECT_NEAR(hpav_, 95.2 * 0.9, 1e-12);
  EXPECT_EQ(s_.warnings.counters(TableWarnings::kVeltab), 0);
  s_.point.VMPH = 200.0;
  run_hp(1.0, 2600.0);
  EXPECT_EQ(s_.warnings.counters(TableWarnings::kVeltab), 1);
}

TEST_F(EngineTest, RpmAboveTheTableIsCountedByEachLookUp) {
  run_hp(1.0, 3000.0);
  EXPECT_EQ(s_.warnings.counters(TableWarnings::kRpmtab), 1);
  const double sfc = sfc_at(model_, 3000.0);
  EXPECT_EQ(s_.warnings.counters(TableWarnings::kRpmtab), 2);
  EXPECT_GT(sfc, 0.0);
  EXPECT_NEAR(sfc_at(model_, 2600.0), 0.579, 1e-12);
}

}  // namespace
}  // namespace helixor

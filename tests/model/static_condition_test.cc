#include "model/static_condition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>

#include "model/model_fixture.h"
#include "model/objective.h"
#include "model/operating_point.h"
#include "model/power_balance.h"
#include "support/fields.h"

namespace helixor {
namespace {

class StaticConditionTest : public testing::ModelFixture {
 protected:
  // The geared example: a 2.43:1 engine of 100 hp analysed at 7500 ft, the
  // static condition at 4000 ft.
  void geared_engine() {
    s_.run.NPAYOFF = 2;
    s_.prop.ADRAG = 2.4;
    s_.atmos.ALT = 7500.0;
    s_.prop.DIAM = 70.0;
    s_.prop.PITCH = 64.0;
    s_.prop.RPMREF = 5200.0;
    s_.prop.NB = 2;
    s_.prop.NNB = 1;
    s_.prop.GEAR = 2.43;
    s_.statics.ALTS = 4000.0;
    const double rpm[] = {3000, 3600, 4200, 4800, 5200, 5500, 5800};
    const double hp[] = {40, 52, 64, 78, 88, 94, 100};
    const double sfc[] = {.52, .49, .47, .46, .46, .47, .48};
    set_engine(rpm, hp, sfc);
  }

  template <std::size_t N>
  void set_engine(const double (&rpm)[N], const double (&hp)[N], const double (&sfc)[N]) {
    const int n = static_cast<int>(N);
    s_.engine.NRPM = n;
    s_.counts.NHP = n;
    s_.counts.NSFC = n;
    for (int i = 1; i <= n; ++i) {
      s_.engine.RPMTAB(i) = rpm[i - 1];
      s_.engine.HPTAB(i) = hp[i - 1];
      s_.engine.SFCTAB(i) = sfc[i - 1];
    }
  }

  void evaluate(int prflag) {
    double f = 0.0;
    s_.io.PRFLAG = print_flag_of(prflag);
    PPDES(model_, std::span<const double>(s_.opt.X.data(), 6), f);
  }

  // The static block alone, as it is written on OUTPUT.
  std::string block() {
    output_.str("");
    write_static_block(model_, s_.io.IOUT);
    return output_.str();
  }
};

// Figures computed independently for the geared example.
TEST_F(StaticConditionTest, GearedExampleAgreesWithTheReference) {
  geared_engine();
  ASSERT_EQ(prepare(), 0);
  evaluate(0);  // no static row: the silent evaluation does not search
  EXPECT_EQ(s_.static_rpm.RPMS, 0.0);
  solve_static_condition(model_);
  const StaticCondition& st = s_.statics;
  EXPECT_NEAR(st.SIGS, 0.8881233513207513, 1e-15);
  EXPECT_NEAR(s_.static_rpm.RPMS, 4094.87632395045, 0.005);
  EXPECT_NEAR(st.HPS, 53.646535745284005, 1e-6);
  EXPECT_NEAR(st.TSTAT, 204.3735173958382, 1e-6);
  EXPECT_NEAR(st.TIPMS, 0.46749770857724154, 1e-9);
  EXPECT_EQ(st.end, StaticRpmEnd::kInside);
  EXPECT_FALSE(st.capped);
  EXPECT_EQ(block(),
            "\n"
            " STATIC CONDITION AT FULL THROTTLE\n"
            "\n"
            " ALTITUDE, FEET       =  4000.00            THRUST, POUNDS =  204.374    \n"
            " ENGINE RPM           =  4094.88            PROPELLER RPM  =  1685.13    \n"
            " HORSEPOWER           =  53.6465            TIP MACH NUMBER= 0.467498    \n"
            "\n");
}

// The static condition comes back as a value and changes nothing of the
// design state; storing it puts exactly that value in the state.
TEST_F(StaticConditionTest, SolutionIsAValueAndLeavesTheStateAlone) {
  geared_engine();
  ASSERT_EQ(prepare(), 0);
  evaluate(0);
  const StaticCondition statics = s_.statics;
  const OperatingPoint point = s_.point;
  const BladeElement blade = s_.blade;
  const StaticSolution got = static_condition(model_);
  EXPECT_EQ(s_.static_rpm.RPMS, 0.0);
  EXPECT_EQ(s_.statics.TSTAT, statics.TSTAT);
  EXPECT_EQ(s_.statics.HPS, statics.HPS);
  EXPECT_EQ(s_.point.VMPH, point.VMPH);
  EXPECT_EQ(s_.point.ETA, point.ETA);
  EXPECT_EQ(s_.blade.CT, blade.CT);
  EXPECT_NEAR(got.RPMS, 4094.87632395045, 0.005);
  solve_static_condition(model_);
  EXPECT_EQ(s_.static_rpm.RPMS, got.RPMS);
  EXPECT_EQ(s_.statics.HPS, got.HPS);
  EXPECT_EQ(s_.statics.TSTAT, got.TSTAT);
  EXPECT_EQ(s_.statics.TIPMS, got.TIPMS);
  EXPECT_EQ(s_.statics.TBLADE, got.TBLADE);
  EXPECT_EQ(s_.statics.end, got.end);
  EXPECT_EQ(s_.statics.capped, got.capped);
}

// At J = 0 the absorbed power grows as rpm^3 (CMPF and SF do not change with
// rpm here), and the table's power is known at its knots: RPMS lies between
// the knots where the cubic crosses the table.
TEST_F(StaticConditionTest, StaticRpmIsBracketedByTheEngineTable) {
  s_.prop.RPMREF = 2600.0;
  s_.prop.DIAM = 66.0;
  s_.prop.PITCH = 50.0;
  ASSERT_EQ(prepare(), 0);
  evaluate(1);
  const double rpms = s_.static_rpm.RPMS;
  const StaticCondition& st = s_.statics;
  ASSERT_EQ(st.end, StaticRpmEnd::kInside);
  EXPECT_NEAR(st.HPABS, st.HPAVS, 1e-6);
  const double K = st.HPABS / std::pow(rpms, 3);
  int below = 0;
  for (int i = 1; i <= s_.engine.NRPM; ++i) {
    const double r = s_.engine.RPMTAB(i);
    const double excess = K * r * r * r - s_.engine.HPTAB(i);  // sea level: no lapse
    if (r < rpms) {
      EXPECT_LT(excess, 0.0) << r;
      below = i;
    } else {
      EXPECT_GT(excess, 0.0) << r;
    }
  }
  ASSERT_GT(below, 0);
  ASSERT_LT(below, s_.engine.NRPM);
  // The thrust by the coefficients at that rpm, no momentum cap needed.
  const double n = rpms / 60.0;
  const double D = s_.prop.DIAM / 12.0;
  const PowerBalance check = [&] {
    PowerBalanceRequest r;
    r.sigma = 1.0;
    r.sound_speed_fps = s_.statics.VSOUNDS;
    r.rpm_lo = rpms;
    r.rpm_hi = rpms;
    ZbrentMemory memory;
    return power_balance(model_, r, memory);
  }();
  EXPECT_NEAR(st.TSTAT, check.CT * 0.002377 * std::pow(D, 4) * n * n, 1e-9);
  EXPECT_LT(st.TSTAT, momentum_thrust_limit(st.HPS, 0.002377, D));
}

// Which end a clamped RPMS takes, what it reports and what HPS counts.
TEST_F(StaticConditionTest, ClampedStaticRpmSaysWhichEnd) {
  struct Case {
    const char* what;
    double diam, pitch;
    StaticRpmEnd end;
    const char* note;
  };
  const Case cases[] = {
      {"too light: overspeeds", 40.0, 30.0, StaticRpmEnd::kTop,
       " *** STATIC RPM AT THE TOP OF RPMTAB: even at 2800.00 RPM the propeller\n"},
      {"too heavy", 80.0, 110.0, StaticRpmEnd::kBottom,
       " *** STATIC RPM AT THE BOTTOM OF RPMTAB: even at 800.000 RPM the propeller\n"},
  };
  for (const Case& c : cases) {
    s_ = DesignState();
    s_.limits.diam_upper = 80.0;
    s_.prop.RPMREF = 2600.0;
    s_.prop.DIAM = c.diam;
    s_.prop.PITCH = c.pitch;
    ASSERT_EQ(prepare(), 0) << c.what;
    evaluate(1);
    const StaticCondition& st = s_.statics;
    EXPECT_EQ(st.end, c.end) << c.what;
    const std::string text = block();
    EXPECT_NE(text.find(c.note), std::string::npos) << c.what << "\n" << text;
    if (c.end == StaticRpmEnd::kTop) {
      EXPECT_EQ(s_.static_rpm.RPMS, 2800.0);
      // A too-light propeller takes only the power it absorbs.
      EXPECT_LT(st.HPABS, st.HPAVS);
      EXPECT_EQ(st.HPS, st.HPABS);
    } else {
      EXPECT_EQ(s_.static_rpm.RPMS, 800.0);
      EXPECT_GT(st.HPABS, st.HPAVS);
      EXPECT_EQ(st.HPS, st.HPAVS);
    }
  }
}

// A low-pitch wide blade: the single element predicts far more static thrust
// than momentum theory allows for the power; the cap holds it to the limit.
TEST_F(StaticConditionTest, ThrustAboveTheMomentumLimitIsCappedAndFlagged) {
  s_.limits.diam_upper = 80.0;
  s_.prop.RPMREF = 2600.0;
  s_.prop.DIAM = 80.0;
  s_.prop.PITCH = 30.0;
  s_.run.NPAYOFF = 1;
  s_.run.NIOPT = 1;
  s_.run.IOPT(1) = 1;  // a free activity factor starts from 620
  ASSERT_EQ(prepare(), 0);
  ASSERT_EQ(s_.prop.AFTOT, 620.0);
  evaluate(1);
  const StaticCondition& st = s_.statics;
  const double D = 80.0 / 12.0;
  const double limit = momentum_thrust_limit(st.HPS, 0.002377, D);
  EXPECT_TRUE(st.capped);
  EXPECT_GT(st.TBLADE, 1.5 * limit);
  // The worked case: about 820 lb predicted against a limit of 501 lb.
  EXPECT_NEAR(st.TBLADE, 820.2, 0.1);
  EXPECT_NEAR(st.TSTAT, 500.7, 0.1);
  EXPECT_DOUBLE_EQ(st.TSTAT, limit);
  // T^1.5 = P sqrt(2 rho A)
  EXPECT_NEAR(std::pow(st.TSTAT, 1.5),
              st.HPS * 550.0 * std::sqrt(2.0 * 0.002377 * 3.141592653589793 * D * D / 4.0),
              1e-9 * std::pow(st.TSTAT, 1.5));
  std::string figure = format_g(st.TBLADE, 13, 6);
  figure = figure.substr(figure.find_first_not_of(' '));
  figure = figure.substr(0, figure.find(' '));
  EXPECT_NE(block().find(" *** STATIC THRUST CAPPED: the blade element gives " + figure + " LB,"),
            std::string::npos)
      << block();
}

// The static search leaves the level-flight point as it found it: the same
// figures, counters and root-finder values as an evaluation without it.
TEST_F(StaticConditionTest, LevelFlightFiguresStayThoseOfTheLevelFlightPoint) {
  geared_engine();
  ASSERT_EQ(prepare(), 0);
  evaluate(0);
  const DesignState without = s_;
  const ZbrentMemory root = model_.memory.root;
  s_.limits.RPMRRQ = 4000.0;  // a static row: the silent evaluation searches
  evaluate(0);
  EXPECT_GT(s_.static_rpm.RPMS, 4000.0);
  EXPECT_EQ(s_.point.VMPH, without.point.VMPH);
  EXPECT_EQ(s_.engine_state.THRUST, without.engine_state.THRUST);
  EXPECT_EQ(s_.prop.DRAG, without.prop.DRAG);
  EXPECT_EQ(s_.prop.RHOAIR, without.prop.RHOAIR);
  EXPECT_EQ(s_.prop.TIPM, without.prop.TIPM);
  EXPECT_EQ(s_.blade.CT, without.blade.CT);
  EXPECT_EQ(s_.blade.CP, without.blade.CP);
  EXPECT_EQ(s_.blade.VFPS, without.blade.VFPS);
  EXPECT_EQ(s_.point.ETA, without.point.ETA);
  EXPECT_EQ(s_.point.CMPF, without.point.CMPF);
  EXPECT_EQ(s_.point.SF, without.point.SF);
  EXPECT_EQ(s_.point.VTIP, without.point.VTIP);
  EXPECT_EQ(s_.atmos.HPREQ, without.atmos.HPREQ);
  EXPECT_EQ(s_.atmos.HPAV, without.atmos.HPAV);
  EXPECT_EQ(s_.atmos.THP, without.atmos.THP);
  EXPECT_EQ(s_.fuel.MPG, without.fuel.MPG);
  EXPECT_EQ(s_.advance.ADVJ, without.advance.ADVJ);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(s_.warnings.counters(i), 2 * without.warnings.counters(i));
  EXPECT_EQ(model_.memory.root.iter, root.iter);
  EXPECT_EQ(model_.memory.root.b, root.b);
  EXPECT_EQ(s_.run.FSLOPE, without.run.FSLOPE);
}

// NOSTAT leaves the rows out, so the silent evaluation does not search; a
// printed design still shows the static figures.
TEST_F(StaticConditionTest, NostatLeavesTheRowsOutButNotTheFigures) {
  geared_engine();
  s_.limits.THRRQD = 150.0;
  s_.payoff.NOSTAT = true;
  ASSERT_EQ(prepare(), 0);
  EXPECT_FALSE(static_rows_loaded(s_));
  evaluate(0);
  EXPECT_EQ(s_.statics.TSTAT, 0.0);
  evaluate(2);
  EXPECT_NEAR(s_.statics.TSTAT, 204.3735173958382, 1e-6);
  std::int32_t M = 0, NEC = 0, N = 0;
  double F = 0.0;
  NLFUNC(model_, M, NEC, N, F, std::span<double>(s_.opt.G.v), std::span<const double>(s_.opt.X.v),
         kEveryRow);
  EXPECT_EQ(M, 2);
  EXPECT_NE(output_.str().find(" STATIC CONDITION AT FULL THROTTLE"), std::string::npos);
}

}  // namespace
}  // namespace helixor

// Induced drag in the level-flight match: the drag formula, the bracket that
// steps past the back of the power curve, the case without level flight, and
// the independently computed figures of the induced-drag example.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <span>
#include <string>

#include "model/model_fixture.h"
#include "model/operating_point.h"
#include "support/fields.h"

namespace helixor {
namespace {

class InducedDragTest : public testing::ModelFixture {
 protected:
  // The two-seat trainer of the induced-drag example.
  void trainer(double weight = 1650.0, double span = 33.0) {
    s_.run.NPAYOFF = 3;
    s_.prop.ADRAG = 4.0;
    s_.atmos.ALT = 5000.0;
    s_.prop.DIAM = 69.0;
    s_.prop.PITCH = 56.0;
    s_.prop.RPMREF = 2450.0;
    s_.prop.NB = 2;
    s_.prop.NNB = 1;
    s_.airframe.WEIGHT = weight;
    s_.airframe.SPAN = span;
    s_.airframe.EOSW = 0.75;
    const double rpm[] = {800.0, 1200.0, 1600.0, 2000.0, 2300.0, 2500.0, 2700.0};
    const double hp[] = {20.0, 36.0, 52.0, 68.0, 80.0, 90.0, 100.0};
    const double sfc[] = {0.55, 0.5, 0.47, 0.46, 0.46, 0.48, 0.5};
    s_.engine.NRPM = 7;
    for (int i = 1; i <= 7; ++i) {
      s_.engine.RPMTAB(i) = rpm[i - 1];
      s_.engine.HPTAB(i) = hp[i - 1];
      s_.engine.SFCTAB(i) = sfc[i - 1];
    }
    s_.counts.NHP = 7;
    s_.counts.NSFC = 7;
  }

  void evaluate(int print_flag) {
    s_.io.PRFLAG = print_flag_of(print_flag);
    double f = 0.0;
    PPDES(model_, std::span<const double>(s_.opt.X.data(), 6), f);
  }

  double residual(double J) {
    double value = 0.0;
    FMATCH(model_, value, J);
    return value;
  }
};

TEST_F(InducedDragTest, DragAddsTheInducedTermOnlyWithWeightAndSpan) {
  struct Case {
    double weight, span;
    bool induced;
  };
  const Case cases[] = {
      {0.0, 0.0, false}, {1650.0, 0.0, false}, {0.0, 33.0, false}, {1650.0, 33.0, true}};
  for (const Case& c : cases) {
    s_.prop.ADRAG = 4.0;
    s_.airframe.WEIGHT = c.weight;
    s_.airframe.SPAN = c.span;
    s_.airframe.EOSW = 0.75;
    EXPECT_EQ(induced_drag_counted(s_.airframe), c.induced) << c.weight << " " << c.span;
    const double rho = 0.0020483;
    const double v = 167.0;  // ft/s
    const double parasite = 4.0 * rho * v * v * 0.5;
    // By hand: q = 28.563 lb/ft^2, induced = 1650^2 / (q pi 33^2 0.75).
    const double q = 0.5 * rho * v * v;
    const double induced =
        c.induced ? 1650.0 * 1650.0 / (q * 3.141592653589793 * 1089.0 * 0.75) : 0;
    EXPECT_NEAR(aircraft_drag(s_, rho, v), parasite + induced, 1e-9);
    if (!c.induced) {
      EXPECT_EQ(aircraft_drag(s_, rho, v), parasite);  // the old expression exactly
    }
  }
  // The induced drag falls as 1/V^2: at twice the speed a quarter.
  s_.airframe.WEIGHT = 1650.0;
  s_.airframe.SPAN = 33.0;
  s_.prop.ADRAG = 0.0;
  EXPECT_NEAR(aircraft_drag(s_, 0.002, 200.0) / aircraft_drag(s_, 0.002, 100.0), 0.25, 1e-12);
}

TEST_F(InducedDragTest, ExampleAgreesWithTheReferenceAtThePrintedDigits) {
  trainer();
  ASSERT_EQ(prepare(), 0);
  evaluate(2);
  std::ifstream in(std::string(HELIXOR_TEST_DATA) +
                   "/examples/induced-drag-analysis/reference.json");
  const nlohmann::json ref = nlohmann::json::parse(in);
  const nlohmann::json& r = ref["report_figures"];
  const struct {
    const char* name;
    double mine;
  } figures[] = {
      {"ADVJ", s_.advance.ADVJ},   {"VMPH", s_.point.VMPH},      {"THRUST", s_.engine_state.THRUST},
      {"DRAG", s_.prop.DRAG},      {"THP", s_.atmos.THP},        {"HPREQ", s_.atmos.HPREQ},
      {"HPAV", s_.atmos.HPAV},     {"ETA", s_.point.ETA},        {"MPG", s_.fuel.MPG},
      {"FUELPH", s_.point.FUELPH}, {"CAFE", model_.memory.CAFE}, {"ALPHAD", s_.blade.ALPHAD},
  };
  for (const auto& f : figures) {
    EXPECT_EQ(format_g(f.mine, 13, 6), format_g(r[f.name].get<double>(), 13, 6)) << f.name;
  }
  // The level-flight point lies in front of the power curve: thrust equals
  // drag, and the drag falls with speed no more (the induced part is the
  // smaller one at 114 mph).
  EXPECT_NEAR(s_.engine_state.THRUST, s_.prop.DRAG, 1e-3);
  EXPECT_FALSE(model_.memory.level_flight_missed);
}

// The example's pitch angle is below 20 deg, so JLO is 1e-13: at rest the
// induced drag is infinite and the residual there is -1. The lower end steps
// up to the first of 40 steps with a positive residual, and the front root
// is found; the step before it is not positive.
TEST_F(InducedDragTest, BracketStepsPastTheBackOfThePowerCurve) {
  trainer();
  ASSERT_EQ(prepare(), 0);
  evaluate(0);
  const double jhi = model_.memory.JHI;
  const double jlo0 = 1.0E-13;
  const double step = (jhi - jlo0) / 40.0;
  const double jlo = model_.memory.JLO;
  const double k = (jlo - jlo0) / step;
  EXPECT_NEAR(k, std::round(k), 1e-9);
  EXPECT_GE(std::round(k), 1.0);
  const double advj = s_.advance.ADVJ;
  EXPECT_GT(residual(jlo), 0.0);
  EXPECT_LE(residual(jlo - step), 0.0);
  EXPECT_LT(residual(jlo0), 0.0);
  EXPECT_GT(advj, jlo);
  EXPECT_LT(advj, jhi);
  EXPECT_NEAR(residual(advj), 0.0, 1e-6);

  // Without induced drag the bracket is the plain one.
  s_.airframe.SPAN = 0.0;
  evaluate(0);
  EXPECT_EQ(model_.memory.JLO, jlo0);
}

// Too heavy to fly level at this rpm: no step has thrust above drag. The
// search reports no solution when printing and stays silent otherwise; the
// power required is charged for the drag at the point returned, so that the
// fuel flow is not that of a propeller flying nothing.
TEST_F(InducedDragTest, NoLevelFlightIsTheNoSolutionCase) {
  trainer(6000.0);
  ASSERT_EQ(prepare(), 0);
  evaluate(0);
  EXPECT_TRUE(model_.memory.level_flight_missed);
  EXPECT_EQ(console_.str().find("HAS NO SOLUTION"), std::string::npos);
  EXPECT_LT(s_.engine_state.THRUST, s_.prop.DRAG);
  EXPECT_NEAR(s_.atmos.HPREQ, s_.prop.DRAG * s_.blade.VFPS / 550.0 / s_.point.ETA,
              1e-9 * s_.atmos.HPREQ);
  EXPECT_GT(s_.atmos.HPREQ, s_.atmos.THP / s_.point.ETA);

  evaluate(2);
  EXPECT_TRUE(model_.memory.level_flight_missed);
  EXPECT_NE(output_.str().find("FMATCH HAS NO SOLUTION"), std::string::npos);

  // Light enough again: level flight, and the power is the absorbed one.
  s_.airframe.WEIGHT = 1650.0;
  evaluate(0);
  EXPECT_FALSE(model_.memory.level_flight_missed);
  EXPECT_NEAR(s_.atmos.HPREQ, s_.atmos.THP / s_.point.ETA, 1e-6 * s_.atmos.HPREQ);
}

TEST_F(InducedDragTest, AirframeInputsAreChecked) {
  struct Case {
    double weight, span, eosw;
    const char* message;
  };
  const Case cases[] = {
      {-1.0, 33.0, 0.75,
       " ***ERROR... WEIGHT= -1.00000     OUTSIDE ITS RANGE: 100 TO 10000 LB (0 = NOT GIVEN)"},
      {99.0, 33.0, 0.75,
       " ***ERROR... WEIGHT=  99.0000     OUTSIDE ITS RANGE: 100 TO 10000 LB (0 = NOT GIVEN)"},
      {1.0E9, 33.0, 0.75,
       " ***ERROR... WEIGHT= 0.100000E+10 OUTSIDE ITS RANGE: 100 TO 10000 LB (0 = NOT GIVEN)"},
      {1650.0, -33.0, 0.75,
       " ***ERROR...   SPAN= -33.0000     OUTSIDE ITS RANGE: 5 TO 100 FT (0 = NOT GIVEN)"},
      {1650.0, 1.0E-9, 0.75,
       " ***ERROR...   SPAN= 0.100000E-08 OUTSIDE ITS RANGE: 5 TO 100 FT (0 = NOT GIVEN)"},
      {1650.0, 33.0, 0.0, " ***ERROR...   EOSW=  0.00000     OUTSIDE ITS RANGE: 0.3 TO 1"},
      {1650.0, 33.0, 1.0E-9, " ***ERROR...   EOSW= 0.100000E-08 OUTSIDE ITS RANGE: 0.3 TO 1"},
      {1650.0, 33.0, 1.2, " ***ERROR...   EOSW=  1.20000     OUTSIDE ITS RANGE: 0.3 TO 1"},
  };
  for (const Case& c : cases) {
    output_.str("");
    s_ = DesignState();
    trainer(c.weight, c.span);
    s_.airframe.EOSW = c.eosw;
    s_.limits.diam_upper = 80.0;
    EXPECT_EQ(prepare(), 1) << c.message;
    EXPECT_NE(output_.str().find(c.message), std::string::npos) << output_.str();
  }
  // The ends of the ranges are good values.
  for (const Case& c : {Case{100.0, 5.0, 0.3, ""}, Case{10000.0, 100.0, 1.0, ""}}) {
    output_.str("");
    s_ = DesignState();
    trainer(c.weight, c.span);
    s_.airframe.EOSW = c.eosw;
    s_.limits.diam_upper = 80.0;
    EXPECT_EQ(prepare(), 0) << c.weight << output_.str();
  }
  s_ = DesignState();
  trainer(0.0, 0.0);
  s_.airframe.EOSW = 1.0;
  EXPECT_EQ(prepare(), 0);
}

}  // namespace
}  // namespace helixor

// The full-throttle performance of a design: agreement with the
// independently computed rows of the induced-drag and geared examples, the
// momentum-theory limit, the full-throttle design point found by another path
// through the model, the windmilling root the raised rpm end avoids, the row
// steps, the case without level flight, and a state left as it was.
#include "model/performance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <fstream>
#include <nlohmann/json.hpp>
#include <span>
#include <sstream>
#include <string>

#include "model/model_fixture.h"
#include "model/operating_point.h"
#include "model/power_balance.h"
#include "model/static_condition.h"
#include "stop_of.h"
#include "support/interrupt.h"
#include "support/run_stop.h"

namespace helixor {
namespace {

constexpr double kPi = 3.141592653589793;

nlohmann::json reference(const std::string& example) {
  std::ifstream in(std::string(HELIXOR_TEST_DATA) + "/examples/" + example + "/reference.json");
  return nlohmann::json::parse(in);
}

class PerformanceTest : public testing::ModelFixture {
 public:
  void engine(std::initializer_list<double> rpm, std::initializer_list<double> hp,
              std::initializer_list<double> sfc) {
    const int n = static_cast<int>(rpm.size());
    s_.engine.NRPM = n;
    s_.counts.NHP = n;
    s_.counts.NSFC = n;
    for (int i = 0; i < n; ++i) {
      s_.engine.RPMTAB(i + 1) = rpm.begin()[i];
      s_.engine.HPTAB(i + 1) = hp.begin()[i];
      s_.engine.SFCTAB(i + 1) = sfc.begin()[i];
    }
  }
  void blades(double diam, double pitch, double rpm) {
    s_.prop.DIAM = diam;
    s_.prop.PITCH = pitch;
    s_.prop.RPMREF = rpm;
    s_.prop.NB = 2;
    s_.prop.NNB = 1;
  }
  // The examples' inputs, set directly in the state.
  void trainer() {
    s_.run.NPAYOFF = 3;
    s_.prop.ADRAG = 4.0;
    s_.atmos.ALT = 5000.0;
    blades(69.0, 56.0, 2450.0);
    s_.airframe.WEIGHT = 1650.0;
    s_.airframe.SPAN = 33.0;
    s_.airframe.EOSW = 0.75;
    engine({800.0, 1200.0, 1600.0, 2000.0, 2300.0, 2500.0, 2700.0},
           {20.0, 36.0, 52.0, 68.0, 80.0, 90.0, 100.0}, {0.55, 0.5, 0.47, 0.46, 0.46, 0.48, 0.5});
  }
  void geared() {
    s_.run.NPAYOFF = 2;
    s_.prop.ADRAG = 2.4;
    s_.atmos.ALT = 7500.0;
    blades(70.0, 64.0, 5200.0);
    s_.prop.GEAR = 2.43;
    s_.statics.ALTS = 4000.0;
    engine({3000.0, 3600.0, 4200.0, 4800.0, 5200.0, 5500.0, 5800.0},
           {40.0, 52.0, 64.0, 78.0, 88.0, 94.0, 100.0}, {0.52, 0.49, 0.47, 0.46, 0.46, 0.47, 0.48});
  }
  void default_aircraft() {
    s_.run.NPAYOFF = 2;
    s_.prop.RPMREF = 2600.0;
  }

  void evaluate() {
    s_.io.PRFLAG = PrintFlag::kSilent;
    double f = 0.0;
    PPDES(model_, std::span<const double>(s_.opt.X.data(), 6), f);
  }
  FlightAir at_alt() const { return {s_.atmos.ALT, s_.atmos.SIGMA, s_.prop.VSOUND}; }
};

// Every row and the top speed against the reference, to the tolerances of
// the searches (0.01 rpm, 0.01 mph) carried through the figures.
void expect_rows_agree(const FullThrottleTable& table, const nlohmann::json& ref,
                       const std::string& example) {
  const nlohmann::json& rows = ref["full_throttle_rows"];
  ASSERT_EQ(table.rows.size(), rows.size()) << example;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const FullThrottleRow& mine = table.rows[i];
    const nlohmann::json& r = rows[i];
    const std::string at = example + " row " + std::to_string(i);
    EXPECT_NEAR(mine.VMPH, r["VMPH"].get<double>(), 0.01) << at;
    EXPECT_NEAR(mine.engine_rpm, r["RPM"].get<double>(), 0.01) << at;
    EXPECT_NEAR(mine.ETA, r["ETA"].get<double>(), 1e-5) << at;
    EXPECT_NEAR(mine.thrust, r["THRUST"].get<double>(), 1e-3) << at;
    EXPECT_NEAR(mine.drag, r["DRAG"].get<double>(), 1e-3 + 1e-6 * mine.drag) << at;
    EXPECT_NEAR(mine.excess, r["EXCESS"].get<double>(), 2e-3) << at;
    EXPECT_NEAR(mine.tip_mach, r["TIPM"].get<double>(), 1e-5) << at;
    EXPECT_NEAR(mine.ideal_ETA, r["ETA_IDEAL"].get<double>(), 1e-5) << at;
    if (r["CLIMB_FPM"].is_null()) {
      EXPECT_FALSE(mine.has_climb) << at;
    } else {
      ASSERT_TRUE(mine.has_climb) << at;
      EXPECT_NEAR(mine.climb_fpm, r["CLIMB_FPM"].get<double>(), 0.05) << at;
    }
    const std::string flag = r["flag"];
    EXPECT_EQ(mine.clamp == RpmClamp::kTop, flag == "TOP") << at;
    EXPECT_EQ(mine.below_min_speed, flag == "BELOW_MIN_SPEED") << at;
  }
  const nlohmann::json& top = ref["full_throttle_top_speed"];
  ASSERT_TRUE(table.has_top_speed) << example;
  EXPECT_NEAR(table.top_speed_mph, top["VMPH"].get<double>(), 0.01) << example;
  EXPECT_NEAR(table.top_speed_rpm, top["RPM"].get<double>(), 0.01) << example;
  EXPECT_TRUE(table.rows.back().top_speed);
  EXPECT_EQ(table.rpm_limited, top["flag"] == "TOP") << example;
}

TEST_F(PerformanceTest, InducedDragExampleAgreesWithTheReference) {
  trainer();
  ASSERT_EQ(prepare(), 0);
  evaluate();
  const nlohmann::json ref = reference("induced-drag-analysis");
  const FullThrottleTable table = full_throttle_table(model_, at_alt());
  expect_rows_agree(table, ref, "induced-drag-analysis");
  // The back of the drag curve lies between the last row short of thrust
  // and the first that flies; the best climb is the best row.
  ASSERT_TRUE(table.has_min_speed);
  EXPECT_GT(table.min_speed_mph, 40.0);
  EXPECT_LT(table.min_speed_mph, 50.0);
  EXPECT_NEAR(full_throttle_point(model_, at_alt(), table.min_speed_mph).excess, 0.0, 0.05);
  ASSERT_GE(table.best_climb_row, 0);
  EXPECT_EQ(table.rows[static_cast<std::size_t>(table.best_climb_row)].VMPH, 90.0);

  // The static point at ALTS (sea level here) is the static condition's.
  compute_performance(model_);
  const nlohmann::json& st = ref["static_condition"];
  const FullThrottleRow& strip = model_.memory.performance.static_strip;
  EXPECT_NEAR(strip.engine_rpm, st["RPMS"].get<double>(), 0.01);
  EXPECT_NEAR(strip.thrust, st["TSTAT"].get<double>(), 1e-3);
  EXPECT_NEAR(strip.tip_mach, st["TIPMS"].get<double>(), 1e-6);
}

TEST_F(PerformanceTest, GearedExampleAgreesWithTheReference) {
  geared();
  ASSERT_EQ(prepare(), 0);
  evaluate();
  const nlohmann::json ref = reference("geared-static-analysis");
  const FullThrottleTable table = full_throttle_table(model_, at_alt());
  expect_rows_agree(table, ref, "geared-static-analysis");
  // The propeller turns at engine rpm / GEAR.
  for (const FullThrottleRow& row : table.rows) {
    EXPECT_DOUBLE_EQ(row.propeller_rpm, row.engine_rpm / 2.43);
  }
  compute_performance(model_);
  const nlohmann::json& st = ref["static_condition"];
  const FullThrottleRow& strip = model_.memory.performance.static_strip;
  EXPECT_NEAR(strip.engine_rpm, st["RPMS"].get<double>(), 0.01);
  EXPECT_NEAR(strip.thrust, st["TSTAT"].get<double>(), 1e-3);
  EXPECT_NEAR(strip.tip_mach, st["TIPMS"].get<double>(), 1e-6);
  // Without WEIGHT no row has a climb rate.
  EXPECT_EQ(model_.memory.performance.table.best_climb_row, -1);
  EXPECT_FALSE(model_.memory.performance.has_strip_climb);
}

// The static row of the table is the static condition computed at ALT: with
// ALTS = ALT the table's first row and the static condition agree, and at
// another ALTS the summary's strip point is the static condition's.
TEST_F(PerformanceTest, StaticRowsAreTheStaticCondition) {
  struct Case {
    const char* name;
    void (PerformanceTest::*set)();
    double alts;
  };
  const Case cases[] = {{"trainer at ALT", &PerformanceTest::trainer, 5000.0},
                        {"geared at 4000 ft", &PerformanceTest::geared, 4000.0},
                        {"default at ALT", &PerformanceTest::default_aircraft, 8500.0}};
  for (const Case& c : cases) {
    s_ = DesignState();
    s_.limits.diam_upper = 80.0;
    (this->*c.set)();
    s_.statics.ALTS = c.alts;
    ASSERT_EQ(prepare(), 0) << c.name;
    evaluate();
    solve_static_condition(model_);
    compute_performance(model_);
    const PerformanceReport& report = model_.memory.performance;
    std::vector<const FullThrottleRow*> rows = {&report.static_strip};
    if (c.alts == s_.atmos.ALT) rows.push_back(&report.table.rows.front());
    for (const FullThrottleRow* row : rows) {
      EXPECT_NEAR(row->engine_rpm, s_.static_rpm.RPMS, 1e-9) << c.name;
      EXPECT_NEAR(row->thrust, s_.statics.TSTAT, 1e-9) << c.name;
      EXPECT_NEAR(row->tip_mach, s_.statics.TIPMS, 1e-12) << c.name;
      EXPECT_EQ(row->thrust_capped, s_.statics.capped) << c.name;
      EXPECT_EQ(row->clamp == RpmClamp::kTop, s_.statics.end == StaticRpmEnd::kTop) << c.name;
    }
  }
}

// The momentum limit by hand: T = 2 rho A V^2 a (1 + a) with axial
// interference a gives ideal efficiency 1 / (1 + a).
TEST(IdealEfficiencyTest, MatchesMomentumTheory) {
  const double rho = 0.002;
  const double area = 20.0;
  const double V = 150.0;
  for (double a : {0.01, 0.1, 0.5, 2.0}) {
    const double thrust = 2.0 * rho * area * V * V * a * (1.0 + a);
    EXPECT_NEAR(ideal_efficiency(thrust, rho, V, area), 1.0 / (1.0 + a), 1e-12) << a;
  }
  EXPECT_EQ(ideal_efficiency(100.0, rho, 0.0, area), 0.0);  // at rest with thrust
  EXPECT_EQ(ideal_efficiency(0.0, rho, V, area), 1.0);      // no thrust, no loss
  EXPECT_EQ(ideal_efficiency(-5.0, rho, V, area), 1.0);
}

// The design point of every example stays below its ideal efficiency, and
// the rows marked as outside the model's range are exactly those above it.
// A low-pitch, wide-blade propeller shows such rows at low speed.
TEST_F(PerformanceTest, MarkedRowsAreExactlyThoseAboveTheIdeal) {
  struct Case {
    const char* name;
    void (PerformanceTest::*set)();
  };
  const Case cases[] = {{"trainer", &PerformanceTest::trainer},
                        {"geared", &PerformanceTest::geared},
                        {"default", &PerformanceTest::default_aircraft}};
  int marked = 0;
  for (const Case& c : cases) {
    s_ = DesignState();
    s_.limits.diam_upper = 80.0;
    (this->*c.set)();
    ASSERT_EQ(prepare(), 0) << c.name;
    evaluate();
    const double area = 0.25 * kPi * s_.blade.DFT * s_.blade.DFT;
    EXPECT_LT(s_.point.ETA,
              ideal_efficiency(s_.engine_state.THRUST, s_.prop.RHOAIR, s_.blade.VFPS, area))
        << c.name;
    const FullThrottleTable table = full_throttle_table(model_, at_alt());
    for (const FullThrottleRow& row : table.rows) {
      EXPECT_EQ(row.above_ideal, row.VMPH > 0.0 && row.ETA > row.ideal_ETA) << c.name;
      marked += row.above_ideal;
    }
  }
  EXPECT_EQ(marked, 0);

  // 80 in, 30 in pitch, two wide blades: at low speed the blade element
  // beats momentum theory.
  s_ = DesignState();
  s_.limits.diam_upper = 80.0;
  default_aircraft();
  blades(80.0, 30.0, 2600.0);
  for (int i = 1; i <= 9; ++i) s_.prop.CHORD(i) *= 3.0;
  ASSERT_EQ(prepare(), 0);
  evaluate();
  const FullThrottleTable wide = full_throttle_table(model_, at_alt());
  int above = 0;
  for (const FullThrottleRow& row : wide.rows) {
    EXPECT_EQ(row.above_ideal, row.VMPH > 0.0 && row.ETA > row.ideal_ETA);
    above += row.above_ideal;
  }
  EXPECT_GT(above, 0);
  EXPECT_TRUE(wide.any_above_ideal);
}

// A design at full throttle (HPREQ = HPAV, the HPREQ row active) found by
// searching RPMREF: the table's rpm and thrust at the design speed are the
// design's own.
TEST_F(PerformanceTest, FullThrottleDesignPointIsTheTablesRowAtItsSpeed) {
  trainer();
  s_.prop.PITCH = 66.0;  // coarse enough to take the whole power inside the rpm range
  ASSERT_EQ(prepare(), 0);
  double lo = 1600.0;  // part throttle
  double hi = 2700.0;  // past full throttle
  for (int k = 0; k < 60; ++k) {
    s_.engine_state.RPM = 0.5 * (lo + hi);
    evaluate();
    (s_.atmos.HPREQ < s_.atmos.HPAV ? lo : hi) = s_.engine_state.RPM;
  }
  ASSERT_NEAR(s_.atmos.HPREQ, s_.atmos.HPAV, 1e-6);
  const FullThrottleRow row = full_throttle_point(model_, at_alt(), s_.point.VMPH);
  EXPECT_EQ(row.clamp, RpmClamp::kNone);
  EXPECT_NEAR(row.engine_rpm, s_.engine_state.RPM, 0.01);
  EXPECT_NEAR(row.thrust, s_.engine_state.THRUST, 1e-3);
  EXPECT_NEAR(row.excess, 0.0, 1e-3);
}

// At 95.8 mph the default design's absorbed power matches the power
// available also at 800 rpm, where the blade windmills (J above JHI) and
// its thrust is negative: the table's rpm range starts above that rpm.
TEST_F(PerformanceTest, WindmillingRootIsNotTaken) {
  default_aircraft();
  ASSERT_EQ(prepare(), 0);
  evaluate();
  const double v = 95.8 * MathConstants::FPSMPH;
  PowerBalanceRequest plain;
  plain.airspeed_fps = v;
  plain.sigma = s_.atmos.SIGMA;
  plain.sound_speed_fps = s_.prop.VSOUND;
  plain.rpm_lo = s_.engine.RPMTAB(1);
  plain.rpm_hi = s_.engine.RPMTAB(s_.engine.NRPM);
  ZbrentMemory root;
  const PowerBalance spurious = power_balance(model_, plain, root);
  EXPECT_NEAR(spurious.engine_rpm, 800.0, 1.0);
  EXPECT_NEAR(spurious.thrust, -34.7, 0.1);
  EXPECT_GT(spurious.J, model_.memory.JHI);

  const FullThrottleRow row = full_throttle_point(model_, at_alt(), 95.8);
  EXPECT_GT(row.thrust, 0.0);
  EXPECT_LE(row.J, model_.memory.JHI + 1e-9);
  EXPECT_GT(row.engine_rpm, 2000.0);
}

// Below 70 mph the rows are a seventh of the top speed apart; above, 10 mph.
TEST_F(PerformanceTest, RowStepsFollowTheTopSpeed) {
  struct Case {
    double adrag;
    bool fine;
  };
  for (const Case c : {Case{1.75, false}, Case{40.0, true}}) {
    s_ = DesignState();
    default_aircraft();
    s_.prop.ADRAG = c.adrag;
    ASSERT_EQ(prepare(), 0);
    evaluate();
    const FullThrottleTable table = full_throttle_table(model_, at_alt());
    ASSERT_TRUE(table.has_top_speed) << c.adrag;
    EXPECT_EQ(table.top_speed_mph < 70.0, c.fine);
    const double step = c.fine ? table.top_speed_mph / 7.0 : 10.0;
    const std::size_t n = table.rows.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
      EXPECT_NEAR(table.rows[i].VMPH, step * static_cast<double>(i), 1e-9) << c.adrag;
    }
    EXPECT_EQ(table.rows.back().VMPH, table.top_speed_mph);
    if (c.fine) {
      EXPECT_EQ(n, 8u);
    }
    // Thrust to spare below the top speed, none at it.
    for (std::size_t i = 0; i + 1 < n; ++i) EXPECT_GT(table.rows[i].excess, 0.0);
    EXPECT_NEAR(table.rows.back().excess, 0.0, 0.05);
  }
}

// Too heavy to fly level even at full throttle: the table ends at the design
// speed and says so.
TEST_F(PerformanceTest, NoFullThrottleLevelFlight) {
  trainer();
  s_.airframe.WEIGHT = 6000.0;
  ASSERT_EQ(prepare(), 0);
  evaluate();
  compute_performance(model_);
  const FullThrottleTable& table = model_.memory.performance.table;
  EXPECT_FALSE(table.level_flight);
  EXPECT_FALSE(table.has_top_speed);
  EXPECT_EQ(table.rows.back().VMPH, s_.point.VMPH);
  output_.str("");
  write_performance(model_, s_.io.IOUT);
  EXPECT_NE(output_.str().find("THERE IS NO FULL-THROTTLE LEVEL FLIGHT"), std::string::npos);
  EXPECT_EQ(output_.str().find("\n TOP SPEED"), std::string::npos);
}

// Figures too large for their columns are set off by a blank: no two
// numbers of a row, or of a static summary row, ever run together. The
// ordinary row keeps its columns.
TEST_F(PerformanceTest, FiguresNeverTouch) {
  trainer();
  ASSERT_EQ(prepare(), 0);
  evaluate();
  PerformanceReport& report = model_.memory.performance;
  FullThrottleRow ordinary;
  ordinary.VMPH = 120.0;
  ordinary.engine_rpm = 2450.0;
  ordinary.ETA = 0.8;
  ordinary.ideal_ETA = 0.9;
  ordinary.thrust = 300.0;
  ordinary.drag = 250.0;
  ordinary.excess = 50.0;
  ordinary.tip_mach = 0.7;
  ordinary.has_climb = true;
  ordinary.climb_fpm = 900.0;
  FullThrottleRow huge = ordinary;
  huge.VMPH = 99999.9;
  huge.engine_rpm = 999999.9;
  huge.ETA = 0.328;
  huge.ideal_ETA = 0.328;
  huge.thrust = 175886.4;
  huge.drag = -1234567.9;
  huge.excess = 1.0e12;
  huge.tip_mach = 5629.0;
  huge.climb_fpm = -1234567.0;
  report.table.rows = {ordinary, huge};
  report.static_strip = huge;
  report.strip_altitude = 1.0e12;
  report.computed = true;
  output_.str("");
  write_performance(model_, s_.io.IOUT);
  const std::string text = output_.str();
  EXPECT_NE(
      text.find("\n   120.0  2450.0  0.800  0.900   300.0    250.0     50.0  0.700    900.  \n"),
      std::string::npos)
      << text;
  // A word with two decimal points, or stars next to a figure, is two
  // fields run together (a field too small for its figure is all stars).
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    const auto points = std::count(word.begin(), word.end(), '.');
    const bool stars = word.find('*') != std::string::npos;
    const bool digits = word.find_first_of("0123456789") != std::string::npos;
    EXPECT_LE(points, 1) << word << "\n" << text;
    EXPECT_FALSE(stars && (digits || points > 0)) << word << "\n" << text;
    if (stars) {
      EXPECT_EQ(word.find_first_not_of('*'), std::string::npos) << word;
    }
  }
}

// An interrupt received while the table is computed ends the run there,
// as it does in the optimiser, instead of after the whole table.
TEST_F(PerformanceTest, InterruptIsActedOnInsideTheTable) {
  trainer();
  ASSERT_EQ(prepare(), 0);
  evaluate();
  note_interrupt(SIGTERM);
  const std::optional<RunStop> stop = testing::stop_of([&] { compute_performance(model_); });
  note_interrupt(0);
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->status, 143);
  EXPECT_FALSE(model_.memory.performance.computed);
  EXPECT_NE(testing::stop_text(*stop).find("RUN INTERRUPTED BY SIGTERM"), std::string::npos);
}

// The table and the efficiency curve leave the design state as the design
// evaluation left it: the report printed afterwards is the same.
TEST_F(PerformanceTest, StateIsLeftAsItWas) {
  trainer();
  ASSERT_EQ(prepare(), 0);
  evaluate();
  const DesignState before = s_;
  const ModelMemory memory = model_.memory;
  compute_performance(model_);
  EXPECT_EQ(s_.blade.CT, before.blade.CT);
  EXPECT_EQ(s_.blade.CP, before.blade.CP);
  EXPECT_EQ(s_.blade.VFPS, before.blade.VFPS);
  EXPECT_EQ(s_.point.ETA, before.point.ETA);
  EXPECT_EQ(s_.point.VMPH, before.point.VMPH);
  EXPECT_EQ(s_.point.CMPF, before.point.CMPF);
  EXPECT_EQ(s_.prop.RHOAIR, before.prop.RHOAIR);
  EXPECT_EQ(s_.prop.DRAG, before.prop.DRAG);
  EXPECT_EQ(s_.engine_state.THRUST, before.engine_state.THRUST);
  EXPECT_EQ(s_.inflow.PHI, before.inflow.PHI);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(s_.warnings.counters(k), before.warnings.counters(k));
  EXPECT_EQ(model_.memory.chart_index, memory.chart_index);
  EXPECT_EQ(model_.memory.hp_index, memory.hp_index);
  EXPECT_EQ(model_.memory.performance.curve_J.size(), 41u);
  EXPECT_EQ(model_.memory.performance.curve_J.back(), model_.memory.JHI);
}

}  // namespace
}  // namespace helixor

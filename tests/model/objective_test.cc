#include "model/objective.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "model/input_prep.h"
#include "model/model.h"
#include "model/printed_design.h"
#include "state/design_state.h"
#include "support/fields.h"
#include "support/units.h"
#include "test_files.h"

namespace helixor {
namespace {

using testing::json_number;
using testing::json_string;
using testing::json_strings;
using testing::read_file;

// ---------------------------------------------------------------------------
// Scaling, merit quantity and labels

TEST(PsclTest, FirstObjectiveIsBroughtIntoBandByAPowerOfTen) {
  struct Case {
    double f;
    double scale;
  };
  const Case cases[] = {
      {-150.15, 0.01},  // the velocity payoff of a first evaluation at 150 mph
      {2845.74, 0.001}, {3.0, 1.0},    {-0.3, 10.0},   {5.0, 1.0}, {0.5, 1.0},
      {5.01, 0.1},      {0.499, 10.0}, {-4.2e-7, 1e7}, {0.0, 1.0},
  };
  for (const Case& c : cases) {
    double f = c.f;
    double pscale = 0.0;
    PSCL(f, pscale);
    EXPECT_NEAR(pscale, c.scale, c.scale * 1e-12) << "F " << c.f;
    EXPECT_NEAR(f, c.f * c.scale, std::abs(c.f * c.scale) * 1e-12) << "F " << c.f;
    if (c.f != 0.0) {
      EXPECT_GE(std::abs(f), 0.5) << "F " << c.f;
      EXPECT_LE(std::abs(f), 5.0) << "F " << c.f;
    }
  }
}

TEST(PsclTest, LaterObjectivesReuseTheFirstScale) {
  double pscale = 0.0;
  double first = -150.15;
  PSCL(first, pscale);
  double later = -9000.0;
  PSCL(later, pscale);
  EXPECT_DOUBLE_EQ(pscale, 0.01);
  EXPECT_DOUBLE_EQ(later, -90.0);
}

// An objective without a decade to choose must neither loop nor turn into
// NaN through the scale.
TEST(PsclTest, NonFiniteOrSubnormalObjectiveTerminatesWithFiniteScale) {
  const double cases[] = {std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::denorm_min()};
  for (double c : cases) {
    double f = c;
    double pscale = 0.0;
    PSCL(f, pscale);
    EXPECT_TRUE(std::isfinite(pscale)) << c;
    EXPECT_GT(pscale, 0.0) << c;
  }
}

TEST(PayoffLabelTest, LabelsAreThirtyTwoCharacters) {
  struct Case {
    int npayoff;
    std::string_view label;
  };
  const Case cases[] = {
      {1, "(-SQRT(MPG)*VEL**1.25)          "},  {2, "(-VEL)                          "},
      {3, "(-MPG)                          "},  {4, "(-ROC)                          "},
      {0, "                                "},  {5, "                                "},
      {-1, "                                "},
  };
  for (const Case& c : cases) EXPECT_EQ(payoff_label(c.npayoff), c.label) << c.npayoff;
}

class MeritTest : public ::testing::Test {
 protected:
  MeritTest() : units_(keyboard_, console_, false), model_(state_, units_) {
    units_.attach_output(Units::kOutput, output_);
    state_.point.VMPH = 150.0;
    state_.fuel.MPG = 25.0;
    state_.takeoff.best_climb_fpm = 820.0;
  }
  std::istringstream keyboard_{""};
  std::ostringstream console_;
  std::ostringstream output_;
  DesignState state_;
  Units units_;
  Model model_;
};

TEST_F(MeritTest, FirstEvaluationFixesTheOffset) {
  struct Case {
    int npayoff;
    double f;  // merit quantity at 150 mph, 25 mpg and 820 ft/min
  };
  const Case cases[] = {
      {1, 5.0 * std::pow(150.0, 1.25)},
      {2, 150.0},
      {3, 25.0},
      {4, 820.0},
  };
  for (const Case& c : cases) {
    state_.payoff.PAYREF = 0.0;
    state_.run.NPAYOFF = c.npayoff;
    double F = 0.0;
    merit_function(model_, F);
    EXPECT_DOUBLE_EQ(state_.payoff.PAYREF, -0.001 * c.f) << c.npayoff;
    EXPECT_DOUBLE_EQ(F, -0.001 * c.f - c.f) << c.npayoff;
    // The offset stays for the rest of the run.
    state_.point.VMPH = 160.0;
    state_.fuel.MPG = 30.0;
    merit_function(model_, F);
    EXPECT_DOUBLE_EQ(state_.payoff.PAYREF, -0.001 * c.f) << c.npayoff;
    state_.point.VMPH = 150.0;
    state_.fuel.MPG = 25.0;
  }
  EXPECT_EQ(output_.str(), "");
}

TEST_F(MeritTest, VelocityExampleScalesToOneHundredth) {
  state_.run.NPAYOFF = 2;
  double F = 0.0;
  merit_function(model_, F);
  EXPECT_DOUBLE_EQ(state_.payoff.PAYREF, -0.15);
  EXPECT_DOUBLE_EQ(F, -(150.0 + 0.15));
  PSCL(F, state_.payoff.PSCALE);
  EXPECT_DOUBLE_EQ(state_.payoff.PSCALE, 0.01);
  EXPECT_DOUBLE_EQ(F, -1.5015);
}

TEST_F(MeritTest, InvalidCodeIsReportedAndLeavesObjective) {
  struct Case {
    int npayoff;
    int freed;  // design variables freed: 0 is an analysis
    const char* line;
  };
  const Case cases[] = {
      {0, 1, " ***ERROR...NPAYOFF=           0"},
      {5, 1, " ***ERROR...NPAYOFF=           5"},
      {-2, 1, " ***ERROR...NPAYOFF=          -2"},
      {5, 0, " ***ERROR...NPAYOFF=           5"},
      {0, 0, ""},
  };
  for (const Case& c : cases) {
    console_.str("");
    output_.str("");
    state_.run.NPAYOFF = c.npayoff;
    state_.run.NIOPT = c.freed;
    double F = 7.5;
    merit_function(model_, F);
    EXPECT_EQ(F, 7.5) << c.npayoff;
    EXPECT_EQ(state_.payoff.PAYREF, 0.0) << c.npayoff;
    if (c.npayoff == 0 && c.freed == 0) {
      EXPECT_EQ(output_.str(), "");
      EXPECT_EQ(console_.str(), "");
      continue;
    }
    EXPECT_EQ(output_.str(), std::string(c.line) + "\n");
    EXPECT_NE(console_.str().find(std::string(c.line).substr(1)), std::string::npos)
        << console_.str();
  }
}

// ---------------------------------------------------------------------------
// Whole evaluations of the sample designs

std::string join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The console copy of records, as a non-terminal console shows them: the
// carriage-control character dropped.
std::string console_text(const std::vector<std::string>& records) {
  std::string text;
  for (const std::string& r : records) text += "\n" + r.substr(r.empty() ? 0 : 1);
  return text;
}

// A run's design state as the input schema leaves it (the limits it sets),
// and the units of a test: OUTPUT and console in memory, keyboard at its end.
class EvaluationTest : public ::testing::Test {
 protected:
  EvaluationTest() : units_(keyboard_, console_, false), model_(state_, units_) {
    units_.attach_output(Units::kOutput, output_);
    state_.limits.diam_lower = 40.0;
    state_.limits.diam_upper = 80.0;
    state_.limits.pitch_lower = 30.0;
    state_.limits.pitch_upper = 120.0;
    state_.label.TITLE = std::string(80, ' ');
    state_.label.DATSTR = "12/20/26";
    state_.label.TIMSTR = "05:30:00.00";
  }

  void set_title(std::string_view title) {
    state_.label.TITLE = std::string(title);
    state_.label.TITLE.resize(80, ' ');
  }

  // DEFAULT AIRCRAFT, DEFAULT ENGINE, ANALYSIS ONLY: NPAYOFF 1, RPMREF 2600.
  void input_default_analysis() {
    set_title("DEFAULT AIRCRAFT, DEFAULT ENGINE, ANALYSIS ONLY");
    state_.run.NPAYOFF = 1;
    state_.prop.RPMREF = 2600.0;
  }

  // Pitch freed for the best miles per gallon, a 60 hp engine table.
  void input_pitch_for_mpg() {
    set_title("ADRAG 1.4 AT 6000 FT, 60 HP, NB=2, PITCH FOR MPG");
    state_.run.IOPT(1) = 3;
    state_.run.NIOPT = 1;
    state_.run.NPAYOFF = 3;
    state_.prop.ADRAG = 1.4;
    state_.atmos.ALT = 6000.0;
    state_.prop.DIAM = 52.0;
    state_.prop.PITCH = 42.0;
    state_.prop.RPMREF = 3200.0;
    state_.airfoil.TDMAX = 0.0;
    state_.prop.NB = 2;
    state_.prop.NNB = 1;
    const double rpm[4] = {2000.0, 2600.0, 3200.0, 3600.0};
    const double hp[4] = {35.0, 46.0, 55.0, 60.0};
    const double sfc[4] = {0.58, 0.53, 0.51, 0.52};
    for (int i = 1; i <= 4; ++i) {
      state_.engine.RPMTAB(i) = rpm[i - 1];
      state_.engine.HPTAB(i) = hp[i - 1];
      state_.engine.SFCTAB(i) = sfc[i - 1];
    }
    state_.engine.NRPM = 4;
    state_.counts.NHP = 4;
    state_.counts.NSFC = 4;
  }

  void prepare() {
    std::int32_t ierr = 0;
    PPINP(model_, ierr);
    ASSERT_EQ(ierr, 0);
  }

  // One NLFUNC call on the optimiser arrays of the design state.
  void evaluate(int prflag) {
    state_.io.PRFLAG = print_flag_of(prflag);
    OptimiserArrays& opt = state_.opt;
    NLFUNC(model_, m_, nec_, n_, opt.F, std::span<double>(opt.G.v),
           std::span<const double>(opt.X.v), kEveryRow);
  }

  std::string output() const { return output_.str(); }
  std::string console() const { return console_.str(); }
  void clear_text() {
    output_.str("");
    console_.str("");
  }

  std::istringstream keyboard_{""};
  std::ostringstream console_;
  std::ostringstream output_;
  DesignState state_;
  Units units_;
  Model model_;
  std::int32_t m_ = -1;
  std::int32_t nec_ = -1;
  std::int32_t n_ = -1;
};

const std::string kExamples = std::string(HELIXOR_TEST_DATA) + "/examples/";

// A run without design variables: the single final report on OUTPUT holds
// the reference figures at their printed digits.
TEST_F(EvaluationTest, DefaultAnalysisMatchesReference) {
  std::string ref = read_file(kExamples + "default-analysis/reference.json");
  ASSERT_FALSE(ref.empty());
  input_default_analysis();
  prepare();
  EXPECT_EQ(output(), join(json_strings(ref, "input_preparation_lines_on_OUTPUT")));
  clear_text();

  evaluate_design(model_);
  std::string out = output();
  EXPECT_EQ(state_.io.PRFLAG, PrintFlag::kFinal);
  std::string report = join(json_strings(ref, "report_lines_block_1_and_station_table"));
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(out.substr(0, report.size()), report) << out;
  std::string rows = join(json_strings(ref, "constraint_lines"));
  EXPECT_NE(out.find("    NAME  TYPE     ACTIVE       INACTIVE\n\n" + rows), std::string::npos)
      << out;
  EXPECT_NE(out.find(rows + "\n" + json_string(ref, "payoff_line") + "\n\n"), std::string::npos)
      << out;

  EXPECT_EQ(state_.run.NRUN, 1);
  const double tight = 1e-12;
  EXPECT_NEAR(state_.opt.F, json_number(ref, "objective_F"), tight);
  EXPECT_NEAR(state_.payoff.PAYREF, json_number(ref, "PAYREF"), tight);
  EXPECT_DOUBLE_EQ(state_.payoff.PSCALE, json_number(ref, "PSCALE"));
  EXPECT_NEAR(state_.opt.G(1), 292.3394717964403, 1e-9);
  EXPECT_NEAR(state_.opt.G(2), 814.3544444115706, 1e-9);
}

// The initial design of a run with one design variable: the report on
// OUTPUT after the title and the design's name; the constraint table and
// payoff line on the console only.
TEST_F(EvaluationTest, InitialDesignOfPitchForMpgMatchesReference) {
  std::string ref = read_file(kExamples + "pitch-for-mpg/reference.json");
  ASSERT_FALSE(ref.empty());
  input_pitch_for_mpg();
  prepare();
  EXPECT_EQ(output(), join(json_strings(ref, "input_preparation_lines_on_OUTPUT")));
  clear_text();

  evaluate(1);
  std::string out = output();
  std::string header = " " + state_.label.TITLE + "\n\n >>>> INITIAL DESIGN:\n";
  std::string report = join(json_strings(ref, "report_lines_block_1_and_station_table"));
  // The static block follows the report on OUTPUT: the initial design has
  // no constraint table or payoff line there.
  EXPECT_EQ(out.substr(0, (header + report).size()), header + report);
  EXPECT_EQ(out.substr((header + report).size()).find("\n STATIC CONDITION AT FULL THROTTLE\n"),
            0u);
  std::string con = console();
  std::vector<std::string> rows = json_strings(ref, "constraint_lines");
  rows.insert(rows.begin(), {"    NAME  TYPE     ACTIVE       INACTIVE", ""});
  rows.push_back("");
  rows.push_back(json_string(ref, "payoff_line"));
  EXPECT_NE(con.find(console_text(rows)), std::string::npos) << con;
  EXPECT_LT(con.find(">>>> INITIAL DESIGN:"), con.find("PROPELLER DESIGN"));
  EXPECT_EQ(n_, 1);
  EXPECT_NEAR(state_.opt.F, json_number(ref, "objective_F"), 1e-12);
  EXPECT_DOUBLE_EQ(state_.payoff.PSCALE, json_number(ref, "PSCALE"));
}

// The final design of an optimisation run: title, date and time, the
// design's name, the design-variable table, the report, the constraint table
// and the payoff line on OUTPUT, in that order.
TEST_F(EvaluationTest, OptimizedDesignSectionsInOrder) {
  input_pitch_for_mpg();
  prepare();
  clear_text();
  evaluate(2);
  std::string out = output();
  const std::string sections[] = {
      " " + state_.label.TITLE + "\n @ 12/20/26  05:30:00.00\n\n >>>> OPTIMIZED DESIGN:\n",
      " VARIABLE   INITIALLY",
      " PROPELLER DESIGN",
      "  STA FRACTION",
      "\n\n\n CONSTRAINT VALUES ARE A MEASURE OF THE DEGREE OF OPTIMIZATION.\n"
      " EQUALITY CONSTRAINTS ARE SATISFIED WHEN = 0\n"
      " INEQUALITY CONSTRAINTS ARE SATISFIED WHEN => 0\n"
      " TYPE: EQUALITY = 0, UPPER BOUND = 1, LOWER BOUND = -1\n\n\n"
      " SYSTEM CONSTRAINT VALUES:\n\n"
      "    NAME  TYPE     ACTIVE       INACTIVE\n\n",
      "  AFBMAX     1",
      "   HPREQ     1",
      "\n\n PAYOFF=",
  };
  EXPECT_EQ(out.find(sections[0]), 0u) << out;
  std::size_t at = 0;
  for (const std::string& section : sections) {
    std::size_t found = out.find(section, at);
    ASSERT_NE(found, std::string::npos) << "missing after " << at << ": " << section << "\n" << out;
    at = found + section.size();
  }
  // The static block follows the payoff line, and the blade-element check
  // follows it and ends the design.
  const std::size_t closing = out.find("  NC= 2  NEC= 0\n\n\n STATIC CONDITION AT FULL THROTTLE\n");
  EXPECT_NE(closing, std::string::npos) << out;
  const std::size_t check = out.find(" TIP MACH NUMBER=" + format_g(state_.statics.TIPMS, 13, 6) +
                                     "\n\n BLADE-ELEMENT CHECK: THE BLADE IN 40 ELEMENTS\n");
  EXPECT_GT(check, closing) << out;
  EXPECT_NE(out.find(" OF THE BLADE'S SPAN.\n", check), std::string::npos) << out;
  EXPECT_TRUE(out.ends_with(".\n\n")) << out;
  // The console sees the constraint table, the payoff line and the static
  // block; the closing note waits for the run's notes and table.
  std::string con = console();
  EXPECT_LT(con.find("SYSTEM CONSTRAINT VALUES:"), con.find("PAYOFF="));
  EXPECT_LT(con.find("PAYOFF="), con.find("STATIC CONDITION AT FULL THROTTLE"));
  EXPECT_EQ(con.find("is finished."), std::string::npos) << con;
  // The full-throttle performance of the design printed as final is ready
  // for the run to print after the design's notes; NOPERF leaves it out.
  EXPECT_TRUE(model_.memory.performance.computed);
  EXPECT_EQ(out.find("FULL-THROTTLE"), std::string::npos);
  EXPECT_TRUE(model_.memory.check_computed);
  state_.performance.NOPERF = true;
  evaluate(2);
  EXPECT_FALSE(model_.memory.performance.computed);
  // NOCHECK leaves out the check: the strength block follows the static
  // block and ends the design.
  state_.performance.NOCHECK = true;
  clear_text();
  evaluate(2);
  EXPECT_FALSE(model_.memory.check_computed);
  EXPECT_TRUE(model_.memory.strength_computed);
  EXPECT_EQ(output().find("BLADE-ELEMENT CHECK"), std::string::npos);
  EXPECT_NE(output().find(" TIP MACH NUMBER=" + format_g(state_.statics.TIPMS, 13, 6) +
                          "\n\n BLADE STRENGTH\n"),
            std::string::npos)
      << output();
  EXPECT_TRUE(output().ends_with(" are neglected.\n\n")) << output();
}

// NPRINT names the evaluation that prints as a final one; the evaluations
// before it, at PRFLAG 0, print nothing.
TEST_F(EvaluationTest, NprintMakesThatEvaluationFinal) {
  input_default_analysis();
  prepare();
  clear_text();
  state_.io.NPRINT = 2;
  evaluate(0);
  EXPECT_EQ(output(), "");
  EXPECT_EQ(console(), "");
  EXPECT_EQ(state_.io.PRFLAG, PrintFlag::kSilent);
  evaluate(0);
  EXPECT_EQ(state_.io.PRFLAG, PrintFlag::kFinal);
  EXPECT_EQ(state_.run.NRUN, 2);
  EXPECT_NE(output().find(" PROPELLER DESIGN"), std::string::npos);
  EXPECT_NE(output().find("NRUN=   2"), std::string::npos);
  clear_text();
  evaluate(0);
  EXPECT_EQ(output(), "");
}

// Rows in their fixed order, equalities first: M counts every row, NEC the
// equalities, and each G is the thousandth-relative deviation from its
// limit, satisfied when >= 0.
TEST_F(EvaluationTest, ConstraintRowsFollowTheirLimits) {
  input_default_analysis();
  prepare();
  evaluate(0);
  const double vmph = state_.point.VMPH;
  const double tipm = state_.prop.TIPM;
  struct Case {
    const char* name;
    double velref, tpmach, hprrqd, thrrqd, rpmrrq;
    bool nostat;
    int m, nec;
    std::vector<double> g;  // expected rows after AFBMAX and HPREQ, or the VELREF row first
  };
  const Case cases[] = {
      {"initial limits", 0, 0, 0, 0, 0, false, 2, 0, {}},
      {"reference velocity", 100.0, 0, 0, 0, 0, false, 3, 1, {(vmph - 100.0) / 0.1}},
      {"tip Mach limit", 0, 0.6, 0, 0, 0, false, 3, 0, {-(tipm - 0.6) / 0.0006}},
      {"static limits", 0, 0, 50.0, 30.0, 2000.0, false, 5, 0, {}},
      {"static limits left out", 0, 0, 50.0, 30.0, 2000.0, true, 2, 0, {}},
      {"every row", 100.0, 0.6, 50.0, 30.0, 2000.0, false, 7, 1, {}},
  };
  for (const Case& c : cases) {
    state_.prop.VELREF = c.velref;
    state_.prop.TPMACH = c.tpmach;
    state_.limits.HPRRQD = c.hprrqd;
    state_.limits.THRRQD = c.thrrqd;
    state_.limits.RPMRRQ = c.rpmrrq;
    state_.payoff.NOSTAT = c.nostat;
    double g[7] = {};
    bool active[7] = {true, true, true, true, true, true, true};
    double F = 0.0;
    state_.io.PRFLAG = PrintFlag::kSilent;
    NLFUNC(model_, m_, nec_, n_, F, g, std::span<const double>(state_.opt.X.v), active);
    EXPECT_EQ(m_, c.m) << c.name;
    EXPECT_EQ(nec_, c.nec) << c.name;
    int afbmax_row = c.nec;  // 0-based
    EXPECT_DOUBLE_EQ(g[afbmax_row], -(state_.prop.AFB - 150.0) / 0.15) << c.name;
    EXPECT_DOUBLE_EQ(g[afbmax_row + 1],
                     -(state_.atmos.HPREQ - state_.atmos.HPAV) / (0.001 * state_.atmos.HPAV))
        << c.name;
    if (c.nec == 1 && !c.g.empty()) {
      EXPECT_NEAR(g[0], c.g[0], 1e-9) << c.name;
    }
    if (c.nec == 0) {
      for (std::size_t k = 0; k < c.g.size(); ++k) {
        EXPECT_NEAR(g[2 + k], c.g[k], 1e-9) << c.name << " row " << 3 + k;
      }
    }
    if (c.m == 5) {
      // The static rows compare the static condition, computed by this
      // silent evaluation because the rows are loaded: the power taken, the
      // static thrust (not the level-flight thrust, which equals the drag)
      // and the static rpm.
      const StaticCondition& st = state_.statics;
      EXPECT_GT(st.TSTAT, 3.0 * state_.engine_state.THRUST) << c.name;
      EXPECT_NEAR(g[2], (st.HPS - 50.0) / 0.05, 1e-9) << c.name;
      EXPECT_NEAR(g[3], (st.TSTAT - 30.0) / 0.03, 1e-9) << c.name;
      EXPECT_NEAR(g[4], (state_.static_rpm.RPMS - 2000.0) / 2.0, 1e-9) << c.name;
    }
  }
}

// An inactive row keeps what the optimiser left in it and is shown in the
// INACTIVE column; the active rows are computed as usual.
TEST_F(EvaluationTest, InactiveRowKeepsItsValue) {
  input_default_analysis();
  prepare();
  clear_text();
  double g[2] = {-123.0, -456.0};
  bool active[2] = {false, true};
  double F = 0.0;
  state_.io.PRFLAG = PrintFlag::kFinal;
  NLFUNC(model_, m_, nec_, n_, F, g, std::span<const double>(state_.opt.X.v), active);
  EXPECT_EQ(g[0], -123.0);
  EXPECT_NE(g[1], -456.0);
  EXPECT_NE(output().find("  AFBMAX     1" + std::string(17, ' ') + "   -123.0    \n"),
            std::string::npos)
      << output();
}

// With WARNON positive each evaluation reports the extrapolation counts and
// clears them; otherwise the counts keep accumulating.
TEST_F(EvaluationTest, TableWarningsOnlyWhileSwitchedOn) {
  input_default_analysis();
  prepare();
  clear_text();
  state_.warnings.counters(TableWarnings::kRpmtab) = 3;
  evaluate(2);
  EXPECT_EQ(output().find("***WARNING..."), std::string::npos);
  EXPECT_EQ(state_.warnings.counters(TableWarnings::kRpmtab), 3);

  clear_text();
  state_.warnings.WARNON = 1;
  evaluate(2);
  std::string out = output();
  EXPECT_NE(out.find("\n\n ***WARNING... RPMTAB  ARRAY LIMITS EXTRAPOLATED     3 TIMES\n"),
            std::string::npos)
      << out;
  EXPECT_GT(out.find("***WARNING..."), out.find(" PAYOFF="));
  EXPECT_EQ(state_.warnings.counters(TableWarnings::kRpmtab), 0);
}

// ---------------------------------------------------------------------------
// The printed design as data

class Collector final : public DesignObserver {
 public:
  void design_printed(const PrintedDesign& design) override { designs.push_back(design); }
  std::vector<PrintedDesign> designs;
};

// Only printed evaluations are recorded, each once, with its print flag and
// evaluation number; without an observer nothing is recorded.
TEST_F(EvaluationTest, OnlyPrintedEvaluationsAreRecorded) {
  input_pitch_for_mpg();
  prepare();
  evaluate(1);
  EXPECT_EQ(model_.printed.evaluation, 0) << "recorded without an observer";

  Collector collector;
  model_.observer = &collector;
  evaluate(0);
  EXPECT_TRUE(collector.designs.empty());
  evaluate(1);
  evaluate(0);
  evaluate(2);
  ASSERT_EQ(collector.designs.size(), 2u);
  EXPECT_EQ(collector.designs[0].print_flag, 1);
  EXPECT_EQ(collector.designs[0].evaluation, 3);
  EXPECT_EQ(collector.designs[1].print_flag, 2);
  EXPECT_EQ(collector.designs[1].evaluation, 5);
  // The design-variable table belongs to the final design only.
  EXPECT_EQ(collector.designs[0].variable_count, 0);
  ASSERT_EQ(collector.designs[1].variable_count, 1);
  const PrintedVariable& pitch = collector.designs[1].variables[0];
  EXPECT_EQ(pitch.name, "PITCH  ");
  EXPECT_EQ(pitch.code, 3);
  EXPECT_EQ(pitch.position, 1);
  EXPECT_EQ(pitch.initial, 42.0);
  EXPECT_EQ(pitch.lower, 30.0);
  EXPECT_EQ(pitch.upper, 120.0);
  EXPECT_EQ(pitch.value, state_.prop.PITCH);
}

// The record holds the figures the evaluation left in the state, and each
// constraint row its quantity, limit and value; the value is the limit's
// thousandth-relative margin, computed here by hand.
TEST_F(EvaluationTest, RecordHoldsTheEvaluatedFigures) {
  input_default_analysis();
  state_.airfoil.TDMAX = 0.015;
  prepare();
  Collector collector;
  model_.observer = &collector;
  evaluate_design(model_);
  ASSERT_EQ(collector.designs.size(), 1u);
  const PrintedDesign& d = collector.designs[0];
  EXPECT_EQ(d.blades, state_.prop.NB);
  EXPECT_EQ(d.diameter, state_.prop.DIAM);
  EXPECT_EQ(d.velocity, state_.point.VMPH);
  EXPECT_EQ(d.hp_required, state_.atmos.HPREQ);
  EXPECT_EQ(d.hp_available, state_.atmos.HPAV);
  EXPECT_EQ(d.thrust, state_.engine_state.THRUST);
  EXPECT_EQ(d.mpg, state_.fuel.MPG);
  EXPECT_EQ(d.cafe_score, model_.memory.CAFE);
  EXPECT_EQ(d.pitch_angle, state_.blade.BETA75 * MathConstants::RADDEG);
  // Level flight: thrust equals drag at the operating point.
  EXPECT_NEAR(d.thrust / d.drag, 1.0, 1e-6);

  ASSERT_EQ(d.constraint_count, 2);
  const PrintedConstraint& hpreq = d.constraints[1];
  EXPECT_EQ(hpreq.name, "HPREQ");
  EXPECT_EQ(hpreq.type, 1);
  EXPECT_TRUE(hpreq.active);
  EXPECT_EQ(hpreq.value, d.hp_required);
  EXPECT_EQ(hpreq.limit, d.hp_available);
  EXPECT_DOUBLE_EQ(hpreq.G, (d.hp_available - d.hp_required) / (0.001 * d.hp_available));
  EXPECT_EQ(hpreq.G, state_.opt.G(2));
  EXPECT_EQ(d.constraints[0].name, "AFBMAX");
  EXPECT_EQ(d.constraints[0].G, state_.opt.G(1));
  EXPECT_EQ(d.payoff, state_.opt.F);
  EXPECT_EQ(d.M, 2);
  EXPECT_EQ(d.NEC, 0);

  // Stations and, with TDMAX given, their airfoil coordinates: the section
  // table scaled by the chord along X and by the thickness across it.
  ASSERT_EQ(d.station_count, state_.prop.NSTAT);
  EXPECT_TRUE(d.airfoil_printed);
  const PrintedStation& tip = d.stations[static_cast<std::size_t>(d.station_count - 1)];
  EXPECT_EQ(tip.radius, state_.prop.DIAM / 2.0);
  EXPECT_EQ(tip.chord, state_.prop.CHORD(state_.prop.NSTAT));
  EXPECT_EQ(tip.x[12], tip.chord);
  EXPECT_EQ(tip.yu[5], state_.airfoil.YU(6) * tip.thickness);
  EXPECT_LE(tip.thickness, 0.015 * d.diameter);
  EXPECT_NEAR(std::tan(tip.chord_angle * MathConstants::DEGRAD),
              d.pitch / (2.0 * MathConstants::PI * tip.radius), 1e-12);
}

}  // namespace
}  // namespace helixor

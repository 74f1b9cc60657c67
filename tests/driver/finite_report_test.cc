#include "driver/finite_report.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "model/input_prep.h"
#include "model/model.h"
#include "model/objective.h"
#include "state/design_state.h"
#include "support/units.h"

namespace helixor {
namespace {

TEST(FiniteReportTest, NonFiniteRenderingsAreFoundAsWholeWords) {
  struct Case {
    const char* text;
    bool non_finite;
  };
  const Case cases[] = {
      {" VELOCITY=   123.4 MPH\n", false},
      {" CAFE SCORE=        NaN\n", true},
      {" MPG= -Infinity\n", true},
      {" SFC=    Inf   \n", true},
      {" ******\n", false},
      {" INFINITE NANCY Info\n", false},  // words that only begin like one
      {"first\n SFC= -Inf", true},        // the last line without its line end
  };
  for (const Case& c : cases) EXPECT_EQ(shows_non_finite(c.text), c.non_finite) << c.text;
  // The user's title is not a figure.
  EXPECT_FALSE(shows_non_finite(" NaN TEST\n VELOCITY= 1.\n", " NaN TEST"));
  EXPECT_TRUE(shows_non_finite(" NaN TEST\n VELOCITY= NaN\n", " NaN TEST"));
}

class TrialEvaluationTest : public ::testing::Test {
 protected:
  TrialEvaluationTest()
      : units_(keyboard_, console_, false, ::testing::TempDir()), model_(s_, units_) {
    units_.attach_output(2, output_);
  }

  // Prepares the default design at rpm and then moves the engine to
  // evaluate_rpm, past any input check.
  void prepare(double rpm, double evaluate_rpm) {
    s_.prop.RPMREF = rpm;
    s_.run.NPAYOFF = 1;
    std::int32_t errors = 0;
    PPINP(model_, errors);
    ASSERT_EQ(errors, 0);
    s_.engine_state.RPM = evaluate_rpm;
    output_.str("");
    console_.str("");
  }

  bool finite() { return report_is_finite(model_, 2, s_.opt.X.v, kEveryRow); }

  std::istringstream keyboard_;
  std::ostringstream console_;
  std::ostringstream output_;
  DesignState s_;
  Units units_;
  Model model_;
};

TEST_F(TrialEvaluationTest, AReportableDesignPassesAndNothingIsWritten) {
  prepare(2600.0, 2600.0);
  const int runs = s_.run.NRUN;
  EXPECT_TRUE(finite());
  EXPECT_EQ(output_.str(), "");
  EXPECT_EQ(console_.str(), "");
  EXPECT_EQ(s_.run.NRUN, runs);
  EXPECT_EQ(s_.io.PRFLAG, PrintFlag::kSilent);
}

// The trial of a final design writes what the run prints after it: its
// notes and its full-throttle table, on OUTPUT and the console; the
// initial design has neither.
TEST_F(TrialEvaluationTest, AFinalDesignIsTriedWithItsNotesAndItsTable) {
  prepare(2600.0, 2600.0);
  const std::string final_text = trial_report(model_, 2, s_.opt.X.v, kEveryRow);
  for (const char* section : {"FULL-THROTTLE PERFORMANCE AT", "*** NOTE: THE TOP SPEED"}) {
    const std::size_t first = final_text.find(section);
    ASSERT_NE(first, std::string::npos) << section << "\n" << final_text;
    EXPECT_NE(final_text.find(section, first + 1), std::string::npos) << section;
  }
  const std::string initial_text = trial_report(model_, 1, s_.opt.X.v, kEveryRow);
  EXPECT_NE(initial_text.find("PAYOFF="), std::string::npos);
  EXPECT_EQ(initial_text.find("FULL-THROTTLE"), std::string::npos);
  EXPECT_EQ(output_.str(), "");
  EXPECT_EQ(console_.str(), "");
}

// Beyond the engine table the fuel consumption is extrapolated below zero:
// the CAFE score is the root of a negative mileage.
TEST_F(TrialEvaluationTest, AnEngineExtrapolatedPastItsTableFails) {
  prepare(2600.0, 4000.0);
  EXPECT_FALSE(finite());
}

}  // namespace
}  // namespace helixor

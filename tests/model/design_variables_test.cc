/*
 * Checks how design variables are scaled into the range 0 to 1 and back, and how constraint rows
 * are computed and printed. LOADXB appends a value with its limits to the list in s_.dv and writes
 * the scaled figure into s_.opt.X; UNLDXX walks that list in load order and turns X back into
 * physical values. LOADG and OPTERR advance a row index or error count that the caller owns. The
 * print flag in s_.io decides which streams receive text, so tests set it before the calls they
 * examine.
 */
#include "model/design_variables.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "stop_of.h"

namespace helixor {
namespace {

// Text ending in a newline yields no extra empty entry, and empty text yields an empty vector.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The console shows a record without its carriage-control character.
std::vector<std::string> as_console(std::vector<std::string> records) {
  for (std::string& r : records) {
    if (!r.empty()) r.erase(0, 1);
  }
  return records;
}

// Members are constructed in declaration order, so the streams must stay above units_, which is
// handed them in the constructor.
class DesignVariablesTest : public ::testing::Test {
 protected:
  DesignVariablesTest() : units_(keyboard_, console_, /*terminal=*/false, ::testing::TempDir()) {
    units_.attach_output(2, output_);
  }

  // Both views cover the storage behind X(1) to X(6), so a value assigned to X(1) is what UNLDXX
  // reads through cx().
  std::span<double> x() { return {s_.opt.X.data(), 6}; }
  std::span<const double> cx() { return {s_.opt.X.data(), 6}; }

  std::istringstream keyboard_{""};
  std::ostringstream console_;
  std::ostringstream output_;
  Units units_;
  DesignState s_;
};

// The scaled value is (initial - lower) / (upper - lower): 12 / 40 = 0.3 and 12 / 90 = 0.1333.
// Names are stored padded with blanks to seven characters.
TEST_F(DesignVariablesTest, LoadsDiameterAndPitchIntoTheUnitBox) {
  LOADXB(s_, units_, "DIAM", 52.0, 40.0, 80.0, x());
  LOADXB(s_, units_, "PITCH", 42.0, 30.0, 120.0, x());
  EXPECT_EQ(s_.dv.NXX, 2);
  EXPECT_DOUBLE_EQ(s_.opt.X(1), (52.0 - 40.0) / 40.0);
  EXPECT_DOUBLE_EQ(s_.opt.X(2), (42.0 - 30.0) / 90.0);
  EXPECT_EQ(s_.dv.name(1), "DIAM   ");
  EXPECT_EQ(s_.dv.name(2), "PITCH  ");
  EXPECT_TRUE(console_.str().empty());
}

TEST_F(DesignVariablesTest, ValuesOnTheLimitsMapToTheEndsOfTheBox) {
  LOADXB(s_, units_, "AFTOT", 140.0, 140.0, 1100.0, x());
  LOADXB(s_, units_, "RPM", 2800.0, 800.0, 2800.0, x());
  EXPECT_EQ(s_.opt.X(1), 0.0);
  EXPECT_EQ(s_.opt.X(2), 1.0);
}

TEST_F(DesignVariablesTest, UnloadCyclesThroughTheListAndALoadAfterwardsStartsAgain) {
  LOADXB(s_, units_, "DIAM", 52.0, 40.0, 80.0, x());
  LOADXB(s_, units_, "PITCH", 42.0, 30.0, 120.0, x());
  s_.opt.X(1) = 0.5;
  s_.opt.X(2) = 1.0;
  double diam = 0.0;
  double pitch = 0.0;
  // Unloading inverts the scaling: 40 + 0.5 * 40 = 60 and 30 + 1.0 * 90 = 120. The order of the
  // calls selects the variable, so the third call wraps round to the first entry.
  UNLDXX(s_, units_, cx(), diam, "IOPT", 2, 1, 0);
  UNLDXX(s_, units_, cx(), pitch, "IOPT", 3, 2, 0);
  EXPECT_DOUBLE_EQ(diam, 60.0);
  EXPECT_DOUBLE_EQ(pitch, 120.0);
  double again = 0.0;
  UNLDXX(s_, units_, cx(), again, "IOPT", 2, 1, 0);
  EXPECT_DOUBLE_EQ(again, 60.0);
  EXPECT_EQ(s_.dv.unload_position, 1);

  // The first load after an unload empties the list: RPM becomes entry 1 with 1200 / 2000 = 0.6,
  // not entry 3.
  LOADXB(s_, units_, "RPM", 2000.0, 800.0, 2800.0, x());
  EXPECT_EQ(s_.dv.NXX, 1);
  EXPECT_DOUBLE_EQ(s_.opt.X(1), 0.6);
}

TEST_F(DesignVariablesTest, UnloadPrintsTheTableOnOutputThenConsoleOnlyAtPrflag2) {
  LOADXB(s_, units_, "DIAM", 52.0, 40.0, 80.0, x());
  LOADXB(s_, units_, "PITCH", 42.0, 30.0, 120.0, x());
  double value = 0.0;
  // Under this flag the unloads print nothing but still advance the position. Two calls complete
  // the cycle, so the printed part below starts at the first entry with its heading.
  s_.io.PRFLAG = PrintFlag::kInitial;
  UNLDXX(s_, units_, cx(), value, "IOPT", 2, 1, 0);
  UNLDXX(s_, units_, cx(), value, "IOPT", 3, 2, 0);
  EXPECT_TRUE(output_.str().empty());
  EXPECT_TRUE(console_.str().empty());

  s_.io.PRFLAG = PrintFlag::kFinal;
  s_.opt.X(1) = 0.5;
  UNLDXX(s_, units_, cx(), value, "IOPT", 2, 1, 0);
  UNLDXX(s_, units_, cx(), value, "IOPT", 3, 2, 0);
  UNLDXX(s_, units_, cx(), value, "IOPT", 2, 1, 0);  // a new cycle repeats the heading
  const std::string heading =
      " VARIABLE   INITIALLY    OPTIMIZED    LOWER LIMIT  UPPER LIMIT       OPTION FLAG";
  const std::string diam_row =
      " DIAM       52.0000      60.0000      40.0000      80.0000           IOPT( 1)= 2";
  const std::string pitch_row =
      " PITCH      42.0000      42.0000      30.0000      120.000           IOPT( 2)= 3";
  const std::vector<std::string> expected = {"", heading, "", diam_row, pitch_row,
                                             "", heading, "", diam_row};
  EXPECT_EQ(lines_of(output_.str()), expected);
  EXPECT_EQ(lines_of(console_.str()), as_console(expected));
}

// With a single variable loaded, each unload starts a new cycle and prints blank, heading, blank,
// row. Three calls give 12 lines with the rows at 3, 7 and 11. An index of 0 is left out of the
// flag column.
TEST_F(DesignVariablesTest, OptionFlagColumnHasThreeForms) {
  LOADXB(s_, units_, "PITCH", 42.0, 30.0, 120.0, x());
  s_.io.PRFLAG = PrintFlag::kFinal;
  double value = 0.0;
  UNLDXX(s_, units_, cx(), value, "IOPT", 3, 0, 0);
  UNLDXX(s_, units_, cx(), value, "IOPT", 3, 4, 0);
  UNLDXX(s_, units_, cx(), value, "IOPT", 3, 4, 5);
  const std::vector<std::string> lines = lines_of(output_.str());
  ASSERT_EQ(lines.size(), 12u);
  const std::string values = " PITCH      42.0000      42.0000      30.0000      120.000    ";
  EXPECT_EQ(lines[3], values + "           IOPT= 3");
  EXPECT_EQ(lines[7], values + "       IOPT( 4)= 3");
  EXPECT_EQ(lines[11], values + "    IOPT( 4, 5)= 3");
}

struct LoadgCase {
  const char* what;
  double value, limit, scale;
  int type;
  double expected;
};

// The deviation is divided by the size of the scale and signed so that a positive value means the
// bound is met. 12 against an upper bound of 10 with scale -4 gives -2 / 4 = -0.5; as a lower
// bound it gives 0.5. Scale 0 skips the division.
TEST_F(DesignVariablesTest, LoadgScalesAndSignsTheDeviation) {
  const LoadgCase cases[] = {
      {"upper bound violated", 12.0, 10.0, -4.0, 1, -0.5},
      {"lower bound satisfied", 12.0, 10.0, -4.0, -1, 0.5},
      {"equality", 12.0, 10.0, 4.0, 0, 0.5},
      {"scale 0 keeps the raw difference", 12.0, 10.0, 0.0, 1, -2.0},
  };
  std::array<bool, 6> active{true, true, true, true, true, true};
  for (const LoadgCase& c : cases) {
    std::array<double, 6> g{};
    std::int32_t j = 0;
    LOADG(s_, units_, "ROW", c.value, c.limit, c.scale, c.type, active, j, g);
    EXPECT_EQ(j, 1) << c.what;
    EXPECT_DOUBLE_EQ(g[0], c.expected) << c.what;
  }
}

// The inactive row still uses up its number, so j reaches 2. Its g stays at 7.25 instead of
// becoming (2 - 1) / 0.002 = 500.
TEST_F(DesignVariablesTest, InactiveRowKeepsItsValueAndPrintsInTheRightColumn) {
  std::array<bool, 6> active{true, false, true, true, true, true};
  std::array<double, 6> g{0.0, 7.25, 0.0, 0.0, 0.0, 0.0};
  std::int32_t j = 0;
  s_.io.PRFLAG = PrintFlag::kInitial;
  LOADG(s_, units_, "AFBMAX", 106.149, 150.0, 0.15, 1, active, j, g);
  LOADG(s_, units_, "HPREQ", 1.0, 2.0, 0.002, 1, active, j, g);
  EXPECT_EQ(j, 2);
  EXPECT_DOUBLE_EQ(g[1], 7.25);
  EXPECT_TRUE(output_.str().empty());
  const std::vector<std::string> expected = {
      "  AFBMAX     1      292.3    ",
      "   HPREQ     1                     7.250    ",
  };
  EXPECT_EQ(lines_of(console_.str()), as_console(expected));
}

// The second call is row 2 yet prints 1, so that column is not the row number. The 292.3 is (150 -
// 106.149) / 0.15.
TEST_F(DesignVariablesTest, LoadgPrintsOutputThenConsoleAtPrflag2AndNothingAt0) {
  std::array<bool, 6> active{true, true, true, true, true, true};
  std::array<double, 6> g{};
  std::int32_t j = 0;
  LOADG(s_, units_, "AFBMAX", 106.149, 150.0, 0.15, 1, active, j, g);
  EXPECT_TRUE(console_.str().empty());
  s_.io.PRFLAG = PrintFlag::kFinal;
  LOADG(s_, units_, "AFBMAX", 106.149, 150.0, 0.15, 1, active, j, g);
  EXPECT_EQ(output_.str(), "  AFBMAX     1      292.3    \n");
  EXPECT_EQ(console_.str(), " AFBMAX     1      292.3    ");
}

TEST_F(DesignVariablesTest, OpterrCountsAndReportsOnTheUnitsOfThePrintFlag) {
  std::int32_t errors = 0;
  OPTERR(s_, units_, "IOPT", 7, errors);
  EXPECT_EQ(errors, 1);
  const std::vector<std::string> expected = {"", " ERROR...   IOPT=  7 IS AN INVALID OPTION FLAG",
                                             ""};
  EXPECT_EQ(lines_of(output_.str()), expected);
  EXPECT_NE(console_.str().find(expected[1].substr(1)), std::string::npos);

  output_.str("");
  s_.io.PRFLAG = PrintFlag::kInitial;
  OPTERR(s_, units_, "IOPT", -1, errors);
  EXPECT_EQ(errors, 2);
  EXPECT_TRUE(output_.str().empty());
}

// Limits that leave no room, a start outside its limits (NaN included) and
// a load past the list's capacity stop the run with their message.
TEST_F(DesignVariablesTest, BadLoadsStopTheRun) {
  struct Case {
    const char* name;
    double initial, lower, upper;
    std::vector<std::string> message;
  };
  // Equal limits would make the scaling divide by zero. NaN compares false with both limits, so
  // the range check has to fail on a false comparison.
  const Case cases[] = {
      {"DIAM",
       52.0,
       52.0,
       52.0,
       {" ***ERROR...   DIAM LIMITS MUST BE CORRECTLY SPECIFIED IN LOADXB",
        "                    LOWER LIMIT= 52.0000       UPPER LIMIT= 52.0000    "}},
      {"PITCH",
       29.5,
       30.0,
       120.0,
       {"", " ***ERROR...  PITCH=  29.5000     OUTSIDE LIMITS: XL=  30.0000     XU=  120.000    "}},
      {"DIAM",
       std::nan(""),
       40.0,
       80.0,
       {"", " ***ERROR...   DIAM=          NaN OUTSIDE LIMITS: XL=  40.0000     XU=  80.0000    "}},
  };
  for (const Case& c : cases) {
    s_.dv = DesignVariables{};
    const std::optional<RunStop> stop =
        testing::stop_of([&] { LOADXB(s_, units_, c.name, c.initial, c.lower, c.upper, x()); });
    ASSERT_TRUE(stop.has_value()) << c.name << " " << c.initial;
    EXPECT_EQ(stop->status, kExitStopped);
    EXPECT_EQ(stop->message, c.message) << testing::stop_text(*stop);
  }
}

// Repeating a name is no error: 25 entries called RPM fill the list, and the message for the next
// gives the count it would have reached.
TEST_F(DesignVariablesTest, TheTwentySixthLoadStopsTheRun) {
  for (int k = 0; k < 25; ++k) LOADXB(s_, units_, "RPM", 2000.0, 800.0, 2800.0, x());
  EXPECT_EQ(s_.dv.NXX, 25);
  const std::optional<RunStop> stop =
      testing::stop_of([&] { LOADXB(s_, units_, "RPM", 2000.0, 800.0, 2800.0, x()); });
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->message, (std::vector<std::string>{"", " ***ERROR...NXX= 26 EXCEEDS  25 LIMIT"}));
}

}  // namespace
}  // namespace helixor

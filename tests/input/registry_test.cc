/*
 * Checks that a schema refuses malformed declarations and records nothing for them, and that
 * counts outside a variable's dimensions bring a warning to the developer instead of an input
 * error. The first test calls Schema directly. The others set counts in a TestVariables before
 * run_input reads the text, then search the console output, so a wrong count must be in place
 * before the run starts.
 */
#include <gtest/gtest.h>

#include <string>

#include "input/commander.h"
#include "input_fixture.h"

namespace helixor {
namespace {

using testing_input::run_input;
using testing_input::TestVariables;

TEST(Schema, MalformedDeclarationsAreRefused) {
  Schema s;
  std::int32_t n = 0;
  std::int32_t a[3] = {};
  float f = 0;
  double d = 0;
  EXPECT_FALSE(s.READV(kTypeInteger, "N", n));  // no group yet
  EXPECT_EQ(s.READC("G"), 1);
  EXPECT_EQ(s.READC("H"), 2);
  EXPECT_TRUE(s.READV(kTypeInteger, "N", n));
  EXPECT_FALSE(s.READV(kTypeReal, "N", n));  // type code and storage disagree
  EXPECT_FALSE(s.READV(kTypeInteger, "F", f));
  EXPECT_FALSE(s.READV(-kTypeInteger, "N", n));  // reserved for the commander
  EXPECT_FALSE(s.READV(kTypeInteger, "", n));
  EXPECT_FALSE(s.READV(kTypeInteger, "SEVENTEEN_CHARSXX", n));
  EXPECT_FALSE(s.READA(kTypeInteger, "A", a, 0, n));
  EXPECT_FALSE(s.READD(kTypeInteger, "A", a, 3, 1, nullptr, n));
  char text[6] = {};
  EXPECT_FALSE(s.READA(kTypeCharacter, "T", text, 0, 2, n));  // no characters per element
  EXPECT_TRUE(s.RDDPV("D", d));
  // Only the two accepted calls, N and D, left an entry. A variable joins the group declared last,
  // so both belong to H and G keeps a count of 0.
  ASSERT_EQ(s.variables().size(), 2u);
  EXPECT_EQ(s.variables()[1].group, 2);
  EXPECT_EQ(s.groups()[0].count, 0);
  EXPECT_EQ(s.groups()[1].count, 2);
}

TEST(Registry, CountsOutsideTheirBoundsAreReportedToTheDeveloper) {
  TestVariables t;
  t.NIV = 9;
  t.NJIM = 4;
  // The blank keyboard lines answer the prompts to press Enter that follow a warning.
  auto r = run_input(t, "TWO\nIM= 1\n", "\n\n\n");
  EXPECT_NE(
      r.console.find(
          "\n**WARNING: NJ=   4 outside bounds (   3) for IM              - Notify developer\n"
          "Press Enter to Continue."),
      std::string::npos)
      << r.console;
  EXPECT_EQ(r.NERR, 0);  // not an input error
  // IV is in group ONE, which never compared in this run.
  EXPECT_EQ(r.console.find("NI("), std::string::npos);

  TestVariables u;
  u.NIV = 9;
  auto ru = run_input(u, "ONE\nD= 1\n", "\n\n\n");
  EXPECT_NE(
      ru.console.find(
          "**WARNING: NI(   1)=   9 outside bounds (   5) for IV              - Notify developer"),
      std::string::npos)
      << ru.console;
}

TEST(Registry, OutOfBoundsCountsNeverListOutsideTheVariable) {
  TestVariables t;
  t.NIV = 1000;
  // With a count of 1000 the listing still stops after the five values IV has room for. The
  // searched text runs on to the next variable, R, so a sixth value would break the match.
  auto r = run_input(t, "ONE\nVALU\n", std::string(20, '\n'));
  EXPECT_NE(
      r.console.find("  IV              =         1         2         3         0         0\n  R"),
      std::string::npos)
      << r.console;
}

TEST(Registry, ScalarsListOneValueAndVectorCountsStayUntilRead) {
  TestVariables t;
  t.NRA = 2;
  auto r = run_input(t, "ONE\nN= 3\nVALU\n", "RUN\n");
  EXPECT_EQ(t.NRA, 2);
  EXPECT_NE(r.console.find("  N               =         3\n"), std::string::npos);
  EXPECT_NE(r.console.find("  R               =   1.500000    \n"), std::string::npos);
}

}  // namespace
}  // namespace helixor

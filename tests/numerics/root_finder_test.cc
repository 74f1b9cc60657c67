#include "numerics/root_finder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "support/fields.h"

namespace helixor {
namespace {

// Records how often and where the function was evaluated.
struct Counted {
  double (*f)(double);
  int calls = 0;
  double last = std::nan("");
  double operator()(double x) {
    ++calls;
    last = x;
    return f(x);
  }
};

class ZbrentTest : public ::testing::Test {
 protected:
  ZbrentTest() { units.attach_output(Units::kOutput, out); }

  PrintUnits print(int prflag = 1, int iout = Units::kOutput, int icon = Units::kConsole) {
    return PrintUnits{units, iout, icon, prflag};
  }

  std::istringstream kb{""};
  std::ostringstream con;
  std::ostringstream out;
  Units units{kb, con, /*terminal=*/false, "."};
  ZbrentMemory memory;
};

struct RootCase {
  const char* what;
  double (*f)(double);
  double x1, x2, tol, root;
};

TEST_F(ZbrentTest, FindsKnownRoots) {
  // clang-format off
  const RootCase cases[] = {
      {"linear",         [](double x) { return 2.0 * (x - 0.3); },      0.0, 1.0,  1e-7, 0.3},
      {"cube root of 2", [](double x) { return x * x * x - 2.0; },      0.0, 2.0,  1e-7, std::cbrt(2.0)},
      {"log 3",          [](double x) { return std::exp(x) - 3.0; },    -5.0, 5.0, 1e-9, std::log(3.0)},
      {"decreasing",     [](double x) { return std::cos(x); },          0.0, 3.0,  1e-7, std::acos(0.0)},
      {"arctangent",     [](double x) { return std::atan(x - 1.2); },   -9.0, 30.0, 1e-7, 1.2},
      {"tol zero",       [](double x) { return x * x - 2.0; },          1.0, 2.0,  0.0,  std::sqrt(2.0)},
  };
  // clang-format on
  for (const RootCase& c : cases) {
    Counted f{c.f};
    double b = 0.0;
    double slope = 0.0;
    EXPECT_EQ(ZBRENT(b, slope, c.x1, c.x2, c.tol, f, "F", memory, print()),
              ZbrentStatus::kConverged)
        << c.what;
    // With tol = 0 the test is |xm| <= 2 eps |b|: the root to a few ulps.
    const double allowed = c.tol > 0.0 ? c.tol : 4.0 * kMachinePrecision * std::fabs(c.root);
    EXPECT_NEAR(b, c.root, allowed) << c.what;
    EXPECT_LE(f.calls, 2 + kZbrentMaxPasses) << c.what;
    EXPECT_TRUE(std::isfinite(slope) && slope != 0.0) << c.what;
  }
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(con.str(), "");
}

TEST_F(ZbrentTest, ReturnedSlopeIsTheLastSecant) {
  Counted f{[](double x) { return 3.0 * x - 1.0; }};
  double b = 0.0;
  double slope = 0.0;
  ASSERT_EQ(ZBRENT(b, slope, -1.0, 4.0, 1e-7, f, "F", memory, print()), ZbrentStatus::kConverged);
  EXPECT_NEAR(slope, 3.0, 1e-6);  // a secant over a short last step
  EXPECT_NEAR(slope, (memory.fb - memory.fa) / (memory.b - memory.a), 1e-15);
}

TEST_F(ZbrentTest, RootExactlyAtALimitIsReturnedAtOnce) {
  for (double root : {1.0, 3.0}) {
    Counted f{nullptr};
    f.f = root == 1.0 ? +[](double x) { return x - 1.0; } : +[](double x) { return x - 3.0; };
    double b = 0.0;
    double slope = 0.0;
    EXPECT_EQ(ZBRENT(b, slope, 1.0, 3.0, 1e-7, f, "F", memory, print()), ZbrentStatus::kConverged);
    EXPECT_EQ(b, root);
    EXPECT_EQ(f.calls, 2);
    EXPECT_EQ(slope, 1.0);
    EXPECT_EQ(memory.iter, 1);
  }
}

TEST_F(ZbrentTest, NoSignChangeBetweenTheLimits) {
  Counted f{[](double x) { return x * x + 1.0; }};
  double b = 0.7;
  double slope = 0.0;
  EXPECT_EQ(ZBRENT(b, slope, -1.0, 2.0, 1e-7, f, "FMATCH", memory, print()),
            ZbrentStatus::kNoSolution);
  // The better limit is returned and evaluated last.
  EXPECT_EQ(b, -1.0);
  EXPECT_EQ(f.calls, 3);
  EXPECT_EQ(f.last, -1.0);
  EXPECT_EQ(slope, 0.0);
  EXPECT_EQ(out.str(),
            "0FMATCH HAS NO SOLUTION BETWEEN X1=-.100000E+01 AND X2=0.200000E+01\n"
            "            F(X1)=0.200000E+01  F(X2)=0.500000E+01\n"
            "0FMATCH DID NOT CONVERGE: B,FB,FA,X1,X2,TOL,ITER\n"
            "  -0.100000E+01 0.500000E+01 0.200000E+01-0.100000E+01 0.200000E+01 0.100000E-06"
            "            0\n");
  EXPECT_EQ(con.str(),
            "\nFMATCH HAS NO SOLUTION BETWEEN X1=-.100000E+01 AND X2=0.200000E+01"
            "\n           F(X1)=0.200000E+01  F(X2)=0.500000E+01"
            "\n\nFMATCH DID NOT CONVERGE: B,FB,FA,X1,X2,TOL,ITER"
            "\n -0.100000E+01 0.500000E+01 0.200000E+01-0.100000E+01 0.200000E+01 0.100000E-06"
            "            0");
}

TEST_F(ZbrentTest, NoSignChangeKeepsTheUpperLimitWhenItIsBetter) {
  Counted f{[](double x) { return (x - 5.0) * (x - 5.0); }};
  double b = 0.0;
  double slope = 0.0;
  EXPECT_EQ(ZBRENT(b, slope, 0.0, 4.0, 1e-7, f, "F", memory, print(0)), ZbrentStatus::kNoSolution);
  EXPECT_EQ(b, 4.0);
  EXPECT_EQ(f.calls, 2);
}

TEST_F(ZbrentTest, LimitsOutOfOrderPrintTheValuesOfThePreviousCall) {
  // The previous call ends with fa = 2, fb = 0 (root at the lower limit after
  // the exchange of ends) and iter = 1.
  Counted g{[](double x) { return x - 1.0; }};
  double b = 0.0;
  double slope = 0.0;
  ASSERT_EQ(ZBRENT(b, slope, 1.0, 3.0, 1e-7, g, "CMATCH", memory, print()),
            ZbrentStatus::kConverged);

  for (double x1 : {2.0, 1.0}) {
    out.str("");
    con.str("");
    Counted f{[](double x) { return x; }};
    b = 0.5;
    slope = 7.0;
    EXPECT_EQ(ZBRENT(b, slope, x1, 1.0, 1e-7, f, "CMATCH", memory, print()),
              ZbrentStatus::kLimitsOutOfOrder);
    EXPECT_EQ(f.calls, 0);
    EXPECT_EQ(b, 0.5);
    EXPECT_EQ(slope, 7.0);
    const std::string x1_field = format_e(x1, 13, 6);
    EXPECT_EQ(out.str(),
              "\n"
              " CMATCH ZBRENT LIMITS OUT OF ORDER\n"
              "0CMATCH DID NOT CONVERGE: B,FB,FA,X1,X2,TOL,ITER\n"
              "   0.500000E+00 0.000000E+00 0.200000E+01" +
                  x1_field + " 0.100000E+01 0.100000E-06            1\n")
        << "x1=" << x1;
  }
}

TEST_F(ZbrentTest, OutOfOrderGoesToTheConsoleFirstAndNotConvergedToTheFileFirst) {
  // Console and OUTPUT share one stream, so their order shows. The console
  // drops each record's control character, the file keeps it.
  std::ostringstream both;
  std::istringstream keys("");
  Units shared(keys, both, false, ".");
  shared.attach_output(Units::kOutput, both);
  double b = 1.0;
  double slope = 0.0;
  Counted f{[](double x) { return x; }};
  ZBRENT(b, slope, 1.0, 1.0, 0.5, f, "F", memory, PrintUnits{shared, 2, 6, 2});
  const std::string c2 =
      "   0.100000E+01 0.000000E+00 0.000000E+00 0.100000E+01 0.100000E+01"
      " 0.500000E+00            0";
  EXPECT_EQ(both.str(),
            // (A) on the console: an empty record, then the message.
            std::string("") + "\nF ZBRENT LIMITS OUT OF ORDER" +
                // (A) on the file.
                "\n" + " F ZBRENT LIMITS OUT OF ORDER\n" +
                // (C) on the file.
                "0F DID NOT CONVERGE: B,FB,FA,X1,X2,TOL,ITER\n" + c2 + "\n" +
                // (C) on the console.
                "\n\nF DID NOT CONVERGE: B,FB,FA,X1,X2,TOL,ITER" + "\n" + c2.substr(1));
}

TEST_F(ZbrentTest, FiftyPassesWithoutConvergenceReportIter51) {
  // A step function defeats interpolation: every pass bisects, and fifty
  // halvings of [0, 1] stay far above tol = 0.
  Counted f{[](double x) { return x < 1.0 / 3.0 ? -1.0 : 1.0; }};
  double b = 0.0;
  double slope = 0.0;
  EXPECT_EQ(ZBRENT(b, slope, 0.0, 1.0, 0.0, f, "F", memory, print()), ZbrentStatus::kNoConvergence);
  EXPECT_EQ(f.calls, 2 + 50);
  EXPECT_EQ(b, f.last);
  EXPECT_NEAR(b, 1.0 / 3.0, 1e-14);
  EXPECT_EQ(slope, 0.0);
  EXPECT_EQ(memory.iter, 51);
  const std::string expected_tail = format_e(b, 13, 6) + format_e(memory.fb, 13, 6) +
                                    format_e(memory.fa, 13, 6) +
                                    " 0.000000E+00 0.100000E+01 0.000000E+00           51\n";
  EXPECT_EQ(out.str(), "0F DID NOT CONVERGE: B,FB,FA,X1,X2,TOL,ITER\n  " + expected_tail);
}

TEST_F(ZbrentTest, SlopeGuidedStartFindsTheRoot) {
  Counted f{[](double x) { return x - 0.5; }};
  double b = 0.9;
  double slope = 1.0;
  EXPECT_EQ(ZBRENT(b, slope, 0.0, 1.0, 1e-7, f, "F", memory, print()), ZbrentStatus::kConverged);
  EXPECT_NEAR(b, 0.5, 1e-7);
  EXPECT_NEAR(slope, 1.0, 1e-12);
  EXPECT_EQ(out.str(), "");
}

TEST_F(ZbrentTest, SlopeGuidedStartAtAnExactRootMakesNoProgress) {
  Counted f{[](double x) { return x - 0.5; }};
  double b = 0.5;
  double slope = 4.0;
  EXPECT_EQ(ZBRENT(b, slope, 0.0, 1.0, 1e-7, f, "F", memory, print()), ZbrentStatus::kNoSolution);
  EXPECT_EQ(b, 0.5);
  EXPECT_EQ(slope, 4.0);  // no secant was computed
  EXPECT_EQ(f.calls, 1);
  EXPECT_EQ(out.str().substr(0, out.str().find("0F DID")),
            "0F HAS NO SOLUTION BETWEEN X1=0.000000E+00 AND X2=0.100000E+01\n"
            "            F(X1)=0.000000E+00  F(X2)=0.000000E+00\n");
}

TEST_F(ZbrentTest, SlopeGuidedStepsClampedTwiceToOneLimit) {
  // From 0.5 with slope 2 the step goes to 5, clamped to 1; the secant slope
  // there is 1, and the next step is clamped to 1 again.
  Counted f{[](double x) { return x - 5.0; }};
  double b = 0.5;
  double slope = 2.0;
  EXPECT_EQ(ZBRENT(b, slope, 0.0, 1.0, 1e-7, f, "F", memory, print()), ZbrentStatus::kNoSolution);
  EXPECT_EQ(b, 1.0);
  EXPECT_EQ(slope, 1.0);
  EXPECT_EQ(f.calls, 2);
  EXPECT_EQ(out.str().substr(0, out.str().find("0F DID")),
            "0F HAS NO SOLUTION BETWEEN X1=0.000000E+00 AND X2=0.100000E+01\n"
            "            F(X1)=-.400000E+01  F(X2)=-.400000E+01\n");
}

TEST_F(ZbrentTest, SlopeGuidedSearchGivesUpAfterItsStepLimit) {
  // 1 / (1 + x) never changes sign; the steps grow without repeating a point.
  Counted f{[](double x) { return 1.0 / (1.0 + x); }};
  double b = 0.0;
  double slope = -1.0;
  EXPECT_EQ(ZBRENT(b, slope, 0.0, 1.0e300, 1e-7, f, "F", memory, print()),
            ZbrentStatus::kNoSolution);
  EXPECT_EQ(f.calls, 1 + kZbrentMaxSlopeSteps);
  EXPECT_EQ(b, f.last);
  EXPECT_TRUE(std::isfinite(b) && b < 1.0e300);
  EXPECT_EQ(memory.fa, memory.fb);
}

TEST_F(ZbrentTest, WhereTheDiagnosticsGo) {
  struct Case {
    int prflag, iout, icon;
    bool on_file, on_console;
  };
  // clang-format off
  const Case cases[] = {
      {0,  2, 6, false, false},  // silent while the print flag is 0
      {1,  2, 6, true,  true},
      {2,  2, 6, true,  true},
      {-1, 2, 6, true,  true},   // any nonzero flag prints
      {1,  2, 0, true,  false},  // no console unit
      {1,  6, 6, false, true},   // one unit: written once
  };
  // clang-format on
  for (const Case& c : cases) {
    out.str("");
    con.str("");
    Counted f{[](double x) { return x; }};
    double b = 0.0;
    double slope = 0.0;
    ZBRENT(b, slope, 1.0, 0.0, 1e-7, f, "F", memory, print(c.prflag, c.iout, c.icon));
    const std::string what = "PRFLAG " + std::to_string(c.prflag) + " IOUT " +
                             std::to_string(c.iout) + " ICON " + std::to_string(c.icon);
    EXPECT_EQ(!out.str().empty(), c.on_file) << what;
    EXPECT_EQ(!con.str().empty(), c.on_console) << what;
    if (c.iout == c.icon) {
      const std::string& text = con.str();
      EXPECT_EQ(text.find("LIMITS OUT OF ORDER"), text.rfind("LIMITS OUT OF ORDER")) << what;
    }
  }
}

TEST_F(ZbrentTest, AcceptsAStatefulCallable) {
  // The function may change the caller's model, as the matching functions do.
  double model_state = 0.0;
  const auto match = [&model_state](double x) {
    model_state = x;
    return x * x - 4.0;
  };
  double b = 0.0;
  double slope = 0.0;
  ASSERT_EQ(ZBRENT(b, slope, 0.0, 5.0, 1e-10, match, "F", memory, print()),
            ZbrentStatus::kConverged);
  EXPECT_NEAR(b, 2.0, 1e-10);
  EXPECT_NEAR(model_state, 2.0, 1e-9);
}

// Brent's stage alone from a bracket whose end values the caller holds: the
// ends are not evaluated again, a zero end is the root, and the result is
// that of ZBRENT from the same limits.
TEST(RefineBracketedRoot, RefinesWithoutEvaluatingTheEnds) {
  struct Case {
    const char* what;
    double (*f)(double);
    double a, b, root;
  };
  // clang-format off
  const Case cases[] = {
      {"cube root of 2", [](double x) { return x * x * x - 2.0; }, 0.0, 2.0, std::cbrt(2.0)},
      {"decreasing",     [](double x) { return std::cos(x); },     3.0, 0.0, std::acos(0.0)},
      {"zero at an end", [](double x) { return x - 0.25; },        0.25, 1.0, 0.25},
  };
  // clang-format on
  for (const Case& c : cases) {
    Counted f{c.f};
    double root = 0.0;
    EXPECT_TRUE(refine_bracketed_root(c.a, c.f(c.a), c.b, c.f(c.b), 1e-12, f, root)) << c.what;
    EXPECT_NEAR(root, c.root, 1e-12) << c.what;
    EXPECT_NE(f.last, c.a) << c.what;
    EXPECT_LE(f.calls, kZbrentMaxPasses) << c.what;
  }
  // The same points as ZBRENT from the limits, which evaluates them first.
  std::istringstream kb{""};
  std::ostringstream con;
  Units units{kb, con, /*terminal=*/false, "."};
  ZbrentMemory memory;
  double b = 0.0;
  double slope = 0.0;
  auto g = [](double x) { return std::exp(x) - 3.0; };
  ASSERT_EQ(ZBRENT(b, slope, -5.0, 5.0, 1e-9, g, "G", memory, PrintUnits{units, 0, 0, 0}),
            ZbrentStatus::kConverged);
  double root = 0.0;
  ASSERT_TRUE(refine_bracketed_root(-5.0, g(-5.0), 5.0, g(5.0), 1e-9, g, root));
  EXPECT_EQ(root, b);
}

}  // namespace
}  // namespace helixor

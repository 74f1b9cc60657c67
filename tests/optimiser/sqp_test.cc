/*
 * Tests the optimiser at two depths. The table tests read the stored problems, run each through
 * the solver with its own console, and judge the final point with the test's own formulas rather
 * than by the solver's report. The driver tests call SQPSOL directly on small problems whose
 * optimum can be worked out by hand. They share a fixture that owns the arrays and limits: a test
 * changes fields first, calls run(), then inspects the same fields, because the driver writes its
 * results back into them.
 */
#include "optimiser/sqp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "optimiser/nlp_test_problems.h"
#include "optimiser/sqp_internal.h"
#include "stop_of.h"
#include "support/fields.h"

namespace helixor {
namespace {

using testing::NlpTestCallback;
using testing::NlpTestProblem;

struct Outcome {
  bool solved = false;
  // Relative to |f*| when that exceeds 1, absolute otherwise.
  double f_error = 0.0;
  double violation = 0.0;
  int evaluations = 0;  // objective evaluations plus n per supplied gradient
  int ifail = 0;
};

Outcome solve(const NlpTestProblem& p, bool supplied, SqpSettings settings = {}) {
  std::istringstream kb("");
  std::ostringstream con;
  Units units(kb, con, false, ".");
  NlpTestCallback callback(p, supplied);
  SqpSolver<testing::kMaxVariables, testing::kMaxConstraints> solver;
  // A copy of the start point, which the solver overwrites with its result; the shared problem
  // stays unchanged.
  std::vector<double> x = p.x0;
  const SqpResult r = solver.solve(units, callback, x, p.xl, p.xu, settings);
  Outcome o;
  o.ifail = r.code();
  // Charges a gradient as n evaluations, about what forward differences would cost, so both modes
  // can be compared. With n = 4, 20 evaluations and 10 gradient calls count as 60.
  o.evaluations = callback.evaluations + p.n * callback.gradient_calls;
  const double f = testing::objective(p, x.data());
  // The divisor is at least 1, so an optimum at or near zero does not blow up the error. With f* =
  // 500, a difference of 0.004 gives 8e-6 and still passes the limit below.
  o.f_error = std::fabs(f - p.f_star) / std::max(1.0, std::fabs(p.f_star));
  o.violation = testing::violation(p, x.data());
  // The return code plays no part: a run that ends with a failure code still counts as solved if
  // its point is good enough.
  o.solved = o.f_error <= 1e-5 && o.violation <= 1e-6;
  return o;
}

std::vector<NlpTestProblem> test_problems() {
  return testing::read_problems(std::string(HELIXOR_TEST_DATA) + "/nlp/problems.md");
}

// Takes a copy, so sorting leaves the caller's order alone. {3, 9, 5, 7} sorts to 3, 5, 7, 9 and
// gives 0.5 * (5 + 7) = 6. An empty list gives 0, which would pass an upper limit, so callers also
// need to check the count.
double median(std::vector<int> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const std::size_t k = values.size() / 2;
  return values.size() % 2 ? values[k] : 0.5 * (values[k - 1] + values[k]);
}

TEST(SqpProblems, AnEqualityAlongACurveEndsFeasible) {
  // T03's equality (scaled by 10) is met to the feasibility test's ACC, not
  // to its square root.
  for (const NlpTestProblem& p : test_problems()) {
    if (p.name != "T03") continue;
    const Outcome o = solve(p, true);
    EXPECT_EQ(o.ifail, 0);
    // The constraint carries a factor of 10, so this allows x2 to be at most about 1e-7 away from
    // the curve.
    EXPECT_LE(o.violation, 1e-6);
    EXPECT_TRUE(o.solved);
    // Ends the test after the one problem wanted; reaching the end of the loop means that it was
    // not in the file.
    return;
  }
  FAIL() << "T03 missing";
}

TEST(SqpProblems, TheTableHoldsItsPublishedOptima) {
  // Guards the transcription: each f at the published x* is f*, and x* is
  // feasible.
  const std::vector<NlpTestProblem> problems = test_problems();
  // An unreadable file gives an empty list, and the loop below would then pass without checking
  // anything.
  ASSERT_GE(problems.size(), 30U);
  for (const NlpTestProblem& p : problems) {
    // Must come before objective(), which calls through this pointer; it is null when the
    // heading's name has no row in the function table.
    ASSERT_NE(p.functions, nullptr) << p.name;
    ASSERT_EQ(p.x_star.size(), static_cast<std::size_t>(p.n)) << p.name;
    const double f = testing::objective(p, p.x_star.data());
    EXPECT_LE(std::fabs(f - p.f_star), 1e-6 * std::max(1.0, std::fabs(p.f_star))) << p.name;
    EXPECT_LE(testing::violation(p, p.x_star.data()), 1e-6) << p.name;
  }
}

// Solved counts and median evaluations of the whole table in both gradient
// modes. One line per problem and mode is printed ("NLP name mode solved
// evaluations"); scripts/compare-slsqp.py reads them.
struct ModeCase {
  const char* mode;
  bool supplied;
  // Limits on the totals, not on single problems: one problem may fail as long as the count and
  // the median hold.
  int least_solved;
  double most_median;
};

TEST(SqpProblems, SolvesTheTableInBothGradientModes) {
  const std::vector<NlpTestProblem> problems = test_problems();
  const ModeCase cases[] = {
      {"differences", false, 39, 47.0},
      {"gradients", true, 40, 39.0},
  };
  for (const ModeCase& c : cases) {
    int solved = 0;
    std::vector<int> evaluations;
    for (const NlpTestProblem& p : problems) {
      const Outcome o = solve(p, c.supplied);
      std::cout << "NLP " << p.name << " " << c.mode << " " << (o.solved ? 1 : 0) << " "
                << o.evaluations << "\n";
      if (!o.solved) {
        std::cout << "    ifail " << o.ifail << " f error " << o.f_error << " violation "
                  << o.violation << "\n";
        // Unsolved runs are left out of the median, so it describes successful runs only; the
        // count of solved problems covers the rest.
        continue;
      }
      ++solved;
      evaluations.push_back(o.evaluations);
    }
    std::cout << c.mode << ": solved " << solved << " of " << problems.size() << ", median "
              << median(evaluations) << "\n";
    EXPECT_GE(solved, c.least_solved) << c.mode;
    EXPECT_LE(median(evaluations), c.most_median) << c.mode;
  }
}

}  // namespace
}  // namespace helixor
namespace helixor {
namespace {

// ---------------------------------------------------------------------------
// The driver, on small problems built for one behaviour each.

// min (x1 - 2)^2 + (x2 - 1)^2 + offset  s.t.  1 - x1 >= 0,  0 <= x <= 3,
// with analytic gradients (optimum x = (1, 1), F = 1 + offset, u = 2).
class SmallProblem : public NlpProblem, public EvaluationObserver {
 public:
  void evaluate(int& M, int& NEC, int& N, double& F, std::span<double> G, std::span<const double> X,
                std::span<const bool> ACTIVE) override {
    M = 1;
    NEC = 0;
    N = 2;
    // The drift is added before it grows, so the first call is exact and each later one is a
    // further drift_step off, even at the same x.
    F = (X[0] - 2.0) * (X[0] - 2.0) + (X[1] - 1.0) * (X[1] - 1.0) + offset + drift;
    if (ACTIVE[0]) G[0] = 1.0 - X[0];
    drift += drift_step;
  }
  // Keeps the announced roles in call order, so the tests can check which evaluation came first
  // and last.
  void evaluating(EvaluationRole role) override { flags.push_back(static_cast<int>(role)); }
  bool supplies_gradients() const override { return true; }
  void gradients(int /*M*/, int /*NEC*/, int /*MMAX*/, int /*N*/, std::span<const double> X,
                 std::span<double> DF, std::span<double> DG,
                 std::span<const bool> ACTIVE) override {
    // The sign is applied to the objective's gradient alone; the constraint's stays correct.
    DF[0] = wrong_sign * 2.0 * (X[0] - 2.0);
    DF[1] = wrong_sign * 2.0 * (X[1] - 1.0);
    if (ACTIVE[0]) {
      DG[0] = -1.0;
      DG[kMMAX] = 0.0;
    }
  }

  // Stride of DG in gradients(), which ignores the MMAX argument. It has to equal the MMAX of the
  // fixture.
  static constexpr int kMMAX = 6;
  double offset = 0.0;
  double drift = 0.0;  // feeds the objective: a model with memory
  double drift_step = 0.0;
  double wrong_sign = 1.0;  // -1: gradients pointing uphill
  std::vector<int> flags;
};

// The program's arrays and settings around one SQPSOL call.
struct DriverFixture {
  static constexpr int kMMAX = 6, kNMAX = 6, kMNN2 = 20, kLWA = 402, kLKWA = 37, kLAC = 27;

  DriverFixture() : units(kb, con, false, ".") {
    // The other arrays start at zero, which already gives the lower bounds and the start point.
    // The upper bounds must be opened, and ACTIVE must be true for evaluate() to fill G.
    std::fill(std::begin(XU), std::end(XU), 3.0);
    std::fill(std::begin(ACTIVE), std::end(ACTIVE), true);
  }
  SqpResult run(NlpProblem& problem) {
    // The fixture's own fields are passed, so X, F, G, U and the two mode flags hold the results
    // afterwards. The cast yields a null observer for a problem that does not implement the
    // interface, such as Infeasible.
    return SQPSOL(units, Units::kConsole, problem, MMAX, NMAX, MNN2, X, F, G, DF, DG, U, XL, XU, B,
                  D, ACC, SCBOU, MAXFUN, MAXIT, IPT, 0, W, LWA, IW, LKWA, ACTIVE, LAC,
                  augmented_lagrangian, full_matrix, dynamic_cast<EvaluationObserver*>(&problem));
  }

  // The streams are declared before units because members are constructed in that order and units
  // is built from them.
  std::istringstream kb{""};
  std::ostringstream con;
  Units units;
  // Variables, not constants, so that a test can declare a size smaller than the array behind it
  // and trigger a check.
  int MMAX = kMMAX, NMAX = kNMAX, MNN2 = kMNN2, LWA = kLWA, LKWA = kLKWA, LAC = kLAC;
  double X[kNMAX] = {0.0, 0.0};
  double F = 0.0, G[kMMAX] = {}, DF[kNMAX] = {}, DG[kMMAX * kNMAX] = {}, U[kMNN2] = {};
  double XL[kNMAX] = {}, XU[kNMAX] = {};
  double B[kNMAX * kNMAX] = {}, D[kNMAX] = {};
  double ACC = 1.0e-8, SCBOU = 1000.0;
  int MAXFUN = 5, MAXIT = 100, IPT = 0;
  double W[kLWA] = {};
  int IW[kLKWA] = {};
  bool ACTIVE[kLAC] = {};
  bool augmented_lagrangian = true, full_matrix = true;
};

TEST(SqpDriver, SolvesAndEvaluatesTheResultWithTheFinalPrintFlag) {
  DriverFixture run;
  SmallProblem problem;
  const SqpResult r = run.run(problem);
  EXPECT_EQ(r.status, SqpStatus::kConverged);
  // Rounding can decide which of these tests is met first, so each of them is accepted as
  // convergence.
  EXPECT_TRUE(r.stop == SqpStop::kKuhnTucker || r.stop == SqpStop::kNearlyConverged ||
              r.stop == SqpStop::kNoCurvature);
  EXPECT_EQ(r.restarts, 0);
  EXPECT_NEAR(run.X[0], 1.0, 1e-8);
  EXPECT_NEAR(run.X[1], 1.0, 1e-8);
  EXPECT_NEAR(run.F, 1.0, 1e-8);
  // At (1, 1) the objective's slope by x1 is 2 * (1 - 2) = -2 and the constraint's is -1, so the
  // multiplier is 2.
  EXPECT_NEAR(run.U[0], 2.0, 1e-6);
  ASSERT_GE(problem.flags.size(), 4U);
  EXPECT_EQ(problem.flags[0], 1);
  EXPECT_EQ(problem.flags[1], 0);
  EXPECT_EQ(problem.flags.back(), 2);
  // The final role appears exactly once, and the line above shows that it is the last call.
  EXPECT_EQ(std::count(problem.flags.begin(), problem.flags.end(), 2), 1);
  // The first four integers of the work area repeat the counters of the result, in this order.
  EXPECT_EQ(std::vector<int>(run.IW, run.IW + 4),
            (std::vector<int>{r.function_evaluations, r.gradient_evaluations, r.iterations,
                              r.subproblems}));
  EXPECT_EQ(run.con.str(), "") << "print level 0 writes nothing";
}

TEST(SqpDriver, NegativePrintLevelSilencesTheFirstEvaluation) {
  DriverFixture run;
  run.IPT = -1;
  SmallProblem problem;
  run.run(problem);
  EXPECT_EQ(problem.flags[0], 0);
  EXPECT_EQ(problem.flags.back(), 2);
}

TEST(SqpDriver, StartOutsideTheBoundsIsMovedIn) {
  DriverFixture run;
  // -5 is below the lower bound 0 and 7 above the upper bound 3, so both sides are exercised.
  run.X[0] = -5.0;
  run.X[1] = 7.0;
  SmallProblem problem;
  EXPECT_TRUE(run.run(problem).converged());
  EXPECT_NEAR(run.X[0], 1.0, 1e-8);
  EXPECT_NEAR(run.X[1], 1.0, 1e-8);
}

TEST(SqpDriver, ModelThatChangesBetweenCallsStopsTheRunWithTheCheckCode) {
  DriverFixture run;
  SmallProblem problem;
  problem.drift_step = 1.0e-3;
  // Calls SQPSOL directly, without the fixture's run(), so no observer is passed and the output
  // goes to this stream.
  std::ostringstream console;
  Units units(run.kb, console, false, ".");
  const std::optional<RunStop> stop = testing::stop_of([&] {
    SQPSOL(units, Units::kConsole, problem, run.MMAX, run.NMAX, run.MNN2, run.X, run.F, run.G,
           run.DF, run.DG, run.U, run.XL, run.XU, run.B, run.D, run.ACC, run.SCBOU, run.MAXFUN,
           run.MAXIT, run.IPT, 0, run.W, run.LWA, run.IW, run.LKWA, run.ACTIVE, run.LAC,
           run.augmented_lagrangian, run.full_matrix);
  });
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->status, kExitStopped);
  // The two printed values differ by 0.001, exactly one drift_step.
  EXPECT_NE(testing::stop_text(*stop).find(
                " ===== C H E C K   C O D E =====\n \n VERIFICATION OBJF= 6.00100000000000    \n"
                " IS NOT IDENTICAL TO INITIAL OBJF= 6.00000000000000    \n"),
            std::string::npos)
      << testing::stop_text(*stop);
}

struct SizeCase {
  const char* name;
  int MMAX, NMAX, MNN2, LWA, LKWA, LAC;
  int ifail;
  const char* message;
};

// Each row breaks one limit, mostly by one. MNN is M + 2N = 1 + 4 = 5 and MNN2 must be at least 7,
// so 6 fails. With MMAX = 6 the real work area needs 56 + 18 + 7 + 48 = 129, so 128 fails, and the
// logical one 2 * 6 + 15 = 27, so 26 fails. NMAX has to be greater than N, not just equal.
TEST(SqpDriver, SizeChecksReturnAtOnceWithoutTheFinalEvaluation) {
  // N = 2, M = 1: MNN = 5, LWA >= 56 + 3 MMAX + 7 + 48.
  const SizeCase cases[] = {
      {"NMAX equal to N", 6, 2, 20, 402, 37, 27, 6,
       " ***WRONG DIMENSIONS...N,NMAX,M,MMAX,MNN,MNN2=  2  2  1  6  5  7"},
      {"MMAX below M", 0, 6, 20, 402, 37, 27, 6,
       " ***WRONG DIMENSIONS...N,NMAX,M,MMAX,MNN,MNN2=  2  6  1  0  5  7"},
      {"no room for the two extra multipliers", 6, 6, 6, 402, 37, 27, 6,
       " ***WRONG DIMENSIONS...N,NMAX,M,MMAX,MNN,MNN2=  2  6  1  6  5  7"},
      {"real work area", 6, 6, 20, 128, 37, 27, 5, " LWA= 128 TOO SMALL. SHOULD BE AT LEAST   129"},
      {"integer work area", 6, 6, 20, 402, 18, 27, 5,
       " LKWA=  18 TOO SMALL. SHOULD BE AT LEAST 19"},
      {"logical work area", 6, 6, 20, 402, 37, 26, 5, " LAC= 26 TOO SMALL. SHOULD BE >= 2*MMAX+15"},
  };
  for (const SizeCase& c : cases) {
    // The return code must be the same at both levels; only the message depends on the print
    // level.
    for (int ipt : {0, 1}) {
      DriverFixture run;
      run.MMAX = c.MMAX;
      run.NMAX = c.NMAX;
      run.MNN2 = c.MNN2;
      run.LWA = c.LWA;
      run.LKWA = c.LKWA;
      run.LAC = c.LAC;
      run.IPT = ipt;
      SmallProblem problem;
      const SqpResult r = run.run(problem);
      EXPECT_EQ(r.code(), c.ifail) << c.name;
      EXPECT_EQ(r.stop, SqpStop::kNotStarted) << c.name;
      // The final evaluation would add a third entry.
      EXPECT_EQ(problem.flags.size(), 2U) << c.name << ": only the two check evaluations";
      if (ipt == 0) {
        EXPECT_EQ(run.con.str(), "") << c.name;
      } else {
        // On the console the record's first character is the line advance.
        std::string line("\n");
        line.append(c.message + 1);
        EXPECT_NE(run.con.str().find(line), std::string::npos) << c.name << "\n" << run.con.str();
      }
    }
  }
}

TEST(SqpDriver, FailedLineSearchesReturnTheBestPointWithItsOwnValues) {
  DriverFixture run;
  SmallProblem problem;
  problem.wrong_sign = -1.0;  // every direction leads uphill
  run.X[0] = 0.5;
  run.X[1] = 0.5;
  const SqpResult r = run.run(problem);
  EXPECT_EQ(r.status, SqpStatus::kLineSearchFailed);
  EXPECT_EQ(r.stop, SqpStop::kLineSearchExhausted);
  // Each run tries a fresh matrix before it gives up; then the restarts.
  EXPECT_EQ(r.restarts, 2);
  EXPECT_EQ(r.line_search_limit, 35);
  // The driver has switched off both modes in the caller's variables during its restarts.
  EXPECT_FALSE(run.augmented_lagrangian);
  EXPECT_FALSE(run.full_matrix);
  // No trial lowered the merit: the start is the best point, and F and G
  // are its own values, not those of the last trial.
  EXPECT_EQ(run.X[0], 0.5);
  EXPECT_EQ(run.X[1], 0.5);
  EXPECT_EQ(run.F, 1.5 * 1.5 + 0.5 * 0.5);
  EXPECT_EQ(run.G[0], 0.5);
  EXPECT_EQ(problem.flags.back(), 2);
}

TEST(SqpDriver, IterationLimitOneStopsBeforeAnySubproblem) {
  DriverFixture run;
  run.MAXIT = 1;
  run.IPT = 1;
  SmallProblem problem;
  const SqpResult r = run.run(problem);
  EXPECT_EQ(r.status, SqpStatus::kMaxIterations);
  EXPECT_EQ(r.stop, SqpStop::kIterationLimit);
  EXPECT_EQ(r.iterations, 1);
  EXPECT_EQ(r.subproblems, 0);
  // The first attempt and two restarts each hit the limit, which is why the message is counted
  // three times below.
  EXPECT_EQ(r.restarts, 2);
  EXPECT_EQ(run.X[0], 0.0);
  const std::string out = run.con.str();
  std::size_t count = 0;
  // Counts the occurrences by resuming the search one character after each hit.
  for (std::size_t at = out.find("**MORE THAN MAXIT"); at != std::string::npos;
       at = out.find("**MORE THAN MAXIT", at + 1)) {
    ++count;
  }
  EXPECT_EQ(count, 3U) << out;
  EXPECT_NE(out.find("SEARCH TERMINATION STATUS: IFL= 1"), std::string::npos);
}

TEST(SqpDriver, ObjectiveIsScaledFromTheScalingBoundOn) {
  // F at the start point (0, 0) is 5 + offset. With x2 <= 0.5 the optimum
  // (1, 0.5) has F = 1.25 + offset, multiplier 2 on 1 - x1 >= 0 and 1 on
  // the upper bound of x2 (U(M + N + 2)).
  for (double offset : {994.0, 995.0}) {
    DriverFixture run;
    // The scaling message is written from level 3 on, and the test detects scaling through it.
    run.IPT = 3;
    run.XU[1] = 0.5;
    SmallProblem problem;
    problem.offset = offset;
    const SqpResult r = run.run(problem);
    const bool scaled =
        run.con.str().find("OBJECTIVE FUNCTION WILL BE SCALED") != std::string::npos;
    EXPECT_EQ(scaled, offset == 995.0) << "F at start " << 5.0 + offset;
    EXPECT_TRUE(r.converged());
    EXPECT_NEAR(run.F, 1.25 + offset, 1e-8);
    EXPECT_NEAR(run.X[0], 1.0, 1e-6);
    EXPECT_NEAR(run.X[1], 0.5, 1e-12);
    // Multipliers and gradients come back in the problem's units, bounds
    // included.
    EXPECT_NEAR(run.U[0], 2.0, 1e-4) << "offset " << offset;
    // U holds the constraint's multiplier first, then two for the lower and two for the upper
    // bounds, so the upper bound of x2 is at index 1 + 2 + 1 = 4. Its value balances the slope 2 *
    // (0.5 - 1) = -1 checked below.
    EXPECT_NEAR(run.U[4], 1.0, 1e-4) << "offset " << offset;
    EXPECT_NEAR(run.DF[1], -1.0, 1e-6) << "offset " << offset;
  }
}

}  // namespace
}  // namespace helixor
namespace helixor {
namespace {

// min x^2 + (y - 0.5)^2  s.t.  x - 20 >= 0, inside the box [0, 1]^2: the
// linearised constraint can never be met, so every iteration needs the
// relaxed subproblem with DELTA >= 0.95.
class Infeasible : public NlpProblem {
 public:
  void evaluate(int& M, int& NEC, int& N, double& F, std::span<double> G, std::span<const double> X,
                std::span<const bool> ACTIVE) override {
    M = 1;
    NEC = 0;
    N = 2;
    F = X[0] * X[0] + (X[1] - 0.5) * (X[1] - 0.5);
    // At the start x = 0 this is -20, and a step inside the box gains at most 1. So 19 of the 20
    // remain unmet, which is the 0.95 named above. The class overrides neither gradient method and
    // relies on the base class for them.
    if (ACTIVE[0]) G[0] = X[0] - 20.0;
  }
};

TEST(SqpDriver, InconsistentLinearisationRaisesRhoUntilTheFallbackDirection) {
  // Runs both matrix forms, because they raise rho by different factors.
  for (bool full : {true, false}) {
    DriverFixture run;
    run.IPT = 3;
    run.XU[0] = run.XU[1] = 1.0;
    run.full_matrix = full;
    run.MAXIT = 3;
    Infeasible problem;
    const SqpResult r = run.run(problem);
    const std::string out = run.con.str();
    // The first iteration: rho 1, then 100-fold (full matrix) or 10-fold
    // (factor form) per re-solve until it has reached 1e6.
    std::vector<std::string> expected;
    // The bound is one factor beyond 1e6 so that 1e6 itself is included: four values (1, 1e2, 1e4,
    // 1e6) for the full matrix, seven (1, 10, up to 1e6) for the factor form.
    for (double rho = 1.0; rho < 1.0e6 * (full ? 100.0 : 10.0); rho *= full ? 100.0 : 10.0) {
      expected.push_back(Line("PENALTY PARAMETER FOR DELTA:  RHO =").e(rho, 13, 4).str());
    }
    std::size_t at = out.find("ITERATION  0");
    ASSERT_NE(at, std::string::npos);
    for (const std::string& line : expected) {
      // Each search starts at the previous hit, so the lines must appear in rising order of rho.
      at = out.find(line, at);
      ASSERT_NE(at, std::string::npos) << line << "\n" << out;
    }
    const std::size_t warning = out.find("**WARNING: AUGMENTED LAGRANGIAN SEARCH DIRECTION", at);
    EXPECT_NE(warning, std::string::npos);
    // The fallback has to come within the first iteration, after the last rho line and before the
    // next iteration's heading.
    EXPECT_LT(warning, out.find("ITERATION  1"));
    EXPECT_FALSE(r.converged());
    // The constraint pulls x towards 20, yet the bounds must still hold when the run fails.
    EXPECT_GE(run.X[0], 0.0);
    EXPECT_LE(run.X[0], 1.0);
  }
}

}  // namespace
}  // namespace helixor

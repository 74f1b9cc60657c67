/*
 * Tests a dense quadratic programming solver that minimises x'Cx/2 + d'x under rows a'x + b >= 0,
 * the first me of them equalities, and bounds xl <= x <= xu. Many tests build a DenseQp, hand it
 * to run_qpsolv and judge x, u and ifail by a known answer, by the optimality conditions or by the
 * exact printed text. Others call QPSOLV directly, to control array lengths and sentinel values,
 * or go through solve_qp with a workspace. Multipliers and failure codes share one numbering: rows
 * first, then lower bounds, then upper bounds.
 */
#include "qp/qpsolv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "qp/qpsolv_internal.h"
#include "qp_testing.h"

namespace helixor {
namespace {

using qp_testing::answer_difference;
using qp_testing::DenseQp;
using qp_testing::GenerateSpec;
using qp_testing::kkt_violation;
using qp_testing::KnownSolution;
using qp_testing::QpRun;
using qp_testing::run_qpsolv;
using qp_testing::RunOptions;

// Used where the problem is generated or degenerate; the small hand-solved cases compare at 1e-14
// or exactly.
constexpr double kTol = 1e-8;
// Stands for an absent bound in the problems below.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A small problem built from its pieces; C and A given row by row.
DenseQp make_qp(int n, int m, int me, const std::vector<double>& c_rows,
                const std::vector<double>& d, const std::vector<double>& a_rows,
                const std::vector<double>& b, const std::vector<double>& xl,
                const std::vector<double>& xu) {
  // The inputs count from 0 and the qp.c and qp.a accessors from 1, hence the offsets: with n = 2,
  // C(2, 1) comes from c_rows[2]. Lengths are not checked here, so c_rows needs n * n values and
  // a_rows m * n. With m = 0 the row loop does not run and a_rows may be empty.
  DenseQp qp;
  qp.n = n;
  qp.m = m;
  qp.me = me;
  // The storage must exist before the accessors write into it. It has no slack, so tests that pass
  // this array on directly give n as its leading dimension.
  qp.C.resize(static_cast<std::size_t>(n * n));
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) qp.c(i, j) = c_rows[(i - 1) * n + (j - 1)];
  qp.A.resize(static_cast<std::size_t>(m * n));
  for (int k = 1; k <= m; ++k)
    for (int i = 1; i <= n; ++i) qp.a(k, i) = a_rows[(k - 1) * n + (i - 1)];
  qp.d = d;
  qp.b = b;
  qp.xl = xl;
  qp.xu = xu;
  return qp;
}

// Two variables, C = I, d = (-3, -1): the free minimum (3, 1) violates
// x1 + x2 <= 2 and x1 <= 1.5.
DenseQp small_qp() {
  // The row is written as 2 - x1 - x2 >= 0. At the optimum (1.5, 0.5) the gradient x + d is (-1.5,
  // -0.5); the row takes 0.5 from both components and the upper bound of x1 the remaining 1, which
  // gives the multipliers the tests expect.
  return make_qp(2, 1, 0, {1, 0, 0, 1}, {-3, -1}, {-1, -1}, {2}, {-10, -10}, {1.5, 10});
}

// ---------------------------------------------------------------------------
// Problems with a known solution by construction.

struct GeneratedCase {
  // Appears in failure traces and, with its spaces replaced, in the name of the test.
  const char* name;
  GenerateSpec spec;
};

class GeneratedProblemTest : public ::testing::TestWithParam<GeneratedCase> {};

// Every generated problem has a unique solution and multipliers; the solver
// must reproduce them in both modes and with capacities larger than the
// problem, and leave C as it was.
TEST_P(GeneratedProblemTest, ReproducesTheConstructedSolution) {
  const GeneratedCase& c = GetParam();
  // Seeded anew for each parameter, so a case draws the same random stream whichever other cases
  // run.
  std::mt19937 rng(12345);
  for (int trial = 0; trial < 25; ++trial) {
    const KnownSolution known = qp_testing::generate(c.spec, rng);
    // Both modes get the same generated problem, so a failure in just one of them points at the
    // handling of the factor.
    for (bool factor : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + " trial " + std::to_string(trial) +
                   (factor ? " factor mode" : " full matrix"));
      RunOptions options;
      options.factor = factor;
      // Slack of 0 to 2 rows and 0 or 1 variables: the combinations repeat every six trials, and
      // trial 0 has none. Slack makes the leading dimensions differ from m and n, which exposes
      // indexing that mixes up the two.
      options.extra_rows = trial % 3;
      options.extra_vars = trial % 2;
      const QpRun run = run_qpsolv(known.qp, options);
      // Fatal, because x and u carry no answer to compare unless the run succeeded.
      ASSERT_EQ(run.ifail, kQpSolved);
      // The conditions are checked apart from the comparison with the known answer: if only the
      // latter fails, the solver found a valid optimum that differs from the constructed one.
      EXPECT_EQ(kkt_violation(known.qp, run.x, run.u, kTol), "");
      EXPECT_EQ(answer_difference(known.qp, run.x, run.u, known.x, known.u, kTol, kTol), "");
      EXPECT_TRUE(run.diagonal_restored);
    }
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Mixes, GeneratedProblemTest,
    ::testing::Values(
        //                             n   m  me  act.ineq  lower upper  cond  row spread
        GeneratedCase{"unconstrained", {4,  0, 0,   0,       0,    0,    10.0, 1.0}},
        GeneratedCase{"bounds only",   {5,  0, 0,   0,       2,    2,    10.0, 1.0}},
        GeneratedCase{"equalities",    {6,  4, 4,   0,       0,    0,    10.0, 1.0}},
        GeneratedCase{"inequalities",  {5,  8, 0,   3,       0,    0,    10.0, 1.0}},
        GeneratedCase{"mixed",         {7,  9, 2,   2,       1,    1,   100.0, 1.0}},
        GeneratedCase{"fully active",  {4,  3, 1,   2,       1,    0,    10.0, 1.0}},
        GeneratedCase{"one variable",  {1,  3, 0,   1,       0,    0,     1.0, 1.0}},
        GeneratedCase{"twelve",        {12, 12, 3,  4,       2,    2,  1000.0, 1.0}},
        GeneratedCase{"scaled rows",   {6,  8, 2,   3,       0,    1,    10.0, 1e6}}),
    [](const ::testing::TestParamInfo<GeneratedCase>& param_info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "bounds only"
      // becomes "bounds_only". The names must also stay distinct after the replacement.
      std::string name = param_info.param.name;
      for (char& ch : name) if (ch == ' ') ch = '_';
      return name;
    });
// clang-format on

TEST(QpsolvTest, FactorModeGivesTheAnswerOfFullMode) {
  std::mt19937 rng(777);
  for (int trial = 0; trial < 10; ++trial) {
    const KnownSolution known = qp_testing::generate({6, 7, 2, 2, 1, 1, 50.0, 1.0}, rng);
    RunOptions factor;
    factor.factor = true;
    const QpRun full_run = run_qpsolv(known.qp);
    const QpRun factor_run = run_qpsolv(known.qp, factor);
    ASSERT_EQ(full_run.ifail, kQpSolved);
    ASSERT_EQ(factor_run.ifail, kQpSolved);
    // Compares only the number of active constraints, since the order in which they are listed may
    // differ between the modes.
    EXPECT_EQ(factor_run.active.size(), full_run.active.size());
    // Takes the full-matrix run as the reference, with a tolerance a hundred times tighter than
    // kTol: two runs on the same data should agree better than either agrees with a constructed
    // answer.
    EXPECT_EQ(answer_difference(known.qp, factor_run.x, factor_run.u, full_run.x, full_run.u, 1e-10,
                                1e-10),
              "");
  }
}

// ---------------------------------------------------------------------------
// Degenerate problems: the answer need not be unique, so they are judged by
// the optimality conditions.

struct DegenerateCase {
  const char* name;
  DenseQp qp;
};

// Each problem has a solution, but its multipliers, its x or its active set may be ambiguous. For
// the duplicated rows x = (1, 1) with gradient (1, 1), so any non-negative u with u1 + u2 + 2 * u3
// = 1 is right. In the flat valley x1 = 1, and x2 may lie anywhere from -2 to 3. A new case must
// be feasible, because the test demands kQpSolved.
std::vector<DegenerateCase> degenerate_cases() {
  std::vector<DegenerateCase> cases;
  // x1 + x2 >= 2 twice, and its double: the multiplier is shared out.
  cases.push_back({"duplicated rows", make_qp(2, 3, 0, {1, 0, 0, 1}, {0, 0}, {1, 1, 1, 1, 2, 2},
                                              {-2, -2, -4}, {-kInf, -kInf}, {kInf, kInf})});
  // An equality repeated: dependent but consistent.
  cases.push_back({"repeated equality",
                   make_qp(3, 3, 2, {2, 0, 0, 0, 1, 0, 0, 0, 1}, {1, -1, 0},
                           {1, 1, 1, 1, 1, 1, 1, 0, 0}, {-1, -1, 0.5}, {-5, -5, -5}, {5, 5, 5})});
  // Three rows and a bound through the optimal vertex of a 2-variable
  // problem: more constraints active than variables.
  cases.push_back(
      {"vertex of four", make_qp(2, 3, 0, {1, 0, 0, 1}, {-4, -4}, {-1, 0, 0, -1, -1, -1}, {1, 1, 2},
                                 {-10, -10}, {1, 10})});
  // Zero rows that hold (b = 0, and 0 + b >= 0 with b > 0) are ignored.
  cases.push_back(
      {"zero rows that hold", make_qp(2, 3, 1, {1, 0, 0, 1}, {-1, -1}, {0, 0, 0, 0, 1, 0},
                                      {0, 3, -0.5}, {-kInf, -kInf}, {kInf, kInf})});
  // Semi-definite C with a flat valley held by bounds: x2 is not unique.
  cases.push_back(
      {"flat valley", make_qp(2, 1, 0, {1, 0, 0, 0}, {-1, 0}, {1, 1}, {1}, {-2, -3}, {2, 3})});
  // A linear programme: C = 0, the bounds decide.
  cases.push_back(
      {"linear programme", make_qp(2, 1, 0, {0, 0, 0, 0}, {1, -2}, {-1, -1}, {3}, {0, 0}, {2, 2})});
  // The free minimum lies on a constraint whose multiplier is zero.
  cases.push_back({"active with zero multiplier",
                   make_qp(2, 1, 0, {1, 0, 0, 1}, {-1, -1}, {-1, -1}, {2}, {-5, -5}, {5, 5})});
  // A variable fixed by equal bounds.
  cases.push_back({"fixed variable",
                   make_qp(2, 1, 0, {1, 0, 0, 1}, {-1, -1}, {1, -1}, {0}, {0.25, -5}, {0.25, 5})});
  return cases;
}

TEST(QpsolvTest, DegenerateProblemsMeetTheOptimalityConditions) {
  for (DegenerateCase& c : degenerate_cases()) {
    for (bool factor : {false, true}) {
      // A triangular factor with a usable diagonal needs a positive definite C, so factor mode
      // skips the flat valley and the linear programme, whose determinants are 0. Only the leading
      // 2 by 2 block is examined; that is enough for the one case of three variables, since its C
      // is diag(2, 1, 1).
      if (factor && c.qp.c(1, 1) * c.qp.c(2, 2) - c.qp.c(1, 2) * c.qp.c(2, 1) <= 0) continue;
      SCOPED_TRACE(std::string(c.name) + (factor ? " factor mode" : " full matrix"));
      RunOptions options;
      options.factor = factor;
      const QpRun run = run_qpsolv(c.qp, options);
      ASSERT_EQ(run.ifail, kQpSolved);
      EXPECT_EQ(kkt_violation(c.qp, run.x, run.u, kTol), "");
      EXPECT_TRUE(run.diagonal_restored);
    }
  }
}

TEST(QpsolvTest, MultipliersComeInTheCallersNumbering) {
  // With m = 1 and n = 2 the vector u holds the row at index 0, the lower bounds at 1 and 2 and
  // the upper bounds at 3 and 4.
  const QpRun run = run_qpsolv(small_qp());
  ASSERT_EQ(run.ifail, kQpSolved);
  // Optimum (1.5, 0.5): the row x1 + x2 <= 2 (u = 0.5) and the upper bound
  // of x1 (u = 1) are active.
  EXPECT_NEAR(run.x[0], 1.5, 1e-14);
  EXPECT_NEAR(run.x[1], 0.5, 1e-14);
  const std::vector<double> expected = {0.5, 0, 0, 1, 0};
  // Fatal, so that the loop below cannot index past the end of a shorter u.
  ASSERT_EQ(run.u.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_NEAR(run.u[k], expected[k], 1e-14);
  EXPECT_EQ(run.active.size(), 2u);
}

// ---------------------------------------------------------------------------
// Failures.

struct InconsistentCase {
  const char* name;
  DenseQp qp;
  // Counts from 1 in the order of u. For m = 1 and n = 2, 1 is the row, 2 and 3 are lower bounds,
  // 4 and 5 upper bounds. Several values are listed where the constraint found inconsistent
  // depends on the order in which the others became active.
  std::vector<int> conflict;  // acceptable k of 10 + k
};

TEST(QpsolvTest, InconsistentConstraintsReturnTenPlusK) {
  // In the box case x1 + x2 reaches at most 2 and the row asks for 5, so the row or either upper
  // bound can be the one that no longer fits. For the crossed bounds k = 1 + 2 + 2 = 5, the upper
  // bound of x2: one row and two lower bounds come before it.
  const std::vector<InconsistentCase> cases = {
      // a'x >= 1 and -a'x >= 0.
      {"contradicting pair",
       make_qp(2, 2, 0, {1, 0, 0, 1}, {-0.2, -0.1}, {1, 2, -1, -2}, {-1, 0}, {-kInf, -kInf},
               {kInf, kInf}),
       {2}},
      // x1 + x2 = 5 in the unit box.
      {"equality against bounds",
       make_qp(2, 1, 1, {1, 0, 0, 1}, {0, 0}, {1, 1}, {-5}, {0, 0}, {1, 1}),
       {1, 4, 5}},
      // 0 = 2.
      {"zero equality row",
       make_qp(2, 1, 1, {1, 0, 0, 1}, {0, 0}, {0, 0}, {2}, {-1, -1}, {1, 1}),
       {1}},
      // 0 - 2 >= 0.
      {"zero inequality row",
       make_qp(2, 2, 0, {1, 0, 0, 1}, {0, 0}, {1, 0, 0, 0}, {0, -2}, {-1, -1}, {1, 1}),
       {2}},
      // Crossed bounds on x2: lower 1, upper 0.
      {"crossed bounds",
       make_qp(2, 1, 0, {1, 0, 0, 1}, {0, 0}, {1, 0}, {3}, {-1, 1}, {1, 0}),
       {1 + 2 + 2}},
  };
  for (const InconsistentCase& c : cases) {
    for (bool factor : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (factor ? " factor mode" : " full matrix"));
      RunOptions options;
      options.factor = factor;
      const QpRun run = run_qpsolv(c.qp, options);
      // Must hold before the base is subtracted; a smaller code would give a k without meaning.
      ASSERT_GE(run.ifail, kQpInconsistentBase);
      const int k = run.ifail - kQpInconsistentBase;
      EXPECT_NE(std::find(c.conflict.begin(), c.conflict.end(), k), c.conflict.end()) << k;
      // The multipliers must still hold the fill value exactly: an inconsistent problem writes
      // nothing to u.
      for (double u : run.u) EXPECT_EQ(u, options.u_fill);
      // C must come back unchanged from a failed run as well, so the early exit has to restore the
      // diagonal too.
      EXPECT_TRUE(run.diagonal_restored);
    }
  }
}

TEST(QpsolvTest, InconsistencyIsReportedFromPrintLevelThree) {
  const DenseQp qp = make_qp(2, 2, 0, {1, 0, 0, 1}, {-0.2, -0.1}, {1, 2, -1, -2}, {-1, 0},
                             {-kInf, -kInf}, {kInf, kInf});
  // Levels 0 and 2 must stay silent while the code is still returned, so a caller at a low print
  // level learns of the conflict from ifail alone. At level 3 the text names row 2 and lists row
  // 1, the active constraint it contradicts.
  for (int level : {0, 2, 3}) {
    RunOptions options;
    options.print_level = level;
    const QpRun run = run_qpsolv(qp, options);
    // 10 + 2: the second row is the one that cannot be met.
    EXPECT_EQ(run.ifail, 12);
    EXPECT_EQ(run.console, level < 3 ? ""
                                     : "\n"
                                       "        ***QL: CONSTRAINT     2 NOT CONSISTENT TO \n"
                                       "              1\n")
        << "print level " << level;
  }
}

TEST(QpsolvTest, ActiveListOfAnInconsistencyWrapsAfterTenEntries) {
  // Eleven variables, each held at its upper bound 0 by d < 0, and a row
  // that asks for their sum to reach 3. Its scaled violation stays below
  // those of the bounds, so it comes last and is found dependent on all
  // eleven of them.
  const int n = 11;
  std::vector<double> c_rows(n * n, 0.0);
  for (int i = 0; i < n; ++i) c_rows[i * n + i] = 1.0;
  DenseQp qp = make_qp(n, 1, 0, c_rows, std::vector<double>(n, -1.0), std::vector<double>(n, 1.0),
                       {-3.0}, std::vector<double>(n, -1.0), std::vector<double>(n, 0.0));
  RunOptions options;
  options.print_level = 3;
  const QpRun run = run_qpsolv(qp, options);
  ASSERT_EQ(run.ifail, kQpInconsistentBase + 1);
  std::istringstream lines(run.console);
  std::string line;
  std::vector<std::string> records;
  while (std::getline(lines, line)) records.push_back(line);
  // The text starts with a line break, so records[0] is empty. The other three are the heading, a
  // line of ten numbers and the eleventh number on a line of its own.
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[1], "        ***QL: CONSTRAINT     1 NOT CONSISTENT TO ");
  EXPECT_EQ(records[2], "             13   14   15   16   17   18   19   20   21   22");
  EXPECT_EQ(records[3], "             23");
}

// Too short work areas: checked in the order real, integer, multipliers;
// exact lengths pass; nothing is computed after a failure.
TEST(QpsolvTest, WorkAreaChecksAtTheirExactLimits) {
  const DenseQp qp = small_qp();
  // Capacities larger than the problem, so the required length has to come from mmax and nmax
  // while n and m set the integer and multiplier lengths.
  const int n = qp.n, m = qp.m, mmax = 3, nmax = 4;
  const int lwar = qp_real_work_length(mmax, nmax, m);
  struct Case {
    int lwar, liwar, mnn;
    int ifail;
    const char* message;
  };
  // clang-format off
  const Case cases[] = {
      {lwar,     n,     m + 2 * n,     0, ""},
      {lwar - 1, n,     m + 2 * n,     5, "\n ***QL: LWAR= 68 TOO SMALL\n"},
      {lwar,     n - 1, m + 2 * n,     5, "\n ***QL: LIWAR=  1 TOO SMALL\n"},
      {lwar,     n,     m + 2 * n - 1, 5, "\n ***QL: MNN=  4 TOO SMALL\n"},
      {lwar - 1, n - 1, m + 2 * n - 1, 5, "\n ***QL: LWAR= 68 TOO SMALL\n"},
      {lwar,     n - 1, m + 2 * n - 1, 5, "\n ***QL: LIWAR=  1 TOO SMALL\n"},
  };
  // clang-format on
  ASSERT_EQ(lwar, 3 + 1 + (3 * 4 * 4) / 2 + 10 * 4 + 1);
  // The last two cases are short in more than one area and expect only the first message in
  // checking order.
  for (const Case& c : cases) {
    for (int level : {0, 1}) {
      SCOPED_TRACE("lwar " + std::to_string(c.lwar) + " liwar " + std::to_string(c.liwar) +
                   " mnn " + std::to_string(c.mnn) + " level " + std::to_string(level));
      // Stored by columns with the capacities as leading dimensions: C(2, 2) lies at nmax + 1 = 5
      // and A(1, 2) at mmax = 3.
      std::vector<double> cm(nmax * n, 0.0), a(mmax * n, 0.0);
      cm[0] = 1;
      cm[nmax + 1] = 1;
      a[0] = -1;
      a[mmax] = -1;
      // The arrays keep their full lengths even when the call is told a shorter one. The fills of
      // 42 and 0 show whether a rejected call wrote to them.
      std::vector<double> war(lwar, 0.0), x(n, 42.0), u(m + 2 * n, 42.0);
      std::vector<int> iwar(n, 1);
      std::istringstream kb("");
      std::ostringstream con, out;
      Units units(kb, con, false);
      units.attach_output(7, out);
      // Neither of the codes expected here, so a call that leaves ifail unset is noticed.
      int ifail = -1;
      QPSOLV(units, m, 0, mmax, n, nmax, c.mnn, cm.data(), qp.d.data(), a.data(), qp.b.data(),
             qp.xl.data(), qp.xu.data(), x.data(), u.data(), 7, ifail, level, war.data(), c.lwar,
             iwar.data(), c.liwar);
      EXPECT_EQ(ifail, c.ifail);
      // Print level 0 suppresses the text but not the code.
      EXPECT_EQ(out.str(), level > 0 ? c.message : "");
      if (c.ifail == kQpWorkAreaTooShort) {
        for (double v : x) EXPECT_EQ(v, 42.0);
        for (double v : u) EXPECT_EQ(v, 42.0);
        for (double v : war) EXPECT_EQ(v, 0.0);
      }
    }
  }
}

// Calls QPSOLV with sizes only: every array is large enough for the sizes
// and the call is expected to stop at a size check.
std::string size_message(int m, int mmax, int n, int nmax, int mnn, int lwar, int liwar) {
  // The work and multiplier arrays are only as long as the lengths under test, so a call that got
  // past the checks could run beyond them. The max with 1 keeps the other arrays from being empty.
  std::vector<double> c(static_cast<std::size_t>(nmax * n), 1.0), d(n), xl(n, -1.0), xu(n, 1.0),
      x(n), a(static_cast<std::size_t>(std::max(1, mmax * n))), b(std::max(1, m)), u(mnn),
      war(lwar);
  std::vector<int> iwar(static_cast<std::size_t>(std::max(1, liwar)), 1);
  std::istringstream kb("");
  std::ostringstream con, out;
  Units units(kb, con, false);
  units.attach_output(7, out);
  int ifail = -1;
  QPSOLV(units, m, 0, mmax, n, nmax, mnn, c.data(), d.data(), a.data(), b.data(), xl.data(),
         xu.data(), x.data(), u.data(), 7, ifail, 1, war.data(), lwar, iwar.data(), liwar);
  // Not fatal, so the text is still returned and the caller's comparison shows what was printed
  // instead.
  EXPECT_EQ(ifail, kQpWorkAreaTooShort);
  return out.str();
}

// The length has a field of three characters: 999 fits, 1000 does not. In the multiplier case the
// real work area must pass first, and 2100 covers the 1000 + 1000 + 6 + 20 + 1 = 2027 it needs.
TEST(QpsolvTest, LengthsOfAThousandOrMoreFillTheirFieldWithAsterisks) {
  // Variable capacity 30 needs 1 + 1 + 1350 + 300 + 1 positions.
  EXPECT_EQ(size_message(1, 1, 2, 30, 5, 1000, 2), "\n ***QL: LWAR=*** TOO SMALL\n");
  EXPECT_EQ(size_message(1, 1, 2, 30, 5, 999, 2), "\n ***QL: LWAR=999 TOO SMALL\n");
  // 1000 general constraints and 2 variables need 1004 multipliers.
  EXPECT_EQ(size_message(1000, 1000, 2, 2, 1003, 2100, 2), "\n ***QL: MNN=*** TOO SMALL\n");
}

TEST(QpsolvTest, MultiplierVectorLongerThanNeededIsClearedToItsEnd) {
  const DenseQp qp = small_qp();
  // C and A go in as copies, so whatever the call does to them leaves qp as it was.
  std::vector<double> c = qp.C, a = qp.A, x(2);
  // Five multipliers are needed and nine are declared. The fill of 42 shows whether indices 5 to 8
  // are really cleared and not merely left alone.
  std::vector<double> u(9, 42.0);
  std::vector<double> war(qp_real_work_length(1, 2, 1));
  std::vector<int> iwar(2, 1);
  std::istringstream kb("");
  std::ostringstream con;
  Units units(kb, con, false);
  int ifail = -1;
  QPSOLV(units, 1, 0, 1, 2, 2, 9, c.data(), qp.d.data(), a.data(), qp.b.data(), qp.xl.data(),
         qp.xu.data(), x.data(), u.data(), 6, ifail, 0, war.data(), static_cast<int>(war.size()),
         iwar.data(), 2);
  ASSERT_EQ(ifail, kQpSolved);
  // Compared exactly, unlike the 1e-14 used for the same problem above, so a reordering of the
  // solver's arithmetic can show up here first.
  EXPECT_EQ(u[0], 0.5);
  EXPECT_EQ(u[3], 1.0);
  for (int k : {1, 2, 4, 5, 6, 7, 8}) EXPECT_EQ(u[k], 0.0) << k;
}

TEST(QpsolvTest, OnlyBoundsLeavesTheReservedWorkPositionsAlone) {
  // The free minimum is (4, -1). The upper bound cuts x1 to 1, where the gradient 2 * 1 - 8 = -6
  // gives a multiplier of 6. x2 lies exactly on its lower bound with gradient 0, so its multiplier
  // stays 0.
  const DenseQp qp = make_qp(2, 0, 0, {2, 0, 0, 2}, {-8, 2}, {}, {}, {-1, -1}, {1, 1});
  const int mmax = 3, n = 2, nmax = 2;
  // With no rows u holds just the four bounds, lower ones first, so index 2 is the upper bound of
  // x1. b keeps one element so that its pointer is valid.
  std::vector<double> c = qp.C, a(mmax * n, 0.0), b(1, 0.0), x(n), u(2 * n);
  std::vector<double> war(qp_real_work_length(mmax, nmax, 0), 0.0);
  // The first mmax positions are set aside for rows even though m = 0; the mark of 99 shows any
  // write to them.
  for (int i = 0; i < mmax; ++i) war[i] = 99.0;
  std::vector<int> iwar(n, 1);
  std::istringstream kb("");
  std::ostringstream con;
  Units units(kb, con, false);
  int ifail = -1;
  QPSOLV(units, 0, 0, mmax, n, nmax, 2 * n, c.data(), qp.d.data(), a.data(), b.data(), qp.xl.data(),
         qp.xu.data(), x.data(), u.data(), 6, ifail, 0, war.data(), static_cast<int>(war.size()),
         iwar.data(), n);
  ASSERT_EQ(ifail, kQpSolved);
  EXPECT_EQ(x[0], 1.0);
  EXPECT_EQ(x[1], -1.0);
  EXPECT_DOUBLE_EQ(u[2], 6.0);  // upper bound of x1
  EXPECT_EQ(u[0], 0.0);
  EXPECT_EQ(u[1], 0.0);
  EXPECT_EQ(u[3], 0.0);
  for (int i = 0; i < mmax; ++i) EXPECT_EQ(war[i], 99.0);
}

// ---------------------------------------------------------------------------
// Diagonal enlargement of a C that is not positive definite.

struct EnlargementCase {
  // Smaller than 5 in every case of the table, so this entry alone decides the increase.
  double c11;           // C = diag(c11, 5)
  const char* message;  // printed at print level 1
};

// The text appears only when the integer part lies between 1 and 999: 0.5 gives 0 and prints
// nothing, 999.8 fills the three-character field and so touches the word before it, and 1000
// prints nothing.
TEST(QpsolvTest, EnlargementReportsTheIntegerPartOfTheIncrease) {
  // The increase is twice the shortfall of the smallest diagonal entry:
  // c11 = -1.35 gives 2.7 + 2e-16, printed as 2.
  // clang-format off
  const EnlargementCase cases[] = {
      {-1.35,   "\n        ***QL: MATRIX G WAS ENLARGED  2-TIMES BY UNITMATRIX\n"},
      {-0.25,   ""},  // 0.5
      {-499.9,  "\n        ***QL: MATRIX G WAS ENLARGED999-TIMES BY UNITMATRIX\n"},
      {-500.0,  ""},  // 1000
      {-600.0,  ""},  // 1200
      {0.0,     ""},  // 2e-16
      {2.0,     ""},  // positive definite: nothing added
  };
  // clang-format on
  for (const EnlargementCase& c : cases) {
    for (int level : {0, 1}) {
      SCOPED_TRACE("c11 " + std::to_string(c.c11) + " level " + std::to_string(level));
      DenseQp qp = make_qp(2, 1, 0, {c.c11, 0, 0, 5}, {1, -1}, {1, 1}, {3}, {-1, -1}, {1, 1});
      RunOptions options;
      options.print_level = level;
      const QpRun run = run_qpsolv(qp, options);
      // Only the status, the text and the restored diagonal are checked. x is not judged, because
      // the problem solved is the one with the enlarged matrix.
      EXPECT_EQ(run.ifail, kQpSolved);
      EXPECT_EQ(run.console, level > 0 ? c.message : "");
      EXPECT_TRUE(run.diagonal_restored);
    }
  }
}

// Comparisons with a NaN are false, so a solver that only asks whether a violation is too large
// could take such data for solved. The run must end with the accuracy code instead, write no
// multipliers and print its text from level 1 on.
TEST(QpsolvTest, NotANumberInTheDataIsNoSolution) {
  DenseQp qp = small_qp();
  qp.d[0] = kNaN;
  for (int level : {0, 1}) {
    RunOptions options;
    options.print_level = level;
    const QpRun run = run_qpsolv(qp, options);
    EXPECT_EQ(run.ifail, kQpAccuracyInsufficient);
    EXPECT_EQ(run.console,
              level > 0 ? "\n        ***QL: ACCURACY INSUFFICIENT TO ATTAIN CONVERGENCE\n" : "");
    for (double u : run.u) EXPECT_EQ(u, options.u_fill);
  }
}

// ---------------------------------------------------------------------------
// Typed interface.

TEST(SolveQpTest, SolvesWithAWorkspaceAndReportsTheActiveSet) {
  DenseQp qp = small_qp();
  // The template arguments are the capacity for variables, then for rows; both exceed this
  // problem's n = 2 and m = 1.
  QpWorkspace<4, 3> workspace;
  QpProblem problem;
  problem.n = 2;
  problem.m = 1;
  // The problem holds plain pointers into qp, so qp has to outlive both calls.
  problem.c = qp.C.data();
  problem.ldc = 2;
  problem.d = qp.d.data();
  problem.a = qp.A.data();
  problem.lda = 1;
  problem.b = qp.b.data();
  problem.xl = qp.xl.data();
  problem.xu = qp.xu.data();
  std::vector<double> x(2), u(5);
  const QpReport report = solve_qp(problem, x, u, workspace);
  ASSERT_EQ(report.status, QpStatus::kSolved);
  EXPECT_EQ(report.code, kQpSolved);
  EXPECT_NEAR(x[0], 1.5, 1e-14);
  EXPECT_NEAR(x[1], 0.5, 1e-14);
  ASSERT_EQ(report.active.size(), 2u);
  EXPECT_EQ(report.diagonal_increase, 0.0);
  // The factor of C = I is I itself.
  problem.c_is_factor = true;
  // Runs on the same workspace and the same C, so it also shows that the first call left nothing
  // behind that disturbs a second one.
  const QpReport again = solve_qp(problem, x, u, workspace);
  ASSERT_EQ(again.status, QpStatus::kSolved);
  EXPECT_NEAR(x[0], 1.5, 1e-14);
}

TEST(SolveQpTest, IterationLimitIsReportedAtEveryPrintLevel) {
  DenseQp qp = small_qp();
  QpWorkspace<2, 1> workspace;
  // Initialised by position: n, m, me, C with its leading dimension and factor flag, d, A with its
  // leading dimension, b, xl, xu. Reordering the members of QpProblem would silently change what
  // is passed.
  QpProblem problem{2,           1, 0,           qp.C.data(),  2,           false, qp.d.data(),
                    qp.A.data(), 1, qp.b.data(), qp.xl.data(), qp.xu.data()};
  std::vector<double> x(2), u(5, 42.0);
  std::istringstream kb("");
  std::ostringstream con, out;
  Units units(kb, con, false);
  units.attach_output(7, out);
  QpOptions options;
  options.units = &units;
  options.unit = 7;
  options.print_level = 0;
  // The row and the upper bound of x1 are both active at the optimum, so a limit of one stops the
  // run in between. The text is expected even at print level 0, and u must keep its fill.
  options.iteration_limit = 1;  // the problem needs two additions
  const QpReport report = solve_qp(problem, x, u, workspace, options);
  EXPECT_EQ(report.status, QpStatus::kTooManyIterations);
  EXPECT_EQ(report.code, kQpTooManyIterations);
  EXPECT_EQ(out.str(), "\n        ***QL: TOO MANY ITERATIONS (MORE THAN     1)\n");
  for (double v : u) EXPECT_EQ(v, 42.0);
}

TEST(SolveQpTest, ReportsInconsistencyAndShortWorkAreas) {
  DenseQp qp = make_qp(2, 2, 0, {1, 0, 0, 1}, {-0.2, -0.1}, {1, 2, -1, -2}, {-1, 0}, {-kInf, -kInf},
                       {kInf, kInf});
  QpWorkspace<2, 2> workspace;
  QpProblem problem{2,           2, 0,           qp.C.data(),  2,           false, qp.d.data(),
                    qp.A.data(), 2, qp.b.data(), qp.xl.data(), qp.xu.data()};
  std::vector<double> x(2), u(6);
  QpReport report = solve_qp(problem, x, u, workspace);
  EXPECT_EQ(report.status, QpStatus::kInconsistent);
  EXPECT_EQ(report.inconsistent_constraint, 2);
  // One short of m + 2 * n = 6, with a workspace that is large enough, so only the multipliers can
  // cause the status.
  std::vector<double> short_u(5);
  report = solve_qp(problem, x, short_u, workspace);
  EXPECT_EQ(report.status, QpStatus::kWorkAreaTooShort);
  // Room for one variable where the problem has two; u is long enough again, so the workspace is
  // the only cause.
  QpWorkspace<1, 2> small;
  report = solve_qp(problem, x, u, small);
  EXPECT_EQ(report.status, QpStatus::kWorkAreaTooShort);
}

}  // namespace
}  // namespace helixor

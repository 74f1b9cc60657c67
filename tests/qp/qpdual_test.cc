#include "qp/qpdual.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "qp/qpsolv.h"
#include "support/precision.h"

namespace helixor {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// A problem in the algorithm's own form (a'x >= b), with its outputs.
struct DualRun {
  int n = 0;
  int m = 0;
  int me = 0;
  std::vector<double> G;  // n x n, by columns
  std::vector<double> g;
  std::vector<double> A;  // m x n, by columns
  std::vector<double> b;
  std::vector<double> xl;
  std::vector<double> xu;
  bool full = true;

  std::vector<double> x;
  std::vector<double> w;
  std::vector<int> active;
  int q = -1;
  int info = -99;
  double diag = -1.0;

  void run() {
    x.assign(static_cast<std::size_t>(n), 42.0);
    w.assign(static_cast<std::size_t>(qpdual_work_length(n, m, n)),
             std::numeric_limits<double>::quiet_NaN());
    active.assign(static_cast<std::size_t>(n), 0);
    if (A.empty()) A.push_back(0.0);
    if (b.empty()) b.push_back(0.0);
    QPDUAL(n, m, me, std::max(m, 1), m + n, n, full, A.data(), b.data(), g.data(), G.data(),
           xl.data(), xu.data(), x.data(), q, active.data(), 40 * (m + n), kMachinePrecision, info,
           diag, w.data(), static_cast<int>(w.size()));
  }
};

DualRun box_problem(const std::vector<double>& G, const std::vector<double>& g) {
  DualRun r;
  r.n = static_cast<int>(g.size());
  r.G = G;
  r.g = g;
  r.xl.assign(g.size(), -10.0);
  r.xu.assign(g.size(), 10.0);
  return r;
}

TEST(QpdualTest, PositiveDefiniteMatrixIsUsedAsItIs) {
  DualRun r = box_problem({4, 1, 1, 3}, {-1, -2});
  const std::vector<double> before = r.G;
  r.run();
  EXPECT_EQ(r.info, kQpDualSolved);
  EXPECT_EQ(r.diag, 0.0);
  EXPECT_EQ(r.G, before);
  EXPECT_EQ(r.q, 0);
  // 4x + y = 1, x + 3y = 2.
  EXPECT_NEAR(r.x[0], 1.0 / 11.0, 1e-15);
  EXPECT_NEAR(r.x[1], 7.0 / 11.0, 1e-15);
}

// The enlargement starts at twice the shortfall of the diagonal (or of a
// 2 x 2 principal minor) and the diagonal is given back on return.
TEST(QpdualTest, EnlargementOfAnIndefiniteMatrix) {
  struct Case {
    std::vector<double> G;
    double diag;
  };
  const Case cases[] = {
      {{-3, 0, 0, 1}, 2 * (kMachinePrecision + 3)},  // negative diagonal entry
      {{0, 0, 0, 2}, 2 * kMachinePrecision},         // zero diagonal entry
      // Diagonal 1 and 2, off-diagonal 3: -min(1, 2) + 9 / (1 + 3) = 1.25.
      {{1, 3, 3, 2}, 2 * 1.25},
  };
  for (const Case& c : cases) {
    DualRun r = box_problem(c.G, {1, 1});
    r.run();
    EXPECT_EQ(r.info, kQpDualSolved);
    EXPECT_EQ(r.diag, c.diag);
    EXPECT_EQ(r.G, c.G);
  }
}

TEST(QpdualTest, SingularMatrixRestartsTheFactorisation) {
  // G = [1 1; 1 1] passes the diagonal and minor tests (no increase), the
  // second pivot is 0, and the increase from the failed column, eps - 0/2,
  // is doubled.
  DualRun r = box_problem({1, 1, 1, 1}, {-1, 0});
  r.run();
  EXPECT_EQ(r.info, kQpDualSolved);
  EXPECT_EQ(r.diag, 2 * kMachinePrecision);
  EXPECT_EQ(r.G, (std::vector<double>{1, 1, 1, 1}));
  // With G barely positive definite the free minimum runs to the box.
  for (double x : r.x) EXPECT_LE(std::fabs(x), 10.0 + 1e-12);
}

TEST(QpdualTest, FactorModeLeavesTheMatrixAndReportsNoIncrease) {
  DualRun r = box_problem({2, std::numeric_limits<double>::quiet_NaN(), 1, 3}, {-1, -2});
  r.full = false;  // R = [2 1; 0 3], G = R'R = [4 2; 2 10]
  r.run();
  EXPECT_EQ(r.info, kQpDualSolved);
  EXPECT_EQ(r.diag, 0.0);
  // 4x + 2y = 1, 2x + 10y = 2.
  EXPECT_NEAR(r.x[0], 1.0 / 6.0, 1e-15);
  EXPECT_NEAR(r.x[1], 1.0 / 6.0, 1e-15);
}

// Zero rows: trivially true ones are skipped; one that cannot hold stops
// the solve before anything else happens.
TEST(QpdualTest, ZeroRows) {
  struct Case {
    int me;
    double b;
    int info;
  };
  const Case cases[] = {
      {0, 0.0, kQpDualSolved},   // 0 >= 0
      {0, -1.0, kQpDualSolved},  // 0 >= -1
      {0, 1.0, -2},              // 0 >= 1
      {1, 0.0, kQpDualSolved},   // row 1 an equality, row 2 0 >= 0
      {2, -1.0, -2},             // 0 = -1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("me " + std::to_string(c.me) + " b " + std::to_string(c.b));
    DualRun r = box_problem({-1, 0, 0, 1}, {0, 0});
    r.m = 2;
    r.me = c.me;
    r.A = {1, 0, 1, 0};  // row 1: x1 + x2, row 2: zero
    r.b = {-5, c.b};
    r.run();
    EXPECT_EQ(r.info, c.info);
    EXPECT_EQ(r.G, (std::vector<double>{-1, 0, 0, 1}));
    if (c.info < 0) {
      EXPECT_EQ(r.q, 0);
      EXPECT_EQ(r.diag, 0.0);
      EXPECT_EQ(r.x, (std::vector<double>{42.0, 42.0}));
    }
  }
}

TEST(QpdualTest, MultipliersFollowTheActiveList) {
  // min 1/2|x|^2 - 3 x1 - x2 with x1 + x2 <= 2 (as -x1 - x2 >= -2), x1 <= 1.5.
  DualRun r = box_problem({1, 0, 0, 1}, {-3, -1});
  r.m = 1;
  r.A = {-1, -1};
  r.b = {-2};
  r.xu = {1.5, 10};
  r.run();
  ASSERT_EQ(r.info, kQpDualSolved);
  ASSERT_EQ(r.q, 2);
  // The upper bound (violated by 1.5) enters before the row (1.41).
  EXPECT_EQ(r.active[0], 1 + 2 + 1);
  EXPECT_EQ(r.active[1], 1);
  EXPECT_NEAR(r.w[0], 1.0, 1e-15);
  EXPECT_NEAR(r.w[1], 0.5, 1e-15);
}

// Equal violations: the earlier constraint enters, general rows before
// bounds; a constraint that is satisfied once the first is active stays out.
TEST(QpdualTest, TiesInTheViolationKeepTheEarlierConstraint) {
  // Free minimum (2, 2). Row 1: -x1 >= -1 and row 2 the same; the bounds
  // x2 <= 1 and x1 <= 1 are violated by as much.
  DualRun r = box_problem({1, 0, 0, 1}, {-2, -2});
  r.m = 2;
  r.A = {-1, -1, 0, 0};
  r.b = {-1, -1};
  r.xu = {1, 1};
  r.run();
  ASSERT_EQ(r.info, kQpDualSolved);
  ASSERT_EQ(r.q, 2);
  EXPECT_EQ(r.active[0], 1);
  EXPECT_EQ(r.active[1], 2 + 2 + 2);  // upper bound of x2
  EXPECT_EQ(r.x, (std::vector<double>{1, 1}));
}

TEST(QpdualTest, ViolationWithinRoundingIsIgnored) {
  // x = (100, 200) is the free minimum; the row x1 + x2 >= b with b one
  // unit in the last place above 300 is violated (by 6e-14, well above eps)
  // only within the rounding error of its terms.
  DualRun r = box_problem({1, 0, 0, 1}, {-100, -200});
  r.xl = {-1000, -1000};
  r.xu = {1000, 1000};
  r.m = 1;
  r.A = {1, 1};
  r.b = {std::nextafter(300.0, 1000.0)};
  r.run();
  ASSERT_EQ(r.info, kQpDualSolved);
  EXPECT_EQ(r.q, 0);
  EXPECT_EQ(r.x, (std::vector<double>{100, 200}));
}

TEST(QpdualTest, EqualitiesCountBothWaysAndAreNeverDropped) {
  // min 1/2|x|^2 + x1 + x2 (free minimum (-1, -1)) with x1 - x2 = -1: the
  // equality is exceeded at the free minimum, so it counts with the absolute
  // value of its violation; its multiplier is negative at the solution
  // (-1.5, -0.5).
  DualRun r = box_problem({1, 0, 0, 1}, {1, 1});
  r.m = 1;
  r.me = 1;
  r.A = {1, -1};
  r.b = {-1};
  r.run();
  ASSERT_EQ(r.info, kQpDualSolved);
  ASSERT_EQ(r.q, 1);
  EXPECT_EQ(r.active[0], 1);
  EXPECT_NEAR(r.x[0], -1.5, 1e-15);
  EXPECT_NEAR(r.x[1], -0.5, 1e-15);
  EXPECT_NEAR(r.w[0], -0.5, 1e-15);
}

TEST(QpdualTest, CrossedBoundsAreInconsistent) {
  DualRun r = box_problem({1, 0, 0, 1}, {0, 0});
  r.xl = {0, 2};
  r.xu = {1, 1};
  r.run();
  EXPECT_EQ(r.info, -(0 + 2 + 2));
  EXPECT_EQ(r.x, (std::vector<double>{42.0, 42.0}));
}

TEST(QpdualTest, UnboundedBoxesAreAllowed) {
  DualRun r = box_problem({2, 0, 0, 2}, {-2, 4});
  r.xl = {-kInf, -1};
  r.xu = {kInf, kInf};
  r.run();
  ASSERT_EQ(r.info, kQpDualSolved);
  EXPECT_EQ(r.x, (std::vector<double>{1, -1}));
  ASSERT_EQ(r.q, 1);
  EXPECT_EQ(r.active[0], 2);
  EXPECT_NEAR(r.w[0], 2.0, 1e-15);
}

}  // namespace
}  // namespace helixor

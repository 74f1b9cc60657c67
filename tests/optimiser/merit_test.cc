#include "optimiser/merit.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace helixor {
namespace {

// ---------------------------------------------------------------------------
// Step-length search.

// Drives LINSRC on a merit function of the step length alone and records
// the trial steps.
struct SearchRun {
  int status = 0;
  int trials = 0;
  double alpha = 0.0;
  std::vector<double> steps;
};

template <typename Phi>
SearchRun search(Phi phi, double slope, int maxfun) {
  SearchRun run;
  std::array<double, 2> work{};
  double dphi = slope;
  double alpha = 0.0;
  int status = kLineSearchAccepted;
  LINSRC(alpha, 1.0, phi(0.0), dphi, 1.0e-4, 0.1, run.trials, maxfun, status, work.data());
  while (status == kLineSearchTrial) {
    run.steps.push_back(alpha);
    LINSRC(alpha, 1.0, phi(alpha), dphi, 1.0e-4, 0.1, run.trials, maxfun, status, work.data());
    if (run.steps.size() > 100) break;
  }
  run.status = status;
  run.alpha = alpha;
  return run;
}

TEST(LineSearch, FullStepWithSufficientDecreaseIsAcceptedAfterOneTrial) {
  const SearchRun run = search([](double a) { return 1.0 - a; }, -1.0, 5);
  EXPECT_EQ(run.status, kLineSearchAccepted);
  EXPECT_EQ(run.trials, 1);
  EXPECT_EQ(run.alpha, 1.0);
}

TEST(LineSearch, QuadraticMeritIsMinimisedByTheInterpolatedStep) {
  // phi(a) = (a - 0.3)^2: slope -0.6 at 0, minimum at 0.3, which the
  // quadratic through phi(0), its slope and phi(1) finds exactly.
  const SearchRun run = search([](double a) { return (a - 0.3) * (a - 0.3); }, -0.6, 5);
  EXPECT_EQ(run.status, kLineSearchAccepted);
  ASSERT_EQ(run.steps.size(), 2U);
  EXPECT_EQ(run.steps[0], 1.0);
  EXPECT_NEAR(run.steps[1], 0.3, 1e-15);
  EXPECT_EQ(run.trials, 2);
}

TEST(LineSearch, ReductionFactorBelowTheSmallestIsRaisedToIt) {
  // A huge increase at a = 1 puts the interpolated minimum near 0; the
  // next trial is 0.1 of the step.
  const SearchRun run = search([](double a) { return a >= 1.0 ? 1.0e6 : -a; }, -1.0, 5);
  ASSERT_GE(run.steps.size(), 2U);
  EXPECT_EQ(run.steps[1], 0.1);
  EXPECT_EQ(run.status, kLineSearchAccepted);
}

TEST(LineSearch, NoSufficientDecreaseExhaustsTheBudgetAfterMaxfunTrials) {
  const SearchRun run = search([](double a) { return a; }, -1.0, 5);
  EXPECT_EQ(run.status, kLineSearchExhausted);
  // The fifth trial is evaluated but never accepted.
  ASSERT_EQ(run.steps.size(), 5U);
  EXPECT_EQ(run.trials, 5);
  EXPECT_EQ(run.steps[0], 1.0);
  for (std::size_t k = 1; k < run.steps.size(); ++k) {
    EXPECT_GE(run.steps[k], 0.1 * run.steps[k - 1] * (1.0 - 1e-15)) << "trial " << k;
    EXPECT_LT(run.steps[k], run.steps[k - 1]) << "trial " << k;
  }
}

// ---------------------------------------------------------------------------
// Merit function.

// A small problem with 2 variables, one equality and two inequalities:
//   F = x1^2 + 3 x2,  G1 = x1 + x2 - 1 (= 0),  G2 = 2 - x1,  G3 = x1 x2 - 0.1,
// bounds [-1, 2] x [-1, 3].
class MeritFixture : public ::testing::Test {
 protected:
  static constexpr int kM = 3, kNEC = 1, kN = 2, kMMAX = 4, kMNN = kM + 2 * kN;

  void at(double x1, double x2) {
    x = {x1, x2};
    F = x1 * x1 + 3.0 * x2;
    DF = {2.0 * x1, 3.0};
    G = {x1 + x2 - 1.0, 2.0 - x1, x1 * x2 - 0.1};
    DG.fill(0.0);
    dg(1, 1) = 1.0;
    dg(1, 2) = 1.0;
    dg(2, 1) = -1.0;
    dg(2, 2) = 0.0;
    dg(3, 1) = x2;
    dg(3, 2) = x1;
  }
  double& dg(int j, int i) { return DG[(i - 1) * kMMAX + (j - 1)]; }

  void call(int mode) {
    MERITF(mode, kM, kNEC, kMMAX, kN, kMNN, kN + kMNN, 1.0e-8, R.data(), F, DF.data(), G.data(),
           DG.data(), v.data(), U.data(), x.data(), xl.data(), xu.data(), phi, dphi.data(),
           active.data(), 2 * kM, work.data(), 4);
  }
  double value(int mode, double x1, double x2) {
    at(x1, x2);
    call(mode);
    return phi;
  }

  std::array<double, kN> x{}, xl{-1.0, -1.0}, xu{2.0, 3.0}, DF{};
  std::array<double, kMMAX> G{};
  std::array<double, kMMAX * kN> DG{};
  std::array<double, kMNN> R{}, v{}, U{};
  std::array<double, kN + kMNN> dphi{};
  std::array<bool, 2 * kM> active{};
  std::array<double, 4> work{};
  double F = 0.0, phi = 0.0;
};

TEST_F(MeritFixture, GradientActiveSetDropsOnlySatisfiedInequalitiesWithZeroEstimate) {
  at(0.5, 0.5);
  active.fill(false);
  // Row 2: v = 0 and G = 1.5 > ACC, dropped. Row 3: G exactly ACC stays
  // (the test is strict); set G by hand.
  G[2] = 1.0e-8;
  call(kGradientActiveSet);
  EXPECT_FALSE(active[0]) << "equality rows are left as they are";
  EXPECT_FALSE(active[1]);
  EXPECT_TRUE(active[2]);
  v[1] = 0.5;
  call(kGradientActiveSet);
  EXPECT_TRUE(active[1]) << "a nonzero estimate keeps the row";
  // Any unknown mode number acts as this mode.
  v[1] = 0.0;
  active.fill(true);
  call(42);
  EXPECT_FALSE(active[1]);
}

TEST_F(MeritFixture, ExactPenaltyActiveSetTakesEveryRow) {
  at(0.5, 0.5);
  active.fill(false);
  call(kGradientActiveSet + kExactPenaltyModes);
  EXPECT_TRUE(active[0] && active[1] && active[2]);
}

TEST_F(MeritFixture, AugmentedLagrangianValueByHand) {
  R = {2.0, 1.0, 4.0, 1.0, 1.0, 1.0, 1.0};
  v = {0.5, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0};
  at(0.5, 1.0);
  // G = (0.5, 1.5, 0.4): row 1 an equality, counted; row 2 not counted
  // (1.5 > 0/1); row 3 not counted (0.4 > 1/4). The bounds (slacks 1.5, 2,
  // 1.5, 2 with v = 0) are not counted and add nothing.
  call(kValue);
  const double expected = F - (0.5 - 0.5 * 2.0 * 0.5) * 0.5 - 0.0 - 0.5 * 1.0 / 4.0;
  EXPECT_DOUBLE_EQ(phi, expected);
  EXPECT_TRUE(active[kM + 0]);
  EXPECT_FALSE(active[kM + 1]);
  EXPECT_FALSE(active[kM + 2]);
}

// The merit gradient must be the derivative of the merit value, with
// respect to x and to the estimates v, wherever the active set does not
// change nearby.
struct DerivativeCase {
  const char* name;
  bool augmented;
  double x1, x2;
  std::array<double, 7> v;
  std::array<double, 7> R;
};

TEST_F(MeritFixture, GradientIsTheDerivativeOfTheValue) {
  const DerivativeCase cases[] = {
      {"augmented, mixed rows",
       true,
       0.3,
       0.9,
       {0.5, 0.0, 2.0, 0.0, 0.3, 0.0, 0.0},
       {2.0, 1.0, 4.0, 1.0, 0.5, 1.0, 1.0}},
      {"augmented, bounds counted",
       true,
       -0.9,
       2.95,
       {-0.2, 1.0, 0.0, 0.5, 0.0, 0.0, 0.4},
       {1.0, 3.0, 1.0, 10.0, 1.0, 1.0, 10.0}},
      {"exact penalty, violated rows",
       false,
       2.5,
       -0.5,
       {0, 0, 0, 0, 0, 0, 0},
       {2.0, 3.0, 5.0, 1.0, 1.0, 1.0, 1.0}},
      {"exact penalty, satisfied rows",
       false,
       0.8,
       0.6,
       {0, 0, 0, 0, 0, 0, 0},
       {2.0, 3.0, 5.0, 1.0, 1.0, 1.0, 1.0}},
  };
  const double h = 1.0e-6;
  for (const DerivativeCase& c : cases) {
    const int offset = c.augmented ? 0 : kExactPenaltyModes;
    v = c.v;
    R = c.R;
    at(c.x1, c.x2);
    call(kGradient + offset);
    const auto grad = dphi;
    const double dx[2][2] = {{h, 0.0}, {0.0, h}};
    for (int i = 0; i < kN; ++i) {
      const double up = value(kValue + offset, c.x1 + dx[i][0], c.x2 + dx[i][1]);
      const double down = value(kValue + offset, c.x1 - dx[i][0], c.x2 - dx[i][1]);
      EXPECT_NEAR(grad[i], (up - down) / (2.0 * h), 1e-6) << c.name << ": d/dx" << i + 1;
    }
    for (int k = 0; k < kMNN; ++k) {
      v = c.v;
      v[k] += h;
      const double up = value(kValue + offset, c.x1, c.x2);
      v[k] -= 2.0 * h;
      const double down = value(kValue + offset, c.x1, c.x2);
      EXPECT_NEAR(grad[kN + k], (up - down) / (2.0 * h), 1e-6) << c.name << ": d/dv" << k + 1;
    }
  }
}

TEST_F(MeritFixture, ExactPenaltyValueCountsViolationsOfGeneralRowsOnly) {
  R = {2.0, 3.0, 5.0, 7.0, 7.0, 7.0, 7.0};
  at(2.5, -0.9);  // G = (0.6, -0.5, -2.35); x2 - xl2 = 0.1, x1 beyond nothing
  call(kValue + kExactPenaltyModes);
  EXPECT_DOUBLE_EQ(phi, F + 2.0 * 0.6 + 3.0 * 0.5 + 5.0 * 2.35);
}

TEST_F(MeritFixture, PenaltyUpdateOfTheAugmentedLagrangian) {
  at(0.5, 0.5);
  R = {1.0, 4.0, 0.01, 100.0, 1.0e-4, 1.0, 1.0};
  v = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  U = {1.0, 0.0, 2.0, 0.0, 0.0, 1.0e-3, 0.0};
  work = {0.5, 0.25, 1.0e9, 3.0};  // DBD, DELTA, limit, ITER
  call(kPenaltyUpdate);
  const double c = 2.0 * kM / ((1.0 - 0.25) + 0.5);
  const std::array<double, 7> before = {1.0, 4.0, 0.01, 100.0, 1.0e-4, 1.0, 1.0};
  const std::array<double, 7> du = {1.0, 0.0, 2.0, 0.0, 0.0, 1.0e-3, 0.0};
  for (int k = 0; k < kMNN; ++k) {
    const double expected = std::max(std::min(c * du[k] * du[k], 1.0e9),
                                     std::min(before[k], 3.0 * std::sqrt(before[k])));
    EXPECT_DOUBLE_EQ(R[k], expected) << "k = " << k + 1;
  }
  // R = 100 falls to ITER * sqrt(R) = 30 without a multiplier change.
  EXPECT_DOUBLE_EQ(R[3], 30.0);

  // Without curvature (DBD <= EPS^2) the factor is the limit.
  R.fill(1.0e-4);
  U = {1.0e-3, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0};
  work = {1.0e-40, 0.0, 1.0e9, 1.0};
  call(kPenaltyUpdate);
  EXPECT_DOUBLE_EQ(R[0], 1.0e9 * 1.0e-6);
  EXPECT_DOUBLE_EQ(R[2], 1.0e9);
  EXPECT_DOUBLE_EQ(R[1], 1.0e-4);
}

TEST_F(MeritFixture, ExactPenaltyUpdateMovesHalfwayButNeverBelowTheMultiplier) {
  at(0.5, 0.5);
  R = {10.0, 1.0, 0.0, 4.0, 4.0, 4.0, 4.0};
  U = {2.0, -3.0, 0.5, 4.0, 0.0, -8.0, 1.0};
  call(kPenaltyUpdate + kExactPenaltyModes);
  const std::array<double, 7> expected = {6.0, 3.0, 0.5, 4.0, 2.0, 8.0, 2.5};
  for (int k = 0; k < kMNN; ++k) EXPECT_DOUBLE_EQ(R[k], expected[k]) << "k = " << k + 1;
}

}  // namespace
}  // namespace helixor

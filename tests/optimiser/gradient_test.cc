#include "optimiser/gradient.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace helixor {
namespace {

constexpr int kMMAX = 3;

// F = x1^2 + 2 x2, G1 = x1 x2, G2 = 3 x1 - x2, recording every call and
// every role announced.
class Recorder : public NlpProblem, public EvaluationObserver {
 public:
  void evaluate(int& M, int& NEC, int& N, double& F, std::span<double> G, std::span<const double> X,
                std::span<const bool> ACTIVE) override {
    M = 2;
    NEC = 0;
    N = 2;
    F = X[0] * X[0] + 2.0 * X[1];
    if (ACTIVE[0]) G[0] = X[0] * X[1];
    if (ACTIVE[1]) G[1] = 3.0 * X[0] - X[1];
    points.push_back({X[0], X[1]});
  }
  void evaluating(EvaluationRole role) override { flags.push_back(static_cast<int>(role)); }
  std::vector<std::array<double, 2>> points;
  std::vector<int> flags;
};

// F = x1^2 + 2 x2 plus a step of `jump` where x1 passes `edge`; G1 = x1 x2
// with the same step scaled by 100.
class Stepped : public NlpProblem {
 public:
  void evaluate(int& M, int& NEC, int& N, double& F, std::span<double> G, std::span<const double> X,
                std::span<const bool> ACTIVE) override {
    M = 1;
    NEC = 0;
    N = 2;
    const double s = X[0] > edge ? jump : 0.0;
    F = X[0] * X[0] + 2.0 * X[1] + s;
    if (ACTIVE[0]) G[0] = X[0] * X[1] + 100.0 * s;
    points.push_back({X[0], X[1]});
  }
  double edge = 2.0;
  double jump = 0.0;
  std::vector<std::array<double, 2>> points;
};

struct CentralCase {
  const char* name;
  std::array<double, 2> x;
  double edge, jump;
  int evaluations;  // 2 per variable where both steps fit the box, else 1
  double df1;       // expected dF/dx1
  double dg1;       // expected dG1/dx1
  int steps;        // variables found next to a step
};

TEST(Gradient, CentralDifferencesAndTheSmoothSideOfAStep) {
  const std::array<double, 2> xl = {0.0, -1.0};
  const std::array<double, 2> xu = {1.0, 3.0};
  const double h = kCentralStep;
  const CentralCase cases[] = {
      // x1^2 is differenced exactly by the central quotient: 2 x1.
      {"interior, smooth", {0.4, 0.5}, 2.0, 0.0, 4, 0.8, 0.5, 0},
      // A step of 1e-2 just above x1: the backward quotient is the smooth one.
      {"step within h above", {0.4, 0.5}, 0.4 + 0.5 * h, 1e-2, 4, 0.8 - h, 0.5, 1},
      // Just below x1: the forward quotient.
      {"step within h below", {0.4, 0.5}, 0.4 - 0.5 * h, 1e-2, 4, 0.8 + h, 0.5, 1},
      // A step too small to be one: the central quotient across it.
      {"tiny step",
       {0.4, 0.5},
       0.4 + 0.5 * h,
       1e-9,
       4,
       0.8 + 1e-9 / (2.0 * h),
       0.5 + 1e-7 / (2.0 * h),
       0},
      // Within a step of the upper bound: one-sided backwards for x1.
      {"next to the bound", {1.0 - 0.5 * h, 0.5}, 2.0, 0.0, 3, 2.0 * (1.0 - 0.5 * h) - h, 0.5, 0},
  };
  for (const CentralCase& c : cases) {
    Stepped problem;
    problem.edge = c.edge;
    problem.jump = c.jump;
    std::array<double, 2> x = c.x;
    const double s = x[0] > c.edge ? c.jump : 0.0;
    const double F = x[0] * x[0] + 2.0 * x[1] + s;
    const std::array<double, kMMAX> G = {x[0] * x[1] + 100.0 * s, 0.0, 0.0};
    std::array<double, 2> df{};
    std::array<double, kMMAX * 2> dg{};
    std::array<bool, kMMAX> active = {true, false, false};
    std::array<double, kMMAX> work{};
    const int steps =
        NLGRAD(problem, nullptr, 1, 0, kMMAX, 2, F, G.data(), df.data(), dg.data(), x.data(),
               xl.data(), xu.data(), active.data(), work.data(), DifferenceForm::kCentral);
    EXPECT_EQ(steps, c.steps) << c.name;
    EXPECT_EQ(problem.points.size(), static_cast<std::size_t>(c.evaluations)) << c.name;
    EXPECT_NEAR(df[0], c.df1, 1e-9) << c.name;
    EXPECT_NEAR(df[1], 2.0, 1e-9) << c.name;
    // The constraint row takes the same side: d(x1 x2)/dx1 = x2.
    EXPECT_NEAR(dg[0], c.dg1, 1e-6) << c.name;
    EXPECT_EQ(x, c.x) << c.name << ": X restored";
  }
}

struct GradientCase {
  const char* name;
  std::array<double, 2> x;
  std::array<double, 2> h;  // expected signed steps
};

TEST(Gradient, ForwardDifferencesAndBackwardAtTheUpperBound) {
  const std::array<double, 2> xl = {0.0, -1.0};
  const std::array<double, 2> xu = {1.0, 3.0};
  const GradientCase cases[] = {
      {"interior", {0.4, 0.5}, {1e-5, 4e-5}},
      {"on the upper bound", {1.0, 3.0}, {-1e-5, -4e-5}},
      {"within one step of the upper bound", {1.0 - 5e-6, 3.0 - 2e-5}, {-1e-5, -4e-5}},
      {"on the lower bound", {0.0, -1.0}, {1e-5, 4e-5}},
  };
  for (const GradientCase& c : cases) {
    Recorder problem;
    std::array<double, 2> x = c.x;
    const double F = x[0] * x[0] + 2.0 * x[1];
    const std::array<double, kMMAX> G = {x[0] * x[1], 3.0 * x[0] - x[1], 0.0};
    std::array<double, 2> df{};
    std::array<double, kMMAX * 2> dg{};
    std::array<bool, kMMAX> active = {true, true, true};
    std::array<double, kMMAX> work{};
    NLGRAD(problem, nullptr, 2, 0, kMMAX, 2, F, G.data(), df.data(), dg.data(), x.data(), xl.data(),
           xu.data(), active.data(), work.data());
    ASSERT_EQ(problem.points.size(), 2U) << c.name;
    for (int i = 0; i < 2; ++i) {
      std::array<double, 2> p = c.x;
      p[i] = c.x[i] + c.h[i];
      EXPECT_EQ(problem.points[i], p) << c.name << ": point " << i + 1;
      const double fh = p[0] * p[0] + 2.0 * p[1];
      EXPECT_EQ(df[i], (fh - F) / c.h[i]) << c.name;
      EXPECT_EQ(dg[i * kMMAX + 0], (p[0] * p[1] - G[0]) / c.h[i]) << c.name;
      EXPECT_EQ(dg[i * kMMAX + 1], (3.0 * p[0] - p[1] - G[1]) / c.h[i]) << c.name;
    }
    EXPECT_EQ(std::bit_cast<std::uint64_t>(x[0]), std::bit_cast<std::uint64_t>(c.x[0])) << c.name;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(x[1]), std::bit_cast<std::uint64_t>(c.x[1])) << c.name;
  }
}

TEST(Gradient, InactiveRowsKeepTheirOldGradientAndEveryEvaluationIsAnnouncedSilent) {
  Recorder problem;
  const std::array<double, 2> xl = {0.0, 0.0};
  const std::array<double, 2> xu = {1.0, 1.0};
  // A value whose sum with the step is not exact, so that a restore by
  // subtraction would show.
  std::array<double, 2> x = {0.1, 0.7};
  const std::array<double, 2> start = x;
  const std::array<double, kMMAX> G = {0.07, -0.4, 0.0};
  std::array<double, 2> df{};
  std::array<double, kMMAX* 2> dg = {9.0, 9.0, 9.0, 9.0, 9.0, 9.0};
  std::array<bool, kMMAX> active = {false, true, true};
  std::array<double, kMMAX> work{};
  NLGRAD(problem, &problem, 2, 0, kMMAX, 2, 0.7 * 2.0 + 0.01, G.data(), df.data(), dg.data(),
         x.data(), xl.data(), xu.data(), active.data(), work.data());
  EXPECT_EQ(dg[0], 9.0);
  EXPECT_EQ(dg[kMMAX], 9.0);
  EXPECT_NE(dg[1], 9.0);
  EXPECT_EQ(problem.flags, (std::vector<int>{0, 0}));
  EXPECT_EQ(std::bit_cast<std::uint64_t>(x[0]), std::bit_cast<std::uint64_t>(start[0]));
  EXPECT_EQ(std::bit_cast<std::uint64_t>(x[1]), std::bit_cast<std::uint64_t>(start[1]));
}

}  // namespace
}  // namespace helixor

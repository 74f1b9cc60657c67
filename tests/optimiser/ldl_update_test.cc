#include "optimiser/ldl_update.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace helixor {
namespace {

constexpr int kNMAX = 5;

// Factors L (unit lower triangular, in the strict lower triangle of a
// kNMAX x kNMAX array) and D, and the matrix they stand for.
struct Factors {
  int n = 0;
  std::array<double, kNMAX * kNMAX> a{};
  std::array<double, kNMAX> d{};

  double& l(int r, int j) { return a[(j - 1) * kNMAX + (r - 1)]; }
  double lower(int r, int j) const {
    if (r == j) return 1.0;
    if (r < j) return 0.0;
    return a[(j - 1) * kNMAX + (r - 1)];
  }
  double product(int i, int k) const {
    double s = 0.0;
    for (int j = 1; j <= n; ++j) s += lower(i, j) * d[j - 1] * lower(k, j);
    return s;
  }
};

Factors sample(int n) {
  Factors f;
  f.n = n;
  for (int j = 1; j <= n; ++j) {
    f.d[j - 1] = 1.0 + 0.5 * j;
    for (int r = j + 1; r <= n; ++r) f.l(r, j) = 0.1 * (r - 2 * j) + 0.05 * r * j;
  }
  return f;
}

struct UpdateCase {
  const char* name;
  int n;
  std::array<double, kNMAX> z;
  std::array<double, kNMAX> w;
};

// L*D*L' after the update equals B + z z' - w w' to working precision, with
// the pivots positive, whichever form the increase takes column by column.
TEST(LdlUpdate, FactorsOfTheRankTwoUpdate) {
  const UpdateCase cases[] = {
      {"small increase (pivots grow less than fourfold)",
       4,
       {0.3, -0.2, 0.1, 0.4},
       {0.2, 0.1, -0.3, 0.1}},
      {"large increase (pivots grow more than fourfold)",
       4,
       {5.0, -4.0, 3.0, 6.0},
       {0.5, 0.2, 0.1, -0.4}},
      {"mixed columns", 5, {4.0, 0.01, -3.0, 0.02, 2.5}, {0.3, -0.1, 0.2, 0.1, -0.2}},
      {"one variable", 1, {2.0}, {1.0}},
      {"nothing to add", 3, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}},
  };
  for (const UpdateCase& c : cases) {
    Factors f = sample(c.n);
    const Factors before = f;
    std::array<double, kNMAX> z = c.z;
    std::array<double, kNMAX> w = c.w;
    // The upper triangle and diagonal of the array must stay untouched.
    for (int k = 1; k <= c.n; ++k) {
      for (int i = 1; i <= k; ++i) f.a[(k - 1) * kNMAX + (i - 1)] = 100.0 * i + k;
    }
    LDLUPD(c.n, kNMAX, f.a.data(), f.d.data(), z.data(), w.data());
    for (int i = 1; i <= c.n; ++i) {
      EXPECT_GT(f.d[i - 1], 0.0) << c.name;
      for (int k = 1; k <= c.n; ++k) {
        const double expected =
            before.product(i, k) + c.z[i - 1] * c.z[k - 1] - c.w[i - 1] * c.w[k - 1];
        EXPECT_NEAR(f.product(i, k), expected, 1e-13 * (1.0 + std::fabs(expected)))
            << c.name << ": B(" << i << "," << k << ")";
        if (i <= k) {
          EXPECT_EQ(f.a[(k - 1) * kNMAX + (i - 1)], 100.0 * i + k) << c.name;
        }
      }
    }
  }
}

TEST(LdlUpdate, ZeroVectorsLeaveTheFactorsBitForBit) {
  Factors f = sample(4);
  const Factors before = f;
  std::array<double, kNMAX> z{}, w{};
  LDLUPD(4, kNMAX, f.a.data(), f.d.data(), z.data(), w.data());
  EXPECT_EQ(f.a, before.a);
  EXPECT_EQ(f.d, before.d);
}

TEST(LdlUpdate, DecreaseToASingularMatrixKeepsATinyPositivePivot) {
  // B = 4, w w' = 9 > B: the decrease is limited, D stays positive.
  Factors f;
  f.n = 1;
  f.d[0] = 4.0;
  std::array<double, kNMAX> z{}, w{3.0};
  LDLUPD(1, kNMAX, f.a.data(), f.d.data(), z.data(), w.data());
  EXPECT_GT(f.d[0], 0.0);
  EXPECT_LE(f.d[0], 4.0 * 1.0e-16 * 1.0001);

  // B = I (2 x 2), w = (1, 0): exactly singular after the update.
  Factors g = sample(2);
  g.d = {1.0, 1.0};
  g.l(2, 1) = 0.0;
  std::array<double, kNMAX> z2{}, w2{1.0, 0.0};
  LDLUPD(2, kNMAX, g.a.data(), g.d.data(), z2.data(), w2.data());
  EXPECT_GT(g.d[0], 0.0);
  EXPECT_LT(g.d[0], 1e-15);
  EXPECT_DOUBLE_EQ(g.d[1], 1.0);
}

}  // namespace
}  // namespace helixor

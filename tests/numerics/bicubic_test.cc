/*
 * Checks the two-dimensional spline pair on small tables: SPLIE2 first fills the second
 * derivatives from the x2 grid and the values, then SPLIN2 interpolates at a point using both
 * grids and that result. Expected values come from a closed formula or from the table itself. The
 * fixture's console stream captures diagnostics, so a test can require either silence or an exact
 * text.
 */
#include "numerics/bicubic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "support/array.h"

namespace helixor {
namespace {

class BicubicTest : public ::testing::Test {
 protected:
  // Both streams are declared before units because members are constructed in declaration order
  // and units is built from them.
  std::istringstream kb{""};
  std::ostringstream con;
  Units units{kb, con, /*terminal=*/false, "."};
};

// With either argument fixed this is a straight line, which a natural spline reproduces exactly;
// the p * q term makes the slope in q, 0.25 + 0.5 p, differ from row to row.
double bilinear(double p, double q) { return 1.5 - 2.0 * p + 0.25 * q + 0.5 * p * q; }

TEST_F(BicubicTest, LinearInEachDirectionIsReproduced) {
  // Uneven grids of 3 x 4 points, and the smallest grid of 2 x 2.
  const double x1[] = {-1.0, 0.5, 3.0};
  const double x2[] = {0.0, 0.4, 2.0, 2.5};
  Array2<double, 3, 4> y{};
  Array2<double, 3, 4> y2{};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 4; ++j) y(i, j) = bilinear(x1[i - 1], x2[j - 1]);
  ASSERT_EQ(SPLIE2(x2, y.data(), 3, 4, y2.data(), units, Units::kConsole), SplineResult::kOk);

  const double s1[] = {0.0, 3.0};
  const double s2[] = {1.0, 2.0};
  Array2<double, 2, 2> z{};
  Array2<double, 2, 2> z2{};
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j) z(i, j) = bilinear(s1[i - 1], s2[j - 1]);
  ASSERT_EQ(SPLIE2(s2, z.data(), 2, 2, z2.data(), units, Units::kConsole), SplineResult::kOk);

  // The 2 x 2 grid spans only 0 to 3 by 1 to 2, so points such as p = -1 or q = 2.5 also test
  // extrapolation.
  for (double p : {-1.0, -0.3, 0.5, 1.7, 3.0}) {
    for (double q : {0.0, 0.2, 1.1, 2.5}) {
      double r = 0.0;
      ASSERT_EQ(SPLIN2(x1, x2, y.data(), y2.data(), 3, 4, p, q, r, units, Units::kConsole),
                SplineResult::kOk);
      EXPECT_NEAR(r, bilinear(p, q), 1e-12) << "3x4 at " << p << ", " << q;
      ASSERT_EQ(SPLIN2(s1, s2, z.data(), z2.data(), 2, 2, p, q, r, units, Units::kConsole),
                SplineResult::kOk);
      EXPECT_NEAR(r, bilinear(p, q), 1e-12) << "2x2 at " << p << ", " << q;
    }
  }
  EXPECT_EQ(con.str(), "");
}

TEST_F(BicubicTest, GridPointsReturnTheirTableValues) {
  // Data that differ under an exchange of the indices show a layout fault.
  const double x1[] = {0.0, 1.0, 2.0, 4.0};
  const double x2[] = {-1.0, 0.0, 0.5, 1.0, 3.0};
  Array2<double, 4, 5> y{};
  Array2<double, 4, 5> y2{};
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 5; ++j) y(i, j) = std::sin(x1[i - 1]) + x2[j - 1] * x2[j - 1] * i;
  ASSERT_EQ(SPLIE2(x2, y.data(), 4, 5, y2.data(), units, Units::kConsole), SplineResult::kOk);
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 5; ++j) {
      double r = 0.0;
      SPLIN2(x1, x2, y.data(), y2.data(), 4, 5, x1[i - 1], x2[j - 1], r, units, Units::kConsole);
      EXPECT_NEAR(r, y(i, j), 1e-12) << "y(" << i << ", " << j << ")";
    }
  }
}

TEST_F(BicubicTest, RowsLongerThanTheSplineStorageAreReported) {
  double x2[31];
  double y[2 * 31] = {};
  double y2[2 * 31];
  for (int j = 0; j < 31; ++j) x2[j] = j;
  // A marker value, to show that a refused table leaves y2 unwritten.
  for (double& v : y2) v = 8.0;
  EXPECT_EQ(SPLIE2(x2, y, 2, 31, y2, units, Units::kConsole), SplineResult::kTooManyPoints);
  // The message appears twice, once for each of the two rows.
  EXPECT_EQ(con.str(),
            "** ERROR..SPLINE..N=          31.GT.NMAX=          30"
            "\n** ERROR..SPLINE..N=          31.GT.NMAX=          30");
  for (double v : y2) EXPECT_EQ(v, 8.0);
}

}  // namespace
}  // namespace helixor

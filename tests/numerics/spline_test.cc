#include "numerics/spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "stop_of.h"

namespace helixor {
namespace {

constexpr double kNatural = 1.0e30;
constexpr double kTight = 1e-12;

class SplineTest : public ::testing::Test {
 protected:
  std::istringstream kb{""};
  std::ostringstream con;
  Units units{kb, con, /*terminal=*/false, "."};

  // Second derivatives of a table, checked to be prepared.
  std::vector<double> prepare(const std::vector<double>& x, const std::vector<double>& y,
                              double yp1 = kNatural, double ypn = kNatural) {
    std::vector<double> y2(x.size(), -7.0);
    EXPECT_EQ(SPLINE(x.data(), y.data(), static_cast<int>(x.size()), yp1, ypn, y2.data(), units,
                     Units::kConsole),
              SplineResult::kOk);
    return y2;
  }

  double lookup(const std::vector<double>& x, const std::vector<double>& y,
                const std::vector<double>& y2, double v, int& index, std::int32_t& counter) {
    double r = 0.0;
    SPLNTL(index, x.data(), y.data(), y2.data(), static_cast<int>(x.size()), v, r, counter, units,
           Units::kConsole);
    return r;
  }

  double plain(const std::vector<double>& x, const std::vector<double>& y,
               const std::vector<double>& y2, double v) {
    double r = 0.0;
    SPLINT(x.data(), y.data(), y2.data(), static_cast<int>(x.size()), v, r, units, Units::kConsole);
    return r;
  }
};

// A cubic, its derivative: a spline with the exact end slopes reproduces it
// everywhere, and its end intervals extrapolate it.
double cubic(double x) { return ((0.5 * x - 2.0) * x + 1.0) * x + 3.0; }
double cubic_slope(double x) { return (1.5 * x - 4.0) * x + 1.0; }

TEST_F(SplineTest, TwoPointNaturalTableIsTheStraightLine) {
  const std::vector<double> x{1.0, 3.0};
  const std::vector<double> y{2.0, 6.0};
  const std::vector<double> y2 = prepare(x, y);
  EXPECT_EQ(y2[0], 0.0);
  EXPECT_EQ(y2[1], 0.0);
  for (double v : {-2.0, 1.0, 1.5, 2.0, 3.0, 7.0}) {
    int index = 0;
    std::int32_t counter = 0;
    EXPECT_NEAR(lookup(x, y, y2, v, index, counter), 2.0 * v, kTight) << "x=" << v;
    EXPECT_NEAR(plain(x, y, y2, v), 2.0 * v, kTight) << "x=" << v;
  }
}

TEST_F(SplineTest, NaturalSplineReproducesLinearData) {
  const std::vector<double> x{-4.0, -1.0, 0.5, 2.0, 7.0, 8.0};
  std::vector<double> y;
  for (double v : x) y.push_back(3.0 - 0.75 * v);
  const std::vector<double> y2 = prepare(x, y);
  for (double d : y2) EXPECT_NEAR(d, 0.0, kTight);
  int index = 3;
  std::int32_t counter = 0;
  for (double v : {-6.0, -4.0, -2.5, 0.0, 1.9, 4.0, 8.0, 10.0}) {
    EXPECT_NEAR(lookup(x, y, y2, v, index, counter), 3.0 - 0.75 * v, kTight) << "x=" << v;
  }
}

// y = 0, 1, 0 at x = 0, 1, 2: the middle second derivative solves
// (2/3) y2 = (0 - 1) - (1 - 0), so it is -3.
TEST_F(SplineTest, NaturalSecondDerivativesOfThreePoints) {
  const std::vector<double> y2 = prepare({0.0, 1.0, 2.0}, {0.0, 1.0, 0.0});
  EXPECT_NEAR(y2[0], 0.0, kTight);
  EXPECT_NEAR(y2[1], -3.0, kTight);
  EXPECT_NEAR(y2[2], 0.0, kTight);
}

TEST_F(SplineTest, ClampedSplineReproducesACubicInsideAndOutside) {
  const std::vector<double> x{-1.0, 0.2, 0.9, 2.5, 3.0, 4.4};
  std::vector<double> y;
  for (double v : x) y.push_back(cubic(v));
  const std::vector<double> y2 = prepare(x, y, cubic_slope(x.front()), cubic_slope(x.back()));
  int index = 0;
  std::int32_t counter = 0;
  // Outside the table the end cubic continues: neither clamped nor linear.
  for (double v : {-3.0, -1.0, -0.4, 0.55, 1.7, 2.9, 4.4, 6.0}) {
    EXPECT_NEAR(lookup(x, y, y2, v, index, counter), cubic(v), 1e-10) << "x=" << v;
    EXPECT_NEAR(plain(x, y, y2, v), cubic(v), 1e-10) << "x=" << v;
  }
}

TEST_F(SplineTest, EndDerivativeThresholdIsStrict) {
  const std::vector<double> x{0.0, 1.0, 2.0};
  const std::vector<double> y{0.0, 1.0, 4.0};
  // Exactly 0.99e30 is a (huge) slope; anything above it is a natural end.
  EXPECT_NE(prepare(x, y, 0.99e30, 0.99e30)[0], 0.0);
  EXPECT_NE(prepare(x, y, 0.99e30, 0.99e30)[2], 0.0);
  EXPECT_EQ(prepare(x, y, 1.0e30, 1.0e30)[0], 0.0);
  EXPECT_EQ(prepare(x, y, 1.0e30, 1.0e30)[2], 0.0);
}

TEST_F(SplineTest, ExtrapolationIsCountedAndClampsTheIndex) {
  const std::vector<double> x{1.0, 2.0, 4.0, 5.0};
  std::vector<double> y;
  for (double v : x) y.push_back(cubic(v));
  const std::vector<double> y2 = prepare(x, y, cubic_slope(1.0), cubic_slope(5.0));
  int index = 2;
  std::int32_t counter = 10;  // shared counters keep counting
  EXPECT_NEAR(lookup(x, y, y2, 0.25, index, counter), cubic(0.25), 1e-10);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(counter, 11);
  EXPECT_NEAR(lookup(x, y, y2, 6.5, index, counter), cubic(6.5), 1e-10);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(counter, 12);
  EXPECT_NEAR(lookup(x, y, y2, 3.0, index, counter), cubic(3.0), 1e-10);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(counter, 12);
}

TEST_F(SplineTest, DescendingTableGivesTheSameSplineAsAscending) {
  const std::vector<double> xa{-2.0, -0.5, 1.0, 1.5, 3.0};
  const std::vector<double> ya{1.0, 0.3, -0.2, 0.8, 2.0};
  const std::vector<double> xd(xa.rbegin(), xa.rend());
  const std::vector<double> yd(ya.rbegin(), ya.rend());
  const std::vector<double> y2a = prepare(xa, ya);
  const std::vector<double> y2d = prepare(xd, yd);
  int ia = 0;
  int id = 0;
  std::int32_t ca = 0;
  std::int32_t cd = 0;
  for (double v : {-3.0, -2.0, -1.0, 0.0, 1.25, 2.9, 3.0, 4.0}) {
    EXPECT_NEAR(lookup(xd, yd, y2d, v, id, cd), lookup(xa, ya, y2a, v, ia, ca), kTight)
        << "x=" << v;
  }
}

TEST_F(SplineTest, ArgumentOnAKnotReturnsTheOrdinateFromAnyStart) {
  const std::vector<double> x{0.0, 0.7, 1.1, 2.6, 3.0, 4.5};
  const std::vector<double> y{1.0, -2.0, 0.5, 4.0, 3.5, -1.0};
  const std::vector<double> xd(x.rbegin(), x.rend());
  const std::vector<double> yd(y.rbegin(), y.rend());
  const std::vector<double> y2 = prepare(x, y);
  const std::vector<double> y2d = prepare(xd, yd);
  for (std::size_t k = 0; k < x.size(); ++k) {
    for (int start = -1; start <= 7; ++start) {
      int index = start;
      std::int32_t counter = 0;
      EXPECT_NEAR(lookup(x, y, y2, x[k], index, counter), y[k], kTight)
          << "knot " << k + 1 << " start " << start;
      index = start;
      EXPECT_NEAR(lookup(xd, yd, y2d, x[k], index, counter), y[k], kTight)
          << "descending, knot " << k + 1 << " start " << start;
    }
    EXPECT_NEAR(plain(x, y, y2, x[k]), y[k], kTight) << "knot " << k + 1;
  }
}

// The index HUNT returns for an argument on the first or last abscissa, by
// the index on entry, and whether SPLNTL then counts an extrapolation.
struct TieCase {
  bool ascending;
  bool on_last;  // the argument is the last abscissa in table order, else the first
  int entry;
  int hunt;
};

TEST_F(SplineTest, HuntTieRules) {
  // Ascending 1, 2, 3, 4, 5 and descending 5, 4, 3, 2, 1 (N = 5).
  // clang-format off
  const TieCase cases[] = {
      // ascending, last abscissa 5
      {true,  true,  5, 5},  // entry N: counted
      {true,  true,  4, 5},  // the upward hunt lands on N
      {true,  true,  2, 5},  // steps 3, then 5
      {true,  true,  1, 4},  // steps 2, 4, then past N
      {true,  true,  0, 4},  // fresh index: bisection stops below N
      {true,  true,  6, 4},
      {true,  true, -3, 4},
      // ascending, first abscissa 1
      {true,  false, 1, 1},
      {true,  false, 2, 1},  // the downward hunt lands on 1
      {true,  false, 3, 0},  // the downward hunt steps below 1
      {true,  false, 5, 0},
      {true,  false, 0, 0},  // fresh index
      {true,  false, 9, 0},
      // descending, last abscissa 1
      {false, true,  5, 4},  // on the last point is not beyond it
      {false, true,  4, 4},
      {false, true,  1, 5},  // the upward hunt steps past N
      {false, true,  0, 5},  // fresh index: bisection ends at N
      {false, true,  6, 5},
      // descending, first abscissa 5
      {false, false, 0, 1},  // fresh index
      {false, false, 1, 0},  // starts downwards at once
      {false, false, 2, 0},
      {false, false, 3, 1},  // hunts below 1, bisection moves up on the tie
  };
  // clang-format on
  const std::vector<double> up{1.0, 2.0, 3.0, 4.0, 5.0};
  const std::vector<double> down{5.0, 4.0, 3.0, 2.0, 1.0};
  const std::vector<double> y{2.0, -1.0, 0.0, 3.0, 1.0};
  for (const TieCase& c : cases) {
    const std::vector<double>& x = c.ascending ? up : down;
    const double v = c.on_last ? x.back() : x.front();
    const std::string what = std::string(c.ascending ? "ascending" : "descending") +
                             (c.on_last ? " last" : " first") + " entry " + std::to_string(c.entry);
    int j = c.entry;
    HUNT(x.data(), 5, v, j);
    EXPECT_EQ(j, c.hunt) << what;

    const std::vector<double> y2 = prepare(x, y);
    int index = c.entry;
    std::int32_t counter = 0;
    const double r = lookup(x, y, y2, v, index, counter);
    const bool outside = c.hunt == 0 || c.hunt == 5;
    EXPECT_EQ(counter, outside ? 1 : 0) << what;
    EXPECT_EQ(index, c.hunt == 0 ? 1 : (c.hunt == 5 ? 4 : c.hunt)) << what;
    EXPECT_NEAR(r, c.on_last ? y.back() : y.front(), kTight) << what;
  }
}

TEST_F(SplineTest, HuntBracketsInteriorArgumentsFromAnyStart) {
  const double x[] = {0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0};
  const double xd[] = {9.0, 8.0, 7.0, 6.0, 5.0, 4.0, 3.0, 2.0, 1.0, 0.0};
  for (double v = 0.5; v < 9.0; v += 1.0) {
    for (int start = -2; start <= 12; ++start) {
      int j = start;
      HUNT(x, 10, v, j);
      EXPECT_EQ(j, static_cast<int>(v) + 1) << "v=" << v << " start " << start;
      j = start;
      HUNT(xd, 10, v, j);
      EXPECT_EQ(j, 9 - static_cast<int>(v)) << "descending v=" << v << " start " << start;
    }
  }
}

TEST_F(SplineTest, TooManyPointsIsReportedAndTheTableLeftAlone) {
  std::vector<double> x(31);
  std::vector<double> y(31, 1.0);
  for (int i = 0; i < 31; ++i) x[static_cast<std::size_t>(i)] = i;
  std::vector<double> y2(31, 42.0);
  EXPECT_EQ(SPLINE(x.data(), y.data(), 31, kNatural, kNatural, y2.data(), units, Units::kConsole),
            SplineResult::kTooManyPoints);
  EXPECT_EQ(con.str(), "** ERROR..SPLINE..N=          31.GT.NMAX=          30");
  for (double d : y2) EXPECT_EQ(d, 42.0);

  // Thirty points are still prepared.
  con.str("");
  EXPECT_EQ(SPLINE(x.data(), y.data(), 30, kNatural, kNatural, y2.data(), units, Units::kConsole),
            SplineResult::kOk);
  EXPECT_EQ(con.str(), "");
}

TEST_F(SplineTest, DegenerateTablesDoNotReadPastTheirPoint) {
  const double x[] = {2.0};
  const double y[] = {5.0};
  double y2[] = {9.0};
  EXPECT_EQ(SPLINE(x, y, 1, kNatural, kNatural, y2, units, Units::kConsole),
            SplineResult::kTooFewPoints);
  EXPECT_EQ(y2[0], 0.0);
  int index = 0;
  std::int32_t counter = 0;
  double r = 0.0;
  SPLNTL(index, x, y, y2, 1, 3.0, r, counter, units, Units::kConsole);
  EXPECT_EQ(r, 5.0);
  EXPECT_EQ(counter, 0);
  r = 0.0;
  SPLINT(x, y, y2, 1, 3.0, r, units, Units::kConsole);
  EXPECT_EQ(r, 5.0);
}

// Two equal abscissae in the interval used stop the run with the routine's
// message, written to nothing until the driver takes the stop.
TEST_F(SplineTest, EqualAbscissaeInTheIntervalStopTheRun) {
  const auto lookup_in_flat_interval = [&] {
    const double x[] = {1.0, 2.0, 2.0};
    const double y[] = {0.0, 1.0, 1.0};
    const double y2[] = {0.0, 0.0, 0.0};
    int index = 0;
    std::int32_t counter = 0;
    double r = 0.0;
    SPLNTL(index, x, y, y2, 3, 2.5, r, counter, units, Units::kConsole);
  };
  const auto plain_in_flat_interval = [&] {
    const double x[] = {1.0, 1.0, 2.0};
    const double y[] = {0.0, 1.0, 1.0};
    const double y2[] = {0.0, 0.0, 0.0};
    double r = 0.0;
    SPLINT(x, y, y2, 3, 0.5, r, units, Units::kConsole);
  };
  // Preparing such a table stops the run as well, instead of filling the
  // second derivatives with NaNs.
  const auto prepare_flat_interval = [&] {
    const double x[] = {1.0, 2.0, 3.0, 3.0, 4.0};
    const double y[] = {0.0, 1.0, 1.0, 2.0, 2.0};
    double y2[5];
    SPLINE(x, y, 5, kNatural, kNatural, y2, units, Units::kConsole);
  };
  struct Case {
    const char* routine;
    std::function<void()> call;
  };
  const Case cases[] = {
      {"SPLNTL", lookup_in_flat_interval},
      {"SPLINT", plain_in_flat_interval},
      {"SPLINE", prepare_flat_interval},
  };
  for (const Case& c : cases) {
    const std::optional<RunStop> stop = testing::stop_of(c.call);
    ASSERT_TRUE(stop.has_value()) << c.routine;
    EXPECT_EQ(stop->status, kExitStopped) << c.routine;
    EXPECT_EQ(stop->message,
              std::vector<std::string>{std::string(" *** ERROR IN ") + c.routine + ", H=0"})
        << c.routine;
  }
  EXPECT_EQ(con.str(), "");
}

}  // namespace
}  // namespace helixor

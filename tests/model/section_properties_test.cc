#include "model/section_properties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace helixor {
namespace {

constexpr double kTight = 1e-12;

struct Expected {
  double area, centroid_p, centroid_q, I_pp, I_qq, I_pq, angle, I1, I2;
  double y1_min, y1_max, y2_min, y2_max;
};

void expect_properties(const SectionProperties& s, const Expected& e, const std::string& what,
                       double tolerance) {
  auto near = [&](double got, double want, const char* name) {
    EXPECT_NEAR(got, want, tolerance * std::max(1.0, std::abs(want))) << what << ": " << name;
  };
  near(s.area, e.area, "area");
  near(s.centroid_p, e.centroid_p, "centroid_p");
  near(s.centroid_q, e.centroid_q, "centroid_q");
  near(s.I_pp, e.I_pp, "I_pp");
  near(s.I_qq, e.I_qq, "I_qq");
  near(s.I_pq, e.I_pq, "I_pq");
  near(s.angle, e.angle, "angle");
  near(s.I1, e.I1, "I1");
  near(s.I2, e.I2, "I2");
  near(s.y1_min, e.y1_min, "y1_min");
  near(s.y1_max, e.y1_max, "y1_max");
  near(s.y2_min, e.y2_min, "y2_min");
  near(s.y2_max, e.y2_max, "y2_max");
}

// A rectangle b along p by h along q with its centre at (pc, qc), turned by
// angle about its centre; corners counter-clockwise unless reversed.
std::vector<PlanePoint> rectangle(double b, double h, double pc, double qc, double angle,
                                  bool reversed = false) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  std::vector<PlanePoint> corners;
  for (auto [u, v] : {std::pair{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}}) {
    const double du = u * b;
    const double dv = v * h;
    corners.push_back({pc + du * c - dv * s, qc + du * s + dv * c});
  }
  if (reversed) std::reverse(corners.begin(), corners.end());
  return corners;
}

// Rectangles and a right triangle by their closed forms, far from the
// origin, in both senses of travel, and turned so that the principal axes
// leave the frame's axes.
TEST(SectionProperties, PolygonsMatchTheirClosedForms) {
  const double b = 4.0;
  const double h = 1.5;
  const double big = h * b * b * b / 12.0;  // about the short axis
  const double small = b * h * h * h / 12.0;
  const double twenty = 20.0 * std::numbers::pi / 180.0;
  const double seventy = 70.0 * std::numbers::pi / 180.0;
  // The right triangle with legs 3 along p and 2 along q at the origin.
  const double tb = 3.0;
  const double th = 2.0;
  const double t_pp = tb * th * th * th / 36.0;
  const double t_qq = th * tb * tb * tb / 36.0;
  const double t_pq = -tb * tb * th * th / 72.0;
  const double t_angle = 0.5 * std::atan(2.0 * t_pq / (t_qq - t_pp));
  const double t_mean = 0.5 * (t_pp + t_qq);
  const double t_half = std::sqrt(0.25 * (t_qq - t_pp) * (t_qq - t_pp) + t_pq * t_pq);
  const struct {
    const char* what;
    std::vector<PlanePoint> outline;
    Expected e;
    bool check_fibres;
  } cases[] = {
      {"rectangle",
       rectangle(b, h, 1000.0, -250.0, 0.0),
       {b * h, 1000.0, -250.0, small, big, 0.0, 0.0, small, big, -b / 2, b / 2, -h / 2, h / 2},
       true},
      {"rectangle travelled clockwise",
       rectangle(b, h, 1000.0, -250.0, 0.0, true),
       {b * h, 1000.0, -250.0, small, big, 0.0, 0.0, small, big, -b / 2, b / 2, -h / 2, h / 2},
       true},
      {"rectangle turned 20 degrees",
       rectangle(b, h, 2.0, 3.0, twenty),
       {b * h, 2.0, 3.0,
        big * std::sin(twenty) * std::sin(twenty) + small * std::cos(twenty) * std::cos(twenty),
        big * std::cos(twenty) * std::cos(twenty) + small * std::sin(twenty) * std::sin(twenty),
        (big - small) * std::sin(twenty) * std::cos(twenty), twenty, small, big, -b / 2, b / 2,
        -h / 2, h / 2},
       true},
      // Long side at 70 degrees: the principal axis nearest p is the short
      // side's, at -20 degrees, and the second moment about it is the big one.
      {"rectangle turned 70 degrees",
       rectangle(b, h, 0.0, 0.0, seventy),
       {b * h, 0.0, 0.0,
        big * std::sin(seventy) * std::sin(seventy) + small * std::cos(seventy) * std::cos(seventy),
        big * std::cos(seventy) * std::cos(seventy) + small * std::sin(seventy) * std::sin(seventy),
        (big - small) * std::sin(seventy) * std::cos(seventy), -twenty, big, small, -h / 2, h / 2,
        -b / 2, b / 2},
       true},
      {"right triangle",
       {{0.0, 0.0}, {tb, 0.0}, {0.0, th}},
       {tb * th / 2.0, tb / 3.0, th / 3.0, t_pp, t_qq, t_pq, t_angle, t_mean - t_half,
        t_mean + t_half, 0, 0, 0, 0},
       false},
  };
  for (const auto& c : cases) {
    const SectionProperties s = section_properties(c.outline);
    Expected e = c.e;
    if (!c.check_fibres) {
      e.y1_min = s.y1_min;
      e.y1_max = s.y1_max;
      e.y2_min = s.y2_min;
      e.y2_max = s.y2_max;
    }
    expect_properties(s, e, c.what, 1e-9);
  }
}

// Corners in the principal axes carry no product of inertia, and the
// triangle's fibres are its corners' principal coordinates.
TEST(SectionProperties, PrincipalAxesOfTheTriangle) {
  const std::vector<PlanePoint> outline = {{0.0, 0.0}, {3.0, 0.0}, {0.0, 2.0}};
  const SectionProperties s = section_properties(outline);
  std::vector<PlanePoint> turned;
  double y1_min = 0.0;
  double y1_max = 0.0;
  for (const PlanePoint& corner : outline) {
    const PrincipalPoint y = to_principal(s, corner);
    turned.push_back({y.y1, y.y2});
    y1_min = std::min(y1_min, y.y1);
    y1_max = std::max(y1_max, y.y1);
  }
  const SectionProperties t = section_properties(turned);
  EXPECT_NEAR(t.I_pq, 0.0, kTight);
  EXPECT_NEAR(t.I_pp, s.I1, kTight);
  EXPECT_NEAR(t.I_qq, s.I2, kTight);
  EXPECT_NEAR(t.centroid_p, 0.0, kTight);
  EXPECT_NEAR(t.centroid_q, 0.0, kTight);
  EXPECT_EQ(s.y1_min, y1_min);
  EXPECT_EQ(s.y1_max, y1_max);
}

// A thin flat-bottom section with a parabolic back, q = 4 t s (1 - s) over
// the chord c (s = p / c), against its closed forms: A = 2ct/3, centroid
// at mid-chord 0.4 t above the face, I about the flat-wise axis
// 8 c t^3 / 175, about the chord-wise axis t c^3 / 30, no product of
// inertia. Sampled at n points, the polygon converges as 1/n^2.
TEST(SectionProperties, ThinParabolicSectionMatchesItsClosedForm) {
  const double c = 6.0;
  const double t = 0.3;
  const int n = 4000;
  std::vector<PlanePoint> outline;
  outline.push_back({c, 0.0});
  for (int k = n; k >= 0; --k) {
    const double s = static_cast<double>(k) / n;
    outline.push_back({s * c, 4.0 * t * s * (1.0 - s)});
  }
  // The face closes the outline from the leading edge back to (c, 0).
  const SectionProperties p = section_properties(outline);
  const double tolerance = 1e-6;
  EXPECT_NEAR(p.area / (2.0 * c * t / 3.0), 1.0, tolerance);
  EXPECT_NEAR(p.centroid_p / (c / 2.0), 1.0, tolerance);
  EXPECT_NEAR(p.centroid_q / (0.4 * t), 1.0, tolerance);
  EXPECT_NEAR(p.I1 / (8.0 * c * t * t * t / 175.0), 1.0, tolerance);
  EXPECT_NEAR(p.I2 / (t * c * c * c / 30.0), 1.0, tolerance);
  EXPECT_NEAR(p.angle, 0.0, 1e-9);
  EXPECT_NEAR(p.y2_min, -0.4 * t, 1e-6);
  EXPECT_NEAR(p.y2_max, 0.6 * t, 1e-6);
}

TEST(SectionProperties, OutlinesWithoutAreaGiveZeros) {
  const std::vector<std::vector<PlanePoint>> outlines = {
      {},
      {{1.0, 1.0}, {2.0, 3.0}},
      {{0.0, 0.0}, {1.0, 1.0}, {2.0, 2.0}, {3.0, 3.0}},
  };
  for (const auto& outline : outlines) {
    const SectionProperties s = section_properties(outline);
    EXPECT_EQ(s.area, 0.0) << outline.size() << " corners";
    EXPECT_EQ(s.I1, 0.0) << outline.size() << " corners";
    EXPECT_EQ(s.I2, 0.0) << outline.size() << " corners";
  }
}

}  // namespace
}  // namespace helixor

#include "model/blade_strength.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace helixor {
namespace {

constexpr double kPi = std::numbers::pi;
// in^4 of int A r dr to ft^3 ft: the units of the centrifugal integral.
constexpr double kIn4ToFt4 = 1728.0 * 12.0;

// A rectangular section: the full thickness over the whole chord.
constexpr double kRectXc[] = {0.0, 1.0};
constexpr double kRectYu[] = {1.0, 1.0};
constexpr double kRectYl[] = {0.0, 0.0};
const UnitSection kRectangle{kRectXc, kRectYu, kRectYl};

const Wood kBirch{43.0, 16600.0, 8170.0, 4.0};

double omega(double rpm) { return 2.0 * kPi * rpm / 60.0; }

// A 4 in by 1 in rectangular blade from 10 in to 30 in, its face in the
// plane of rotation.
std::vector<StrengthStation> rectangular_blade(double chord_angle = 0.0) {
  return {{10.0, 4.0, 1.0, chord_angle, 0.25},
          {20.0, 4.0, 1.0, chord_angle, 0.25},
          {30.0, 4.0, 1.0, chord_angle, 0.25}};
}

// A uniform load of 2 lb per inch on one blade, the element edge at 17 in
// falling between stations, a station (20 in) inside the outer element.
TEST(BladeLoads, UniformLoadCantileverByHand) {
  const std::vector<StrengthStation> blade = rectangular_blade();
  const std::vector<double> areas = {4.0, 4.0, 4.0};
  const double edges[] = {10.0, 17.0, 30.0};
  const double one_blade[] = {2.0, 2.0};
  const double three_blades[] = {6.0, 6.0};
  const double none[] = {0.0, 0.0};
  const struct {
    const char* what;
    SpanLoad load;
  } loads[] = {{"one blade's figures", {edges, one_blade, none, 1}},
               {"the propeller's figures over three blades", {edges, three_blades, none, 3}}};
  // Shear q (R - r) and moment q (R - r)^2 / 2, R = 30 in.
  const struct {
    double r, shear, moment;
  } expected[] = {{10.0, 40.0, 400.0}, {20.0, 20.0, 100.0}, {30.0, 0.0, 0.0}};
  for (const auto& l : loads) {
    const LoadCase c{LoadCaseKind::kDesign, 0.0, l.load};
    for (const auto& e : expected) {
      const StationLoads got = loads_at(e.r, blade, areas, 43.0, c);
      EXPECT_NEAR(got.thrust_shear, e.shear, 1e-12) << l.what << " at r = " << e.r;
      EXPECT_NEAR(got.thrust_moment, e.moment, 1e-12) << l.what << " at r = " << e.r;
      EXPECT_EQ(got.torque_moment, 0.0) << l.what;
      EXPECT_EQ(got.centrifugal, 0.0) << l.what << ": no rotation";
    }
  }
}

// Stresses of the 4 in x 1 in rectangle under F = 1200 lb, M_T = 400 lb in
// and M_Q = 150 lb in, corner by corner, by hand: F/A = 300 psi; at
// beta = 0 the thrust bends it flat-wise (6 M_T / (b h^2) = 600 psi,
// compressing the back) and the torque edge-wise (6 M_Q / (h b^2) =
// 56.25 psi, stretching the leading edge); at beta = 90 degrees the chord
// stands along the shaft, the thrust bends it edge-wise (6 M_T / (h b^2) =
// 150 psi, compressing the raised leading edge) and the torque flat-wise
// (6 M_Q / (b h^2) = 225 psi, compressing the back, now the trailing side).
TEST(BladeStrength, RectangleStressesByHandAtZeroAndNinetyDegrees) {
  const std::vector<PlanePoint> outline = section_outline(kRectangle, 4.0, 1.0);
  const SectionProperties section = section_properties(outline);
  StationLoads loads;
  loads.centrifugal = 1200.0;
  loads.thrust_moment = 400.0;
  loads.torque_moment = 150.0;
  const PlanePoint le_face{0.0, 0.0};
  const PlanePoint le_back{0.0, 1.0};
  const PlanePoint te_face{-4.0, 0.0};
  const PlanePoint te_back{-4.0, 1.0};
  const struct {
    double beta;
    const char* corner;
    PlanePoint point;
    double stress;
  } cases[] = {
      {0.0, "leading edge, face", le_face, 300.0 + 600.0 + 56.25},
      {0.0, "leading edge, back", le_back, 300.0 - 600.0 + 56.25},
      {0.0, "trailing edge, face", te_face, 300.0 + 600.0 - 56.25},
      {0.0, "trailing edge, back", te_back, 300.0 - 600.0 - 56.25},
      {90.0, "leading edge, face", le_face, 300.0 - 150.0 + 225.0},
      {90.0, "leading edge, back", le_back, 300.0 - 150.0 - 225.0},
      {90.0, "trailing edge, face", te_face, 300.0 + 150.0 + 225.0},
      {90.0, "trailing edge, back", te_back, 300.0 + 150.0 - 225.0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(section_stress(section, c.beta, loads, c.point), c.stress, 1e-9)
        << "beta " << c.beta << ", " << c.corner;
  }
}

// The section carries exactly its loads: the stress integrated over the
// Clark Y section at 35 degrees gives back the centrifugal force and both
// moments. The integrals run over a fan of triangles with the edge-midpoint
// rule, exact for the quadratic integrands, independent of the section's
// principal axes.
TEST(BladeStrength, StressesOfAClarkYSectionBalanceItsLoads) {
  const AirfoilSection af;
  const std::vector<PlanePoint> outline = section_outline(unit_section(af), 5.0, 0.8);
  const SectionProperties section = section_properties(outline);
  StationLoads loads;
  loads.centrifugal = 900.0;
  loads.thrust_moment = 350.0;
  loads.torque_moment = 120.0;
  const double beta = 35.0;
  const double c = std::cos(beta * kPi / 180.0);
  const double s = std::sin(beta * kPi / 180.0);
  double area = 0.0;
  double first_p = 0.0;
  double first_q = 0.0;
  auto each_midpoint = [&](auto&& visit) {
    const PlanePoint o = outline[0];
    for (std::size_t k = 1; k + 1 < outline.size(); ++k) {
      const PlanePoint a = outline[k];
      const PlanePoint b = outline[k + 1];
      const double signed_area = 0.5 * ((a.p - o.p) * (b.q - o.q) - (b.p - o.p) * (a.q - o.q));
      const PlanePoint mids[] = {{(o.p + a.p) / 2, (o.q + a.q) / 2},
                                 {(a.p + b.p) / 2, (a.q + b.q) / 2},
                                 {(b.p + o.p) / 2, (b.q + o.q) / 2}};
      for (const PlanePoint& m : mids) visit(m, signed_area / 3.0);
    }
  };
  each_midpoint([&](PlanePoint m, double w) {
    area += w;
    first_p += w * m.p;
    first_q += w * m.q;
  });
  const double pc = first_p / area;
  const double qc = first_q / area;
  double force = 0.0;
  double about_t = 0.0;  // int sigma z dA
  double about_z = 0.0;  // int sigma t dA
  each_midpoint([&](PlanePoint m, double w) {
    const double sigma = section_stress(section, beta, loads, m);
    const double t = (m.p - pc) * c - (m.q - qc) * s;
    const double z = (m.p - pc) * s + (m.q - qc) * c;
    force += w * sigma;
    about_t += w * sigma * z;
    about_z += w * sigma * t;
  });
  const double sense = area < 0.0 ? -1.0 : 1.0;
  EXPECT_NEAR(sense * area, section.area, 1e-12);
  EXPECT_NEAR(sense * force, loads.centrifugal, 1e-9);
  EXPECT_NEAR(sense * about_t, -loads.thrust_moment, 1e-9);
  EXPECT_NEAR(sense * about_z, loads.torque_moment, 1e-9);
  // The principal axis of the cambered, flat-bottomed section leans off the
  // face, but only a little.
  EXPECT_NE(section.angle, 0.0);
  EXPECT_LT(std::abs(section.angle), 0.1);
}

// The outline of the Clark Y: the face from the trailing edge to the
// nose, the nose once, the back to the trailing edge's upper corner; its
// area is the trapezoid integral of the printed thickness.
TEST(BladeStrength, ClarkYOutlineFollowsThePrintedCoordinates) {
  const AirfoilSection af;
  const double chord = 6.0;
  const double t = 0.9;
  const std::vector<PlanePoint> outline = section_outline(unit_section(af), chord, t);
  ASSERT_EQ(outline.size(), 25u);
  EXPECT_EQ(outline.front().p, -chord);
  EXPECT_EQ(outline.front().q, 0.0);
  EXPECT_EQ(outline[12].p, 0.0);
  EXPECT_EQ(outline[12].q, 0.295 * t);
  EXPECT_EQ(outline.back().p, -chord);
  EXPECT_EQ(outline.back().q, 0.16 * t);
  double trapezoids = 0.0;
  for (int k = 1; k < 13; ++k) {
    const double left = af.YU(k) - af.YL(k);
    const double right = af.YU(k + 1) - af.YL(k + 1);
    trapezoids += 0.5 * (left + right) * (af.XC(k + 1) - af.XC(k));
  }
  EXPECT_NEAR(section_properties(outline).area, trapezoids * chord * t, 1e-12);
}

// The blade of the program's default stations, 52 in across: the
// centrifugal force at the root equals the mass outboard of it times
// omega^2 times that mass's centroid radius, both found here by a fine
// midpoint sum over the area, linear between stations.
TEST(BladeStrength, RootCentrifugalForceIsMassTimesCentroidRadius) {
  const DesignState s;
  const std::vector<StrengthStation> stations = strength_stations(s);
  const double rpm = 2700.0;
  const LoadCase c{LoadCaseKind::kOverspeed, rpm, {}};
  const BladeStrength result =
      check_blade_strength(stations, unit_section(s.airfoil), kBirch, {&c, 1}, 0.0, s.prop.DIAM);
  ASSERT_EQ(result.stations.size(), 9u);
  const int slices = 200000;
  double volume = 0.0;  // in^3
  double moment = 0.0;  // in^4
  for (std::size_t j = 0; j + 1 < result.stations.size(); ++j) {
    const double a = stations[j].radius;
    const double b = stations[j + 1].radius;
    const double area_a = result.stations[j].section.area;
    const double area_b = result.stations[j + 1].section.area;
    for (int k = 0; k < slices; ++k) {
      const double f = (k + 0.5) / slices;
      const double r = a + (b - a) * f;
      const double dv = (area_a + (area_b - area_a) * f) * (b - a) / slices;
      volume += dv;
      moment += dv * r;
    }
  }
  const double mass = 43.0 / 32.174 * volume / 1728.0;  // slug
  const double centroid = moment / volume / 12.0;       // ft
  const double expected = mass * omega(rpm) * omega(rpm) * centroid;
  EXPECT_NEAR(result.stations[0].cases[0].centrifugal / expected, 1.0, 1e-9);
  EXPECT_GT(expected, 1000.0);  // a real load: a ton or so for a 4 lb blade
  EXPECT_EQ(result.stations.back().cases[0].centrifugal, 0.0);
  EXPECT_FALSE(result.stations.back().stressed);
  EXPECT_TRUE(result.stations.back().passes);
  // Centrifugal load alone: tension everywhere, no compression.
  EXPECT_GT(result.stations[0].cases[0].tension, 0.0);
  EXPECT_EQ(result.stations[0].cases[0].compression, 0.0);
}

// Forty elements spaced as a blade-element analysis spaces them, loads of
// the whole two-bladed propeller: the root's bending moment from the thrust
// is (T / NB)(r_cp - r_root), and the in-plane moment about the axis is the
// torque of one blade; at the root it matches a fine sum of the torque
// force's moment.
TEST(BladeLoads, RootMomentsOfABladeElementLoad) {
  const double r0 = 10.4;
  const double tip = 52.0;
  const int n = 40;
  const int blades = 2;
  std::vector<double> edges;
  for (int k = 0; k <= n; ++k) {
    edges.push_back(r0 + (tip - r0) * (1.0 - std::cos(kPi * k / n)) / 2.0);
  }
  std::vector<double> thrust;
  std::vector<double> torque;
  for (int k = 0; k < n; ++k) {
    const double x = (0.5 * (edges[k] + edges[k + 1])) / tip;
    thrust.push_back(9.0 * x * x * std::sqrt(1.0 - x * x));
    torque.push_back(1.5 * x * std::sqrt(1.0 - x * x));
  }
  double total_thrust = 0.0;
  double thrust_moment = 0.0;
  double total_torque = 0.0;  // lb ft
  for (int k = 0; k < n; ++k) {
    const double width = edges[k + 1] - edges[k];
    total_thrust += thrust[k] * width;
    thrust_moment += thrust[k] * width * 0.5 * (edges[k] + edges[k + 1]);
    total_torque += torque[k] * width;
  }
  const double r_cp = thrust_moment / total_thrust;
  const std::vector<StrengthStation> blade = {{r0, 5.0, 1.0, 40.0, 0.2},
                                              {tip, 2.0, 0.3, 12.0, 0.15}};
  const std::vector<double> areas = {4.0, 0.5};
  const LoadCase c{LoadCaseKind::kDesign, 2400.0, {edges, thrust, torque, blades}};
  const StationLoads root = loads_at(r0, blade, areas, 43.0, c);
  EXPECT_NEAR(root.thrust_shear, total_thrust / blades, 1e-12 * total_thrust);
  EXPECT_NEAR(root.thrust_moment, total_thrust / blades * (r_cp - r0), 1e-10 * thrust_moment);
  const StationLoads axis = loads_at(0.0, blade, areas, 43.0, c);
  EXPECT_NEAR(axis.torque_moment, total_torque * 12.0 / blades, 1e-10 * total_torque);
  double torque_moment = 0.0;
  const int steps = 2000;
  for (int k = 0; k < n; ++k) {
    const double w = (edges[k + 1] - edges[k]) / steps;
    for (int j = 0; j < steps; ++j) {
      const double r = edges[k] + (j + 0.5) * w;
      torque_moment += (r - r0) * 12.0 * torque[k] / r * w / blades;
    }
  }
  EXPECT_NEAR(root.torque_moment / torque_moment, 1.0, 1e-6);
}

// The rectangular blade under 2 lb per inch at the design point compresses
// its root's back at 600 psi, more than the 500 psi allowed at a
// compressive strength of 2,000 psi: it fails there, and needs the thickness t with
// 6 M / (b t^2) = 500 psi, t = sqrt(1.2) in. The overspeed case stretches
// the root at 1000 psi and governs nowhere.
TEST(BladeStrength, AFailingStationGetsItsThicknessToPassAndTheAdvice) {
  const double edges[] = {10.0, 30.0};
  const double thrust[] = {2.0};
  const double torque[] = {0.0};
  // omega^2 (43 / 32.174) 1600 / 20736 lb = 1000 psi x 4 in^2.
  const double overspeed =
      std::sqrt(4000.0 * kIn4ToFt4 / (43.0 / 32.174 * 1600.0)) * 60.0 / (2.0 * kPi);
  const LoadCase cases[] = {{LoadCaseKind::kDesign, 0.0, {edges, thrust, torque, 1}},
                            {LoadCaseKind::kOverspeed, overspeed, {}}};
  const Wood weak{43.0, 16600.0, 2000.0, 4.0};
  const double needed = std::sqrt(1.2);
  const struct {
    const char* what;
    double tdmax;
    double toc;
    double tdmax_needed;
    std::vector<std::pair<int, double>> toc_needed;
  } advice[] = {
      {"TDMAX caps the root at 1 in", 1.0 / 60.0, 0.3, needed / 60.0, {}},
      {"TOC sets the root's thickness", 0.0, 0.25, 0.0, {{1, needed / 4.0}}},
      {"both must rise", 1.0 / 60.0, 0.25, needed / 60.0, {{1, needed / 4.0}}},
  };
  for (const auto& a : advice) {
    std::vector<StrengthStation> blade = rectangular_blade();
    blade[0].toc = a.toc;
    const BladeStrength result =
        check_blade_strength(blade, kRectangle, weak, cases, a.tdmax, 60.0);
    const StationStrength& root = result.stations[0];
    EXPECT_NEAR(root.cases[0].compression, 600.0, 1e-9) << a.what;
    EXPECT_NEAR(root.cases[1].tension, 1000.0, 1e-9) << a.what;
    EXPECT_EQ(root.cases[1].compression, 0.0) << a.what;
    EXPECT_FALSE(root.passes) << a.what;
    EXPECT_TRUE(root.stressed) << a.what;
    EXPECT_EQ(root.governing, 0) << a.what;
    EXPECT_EQ(root.sense, StressSense::kCompression) << a.what;
    EXPECT_NEAR(root.stress, 600.0, 1e-9) << a.what;
    EXPECT_EQ(root.allowable, 500.0) << a.what;
    EXPECT_NEAR(root.margin, -1.0 / 6.0, 1e-12) << a.what;
    EXPECT_NEAR(root.thickness_to_pass, needed, 1e-8) << a.what;
    EXPECT_EQ(result.failing, 1) << a.what;
    EXPECT_NEAR(result.tdmax_needed, a.tdmax_needed, 1e-9) << a.what;
    ASSERT_EQ(result.toc_needed.size(), a.toc_needed.size()) << a.what;
    for (std::size_t k = 0; k < a.toc_needed.size(); ++k) {
      EXPECT_EQ(result.toc_needed[k].first, a.toc_needed[k].first) << a.what;
      EXPECT_NEAR(result.toc_needed[k].second, a.toc_needed[k].second, 1e-8) << a.what;
    }
    // The station at 20 in: M = 100 lb in, 150 psi of compression, margin
    // 500 / 150 - 1, governs over the overspeed's tension of 1000 x (30^2 -
    // 20^2) / (30^2 - 10^2) = 625 psi, margin 4150 / 625 - 1.
    const StationStrength& mid = result.stations[1];
    EXPECT_TRUE(mid.passes) << a.what;
    EXPECT_EQ(mid.governing, 0) << a.what;
    EXPECT_EQ(mid.sense, StressSense::kCompression) << a.what;
    EXPECT_NEAR(mid.stress, 150.0, 1e-9) << a.what;
    EXPECT_NEAR(mid.cases[1].tension, 625.0, 1e-9) << a.what;
    EXPECT_EQ(mid.thickness_to_pass, 0.0) << a.what;
  }
  // At its thickness to pass the root passes, a hair thinner it fails.
  std::vector<StrengthStation> thicker = rectangular_blade();
  thicker[0].thickness = std::sqrt(1.2) * (1.0 + 1e-7);
  EXPECT_TRUE(check_blade_strength(thicker, kRectangle, weak, cases, 0.0, 60.0).stations[0].passes);
  thicker[0].thickness = std::sqrt(1.2) * (1.0 - 1e-7);
  EXPECT_FALSE(
      check_blade_strength(thicker, kRectangle, weak, cases, 0.0, 60.0).stations[0].passes);
}

// A station with no section, or loads that are not numbers, cannot be
// shown to carry anything: the station fails, it is not reported as
// unstressed.
TEST(BladeStrength, StationsThatCannotBeCheckedFail) {
  const double edges[] = {10.0, 30.0};
  const double thrust[] = {std::nan("")};
  const double torque[] = {0.0};
  const struct {
    const char* what;
    int chordless;  // station without chord, or -1
    LoadCase c;
    std::vector<std::string> rows;
  } cases[] = {
      {"no chord at 20 in",
       1,
       {LoadCaseKind::kOverspeed, 3000.0, {}},
       {"  20.00     1.000  NO SECTION                                     FAIL      NONE"}},
      {"thrust not a number",
       -1,
       {LoadCaseKind::kDesign, 2000.0, {edges, thrust, torque, 1}},
       {"  10.00     1.000  LOADS UNKNOWN                                  FAIL      NONE",
        "  20.00     1.000  LOADS UNKNOWN                                  FAIL      NONE"}},
  };
  for (const auto& c : cases) {
    std::vector<StrengthStation> blade = rectangular_blade();
    if (c.chordless >= 0) blade[static_cast<std::size_t>(c.chordless)].chord = 0.0;
    const BladeStrength result =
        check_blade_strength(blade, kRectangle, kBirch, {&c.c, 1}, 0.0, 60.0);
    EXPECT_EQ(result.failing, static_cast<int>(c.rows.size())) << c.what;
    for (const StationStrength& st : result.stations) {
      if (!st.passes) {
        EXPECT_FALSE(st.stressed) << c.what;
      }
    }
    const std::vector<std::string> lines = blade_strength_lines(result);
    for (const std::string& row : c.rows) {
      EXPECT_NE(std::find(lines.begin(), lines.end(), row), lines.end()) << c.what << "\n" << row;
    }
  }
}

// The stations of a design: the thickness the coordinates use, capped by
// TDMAX only when it is above 0; the overspeed rpm from the top of the
// engine table and the gear.
TEST(BladeStrength, StationsAndOverspeedOfADesign) {
  DesignState s;
  s.prop.DIAM = 60.0;
  s.prop.PITCH = 50.0;
  const struct {
    double tdmax;
    double root_thickness;
  } cases[] = {{0.0, 0.5365 * 4.5}, {0.015, 0.9}, {0.1, 0.5365 * 4.5}};
  for (const auto& c : cases) {
    s.airfoil.TDMAX = c.tdmax;
    const std::vector<StrengthStation> stations = strength_stations(s);
    ASSERT_EQ(stations.size(), 9u);
    EXPECT_NEAR(stations[0].thickness, c.root_thickness, 1e-12) << "TDMAX " << c.tdmax;
    EXPECT_EQ(stations[0].radius, 6.0);
    EXPECT_EQ(stations[8].radius, 30.0);
    EXPECT_NEAR(std::tan(stations[8].chord_angle * kPi / 180.0), 50.0 / (2.0 * kPi * 30.0), 1e-12);
  }
  EXPECT_DOUBLE_EQ(overspeed_rpm(s.engine, 1.0), 3080.0);
  EXPECT_DOUBLE_EQ(overspeed_rpm(s.engine, 2.0), 1540.0);
}

// Elements given by their midpoints, as a blade-element analysis reports
// them: the cosine-spaced edges come back from the root's radius; midpoints
// that cannot be the middles of elements are refused.
TEST(BladeLoads, ElementEdgesFromTheirMidpoints) {
  const double r0 = 7.0;
  const double tip = 35.0;
  const int n = 40;
  std::vector<double> edges;
  std::vector<double> mids;
  for (int k = 0; k <= n; ++k)
    edges.push_back(r0 + (tip - r0) * (1.0 - std::cos(kPi * k / n)) / 2.0);
  for (int k = 0; k < n; ++k) mids.push_back(0.5 * (edges[k] + edges[k + 1]));
  std::vector<double> rebuilt;
  ASSERT_TRUE(element_edges(r0, mids, rebuilt));
  ASSERT_EQ(rebuilt.size(), edges.size());
  for (std::size_t k = 0; k < edges.size(); ++k) EXPECT_NEAR(rebuilt[k], edges[k], 1e-9) << k;
  // Midpoints 1 in apart after a first element 4 in wide: the second would
  // end before it starts.
  const double bad[] = {9.0, 10.0};
  EXPECT_FALSE(element_edges(r0, bad, rebuilt));
  EXPECT_TRUE(rebuilt.empty());
}

// A design's check: its stations and wood from the state, the air-load
// cases as given, the overspeed case after them at 110% of the top of the
// rpm table, turned into propeller rpm by the gear.
TEST(BladeStrength, ADesignsCheckAddsTheOverspeedCase) {
  DesignState s;
  s.prop.GEAR = 2.0;
  s.shop.SAFETY = 3.0;
  const double edges[] = {5.2, 26.0};
  const double thrust[] = {5.0};
  const double torque[] = {1.0};
  const LoadCase air[] = {{LoadCaseKind::kStatic, 1100.0, {edges, thrust, torque, 2}},
                          {LoadCaseKind::kDesign, 1300.0, {edges, thrust, torque, 2}}};
  const BladeStrength result = check_design_strength(s, air);
  ASSERT_EQ(result.cases.size(), 3u);
  EXPECT_EQ(result.cases[0].kind, LoadCaseKind::kStatic);
  EXPECT_EQ(result.cases[1].kind, LoadCaseKind::kDesign);
  EXPECT_EQ(result.cases[2].kind, LoadCaseKind::kOverspeed);
  EXPECT_DOUBLE_EQ(result.cases[2].rpm, 1.1 * 2800.0 / 2.0);
  EXPECT_EQ(result.wood.safety, 3.0);
  ASSERT_EQ(result.stations.size(), 9u);
  EXPECT_NEAR(result.stations[0].station.thickness, 0.5365 * 4.5, 1e-12);  // TDMAX = 0
  EXPECT_GT(result.stations[0].cases[1].thrust_moment, 0.0);
  EXPECT_EQ(result.stations[0].cases[2].thrust_moment, 0.0);
}

// The block as printed, for the rectangular blade under 4 lb per inch at
// rest. At the root by hand: M_T = 800 lb in, 1200 psi flat-wise; M_Q =
// 12 x 0.5 (20 - 10 ln 3) = 54.08 lb in, 20.28 psi edge-wise; the
// centrifugal force, 407.1 psi at 1200 rpm, relieves the compression to
// 813.2 psi; the thickness t that passes solves 1200/t^2 + (20.28 -
// 407.1)/t = 500: 1.210 in.
TEST(BladeStrength, TheBlockReadsAsPrinted) {
  const double edges[] = {10.0, 30.0};
  const double thrust[] = {4.0};
  const double torque[] = {0.5};
  const double design_thrust[] = {1.0};
  const LoadCase cases[] = {{LoadCaseKind::kStatic, 1200.0, {edges, thrust, torque, 1}},
                            {LoadCaseKind::kDesign, 1300.0, {edges, design_thrust, torque, 1}},
                            {LoadCaseKind::kOverspeed, 2000.0, {}}};
  const Wood weak{43.0, 16600.0, 2000.0, 4.0};
  const BladeStrength result =
      check_blade_strength(rectangular_blade(), kRectangle, weak, cases, 1.0 / 60.0, 60.0);
  // clang-format off
  const std::vector<std::string> expected = {
      "",
      " BLADE STRENGTH",
      "",
      " WOODMOR, PSI         =  16600.0            ALLOWED TENSION=  4150.00    ",
      " WOODCMP, PSI         =  2000.00            ALLOWED COMPR  =  500.000    ",
      " SAFETY               =  4.00000            WOODRHO, LB/FT3=  43.0000    ",
      "",
      " STATIC        1200.0 PROPELLER RPM  full throttle at rest",
      " DESIGN        1300.0 PROPELLER RPM  the design point",
      " OVERSPEED     2000.0 PROPELLER RPM  centrifugal load alone, 110% of the top rpm",
      "",
      " RADIUS THICKNESS  GOVERNING CASE     STRESS ALLOWABLE   MARGIN RESULT    NEEDED",
      " INCHES    INCHES                        PSI       PSI                    INCHES",
      "",
      "  10.00     1.000  STATIC    COMPR     813.2     500.0    -0.39   FAIL     1.210",
      "  20.00     1.000  OVERSPEED TENS      706.8    4150.0     4.87   PASS",
      "  30.00     1.000  UNSTRESSED                                     PASS",
      "",
      " *** WARNING: THE BLADE FAILS THE STRENGTH CHECK AT 1 OF 3 STATIONS.",
      "     To pass, raise",
      "     TDMAX to at least 0.0202 (now 0.0167: no section thicker than 1.000 in),",
      "     TOC(1) (the station at 10.00 in) to at least 0.303 (now 0.250),",
      "     so that each failing station reaches the thickness it needs.",
      "",
      " NEEDED: the least thickness of the same section on the same chord and flat",
      " face that passes, the loads and the blade outboard held as they are.",
      "",
      " Not checked: fatigue, vibration, the glue lines and the hub's crushing",
      " under the bolts. SAFETY is an allowance for what is not analysed, not a",
      " fatigue check. Blade rake and offsets of the sections from the pitch axis",
      " are neglected.",
      "",
  };
  // clang-format on
  EXPECT_EQ(blade_strength_lines(result), expected);
}

}  // namespace
}  // namespace helixor

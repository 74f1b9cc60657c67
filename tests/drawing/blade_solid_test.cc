#include "drawing/blade_solid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>

#include "blade_fixture.h"

namespace helixor {
namespace {

using testing_fixture::fresh_directory;
using testing_fixture::have_tool;
using testing_fixture::kRADDEG;
using testing_fixture::run_output;
using testing_fixture::sample_design;

// The figure admesh reports after a label, e.g. "Number of parts       :     1".
double admesh_figure(const std::string& report, const std::string& label) {
  const std::size_t at = report.find(label);
  if (at == std::string::npos) return NAN;
  const std::size_t colon = report.find(':', at);
  return std::strtod(report.c_str() + colon + 1, nullptr);
}

// Shoelace area of the section's 13-point outline (the airfoil table as
// printed, straight between points), square inches.
double table_section_area(const StationFigures& st) {
  double twice = 0.0;
  std::vector<std::pair<double, double>> p;
  for (int k = 12; k >= 0; --k) p.push_back({st.x[k], st.yl[k]});
  for (int k = 1; k <= 12; ++k) p.push_back({st.x[k], st.yu[k]});
  for (std::size_t i = 0; i < p.size(); ++i) {
    const auto& a = p[i];
    const auto& b = p[(i + 1) % p.size()];
    twice += a.first * b.second - b.first * a.second;
  }
  return 0.5 * std::abs(twice);
}

struct SolidCase {
  const char* name;
  bool left_hand;
  int blades;
  double hub_thickness;
};

BladeDrawing solid_design(const SolidCase& c) {
  BladeDrawing design = sample_design();
  design.shop.left_hand = c.left_hand;
  design.blades = c.blades;
  design.shop.hub_thickness = c.hub_thickness;
  return design;
}

constexpr SolidCase kSolidCases[] = {
    {"right-hand two blades", false, 2, 4.5},
    {"left-hand two blades", true, 2, 4.5},
    {"right-hand three blades", false, 3, 4.5},
    {"root section deeper than the hub", false, 2, 3.0},
};

// The mesh tool finds one closed part with consistent facets: every edge
// shared by two facets, none degenerate, none wound against its neighbours,
// none with a normal that needed fixing; and its volume is the mesh's own.
TEST(BladeStl, MeshToolFindsOneClosedConsistentPart) {
  if (!have_tool("admesh")) GTEST_SKIP() << "admesh is not installed";
  for (const SolidCase& c : kSolidCases) {
    SCOPED_TRACE(c.name);
    const BladeDrawing design = solid_design(c);
    const std::filesystem::path path = fresh_directory() / "BLADE.STL";
    const WriteResult result = write_blade_stl(design, path.string());
    ASSERT_EQ(result.status, WriteStatus::kWritten) << result.message;
    const std::string report = run_output("admesh '" + path.string() + "' 2>&1");
    EXPECT_EQ(admesh_figure(report, "Number of parts"), 1.0) << report;
    for (const char* label :
         {"Facets with 1 disconnected edge", "Facets with 2 disconnected edges",
          "Facets with 3 disconnected edges", "Degenerate facets", "Edges fixed", "Facets removed",
          "Facets added", "Facets reversed", "Backwards edges", "Normals fixed"}) {
      EXPECT_EQ(admesh_figure(report, label), 0.0) << label << "\n" << report;
    }
    const double volume = mesh_volume(propeller_mesh(design, propeller_geometry(design)));
    EXPECT_NEAR(admesh_figure(report, "Volume"), volume, 1e-3 * volume) << report;
    EXPECT_NE(report.find("UNITS INCHES"), std::string::npos) << report;
  }
}

// Extents against hand figures: tip to tip the diameter; the face through
// the root's trailing-edge corner on the chord line, (c/2) sin(angle) below
// the stacking axis (57.86 degrees, 4.5 in chord: 1.9052 in); the hub
// thickness above it.
TEST(BladeStl, ExtentsAreTheDiameterAndTheBlankDepth) {
  for (const SolidCase& c : kSolidCases) {
    SCOPED_TRACE(c.name);
    const BladeDrawing design = solid_design(c);
    const PropellerGeometry g = propeller_geometry(design);
    const Mesh mesh = propeller_mesh(design, g);
    double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
    for (const auto& v : mesh.vertices) {
      for (int a = 0; a < 3; ++a) {
        lo[a] = std::min(lo[a], v[static_cast<std::size_t>(a)]);
        hi[a] = std::max(hi[a], v[static_cast<std::size_t>(a)]);
      }
    }
    const StationFigures& root = design.stations.front();
    const double face = -0.5 * root.chord * std::sin(root.chord_angle_deg / kRADDEG);
    EXPECT_NEAR(face, -1.9052, 1e-4);
    EXPECT_NEAR(lo[2], face, 1e-9);
    if (c.blades == 2) {
      EXPECT_NEAR(lo[0], -30.0, 1e-9);
      EXPECT_NEAR(hi[0], 30.0, 1e-9);
    } else {
      EXPECT_NEAR(hi[0], 30.0, 1e-9);  // blade 1's tip; the others stand at 120 degrees
    }
    // The hub is the deepest part unless the root section is deeper.
    if (c.hub_thickness == 4.5) {
      EXPECT_NEAR(hi[2], face + 4.5, 1e-9);
    } else {
      EXPECT_GT(hi[2], face + 3.0 + 0.5);
      EXPECT_TRUE(g.root_deeper_than_hub);
    }
    EXPECT_NEAR(hi[2] - lo[2], g.blank_depth, 1e-9);
  }
}

// Area of the mesh's cross-section in the plane X = x, measured by cutting
// every triangle that crosses it (the cut segments, oriented by the
// triangles' winding, enclose the section).
double slice_area(const Mesh& mesh, double x) {
  double twice = 0.0;
  for (const auto& t : mesh.triangles) {
    std::vector<std::pair<double, double>> cut;
    for (int e = 0; e < 3; ++e) {
      const auto& a = mesh.vertices[static_cast<std::size_t>(t[static_cast<std::size_t>(e)])];
      const auto& b =
          mesh.vertices[static_cast<std::size_t>(t[static_cast<std::size_t>((e + 1) % 3)])];
      if ((a[0] < x) != (b[0] < x)) {
        const double u = (x - a[0]) / (b[0] - a[0]);
        cut.push_back({a[1] + u * (b[1] - a[1]), a[2] + u * (b[2] - a[2])});
      }
    }
    if (cut.size() != 2) continue;
    twice += cut[0].first * cut[1].second - cut[1].first * cut[0].second;
  }
  return 0.5 * std::abs(twice);
}

// The stations' areas integrated along the radius from station from + 1
// outwards, by the trapezoidal rule.
double trapezoid_of_stations(const BladeDrawing& design, std::size_t from) {
  double v = 0.0;
  for (std::size_t i = from; i + 1 < design.stations.size(); ++i) {
    v += 0.5 *
         (table_section_area(design.stations[i]) + table_section_area(design.stations[i + 1])) *
         (design.stations[i + 1].radius - design.stations[i].radius);
  }
  return v;
}

// The blade outboard of a station is the section-area integral: dropping
// the stations beyond the 5th takes away, from every blade, the stations'
// areas integrated along the radius by the trapezoidal rule (the solid
// follows the templates' smooth curve, not straight lines between the 13
// points, and is ruled between stations: within 0.5%).
TEST(BladeStl, BladeVolumeIsTheSectionAreaIntegral) {
  for (const SolidCase& c : kSolidCases) {
    SCOPED_TRACE(c.name);
    const BladeDrawing design = solid_design(c);
    BladeDrawing inner = design;
    inner.stations.resize(5);
    const double full = mesh_volume(propeller_mesh(design, propeller_geometry(design)));
    const double cut = mesh_volume(propeller_mesh(inner, propeller_geometry(inner)));
    const double hand = c.blades * trapezoid_of_stations(design, 4);
    EXPECT_NEAR(full - cut, hand, 0.005 * hand);
  }
}

// The whole: the hub prism (its circle with the shanks, less the bore)
// times its thickness; for each blade the blend from the hub's rectangle
// (shank width x hub thickness) to the root section by Simpson's rule, its
// middle section measured on the mesh, and the stations' area integral.
TEST(BladeStl, TotalVolumeIsHubBlendAndBlades) {
  for (const SolidCase& c : kSolidCases) {
    SCOPED_TRACE(c.name);
    const BladeDrawing design = solid_design(c);
    const PropellerGeometry g = propeller_geometry(design);
    const Mesh mesh = propeller_mesh(design, g);
    const double rh = 0.5 * design.shop.hub_diameter;
    const double w = g.shank_width;
    const double xs = std::sqrt(rh * rh - 0.25 * w * w);
    const double segment = rh * rh * std::asin(0.5 * w / rh) - xs * 0.5 * w;  // beyond a flat
    const double plan = std::numbers::pi * rh * rh - c.blades * segment + c.blades * (rh - xs) * w -
                        std::numbers::pi * 0.25 * design.shop.bore * design.shop.bore;
    const double r1 = design.stations[0].radius;
    const double blend = (r1 - rh) / 6.0 *
                         (w * c.hub_thickness + 4.0 * slice_area(mesh, 0.5 * (rh + r1)) +
                          table_section_area(design.stations[0]));
    const double hand =
        plan * c.hub_thickness + c.blades * (blend + trapezoid_of_stations(design, 0));
    EXPECT_NEAR(mesh_volume(mesh), hand, 0.005 * hand);
  }
}

// A left-hand propeller is the right-hand one's mirror image, so that it
// turns the other way with the same thrust; on both the leading edge is
// raised towards the flight direction.
TEST(BladeStl, LeftHandIsTheMirrorImageWithTheLeadingEdgeAhead) {
  BladeDrawing right = sample_design();
  BladeDrawing left = sample_design();
  left.shop.left_hand = true;
  const Mesh r = propeller_mesh(right, propeller_geometry(right));
  const Mesh l = propeller_mesh(left, propeller_geometry(left));
  ASSERT_EQ(r.vertices.size(), l.vertices.size());
  for (std::size_t i = 0; i < r.vertices.size(); ++i) {
    EXPECT_EQ(l.vertices[i][0], r.vertices[i][0]);
    EXPECT_EQ(l.vertices[i][1], -r.vertices[i][1]);
    EXPECT_EQ(l.vertices[i][2], r.vertices[i][2]);
  }
  EXPECT_NEAR(mesh_volume(l), mesh_volume(r), 1e-9 * mesh_volume(r));
  EXPECT_GT(mesh_volume(r), 0.0);
  // At blade 1's tip the highest point is the leading edge's side: ahead in
  // the motion (+Y for right-hand rotation, -Y for left-hand).
  for (const auto* mesh : {&r, &l}) {
    const std::array<double, 3>* top = nullptr;
    for (const auto& v : mesh->vertices) {
      if (std::abs(v[0] - 30.0) < 1e-9 && (top == nullptr || v[2] > (*top)[2])) top = &v;
    }
    ASSERT_NE(top, nullptr);
    EXPECT_GT((*top)[1] * (mesh == &r ? 1.0 : -1.0), 0.0);
  }
}

TEST(BladeStl, HeaderStatesInchesAndTheCountMatchesTheFile) {
  const BladeDrawing design = sample_design();
  const std::filesystem::path path = fresh_directory() / "BLADE.STL";
  ASSERT_EQ(write_blade_stl(design, path.string()).status, WriteStatus::kWritten);
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), 84u);
  EXPECT_NE(bytes.substr(0, 80).find("UNITS INCHES"), std::string::npos);
  EXPECT_NE(bytes.substr(0, 5), "solid");  // never taken for a text STL
  std::uint32_t count = 0;
  std::memcpy(&count, bytes.data() + 80, 4);
  EXPECT_EQ(bytes.size(), 84u + 50u * count);
  EXPECT_EQ(count, propeller_mesh(design, propeller_geometry(design)).triangles.size());
}

// The solid in millimetres is the one in inches times 25.4, vertex by
// vertex to float rounding, with its header saying so.
TEST(BladeStl, MillimetresAreTheInchesTimes25Point4) {
  BladeDrawing design = sample_design();
  const std::filesystem::path dir = fresh_directory();
  ASSERT_EQ(write_blade_stl(design, (dir / "IN.STL").string()).status, WriteStatus::kWritten);
  design.shop.stl_millimetres = true;
  ASSERT_EQ(write_blade_stl(design, (dir / "MM.STL").string()).status, WriteStatus::kWritten);
  auto read = [](const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const std::string in = read(dir / "IN.STL");
  const std::string mm = read(dir / "MM.STL");
  ASSERT_EQ(in.size(), mm.size());
  EXPECT_NE(mm.substr(0, 80).find("UNITS MM,"), std::string::npos);
  EXPECT_EQ(in.substr(80, 4), mm.substr(80, 4));
  const std::size_t count = (in.size() - 84) / 50;
  for (std::size_t t = 0; t < count; ++t) {
    for (int k = 0; k < 12; ++k) {
      float a = 0.0f;
      float b = 0.0f;
      const std::size_t at = 84 + 50 * t + 4 * static_cast<std::size_t>(k);
      std::memcpy(&a, in.data() + at, 4);
      std::memcpy(&b, mm.data() + at, 4);
      if (k < 3) {
        EXPECT_NEAR(b, a, 1e-5) << "normal of triangle " << t;  // unchanged by the scale
      } else {
        EXPECT_NEAR(b, 25.4 * a, 1e-6 * std::max(1.0, 25.4 * std::abs(a))) << "triangle " << t;
      }
    }
  }
  std::filesystem::remove_all(dir);
}

TEST(BladeStl, UnbuildableHubIsReportedAndLeavesNoFile) {
  BladeDrawing design = sample_design();
  design.shop.hub_diameter = 13.0;  // reaches past the root station at 6 in
  const std::filesystem::path dir = fresh_directory();
  const std::filesystem::path path = dir / "BLADE.STL";
  const WriteResult result = write_blade_stl(design, path.string());
  EXPECT_EQ(result.status, WriteStatus::kNotWritten);
  EXPECT_EQ(result.message, "*** " + path.string() +
                                " NOT WRITTEN: THE HUB (RADIUS 6.500 IN) REACHES THE ROOT STATION "
                                "(RADIUS 6.000 IN)");
  EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST(ShopWeights, WoodWeightIsVolumeInCubicFeetTimesDensity) {
  EXPECT_DOUBLE_EQ(wood_weight(1728.0, 43.0), 43.0);
  EXPECT_DOUBLE_EQ(wood_weight(432.0, 40.0), 10.0);
}

}  // namespace
}  // namespace helixor

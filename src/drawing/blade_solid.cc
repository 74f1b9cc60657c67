/*
 * Turns a blade drawing into one triangle mesh of the whole propeller and writes it as a binary
 * STL file. Control runs from write_blade_stl through the shop check, the geometry, the mesh and
 * the mesh check, and a problem found by either check ends the run before any STL bytes are built.
 * The mesh is made blade by blade in inches, each blade adding its loft, tip, shank sides and
 * stretch of hub rim, and the bore and the two hub faces then close it. Surfaces that meet use the
 * same vertex indices, so the order in which outlines are collected matters as much as the points
 * themselves.
 */
#include "drawing/blade_solid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <utility>

#include "support/file_commit.h"
#include "support/unit_factors.h"

namespace helixor {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Collects vertices and the triangles that index them. Vertices are not merged by position, so two
// surfaces join only when the caller passes both the same index.
class MeshBuilder {
 public:
  int add(double x, double y, double z) {
    mesh_.vertices.push_back({x, y, z});
    return static_cast<int>(mesh_.vertices.size()) - 1;
  }
  void triangle(int a, int b, int c) { mesh_.triangles.push_back({a, b, c}); }
  // A quad a-b-c-d wound outward, as two triangles.
  void quad(int a, int b, int c, int d) {
    triangle(a, b, c);
    triangle(a, c, d);
  }
  // The vertex's angle about the Z axis, moved from atan2's range into 0 to one turn so that the
  // loops of annulus can be sorted by it.
  double angle(int v) const {
    const auto& p = mesh_.vertices[static_cast<std::size_t>(v)];
    const double a = std::atan2(p[1], p[0]);
    return a < 0.0 ? a + kTwoPi : a;
  }
  Mesh take() { return std::move(mesh_); }

  // The ring between an outer loop and an inner loop, both anticlockwise
  // about +Z and star-shaped about the axis, wound towards +Z (up) or -Z.
  void annulus(const std::vector<int>& outer, const std::vector<int>& inner, bool up) {
    // Both loops are walked together from their lowest angles. Each pass makes one triangle and
    // advances one loop, so the ring takes as many triangles as the two loops have points
    // together.
    const std::vector<int> o = from_lowest_angle(outer);
    const std::vector<int> in = from_lowest_angle(inner);
    const std::vector<double> ao = unrolled(o), ai = unrolled(in);
    const std::size_t no = o.size(), ni = in.size();
    std::size_t i = 0, j = 0;
    auto at = [](const std::vector<int>& loop, std::size_t k) { return loop[k % loop.size()]; };
    while (i < no || j < ni) {
      // Advance the loop whose next point comes first in angle, the outer one on a tie: with next
      // angles of 0.2 outside and 0.3 inside, the outer steps. Once one loop is used up the other
      // takes the remaining steps, and the short-circuit tests keep both indices within the
      // unrolled lists.
      const bool outer_step = i < no && (j == ni || ao[i + 1] <= ai[j + 1]);
      int a, b, c;
      if (outer_step) {
        a = at(o, i);
        b = at(o, i + 1);
        c = at(in, j);
        ++i;
      } else {
        a = at(in, j);
        b = at(o, i);
        c = at(in, j + 1);
        ++j;
      }
      if (up) {
        // Both kinds of step list a, b, c anticlockwise as seen from +Z; swapping two corners
        // turns the facet towards -Z.
        triangle(a, b, c);
      } else {
        triangle(a, c, b);
      }
    }
  }

 private:
  std::vector<int> from_lowest_angle(const std::vector<int>& loop) const {
    std::size_t start = 0;
    for (std::size_t k = 1; k < loop.size(); ++k) {
      if (angle(loop[k]) < angle(loop[start])) start = k;
    }
    std::vector<int> out(loop.begin() + static_cast<std::ptrdiff_t>(start), loop.end());
    out.insert(out.end(), loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(start));
    return out;
  }
  // Angles of the loop's points, then the first again a turn later.
  std::vector<double> unrolled(const std::vector<int>& loop) const {
    std::vector<double> a;
    double turn = 0.0;
    for (int v : loop) {
      double value = angle(v) + turn;
      // A drop in angle is read as passing the zero direction and adds a turn, so the loop's
      // points must run in order of angle.
      if (!a.empty() && value < a.back()) {
        turn += kTwoPi;
        value += kTwoPi;
      }
      a.push_back(value);
    }
    a.push_back(angle(loop.front()) + kTwoPi);
    return a;
  }

  Mesh mesh_;
};

// One blade's vertex indices, section by section.
using BladeRings = std::vector<std::vector<int>>;

}  // namespace

Mesh propeller_mesh(const BladeDrawing& drawing, const PropellerGeometry& g) {
  // A blade count of zero or less is built as two blades, which also keeps the divisions by blades
  // below valid.
  const int blades = drawing.blades > 0 ? drawing.blades : 2;
  MeshBuilder m;
  const double z0 = g.face_z;
  const double z1 = g.hub_top_z;
  const double half = 0.5 * g.shank_width;
  const double shank_angle = std::atan2(half, g.shank_x);
  std::vector<int> top_outline, bottom_outline;
  std::vector<std::pair<int, int>> corner_a, arc_end;  // (face, back) vertices

  for (int k = 0; k < blades; ++k) {
    const double phi = kTwoPi * k / blades;
    const double cp = std::cos(phi), sp = std::sin(phi);
    // Takes a point in the blade's own frame, x outward along the blade and t across it, and turns
    // it by phi about the shaft; z is unchanged.
    auto add = [&](double x, double t, double z) {
      return m.add(x * cp - t * sp, x * sp + t * cp, z);
    };

    BladeRings rings;
    for (const CrossSection& section : g.sections) {
      std::vector<int> ring;
      for (const CrossPoint& p : section.points) ring.push_back(add(section.x, p.t, p.z));
      rings.push_back(std::move(ring));
    }
    // The loft, section to section.
    for (std::size_t s = 0; s + 1 < rings.size(); ++s) {
      const std::vector<int>& a = rings[s];
      const std::vector<int>& b = rings[s + 1];
      // Point i of one section is joined to point i of the next, so every section must have the
      // same number of points in the same order.
      const std::size_t n = a.size();
      for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        m.quad(a[i], a[j], b[j], b[i]);
      }
    }
    // The flat tip, in strips from the trailing edge to the nose.
    {
      const std::vector<int>& tip = rings.back();
      // The outline runs along the face from the trailing edge to the nose, then returns along the
      // back, so point i faces point last - i. With nose 3 and last 6 the strips are 0-1-5-6 and
      // 1-2-4-5, and triangle 2-3-4 closes the nose. The pieces meet only when last is twice nose.
      const int nose = g.sections.back().nose;
      const int last = static_cast<int>(tip.size()) - 1;
      for (int i = 0; i < nose - 1; ++i) {
        m.quad(tip[static_cast<std::size_t>(i)], tip[static_cast<std::size_t>(i + 1)],
               tip[static_cast<std::size_t>(last - i - 1)],
               tip[static_cast<std::size_t>(last - i)]);
      }
      m.triangle(tip[static_cast<std::size_t>(nose - 1)], tip[static_cast<std::size_t>(nose)],
                 tip[static_cast<std::size_t>(nose + 1)]);
    }

    // The hub's rim from this blade's shank to the next one's.
    const std::vector<int>& rect = rings.front();
    const int nose = g.sections.front().nose;
    const std::size_t last = rect.size() - 1;
    // The four corners where the shank leaves the hub: a on the trailing side, c on the leading
    // side, 0 at the face and 1 at the back.
    const int a0 = add(g.shank_x, -half, z0), a1 = add(g.shank_x, -half, z1);
    const int c0 = add(g.shank_x, half, z0), c1 = add(g.shank_x, half, z1);
    // Shank sides, trailing then leading.
    m.quad(a0, rect[0], rect[last], a1);
    m.quad(rect[static_cast<std::size_t>(nose)], c0, c1, rect[static_cast<std::size_t>(nose + 1)]);
    top_outline.push_back(a1);
    bottom_outline.push_back(a0);
    // Outlines must run anticlockwise for annulus. The back's points are stored from leading to
    // trailing, so they are added in reverse, while the face's points are already in order.
    for (std::size_t i = last; i > static_cast<std::size_t>(nose); --i)
      top_outline.push_back(rect[i]);
    for (std::size_t i = 0; i <= static_cast<std::size_t>(nose); ++i)
      bottom_outline.push_back(rect[i]);
    top_outline.push_back(c1);
    bottom_outline.push_back(c0);
    // The arc to the next shank, in the blade's own turn.
    const double from = shank_angle;
    const double to = kTwoPi / blades - shank_angle;
    // The arc gets its share of a full circle's kCirclePoints, rounded up. With two blades and a
    // shank_angle of pi/8 it spans 3 pi/4, or three eighths of them. At least one step is kept,
    // however short the arc.
    const int steps =
        std::max(1, static_cast<int>(std::ceil((to - from) / (kTwoPi / kCirclePoints))));
    int p0 = c0, p1 = c1;
    // Only the points between the corners are made here. The arc starts at this blade's c corner
    // and ends at the next blade's a corner, which does not exist yet, so its last wall piece
    // waits until all the blades are built.
    for (int s = 1; s < steps; ++s) {
      const double a = from + (to - from) * s / steps;
      const double x = g.hub_radius * std::cos(a), t = g.hub_radius * std::sin(a);
      const int q0 = add(x, t, z0), q1 = add(x, t, z1);
      m.quad(p0, q0, q1, p1);
      top_outline.push_back(q1);
      bottom_outline.push_back(q0);
      p0 = q0;
      p1 = q1;
    }
    corner_a.push_back({a0, a1});
    arc_end.push_back({p0, p1});
  }
  // Each arc's last wall piece reaches the next blade's first corner.
  for (int k = 0; k < blades; ++k) {
    const auto [p0, p1] = arc_end[static_cast<std::size_t>(k)];
    // The remainder brings the last blade's arc back to the first blade's corner and closes the
    // rim.
    const auto [q0, q1] = corner_a[static_cast<std::size_t>((k + 1) % blades)];
    m.quad(p0, q0, q1, p1);
  }
  // The bore's wall, facing the shaft.
  std::vector<int> bore0, bore1;
  for (int i = 0; i < kCirclePoints; ++i) {
    // The half step keeps the bore's points off the zero direction, where rounding could move
    // angle() from almost nothing to almost a full turn.
    const double a = kTwoPi * (i + 0.5) / kCirclePoints;
    const double x = g.bore_radius * std::cos(a), y = g.bore_radius * std::sin(a);
    bore0.push_back(m.add(x, y, z0));
    bore1.push_back(m.add(x, y, z1));
  }
  for (int i = 0; i < kCirclePoints; ++i) {
    const std::size_t p = static_cast<std::size_t>(i),
                      q = static_cast<std::size_t>((i + 1) % kCirclePoints);
    m.quad(bore0[p], bore1[p], bore1[q], bore0[q]);
  }
  // The hub's back (forward, up) and face (aft, down).
  m.annulus(top_outline, bore1, true);
  m.annulus(bottom_outline, bore0, false);
  Mesh mesh = m.take();
  // A left-hand propeller is the mirror image: Y reversed, and with it the
  // winding, so that the triangles still face outward.
  if (drawing.shop.left_hand) {
    for (auto& v : mesh.vertices) v[1] = -v[1];
    for (auto& t : mesh.triangles) std::swap(t[1], t[2]);
  }
  return mesh;
}

// Adds the signed volumes of the tetrahedra from the origin to each facet. Facet (1,0,0), (0,1,0),
// (0,0,1) gives 1, then 1/6 after the division. The sum is the solid's volume only for a closed
// mesh, and is positive when the facets face outward.
double mesh_volume(const Mesh& mesh) {
  double six = 0.0;
  for (const auto& t : mesh.triangles) {
    const auto& a = mesh.vertices[static_cast<std::size_t>(t[0])];
    const auto& b = mesh.vertices[static_cast<std::size_t>(t[1])];
    const auto& c = mesh.vertices[static_cast<std::size_t>(t[2])];
    six += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
           a[2] * (b[0] * c[1] - b[1] * c[0]);
  }
  return six / 6.0;
}

// Returns an empty string when the mesh passes, otherwise the message to report.
std::string check_mesh(const Mesh& mesh) {
  if (mesh.triangles.empty()) return "THE SOLID HAS NO FACETS";
  // The vertices as the file stores them.
  std::vector<std::array<float, 3>> stored;
  stored.reserve(mesh.vertices.size());
  double extent = 0.0;
  for (const auto& v : mesh.vertices) {
    std::array<float, 3> f{};
    for (int k = 0; k < 3; ++k) {
      if (!std::isfinite(v[static_cast<std::size_t>(k)]))
        return "THE SOLID HAS A POINT THAT IS NOT A NUMBER";
      // Points that differ in double can become equal as floats, leaving a facet with no area,
      // which is why the test below uses the stored values.
      f[static_cast<std::size_t>(k)] = static_cast<float>(v[static_cast<std::size_t>(k)]);
      extent = std::max(extent, std::abs(v[static_cast<std::size_t>(k)]));
    }
    stored.push_back(f);
  }
  // A facet is degenerate when its area, computed from the stored points,
  // is negligible against the solid's size: it has no normal a slicer can
  // trust.
  const double least_twice_area = 1e-10 * extent * extent;
  std::size_t degenerate = 0;
  for (const auto& t : mesh.triangles) {
    const auto& a = stored[static_cast<std::size_t>(t[0])];
    const auto& b = stored[static_cast<std::size_t>(t[1])];
    const auto& c = stored[static_cast<std::size_t>(t[2])];
    const double u[3] = {double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]};
    const double v[3] = {double(c[0]) - a[0], double(c[1]) - a[1], double(c[2]) - a[2]};
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                         u[0] * v[1] - u[1] * v[0]};
    // The comparison is negated so that an area that is not a number also counts as degenerate.
    if (!(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) > least_twice_area)) ++degenerate;
  }
  if (degenerate > 0) {
    return "THE SOLID HAS " + std::to_string(degenerate) +
           " DEGENERATE FACETS (SECTIONS TOO THIN TO MODEL; CHECK TOC AND TDMAX)";
  }
  return "";
}

// Cubic inches become cubic feet through 1728, so density is per cubic foot: 864 cubic inches at
// 40 weigh 20.
double wood_weight(double volume, double density) { return volume / 1728.0 * density; }

// The result is 84 bytes plus 50 for each facet, so 12 facets make 684. The header is padded with
// spaces or cut to 80 bytes.
std::string stl_bytes(const Mesh& mesh, const std::string& header) {
  std::string out(80, ' ');
  std::memcpy(out.data(), header.data(), std::min<std::size_t>(header.size(), 80));
  auto put_u32 = [&](std::uint32_t v) {
    // Shifting out the lowest byte first gives little-endian output whatever the machine's own
    // byte order: 12 becomes 0C 00 00 00.
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>((v >> (8 * b)) & 0xFF));
  };
  auto put_float = [&](double v) {
    const float f = static_cast<float>(v);
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    put_u32(bits);
  };
  put_u32(static_cast<std::uint32_t>(mesh.triangles.size()));
  for (const auto& t : mesh.triangles) {
    const auto& a = mesh.vertices[static_cast<std::size_t>(t[0])];
    const auto& b = mesh.vertices[static_cast<std::size_t>(t[1])];
    const auto& c = mesh.vertices[static_cast<std::size_t>(t[2])];
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // The normal follows the winding by the right-hand rule. A facet without area gets a zero
    // normal instead of a division by zero.
    for (double& x : n) x = length > 0.0 ? x / length : 0.0;
    for (double x : n) put_float(x);
    for (const auto* p : {&a, &b, &c}) {
      for (double x : *p) put_float(x);
    }
    out.push_back('\0');
    out.push_back('\0');
  }
  return out;
}

WriteResult write_blade_stl(const BladeDrawing& drawing, const std::string& path) {
  if (const std::string problem = check_shop(drawing); !problem.empty()) {
    return reject_figures(path, problem);
  }
  const PropellerGeometry geometry = propeller_geometry(drawing);
  const Mesh mesh = propeller_mesh(drawing, geometry);
  // The mesh is checked in inches, before any scaling. The area limit scales with the solid, so
  // the unit has little bearing on the verdict.
  if (const std::string fault = check_mesh(mesh); !fault.empty()) {
    return reject_figures(path, fault);
  }
  // Millimetres where the shop asks for them: 3-D printers and slicers
  // assume them. The header says which.
  const bool mm = drawing.shop.stl_millimetres;
  // Filled only for millimetres; in inches the mesh is written as it stands, without a copy.
  Mesh scaled;
  if (mm) {
    scaled = mesh;
    for (auto& v : scaled.vertices) {
      for (double& x : v) x *= unit::kMmPerIn;
    }
  }
  const bool fit = drawing.construction.fit();
  // Each form of this text must fit the 80 bytes stl_bytes keeps. With INCHES both come to 78, the
  // NOT FOR CONSTRUCTION one because its axis note is shorter.
  const std::string header = std::string("HELIXOR PROPELLER SOLID, ") +
                             (fit ? "UNITS " : "NOT FOR CONSTRUCTION, ") + (mm ? "MM" : "INCHES") +
                             (fit ? ", Z FORWARD ALONG THE SHAFT" : ", Z FORWARD") +
                             ", X ON BLADE 1";
  const std::string bytes = stl_bytes(mm ? scaled : mesh, header);
  return write_whole_file(path, bytes);
}

}  // namespace helixor

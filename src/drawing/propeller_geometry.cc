/*
 * Turns the blade drawing's stations and shop figures into placed cross sections, a hub and a
 * wooden blank. section_outline samples a station's curve, place_point turns it to the blade
 * angle, and propeller_geometry puts a hub rectangle ahead of the placed stations and derives
 * heights, shank and blank from them. The rectangle copies the root's point count and order, so
 * that blend can join the two point by point. Run check_shop first, because propeller_geometry
 * repeats its sums without testing them.
 */
#include "drawing/propeller_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace helixor {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
// The shank is at least this much wider than the bore, inches.
constexpr double kShankOverBore = 0.5;

std::string inches(double value) { return format_fixed(value, 3) + " IN"; }

// The blades' shanks leave the hub no closer together than this share of
// the angle between blades.
double shank_width_limit(double hub_radius, int blades) {
  // The width is the chord that 0.8 of the blade angle cuts from the hub circle. Two blades on a 3
  // in radius give 6 sin 72 degrees, about 5.71 in. Counts below two are taken as two.
  const int n = std::max(blades, 2);
  return 2.0 * hub_radius * std::sin(0.8 * std::numbers::pi / n);
}

double root_plan_width(const CrossSection& root) {
  // Twice the farthest reach from t = 0, because the hub's rectangle is centred there: a root from
  // -2 to 3 gives 6, not 5.
  double half = 0.0;
  for (const CrossPoint& p : root.points) half = std::max(half, std::abs(p.t));
  return 2.0 * half;
}

CrossSection placed_section(const StationFigures& st) {
  CrossSection section;
  section.x = st.radius;
  const std::vector<SectionPoint> outline = section_outline(st);
  for (const SectionPoint& p : outline) section.points.push_back(place_point(st, p));
  // Placing keeps the order of the points, so the outline's middle index serves the section too.
  section.nose = static_cast<int>(outline.size() / 2);
  return section;
}

// Lengths along the outline from its first point, per point.
std::vector<double> running_length(const std::vector<SectionPoint>& p, std::size_t from,
                                   std::size_t to) {
  // The entry at from stays 0, so a run that starts past the nose is measured from its own first
  // point.
  std::vector<double> length(p.size(), 0.0);
  for (std::size_t i = from + 1; i <= to; ++i) {
    length[i] = length[i - 1] + std::hypot(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y);
  }
  return length;
}

// The hub's end of a blade: the rectangle width x (face_z, hub_top_z) at the
// hub's radius, its points matched to the root section's: the face points
// along the face, the back points along the back, in proportion to their
// distance along the root's outline; the leading and trailing sides are
// straight.
CrossSection hub_rectangle(const StationFigures& root, double x, double width, double face_z,
                           double top_z) {
  const std::vector<SectionPoint> outline = section_outline(root);
  const std::size_t nose = outline.size() / 2;
  const std::size_t last = outline.size() - 1;
  const std::vector<double> face = running_length(outline, 0, nose);
  const std::vector<double> back = running_length(outline, nose + 1, last);
  CrossSection rect;
  rect.x = x;
  rect.nose = static_cast<int>(nose);
  for (std::size_t i = 0; i <= nose; ++i) {
    // A face without length would divide by zero; its points take the fraction 0 instead.
    const double f = face[nose] > 0.0 ? face[i] / face[nose] : 0.0;
    rect.points.push_back({-0.5 * width + f * width, face_z});
  }
  for (std::size_t i = nose + 1; i <= last; ++i) {
    // The back runs the other way, from +width/2 to -width/2. With a width of 4, a point a quarter
    // of the way along lies at t = 1.
    const double f = back[last] > 0.0 ? back[i] / back[last] : 0.0;
    rect.points.push_back({0.5 * width - f * width, top_z});
  }
  // Exact ends: the corners are shared with the hub's walls.
  rect.points[0].t = -0.5 * width;
  rect.points[nose].t = 0.5 * width;
  rect.points[nose + 1].t = 0.5 * width;
  rect.points[last].t = -0.5 * width;
  return rect;
}

}  // namespace

std::vector<SectionPoint> section_outline(const StationFigures& st) {
  // The same curve as the templates, sampled.
  const std::vector<SectionPoint> p = outline_points(st);
  const std::vector<OutlinePiece> pieces = outline_pieces(p);
  // The first point is added once and each piece adds only what follows its start, so joints are
  // not doubled: n pieces give 1 + n * kOutlineSteps points.
  std::vector<SectionPoint> out{p[0]};
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const SectionPoint c0 = pieces[i].c0, c1 = pieces[i].c1;
    for (int s = 1; s <= kOutlineSteps; ++s) {
      // The last step copies the outline's own point, so the curve meets it without rounding
      // error.
      if (s == kOutlineSteps) {
        out.push_back(p[i + 1]);
        continue;
      }
      if (pieces[i].straight) {
        const double u = static_cast<double>(s) / kOutlineSteps;
        out.push_back({p[i].x + u * (p[i + 1].x - p[i].x), p[i].y});
        continue;
      }
      const double u = static_cast<double>(s) / kOutlineSteps;
      const double v = 1.0 - u;
      // These are the weights of a cubic Bezier curve and add up to 1; halfway along they are
      // 0.125, 0.375, 0.375 and 0.125.
      const double b0 = v * v * v, b1 = 3.0 * v * v * u, b2 = 3.0 * v * u * u, b3 = u * u * u;
      out.push_back({b0 * p[i].x + b1 * c0.x + b2 * c1.x + b3 * p[i + 1].x,
                     b0 * p[i].y + b1 * c0.y + b2 * c1.y + b3 * p[i + 1].y});
    }
  }
  return out;
}

CrossPoint place_point(const StationFigures& st, SectionPoint p) {
  const double angle = st.chord_angle_deg * kRadiansPerDegree;
  const double s = std::sin(angle);
  const double c = std::cos(angle);
  // The section turns about mid-chord. With a chord of 6 and no angle, x = 0 goes to t = 3 and x =
  // 6 to t = -3; a positive angle up to 90 degrees raises the x = 0 end.
  const double along = p.x - 0.5 * st.chord;
  return {-along * c - p.y * s, -along * s + p.y * c};
}

SectionExtent t_extent(const CrossSection& section) {
  // front() needs a section with at least one point.
  SectionExtent e{section.points.front().t, section.points.front().t};
  for (const CrossPoint& p : section.points) {
    e.lo = std::min(e.lo, p.t);
    e.hi = std::max(e.hi, p.t);
  }
  return e;
}

SectionExtent z_extent(const CrossSection& section) {
  SectionExtent e{section.points.front().z, section.points.front().z};
  for (const CrossPoint& p : section.points) {
    e.lo = std::min(e.lo, p.z);
    e.hi = std::max(e.hi, p.z);
  }
  return e;
}

std::string check_shop(const BladeDrawing& drawing) {
  if (std::string problem = check_figures(drawing); !problem.empty()) return problem;
  const ShopSettings& shop = drawing.shop;
  for (double v : {shop.hub_diameter, shop.hub_thickness, shop.bore, shop.bolt_circle,
                   shop.bolt_hole, shop.lamination, shop.wood_density}) {
    if (!std::isfinite(v) || v <= 0.0) return "THE HUB, BOARD OR WOOD FIGURES ARE NOT ALL POSITIVE";
  }
  if (shop.bolts < 1) return "THE HUB HAS NO BOLT HOLES";
  for (const StationFigures& st : drawing.stations) {
    if (st.yu[0] != st.yl[0]) return "THE SECTION'S SURFACES DO NOT MEET AT THE LEADING EDGE";
    if (!(st.yu[kSectionPoints - 1] > st.yl[kSectionPoints - 1])) {
      return "THE SECTION HAS NO TRAILING-EDGE THICKNESS";
    }
  }
  for (std::size_t i = 1; i < drawing.stations.size(); ++i) {
    if (!(drawing.stations[i].radius > drawing.stations[i - 1].radius)) {
      return "THE STATIONS DO NOT RUN OUTWARD";
    }
  }
  const double hub_radius = 0.5 * shop.hub_diameter;
  const double root = drawing.stations.front().radius;
  if (!(hub_radius < root)) {
    return "THE HUB (RADIUS " + inches(hub_radius) + ") REACHES THE ROOT STATION (RADIUS " +
           inches(root) + ")";
  }
  // propeller_geometry works out the shank width by the same sum, so the two have to change
  // together.
  const double limit = shank_width_limit(hub_radius, drawing.blades);
  const CrossSection root_section = placed_section(drawing.stations.front());
  const double width =
      std::min(limit, std::max(root_plan_width(root_section), shop.bore + kShankOverBore));
  // The hub limit may cut the width below the wanted bore plus 0.5 in. A 1 in bore passes only
  // with a shank over 1.25 in, which leaves more than 0.125 in of wood on each side.
  if (!(width > shop.bore + 0.5 * kShankOverBore)) {
    return "THE BORE (" + inches(shop.bore) + ") IS TOO WIDE FOR THE HUB";
  }
  return {};
}

PropellerGeometry propeller_geometry(const BladeDrawing& drawing) {
  const ShopSettings& shop = drawing.shop;
  PropellerGeometry g;
  g.radius = 0.5 * drawing.diameter;
  g.hub_radius = 0.5 * shop.hub_diameter;
  g.bore_radius = 0.5 * shop.bore;

  std::vector<CrossSection> stations;
  for (const StationFigures& st : drawing.stations) stations.push_back(placed_section(st));
  double z_min = stations.front().points.front().z;
  double z_max = z_min;
  double t_min = 0.0, t_max = 0.0;
  for (const CrossSection& section : stations) {
    for (const CrossPoint& p : section.points) {
      z_min = std::min(z_min, p.z);
      z_max = std::max(z_max, p.z);
      t_min = std::min(t_min, p.t);
      t_max = std::max(t_max, p.t);
    }
  }
  // The lowest point of the stations sets the face plane, and the hub's thickness is measured up
  // from it.
  g.face_z = z_min;
  g.hub_top_z = z_min + shop.hub_thickness;
  g.top_z = std::max(g.hub_top_z, z_max);
  g.root_deeper_than_hub = z_max > g.hub_top_z;

  const double limit = shank_width_limit(g.hub_radius, drawing.blades);
  g.shank_width =
      std::min(limit, std::max(root_plan_width(stations.front()), shop.bore + kShankOverBore));
  // Distance from the shaft to where the shank's sides meet the hub circle: radius 3 and width 4
  // give the root of 5, about 2.24. The limit above keeps the width within the hub's diameter, so
  // the root is of no negative number.
  g.shank_x = std::sqrt(g.hub_radius * g.hub_radius - 0.25 * g.shank_width * g.shank_width);

  g.sections.push_back(
      hub_rectangle(drawing.stations.front(), g.hub_radius, g.shank_width, g.face_z, g.hub_top_z));
  // The sections are moved out of stations, so the extents and the root width have to be taken
  // before this.
  for (CrossSection& section : stations) g.sections.push_back(std::move(section));

  // The blank holds both blades (blade 2 is blade 1 turned half a turn
  // about the shaft: t becomes -t) and the hub.
  const double y_low = std::min({-g.hub_radius, t_min, -t_max});
  // For t from -1 to 2.5 and a hub radius of 2, the turned blade reaches -2.5, so the blank runs
  // from -2.5 to 2.5 and is 5 wide.
  const double y_high = std::max({g.hub_radius, t_max, -t_min});
  g.blank_length = 2.0 * g.radius;
  g.blank_width = y_high - y_low;
  g.blank_y_min = y_low;
  g.blank_depth = g.top_z - g.face_z;
  return g;
}

CrossSection blend(const CrossSection& inner, const CrossSection& outer, double x) {
  CrossSection mid;
  mid.x = x;
  mid.nose = inner.nose;
  // f is 0 at inner and 1 at outer. The two need different x, and outer at least as many points as
  // inner, in the same order.
  const double f = (x - inner.x) / (outer.x - inner.x);
  for (std::size_t i = 0; i < inner.points.size(); ++i) {
    const CrossPoint a = inner.points[i], b = outer.points[i];
    mid.points.push_back({a.t + f * (b.t - a.t), a.z + f * (b.z - a.z)});
  }
  return mid;
}

}  // namespace helixor

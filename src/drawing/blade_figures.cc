/*
 * Derives from a station's airfoil points what the drawing writers share: the outline, the smooth
 * curve through it, and the section's place in the blank. BlankFrame turns the section to its
 * chord angle; lowest_point finds where the blank's face touches it, and carver_figures measures
 * from there. check_figures is the gate to run before these, since they take finite values and a
 * sensible chord angle for granted. The text helpers at the end give the CSV writers one number
 * format.
 */
#include "drawing/blade_figures.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace helixor {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

bool finite_all(const std::array<double, kSectionPoints>& values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

std::string station_text(std::size_t index) { return "STATION " + std::to_string(index + 1); }

// Height above the plane of rotation through the trailing edge's chord-line
// end, and position along that plane toward the trailing edge, of a section
// point set at the station's chord angle.
struct BlankFrame {
  explicit BlankFrame(const StationFigures& station)
      : chord(station.chord),
        s(std::sin(station.chord_angle_deg * kRadiansPerDegree)),
        c(std::cos(station.chord_angle_deg * kRadiansPerDegree)) {}
  // The chord line's trailing end (chord, 0) has height 0, so results are relative until the
  // lowest height is subtracted. With chord 6 at 30 degrees, the nose (0, 0) stands at 6 * 0.5 =
  // 3.
  double height(double x, double y) const { return (chord - x) * s + y * c; }
  double along(double x, double y) const { return x * c + y * s; }
  double chord, s, c;
};

}  // namespace

std::vector<SectionPoint> outline_points(const StationFigures& st) {
  std::vector<SectionPoint> p;
  for (int k = kSectionPoints - 1; k >= 0; --k) p.push_back({st.x[k], st.yl[k]});
  // When both surfaces start at the same nose point, the upper one is skipped, giving 25 points
  // instead of 26. A repeated point would add a piece of zero length to the curve.
  const int first_upper = st.yu[0] == st.yl[0] ? 1 : 0;
  for (int k = first_upper; k < kSectionPoints; ++k) p.push_back({st.x[k], st.yu[k]});
  return p;
}

std::vector<OutlinePiece> outline_pieces(const std::vector<SectionPoint>& p) {
  const std::size_t n = p.size();
  // Flat needs exactly equal heights and different x, so a flat piece has a length above zero and
  // tangent can divide by it.
  auto flat = [&](std::size_t i) {
    return i + 1 < n && p[i].y == p[i + 1].y && p[i].x != p[i + 1].x;
  };
  auto dist = [&](std::size_t a, std::size_t b) {
    return std::hypot(p[b].x - p[a].x, p[b].y - p[a].y);
  };
  // Tangent per unit of chord-length parameter at point i.
  auto tangent = [&](std::size_t i) -> SectionPoint {
    const std::size_t a = i == 0 ? 0 : i - 1;
    const std::size_t b = i + 1 < n ? i + 1 : n - 1;
    // A point touching a flat piece takes that piece's direction, so the curve joins the straight
    // line without a kink. When both neighbouring pieces are flat, the one that starts at i
    // decides.
    if ((i > 0 && flat(i - 1)) || flat(i)) {
      const std::size_t f = flat(i) ? i : i - 1;
      const double d = dist(f, f + 1);
      return {(p[f + 1].x - p[f].x) / d, 0.0};
    }
    // At either end of the outline a or b equals i, so one distance is zero and the tangent is
    // that of the single neighbouring piece.
    const double d = dist(a, i) + dist(i, b);
    // Coincident points have no direction; the zero tangent avoids dividing by zero and leaves the
    // control point on the outline point.
    if (d <= 0.0) return {0.0, 0.0};
    return {(p[b].x - p[a].x) / d, (p[b].y - p[a].y) / d};
  };
  std::vector<OutlinePiece> pieces;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    OutlinePiece piece;
    piece.straight = flat(i);
    if (!piece.straight) {
      // A cubic Bezier leaves its end point at three times the distance to the control point, so a
      // tangent per unit length is scaled by a third of the piece's length: 0.1 for a piece 0.3
      // long.
      const double third = dist(i, i + 1) / 3.0;
      const SectionPoint t0 = tangent(i), t1 = tangent(i + 1);
      piece.c0 = {p[i].x + t0.x * third, p[i].y + t0.y * third};
      piece.c1 = {p[i + 1].x - t1.x * third, p[i + 1].y - t1.y * third};
    }
    pieces.push_back(piece);
  }
  return pieces;
}

SectionPoint lowest_point(const StationFigures& station) {
  const BlankFrame frame(station);
  SectionPoint lowest{station.x[0], station.yl[0]};
  double h_min = frame.height(lowest.x, lowest.y);
  // The outline is the upper and lower airfoil points; the squared-off
  // trailing edge joins the last two, so its corners are among them.
  for (const auto* surface : {&station.yl, &station.yu}) {
    for (int k = 0; k < kSectionPoints; ++k) {
      const double h = frame.height(station.x[k], (*surface)[k]);
      // The strict comparison keeps the first of equal points, and the lower surface is searched
      // first.
      if (h < h_min) {
        h_min = h;
        lowest = {station.x[k], (*surface)[k]};
      }
    }
  }
  return lowest;
}

CarverFigures carver_figures(const StationFigures& station) {
  const BlankFrame frame(station);
  const SectionPoint low = lowest_point(station);
  const double h_min = frame.height(low.x, low.y);
  double h_max = h_min;
  // The width covers both surfaces, because a high point near the trailing edge can reach beyond
  // the chord line's own span of chord * cos(angle).
  double u_min = frame.along(station.x[0], station.yl[0]);
  double u_max = u_min;
  for (const auto* surface : {&station.yl, &station.yu}) {
    for (int k = 0; k < kSectionPoints; ++k) {
      h_max = std::max(h_max, frame.height(station.x[k], (*surface)[k]));
      const double u = frame.along(station.x[k], (*surface)[k]);
      u_min = std::min(u_min, u);
      u_max = std::max(u_max, u);
    }
  }
  constexpr int kLast = kSectionPoints - 1;
  CarverFigures figures;
  figures.le_height = frame.height(station.x[0], station.yl[0]) - h_min;
  figures.te_height = frame.height(station.x[kLast], station.yl[kLast]) - h_min;
  figures.depth = h_max - h_min;
  figures.width = u_max - u_min;
  return figures;
}

std::string check_figures(const BladeDrawing& drawing) {
  if (drawing.stations.empty()) return "THE DESIGN HAS NO BLADE STATIONS";
  if (!std::isfinite(drawing.diameter) || drawing.diameter <= 0.0) {
    return "THE DIAMETER IS NOT A POSITIVE NUMBER";
  }
  if (!std::isfinite(drawing.pitch) || !std::isfinite(drawing.rpm) ||
      !std::isfinite(drawing.merit_value)) {
    return "THE DESIGN FIGURES ARE NOT ALL NUMBERS";
  }
  for (std::size_t i = 0; i < drawing.stations.size(); ++i) {
    const StationFigures& st = drawing.stations[i];
    const bool finite = std::isfinite(st.fraction) && std::isfinite(st.radius) &&
                        std::isfinite(st.chord) && std::isfinite(st.chord_angle_deg) &&
                        std::isfinite(st.thickness) && std::isfinite(st.le_radius) &&
                        std::isfinite(st.te_thickness) && finite_all(st.x) && finite_all(st.yu) &&
                        finite_all(st.yl);
    // This test must come before the range tests: a value that is not a number compares false
    // there and would pass them.
    if (!finite) return station_text(i) + " HAS A VALUE THAT IS NOT A NUMBER";
    if (st.chord <= 0.0) return station_text(i) + " HAS NO POSITIVE CHORD";
    if (st.chord_angle_deg < 0.0 || st.chord_angle_deg >= 90.0) {
      return station_text(i) + " HAS A CHORD ANGLE OUTSIDE 0 TO 90 DEGREES";
    }
    if (st.thickness <= 0.0) return station_text(i) + " HAS NO POSITIVE THICKNESS";
    if (st.le_radius < 0.0 || st.te_thickness < 0.0) {
      return station_text(i) + " HAS A NEGATIVE EDGE SIZE";
    }
  }
  return {};
}

std::string format_fixed(double value, int decimals) {
  char buffer[64];
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  // A value whose digits do not fit the buffer becomes a star; 1e60 with 4 decimals would need 66
  // characters.
  if (ec != std::errc()) return "*";
  std::string text(buffer, end);
  // A negative value that rounds to zero prints without its sign.
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) {
    text.erase(0, 1);
  }
  return text;
}

void append_csv_field(std::string& row, double value, int decimals) {
  row += ',';
  row += format_fixed(value, decimals);
}

}  // namespace helixor

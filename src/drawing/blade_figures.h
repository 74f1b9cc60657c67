// The figures of the final blade design that the shop drawings show, and the
// carver's heights derived from them.
//
// The caller fills the figures from the very values that the design report
// prints (station radius, chord, chord angle, section thickness, airfoil
// coordinates, leading-edge radius, trailing-edge thickness); the drawing
// writers never recompute a model quantity.
#ifndef HELIXOR_DRAWING_BLADE_FIGURES_H_
#define HELIXOR_DRAWING_BLADE_FIGURES_H_

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "drawing/shop_settings.h"
#include "support/file_commit.h"

namespace helixor {

// Number of airfoil points per section.
inline constexpr int kSectionPoints = 13;

// One blade station, every length in inches, angles in degrees.
struct StationFigures {
  double fraction = 0.0;         // station as a fraction of the tip radius
  double radius = 0.0;           // distance from the propeller's centre
  double chord = 0.0;            // section chord
  double chord_angle_deg = 0.0;  // chord line to the plane of rotation
  double thickness = 0.0;        // section thickness T
  // Airfoil coordinates: x along the chord line from the leading edge, yu of
  // the upper and yl of the lower surface, both measured up from the chord
  // line (the flat bottom). Point 0 is the leading edge, the last point the
  // trailing edge.
  std::array<double, kSectionPoints> x{};
  std::array<double, kSectionPoints> yu{};
  std::array<double, kSectionPoints> yl{};
  double le_radius = 0.0;     // radius of the nose circle
  double te_thickness = 0.0;  // height of the squared-off trailing edge
};

// Whether the design may be built as drawn, as the caller judges it, with
// what the builder must read first. A design that is not fit is still
// drawn, every page marked with its reasons.
struct ConstructionVerdict {
  std::vector<std::string> reasons;  // why it is not for construction; none when fit
  std::vector<std::string> notes;    // every note and warning of the design, one text each
  // How many stations fail the blade's strength check; none when the check
  // was not made. Page 1 says which.
  std::optional<int> strength_failing;
  bool fit() const { return reasons.empty(); }
};

// The final design in brief and its stations, hub to tip.
struct BladeDrawing {
  std::string title;      // the run's title line
  std::string date;       // date of the run, as the program stamps it
  double diameter = 0.0;  // inches
  double pitch = 0.0;     // inches at 75% radius
  int blades = 0;
  double rpm = 0.0;         // propeller rpm
  std::string merit_label;  // e.g. "CAFE SCORE"
  double merit_value = 0.0;
  std::vector<StationFigures> stations;
  ShopSettings shop;
  ConstructionVerdict construction;
};

// Where a station's section stands in the blank, in inches.
//
// The geometry: the section is set with its chord line (the flat bottom) at
// the chord angle to the plane of rotation, the leading edge raised, that is
// toward the flight direction for a tractor propeller. The blank's flat face
// is the plane of rotation through the lowest point of the section's outline
// (its airfoil points and the ends of the squared-off trailing edge); for
// any chord angle between 0 and 90 degrees that is the trailing edge's
// corner on the chord line. In the section's own axes (x along the chord
// from the leading edge, y up from the chord line) a point stands at
//   h(x, y) = (chord - x) sin(angle) + y cos(angle) - h_min
// above the blank's face, and at
//   u(x, y) = x cos(angle) + y sin(angle)
// along the face, measured toward the trailing edge.
struct CarverFigures {
  double le_height = 0.0;  // height of the leading-edge point (the nose)
  double te_height = 0.0;  // height of the trailing edge's corner on the chord line
  double depth = 0.0;      // height of the highest point: the blank depth needed
  double width = 0.0;      // extent along the face: the blank width needed
};

CarverFigures carver_figures(const StationFigures& station);

// A point in the section's own axes, inches.
struct SectionPoint {
  double x = 0.0;
  double y = 0.0;
};

// The points the section's outline passes through: the lower surface from
// the trailing edge to the nose, then the upper surface back to the
// trailing edge, the nose point once.
std::vector<SectionPoint> outline_points(const StationFigures& station);

// One piece of the smooth curve through outline points p, from p[i] to
// p[i + 1]: a cubic Bezier with control points c0 and c1, or a straight
// line between two points of equal height (the flat bottom).
struct OutlinePiece {
  bool straight = false;
  SectionPoint c0;
  SectionPoint c1;
};

// The pieces of the curve through p: a Catmull-Rom spline with
// chord-length parameters, meeting each straight piece tangentially. The
// templates draw it and the propeller's geometry samples it.
std::vector<OutlinePiece> outline_pieces(const std::vector<SectionPoint>& p);

// The lowest outline point of the section set in the blank as above: the
// point the blank's flat face passes through (the first of equals, lower
// surface before upper).
SectionPoint lowest_point(const StationFigures& station);

// Checks that the figures can be drawn: at least one station, finite values,
// positive diameter, chords and thicknesses, chord angles in [0, 90)
// degrees, no negative edge radius or thickness. Returns an empty text when they can, else what is
// wrong.
std::string check_figures(const BladeDrawing& drawing);

// value with exactly `decimals` digits after the point, in the C locale's
// form whatever the process's locale ("-0.000" is written "0.000").
std::string format_fixed(double value, int decimals);

// Appends a comma and `value` in format_fixed's form: one field of a CSV row.
void append_csv_field(std::string& row, double value, int decimals);

}  // namespace helixor

#endif  // HELIXOR_DRAWING_BLADE_FIGURES_H_

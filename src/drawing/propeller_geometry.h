// The propeller as the workshop builds it: the blade sections placed in
// space, the hub block, the blank they are carved from.
//
// Axes, inches: X along blade 1 from the propeller's centre, Z along the
// shaft, positive forward (the flight direction), Y completing a right-hand
// set. A right-hand propeller turns clockwise seen from behind the aircraft
// looking forward, which is positive rotation about +Z: blade 1 moves
// towards +Y. A left-hand propeller is the mirror image in Y.
//
// Every section is placed with its mid-chord point on the X axis (the
// stacking axis), its chord line at the chord angle to the plane of
// rotation, the leading edge ahead (towards the motion) and raised
// (forward), the flat face aft. In a section's own axes (x along the chord
// from the leading edge, y up from the chord line) a point stands at
//   t = -(x - c/2) cos(angle) - y sin(angle)   (along the motion)
//   z = -(x - c/2) sin(angle) + y cos(angle)   (forward)
// The blank's face is the plane z = face_z through the lowest point of all
// sections; the hub block (hub diameter, hub thickness) stands on it.
//
// Hub and root: the hub is a disc of the hub diameter, hub thickness deep,
// with the centre bore. Each blade leaves it through a shank of width
// shank_width, straight and full depth out to the hub's radius, where the
// blade's cross-section is the rectangle shank_width x hub_thickness; from
// there to the root station the blade blends in straight lines.
#ifndef HELIXOR_DRAWING_PROPELLER_GEOMETRY_H_
#define HELIXOR_DRAWING_PROPELLER_GEOMETRY_H_

#include <string>
#include <vector>

#include "drawing/blade_figures.h"

namespace helixor {

// Outline points of a section between two airfoil points: the outline is
// the smooth curve the templates draw, sampled at this many steps per
// interval.
inline constexpr int kOutlineSteps = 4;
// Points on the circles of the hub, per full turn.
inline constexpr int kCirclePoints = 96;

// A point of a cross-section of the blade at one radius.
struct CrossPoint {
  double t = 0.0;  // along the motion, from the stacking axis
  double z = 0.0;  // forward
};

// A closed cross-section of blade 1 at radius x (a plane X = x). Points run
// from the trailing edge's corner on the face along the face to the
// leading edge (index nose), then along the back to the trailing edge's
// upper corner; the last point joins the first.
struct CrossSection {
  double x = 0.0;
  std::vector<CrossPoint> points;
  int nose = 0;
};

// The least and greatest of one coordinate over a section's points.
struct SectionExtent {
  double lo = 0.0;
  double hi = 0.0;
};
SectionExtent t_extent(const CrossSection& section);  // plan view: along the motion
SectionExtent z_extent(const CrossSection& section);  // side view: height

// The section outline in its own axes, from the trailing edge's face corner
// round the nose to the trailing edge's upper corner (the nose once): the
// curve of the templates, kOutlineSteps samples per interval.
std::vector<SectionPoint> section_outline(const StationFigures& station);

struct PropellerGeometry {
  double radius = 0.0;       // tip radius
  double hub_radius = 0.0;   // half the hub diameter
  double bore_radius = 0.0;  // half the bore
  double face_z = 0.0;       // the blank's face
  double hub_top_z = 0.0;    // face_z + hub thickness
  double top_z = 0.0;        // highest point of any section or the hub
  double shank_width = 0.0;  // the blade's width where it leaves the hub
  double shank_x = 0.0;      // where the shank's sides meet the hub circle
  // Blade 1 from the hub's radius (the rectangle) through the stations.
  std::vector<CrossSection> sections;
  // The blank, a box: length along X (tip to tip for two blades), width
  // along Y, depth along Z from the face.
  double blank_length = 0.0;
  double blank_width = 0.0;
  double blank_depth = 0.0;
  double blank_y_min = 0.0;  // the blank's side towards -Y
  bool root_deeper_than_hub = false;
};

// Why the design's figures (check_figures first) or the workshop's figures
// cannot be drawn or built (the hub reaching the root station, a hub too
// thin for the blade, a bore as wide as the shank...), or an empty text.
std::string check_shop(const BladeDrawing& drawing);

// The geometry of figures that check_shop accepts.
PropellerGeometry propeller_geometry(const BladeDrawing& drawing);

// The cross-section at radius x between two of geometry.sections: the
// straight-line blend of their points.
CrossSection blend(const CrossSection& inner, const CrossSection& outer, double x);

// The section's points placed at its chord angle (section axes to t, z).
CrossPoint place_point(const StationFigures& station, SectionPoint p);

}  // namespace helixor

#endif  // HELIXOR_DRAWING_PROPELLER_GEOMETRY_H_

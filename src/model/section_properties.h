// The area properties of a plane section bounded by a closed polygon: its
// area, centroid, second moments about the centroid and about the principal
// axes, and how far its corners lie from those axes (the extreme fibres).
#ifndef HELIXOR_MODEL_SECTION_PROPERTIES_H_
#define HELIXOR_MODEL_SECTION_PROPERTIES_H_

#include <span>

namespace helixor {

// A corner of a section's outline in a right-handed plane frame (p, q).
struct PlanePoint {
  double p = 0.0;
  double q = 0.0;
};

// A corner in the section's principal axes, from the centroid: y1 along
// axis 1, y2 along axis 2 (axis 1 turned a quarter turn towards +q).
struct PrincipalPoint {
  double y1 = 0.0;
  double y2 = 0.0;
};

struct SectionProperties {
  double area = 0.0;  // > 0 for any outline that encloses an area
  double centroid_p = 0.0;
  double centroid_q = 0.0;
  // Second moments about axes through the centroid parallel to p and q, and
  // the product of inertia: I_pp = int q'^2 dA, I_qq = int p'^2 dA,
  // I_pq = int p' q' dA (primes: from the centroid).
  double I_pp = 0.0;
  double I_qq = 0.0;
  double I_pq = 0.0;
  // The principal axes: axis 1 is the principal axis nearest the p axis, at
  // angle (radians, within [-pi/4, pi/4]) counter-clockwise from it; axis 2
  // is a quarter turn further. I1 = int y2^2 dA is the second moment about
  // axis 1, I2 = int y1^2 dA about axis 2; int y1 y2 dA = 0.
  double angle = 0.0;
  double I1 = 0.0;
  double I2 = 0.0;
  // The extreme fibres: the least and greatest principal coordinates of the
  // outline's corners (y1_min <= 0 <= y1_max, the same for y2).
  double y1_min = 0.0;
  double y1_max = 0.0;
  double y2_min = 0.0;
  double y2_max = 0.0;
};

// The properties of the polygon through the corners in order (either sense
// of travel; the last corner joins the first), by Green's theorem over its
// edges, exact for the polygon. Fewer than three corners, or corners that
// enclose no area, give area 0 and every other figure 0.
SectionProperties section_properties(std::span<const PlanePoint> outline);

// A point of the plane in the principal axes of the section.
PrincipalPoint to_principal(const SectionProperties& section, PlanePoint point);

}  // namespace helixor

#endif  // HELIXOR_MODEL_SECTION_PROPERTIES_H_

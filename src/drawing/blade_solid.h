// BLADE.STL: the propeller as one solid for CNC work and 3-D printing.
//
// One closed triangle mesh, every triangle wound anticlockwise seen from
// outside, in inches in the axes of propeller_geometry: the hub disc with
// its centre bore, each blade lofted in straight lines from the hub's
// rectangle through the station sections to a flat tip. The blades leave
// the hub through openings in its wall, so hub and blades are one surface
// with no shell inside another. The bolt holes are not cut (drill them to
// the hub page).
#ifndef HELIXOR_DRAWING_BLADE_SOLID_H_
#define HELIXOR_DRAWING_BLADE_SOLID_H_

#include <array>
#include <string>
#include <vector>

#include "drawing/blade_figures.h"
#include "drawing/propeller_geometry.h"

namespace helixor {

inline constexpr const char* kBladeStlName = "BLADE.STL";

struct Mesh {
  std::vector<std::array<double, 3>> vertices;
  std::vector<std::array<int, 3>> triangles;  // vertex indices, outward winding
};

// The mesh of the propeller: drawing.blades blades (two when the count is
// not positive), mirrored for a left-hand propeller.
Mesh propeller_mesh(const BladeDrawing& drawing, const PropellerGeometry& geometry);

// The enclosed volume, cubic inches (positive for outward winding).
double mesh_volume(const Mesh& mesh);

// Volumes and weights of the workshop's pieces.
struct ShopWeights {
  double blank_volume = 0.0;     // the box blank, cubic inches
  double boards_volume = 0.0;    // the boards cut to their outlines
  double finished_volume = 0.0;  // the solid less its bolt holes
  double blank_weight = 0.0;     // pounds
  double boards_weight = 0.0;
  double finished_weight = 0.0;
};

// Checks the mesh before it is written: finite points and no degenerate
// facet (one whose area, from the points as the file stores them, is
// negligible against the solid's size). Returns an empty text when it is
// sound, else what is wrong.
std::string check_mesh(const Mesh& mesh);

// Pounds of wood of the density (lb per cubic foot) in volume cubic inches.
double wood_weight(double volume, double density);

// The binary STL of the mesh: an 80-byte header stating the units, the
// triangle count, each triangle with its normal.
std::string stl_bytes(const Mesh& mesh, const std::string& header);

// Writes BLADE.STL to path. Figures that check_figures or check_shop
// reject, or a file that cannot be written, leave path as it was.
WriteResult write_blade_stl(const BladeDrawing& drawing, const std::string& path);

}  // namespace helixor

#endif  // HELIXOR_DRAWING_BLADE_SOLID_H_

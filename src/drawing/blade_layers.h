// The boards of a laminated blank: boards of the lamination thickness
// stacked from the blank's face, and the outline in plan each must be cut
// to so that the glued-up stack holds the whole propeller.
//
// At every row (a radius along blade 1) a board must reach as far towards
// the leading and the trailing edge as the blade's cross-section does
// within the board's height: the extent in t of the cross-section clipped
// to the board's slab. Rows are taken at the hub's centre, where the
// shank leaves the hub circle and at the hub's radius (the hub's outline
// between them is its circle and the shank's straight sides), in the blend
// to the root, and at every station. Between rows the outline runs
// straight. Blade 2 is blade 1 turned half a turn: its outline is the same,
// turned end for end.
#ifndef HELIXOR_DRAWING_BLADE_LAYERS_H_
#define HELIXOR_DRAWING_BLADE_LAYERS_H_

#include <string>
#include <vector>

#include "drawing/blade_figures.h"
#include "drawing/propeller_geometry.h"

namespace helixor {

inline constexpr const char* kBladeLayersCsvName = "BLADE_LAYERS.CSV";

// Rows in the blend between the hub and the root station, besides its ends.
inline constexpr int kBlendRows = 3;

enum class RowKind { kHubCentre, kShank, kHubEdge, kBlend, kStation };

// One row of a board's outline.
struct LayerRow {
  RowKind kind = RowKind::kStation;
  int station = -1;       // kStation: index into BladeDrawing::stations
  double radius = 0.0;    // along the blade from the centre
  double leading = 0.0;   // distance from the stacking axis towards the leading edge
  double trailing = 0.0;  // distance towards the trailing edge
};

struct Board {
  int index = 0;        // 1 on the face, upwards
  double bottom = 0.0;  // height of its lower side above the blank's face
  double top = 0.0;
  bool holds_hub = false;  // part of the hub block
  // The board's outline along blade 1 as runs of rows in which it holds
  // wood; usually one run, from the centre outwards.
  std::vector<std::vector<LayerRow>> runs;
  double area = 0.0;  // of both halves, square inches
};

struct Layers {
  double thickness = 0.0;
  std::vector<Board> boards;
};

// Extent in t, at the cross-section, of the part between heights z_low and
// z_high (heights in the geometry's z). False when that part is empty.
bool slab_extent(const CrossSection& section, double z_low, double z_high, double& t_min,
                 double& t_max);

// A point of an outline in plan: x along blade 1, t towards its leading
// edge.
struct PlanPoint {
  double x = 0.0;
  double t = 0.0;
};

// A run's half outline, closed: the leading side from the inner end
// outwards, then the trailing side back; a run through the hub follows the
// hub's circle from the centre to the shank.
std::vector<PlanPoint> run_outline(const std::vector<LayerRow>& run, const PropellerGeometry& g);

// The boards of the blank of figures that check_figures and check_shop
// accept.
Layers blade_layers(const BladeDrawing& drawing, const PropellerGeometry& geometry);

// The text of BLADE_LAYERS.CSV: one table, a row per board and row of its
// outline:
//   board,station,radius_in,board_bottom_in,board_top_in,leading_in,trailing_in
// station is the station number, or HUB CENTRE, SHANK, HUB EDGE, BLEND.
std::string layers_csv_text(const Layers& layers);

WriteResult write_layers_csv(const BladeDrawing& drawing, const std::string& path);

// A row's name for tables: the station number or what the row is.
std::string row_name(const LayerRow& row);

}  // namespace helixor

#endif  // HELIXOR_DRAWING_BLADE_LAYERS_H_

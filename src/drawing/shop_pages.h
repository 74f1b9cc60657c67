// The workshop's pages of BLADE.PDF: the hub at full size, the blank's
// plan and side views, and the boards of a laminated blank (their table of
// offsets and their outlines at full size), with the figures page 1 gives
// of them.
#ifndef HELIXOR_DRAWING_SHOP_PAGES_H_
#define HELIXOR_DRAWING_SHOP_PAGES_H_

#include <cairo.h>

#include <string>
#include <vector>

#include "drawing/blade_figures.h"
#include "drawing/blade_layers.h"
#include "drawing/blade_pdf.h"
#include "drawing/blade_solid.h"
#include "drawing/propeller_geometry.h"

namespace helixor {

// The allowance each piece of board is cut with beyond its net size, on
// its length and on its width, inches; the wood to buy is the pieces at
// that rough size.
inline constexpr double kCutLengthAllowanceIn = 1.0;
inline constexpr double kCutWidthAllowanceIn = 0.5;

// One line of the cutting list: pieces of one board cut to the board's own
// length and width from its outline. A run of the board through the hub's
// centre is one piece across both blades (length tip to tip, width both
// sides of the stacking axis, blade 2 being blade 1 turned half a turn);
// any other run is one piece per blade.
struct CutPiece {
  int board = 0;  // Board::index
  int count = 1;
  double length = 0.0;  // net, inches
  double width = 0.0;
  double thickness = 0.0;
  double from = 0.0;  // along blade 1 from the centre: the piece's inner end (0 through it)
  double to = 0.0;    // its outer end
  bool through_centre = false;
  double net_volume() const { return count * length * width * thickness; }
  double rough_volume() const {
    return count * (length + kCutLengthAllowanceIn) * (width + kCutWidthAllowanceIn) * thickness;
  }
};

std::vector<CutPiece> cutting_list(const Layers& layers);

// Everything the workshop's pages show, computed once.
struct ShopKit {
  PropellerGeometry geometry;
  Layers layers;
  std::vector<CutPiece> pieces;
  ShopWeights weights;
  double glued_depth = 0.0;  // the boards' stack: their number times their thickness
};

// The kit of figures that check_figures and check_shop accept.
ShopKit make_shop_kit(const BladeDrawing& drawing);

// Page 1's lines about the workshop: rotation, hub, bolts, blank, boards,
// wood, volumes and weights.
std::vector<std::string> shop_summary_lines(const BladeDrawing& drawing, const ShopKit& kit);

// Layout of the workshop's blocks.
int hub_scale(const BladeDrawing& drawing);
int blank_scale(const BladeDrawing& drawing, const ShopKit& kit);
double hub_block_height(const BladeDrawing& drawing);
double blank_block_height(const ShopKit& kit, int scale);
double layer_table_height(const Board& board);
// The tiles of the boards' shared strip, in order along the blade, with
// their heights and the strip each shows (kind, part, window_x, height set).
// With from_hub_edge (the hub page at full size) a board through the
// centre is tiled from an overlap inside the hub's edge: within the hub's
// radius it is the hub page's outline.
std::vector<PdfBlock> layer_tiles(const ShopKit& kit, bool from_hub_edge);

void draw_hub(cairo_t* cr, const BladeDrawing& drawing, const ShopKit& kit, int scale, double top);
void draw_blank(cairo_t* cr, const BladeDrawing& drawing, const ShopKit& kit, int scale,
                double top);
void draw_layer_table(cairo_t* cr, const ShopKit& kit, const PdfBlock& block);
void draw_layer_tile(cairo_t* cr, const BladeDrawing& drawing, const ShopKit& kit,
                     const PdfBlock& block);

// A bar of bar_inches true inches drawn at 1 : scale, from x at baseline y,
// with its label; in black, so that it is never taken for the page's own
// true-scale bars.
void draw_scaled_bar(cairo_t* cr, double x, double y, int scale, double bar_inches);

// The scales the reduced views choose from.
int reduced_scale(double length, double room);

}  // namespace helixor

#endif  // HELIXOR_DRAWING_SHOP_PAGES_H_

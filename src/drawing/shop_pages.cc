/*
 * Turns the workshop's figures into printed pages: the cutting list, weights and summary text, the
 * hub page, the plan and side view of the blank, the boards' tables and the full-size tiles of the
 * boards' outlines. make_shop_kit runs first; the ShopKit it fills (geometry, layers, pieces,
 * weights) is what the later functions read. The scales, block heights and tiles are worked out
 * before anything is drawn, and the draw functions repeat the same vertical sums, so a spacing
 * changed in one place has to change in the other. Page positions are inches with y growing
 * downwards; propeller lengths are divided by the scale on their way to the page, while the tiles
 * are full size and need no division.
 */
#include "drawing/shop_pages.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "drawing/pdf_draw.h"

namespace helixor {

namespace {

using namespace pdf;

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kAreaWidthIn = kAreaRightIn - kAreaLeftIn;
// The band a page's blocks fill below its header (and its stamp).
double band_in(const BladeDrawing& drawing) { return kContentBottomIn - content_top_in(drawing); }
// Must stay in rising order: reduced_scale takes the first entry that fits, which is then the
// largest drawing possible.
constexpr int kScales[] = {1, 2, 3, 4, 5, 6, 8, 10, 12, 15, 20, 25, 30, 40, 50, 100};

// The hub page: the blade axes reach this far beyond the hub; above the
// hub the heading, below it the figures.
constexpr double kHubRingIn = 0.3;
constexpr double kHubHeadIn = 0.45;
constexpr double kHubTextIn = 1.15;
// Layer tiles: label lines above the outline, margin around it.
constexpr double kTileLabelIn = 0.40;
// The boards' tables: rows of 8-point figures, set close.
constexpr double kTableSize = 8.0 / kPointsPerInch;
// Shared by layer_table_height, which reserves the room, and draw_layer_table, which fills it.
constexpr double kTableStep = 0.14;
// Above the outlines a row for the join lines' letters, below them a margin.
constexpr double kTileJoinRowIn = 0.14;
constexpr double kTileMarginIn = 0.06;
// Blank paper kept along the blade beyond the first and last row of a run, so that the outline's
// end lines do not fall on the tile's edge.
constexpr double kTileEndIn = 0.2;
// The least depth of a tile on either side of the axis; the two names beside the axis have their
// base lines within 0.16 + 0.03 in of it.
constexpr double kTileNamesIn = 0.2;

std::string in(double value) { return format_fixed(value, 3); }

// A count of zero or less is drawn as two blades, which also keeps the divisions of the full turn
// by the blade count away from zero.
int blade_count(const BladeDrawing& drawing) { return drawing.blades > 0 ? drawing.blades : 2; }

// Which way the leading edge lies on a page that shows +Y of the
// right-hand axes as `up`: the mirror image for a left-hand propeller.
double hand(const BladeDrawing& drawing) { return drawing.shop.left_hand ? -1.0 : 1.0; }

// A point of blade k's own axes (x along it, t towards its leading edge)
// in the propeller's right-hand axes.
void blade_point(int k, int blades, double x, double t, double& X, double& Y) {
  // Blade k is blade 1 turned k/blades of a turn about +Z, with t at a right angle to x in the
  // sense of rotation. For the second of two blades the angle is half a turn, so (x, t) becomes
  // (-x, -t). Left-hand propellers are not handled here: their mirroring is left to the view.
  const double phi = kTwoPi * k / blades;
  X = x * std::cos(phi) - t * std::sin(phi);
  Y = x * std::sin(phi) + t * std::cos(phi);
}

// Seen from behind looking forward: +X to the left, the propeller's own Y
// up (mirrored for a left-hand propeller), at 1 : scale about (cx, cy).
struct BehindView {
  // Both formulas subtract: px because +X points left, py because page y grows downwards. With cx
  // = 4 and scale 2, X = 3 lands at 2.5. A mirror of -1 turns +Y downwards, and that one sign
  // reverses the whole left-hand drawing, its rotation arrow included.
  double cx, cy, scale, mirror;
  double px(double X) const { return cx - X / scale; }
  double py(double Y) const { return cy - mirror * Y / scale; }
};

// The hub's outline in plan: its circle and each blade's shank.
void hub_outline_path(cairo_t* cr, const BladeDrawing& drawing, const PropellerGeometry& g,
                      const BehindView& v) {
  const int blades = blade_count(drawing);
  const double half = 0.5 * g.shank_width;
  // The shank's sides cut the hub circle at (shank_x, half) and (shank_x, -half), so this is how
  // far the shank reaches round the circle on each side of the blade's axis.
  const double shank_angle = std::atan2(half, g.shank_x);
  bool first = true;
  // All shanks and arcs form one continuous path: only the very first point moves the pen, and
  // closing the path at the end joins the last arc to blade 1's first corner. The path is left for
  // the caller to stroke.
  auto to = [&](double X, double Y) {
    if (first) {
      cairo_move_to(cr, v.px(X), v.py(Y));
      first = false;
    } else {
      cairo_line_to(cr, v.px(X), v.py(Y));
    }
  };
  for (int k = 0; k < blades; ++k) {
    double X, Y;
    // Round the shank in the sense of growing angle: out along the trailing side, across the end
    // at the hub's radius, back along the leading side. The arc that follows goes on from there to
    // the next blade.
    const double corners[4][2] = {
        {g.shank_x, -half}, {g.hub_radius, -half}, {g.hub_radius, half}, {g.shank_x, half}};
    for (const auto& c : corners) {
      blade_point(k, blades, c[0], c[1], X, Y);
      to(X, Y);
    }
    const double from = kTwoPi * k / blades + shank_angle;
    const double until = kTwoPi * (k + 1) / blades - shank_angle;
    const int steps = 48;
    // Steps 0 and 48 are left out because those two points are the shank corners already on the
    // path.
    for (int s = 1; s < steps; ++s) {
      const double a = from + (until - from) * s / steps;
      to(g.hub_radius * std::cos(a), g.hub_radius * std::sin(a));
    }
  }
  cairo_close_path(cr);
}

void circle(cairo_t* cr, double x, double y, double radius, double width, Rgb colour) {
  set_colour(cr, colour);
  cairo_set_line_width(cr, width);
  // Without a fresh path cairo_arc would draw a straight line from any current point to the start
  // of the circle.
  cairo_new_path(cr);
  cairo_arc(cr, x, y, radius, 0.0, kTwoPi);
  stroke_path(cr);
}

void cross(cairo_t* cr, double x, double y, double half) {
  line(cr, x - half, y, x + half, y, kThinWidth, kBlack);
  line(cr, x, y - half, x, y + half, kThinWidth, kBlack);
}

std::string rotation_text(const BladeDrawing& drawing) {
  return drawing.shop.left_hand ? "LEFT-HAND: ANTICLOCKWISE SEEN FROM BEHIND, LOOKING FORWARD"
                                : "RIGHT-HAND: CLOCKWISE SEEN FROM BEHIND, LOOKING FORWARD";
}

std::string mounting_text(const BladeDrawing& drawing) {
  return drawing.shop.pusher
             ? "PUSHER: THE FACE (THRUST SIDE) FACES AFT, AWAY FROM THE ENGINE; THE BACK GOES "
               "AGAINST THE FLANGE"
             : "TRACTOR: THE FACE (THRUST SIDE) FACES AFT, TOWARDS THE ENGINE, AGAINST THE "
               "FLANGE";
}

// A horizontal dimension: a line with arrow heads between x0 and x1 at y,
// its text centred above.
void dimension(cairo_t* cr, double x0, double x1, double y, const std::string& text) {
  line(cr, x0, y, x1, y, kThinWidth, kBlack);
  // Each head is given the direction from the far end to its own end, so both point outwards.
  arrow_head(cr, x0, y, x0 - x1, 0.0, 0.06, kBlack);
  arrow_head(cr, x1, y, x1 - x0, 0.0, 0.06, kBlack);
  const double w = text_width(cr, text, kSmallSize);
  text_at(cr, 0.5 * (x0 + x1) - 0.5 * w, y - 0.04, text, kSmallSize);
}

}  // namespace

// Returns the smallest n for which length / n fits the room, with 1 meaning full size. A length of
// 72 in 7.5 in of room gives 10, since 72 / 8 = 9 is too long and 72 / 10 = 7.2 fits. Lengths that
// do not fit even at 1:100 get the quotient rounded up. The room must be above zero, or the last
// line yields a scale that is no use as a divisor.
int reduced_scale(double length, double room) {
  for (int scale : kScales) {
    if (length / scale <= room) return scale;
  }
  return static_cast<int>(std::ceil(length / room));
}

// Makes one entry for each run of a board that has rows, by boxing in the run's rows. The rows are
// taken to run outwards, as the front and back of a run are used as its inner and outer ends.
std::vector<CutPiece> cutting_list(const Layers& layers) {
  std::vector<CutPiece> pieces;
  for (const Board& board : layers.boards) {
    for (const std::vector<LayerRow>& run : board.runs) {
      if (run.empty()) continue;
      // Starting from zero keeps the stacking axis inside the piece even where a row's edge lies
      // across the axis and its figure is negative.
      double lead = 0.0, trail = 0.0;
      for (const LayerRow& row : run) {
        lead = std::max(lead, row.leading);
        trail = std::max(trail, row.trailing);
      }
      CutPiece piece;
      piece.board = board.index;
      piece.thickness = layers.thickness;
      piece.to = run.back().radius;
      // A run that starts at the hub's centre is a single piece carrying both blades; other runs
      // lie out on the blade and are cut once for each of two opposite blades.
      piece.through_centre = run.front().kind == RowKind::kHubCentre;
      if (piece.through_centre) {
        piece.length = 2.0 * run.back().radius;
        // The opposite blade is turned half a turn, so its leading edge lies on the other side of
        // the axis and each side must hold the larger reach. With 2.1 in leading and 1.4 in
        // trailing the board is 4.2 in wide, not 3.5.
        piece.width = 2.0 * std::max(lead, trail);
      } else {
        piece.count = 2;
        piece.from = run.front().radius;
        piece.length = run.back().radius - run.front().radius;
        // A piece for one blade only needs the two reaches side by side: 2.1 and 1.4 in make 3.5
        // in, with the stacking axis off its middle.
        piece.width = lead + trail;
      }
      pieces.push_back(piece);
    }
  }
  return pieces;
}

// The order matters: the layers are cut from the geometry, and the depth, the pieces and the
// weights are then taken from the layers. The figures are expected to have passed check_shop, as
// propeller_geometry requires.
ShopKit make_shop_kit(const BladeDrawing& drawing) {
  ShopKit kit;
  kit.geometry = propeller_geometry(drawing);
  kit.layers = blade_layers(drawing, kit.geometry);
  const ShopSettings& shop = drawing.shop;
  kit.glued_depth = static_cast<double>(kit.layers.boards.size()) * shop.lamination;
  const double solid = mesh_volume(propeller_mesh(drawing, kit.geometry));
  ShopWeights& w = kit.weights;
  kit.pieces = cutting_list(kit.layers);
  // The stepped blank: each board cut to its own length and width.
  for (const CutPiece& piece : kit.pieces) w.blank_volume += piece.net_volume();
  for (const Board& board : kit.layers.boards) w.boards_volume += board.area * shop.lamination;
  // Area of one bolt hole from its diameter. For six holes of 0.5 in through a 3 in hub it is
  // 0.196 sq in, and 3.53 cu in of wood comes off.
  const double hole = 0.25 * std::numbers::pi * shop.bolt_hole * shop.bolt_hole;
  // Only the bolt holes are taken off here. The summary calls this volume the one with bore and
  // bolt holes removed, so it relies on the mesh having the bore in it already.
  w.finished_volume = solid - shop.bolts * hole * shop.hub_thickness;
  w.blank_weight = wood_weight(w.blank_volume, shop.wood_density);
  w.boards_weight = wood_weight(w.boards_volume, shop.wood_density);
  w.finished_weight = wood_weight(w.finished_volume, shop.wood_density);
  return kit;
}

// The labels are padded to 14 characters and continuation lines start with 14 spaces, so the text
// lines up only in a fixed-width font and a new label must keep that width.
std::vector<std::string> shop_summary_lines(const BladeDrawing& drawing, const ShopKit& kit) {
  const ShopSettings& shop = drawing.shop;
  const PropellerGeometry& g = kit.geometry;
  const ShopWeights& w = kit.weights;
  std::vector<std::string> lines = {
      "ROTATION      " + rotation_text(drawing),
      "MOUNTING      " + mounting_text(drawing),
      "HUB           DIAMETER " + in(shop.hub_diameter) + " IN, THICKNESS " +
          in(shop.hub_thickness) + " IN, BORE " + in(shop.bore) + " IN",
      "BOLTS         " + std::to_string(shop.bolts) + " HOLES OF " + in(shop.bolt_hole) +
          " IN ON A " + in(shop.bolt_circle) + " IN CIRCLE",
      "BLANK         LENGTH " + in(g.blank_length) + " IN, WIDTH " + in(g.blank_width) +
          " IN, DEPTH " + in(g.blank_depth) + " IN",
      "BOARDS        " + std::to_string(kit.layers.boards.size()) + " OF " + in(shop.lamination) +
          " IN, STACKED FROM THE FACE: " + in(kit.glued_depth) + " IN GLUED UP",
  };
  if (g.root_deeper_than_hub) {
    lines.push_back(
        "              THE ROOT SECTION AT ITS CHORD ANGLE IS DEEPER THAN THE HUB: "
        "THE BLANK TAKES ITS DEPTH");
  }
  // cutting_list and the blank deal in two opposite blades whatever the design has, so a design
  // with another number of blades gets this note beside the figures.
  if (blade_count(drawing) != 2) {
    lines.push_back(
        "              THE BLANK AND THE BOARDS ARE THOSE OF TWO OPPOSITE BLADES; "
        "THIS DESIGN HAS " +
        std::to_string(blade_count(drawing)));
  }
  lines.push_back("WOOD          " + format_fixed(shop.wood_density, 1) + " LB PER CUBIC FOOT");
  lines.push_back("CUTTING LIST  BOARD  PIECES   LENGTH x  WIDTH x THICKNESS, IN (NET)");
  double rough = 0.0;
  for (const CutPiece& piece : kit.pieces) {
    // The field widths 5, 8, 9 and 7 match the words of the heading above together with the spaces
    // in front of them; change the heading and the widths together.
    lines.push_back("              " + pdf::field(std::to_string(piece.board), 5) +
                    pdf::field(std::to_string(piece.count), 8) + pdf::field(in(piece.length), 9) +
                    " x" + pdf::field(in(piece.width), 7) + " x " + in(piece.thickness) +
                    (piece.through_centre ? "  THROUGH THE CENTRE" : "  ONE PER BLADE"));
    rough += piece.rough_volume();
  }
  // The rough total includes the cutting allowances, unlike the net sizes in the rows above. A
  // board foot is 144 cubic inches (12 x 12 x 1), so 1080 cu in reads as 7.50 board feet.
  lines.push_back("WOOD TO BUY   " + format_fixed(rough, 1) + " CU IN (" +
                  format_fixed(rough / 144.0, 2) + " BOARD FEET) OF " + in(shop.lamination) +
                  " IN STOCK: EACH PIECE " + in(kCutLengthAllowanceIn) + " IN LONGER AND " +
                  in(kCutWidthAllowanceIn) + " IN WIDER THAN NET");
  lines.push_back("VOLUME        STEPPED BLANK " + format_fixed(w.blank_volume, 1) + " CU IN (" +
                  format_fixed(w.blank_weight, 2) + " LB), BOARDS CUT TO THEIR OUTLINES " +
                  format_fixed(w.boards_volume, 1) + " CU IN (" + format_fixed(w.boards_weight, 2) +
                  " LB)");
  lines.push_back("              FINISHED PROPELLER " + format_fixed(w.finished_volume, 1) +
                  " CU IN (" + format_fixed(w.finished_weight, 2) +
                  " LB), BORE AND BOLT HOLES REMOVED");
  return lines;
}

// Takes the larger of the scales needed across and down the page, so the hub fits both ways. The
// 0.1 in stands for the 0.05 in margin that draw_hub leaves above and below the hub.
int hub_scale(const BladeDrawing& drawing) {
  const double hub = drawing.shop.hub_diameter + 0.1;
  return std::max(
      reduced_scale(hub, kAreaWidthIn),
      reduced_scale(hub, kContentBottomIn - hub_content_top_in(drawing) - kHubHeadIn - kHubTextIn));
}

// The hub block claims the whole band below the hub page's header, whatever scale the hub is drawn
// at.
double hub_block_height(const BladeDrawing& drawing) {
  return kContentBottomIn - hub_content_top_in(drawing);
}

// The plan and the side view stand one above the other, hence the sum of blank width and glued
// depth. The 3.0 in set aside must cover the parts of blank_block_height that do not shrink with
// the scale: 1.85 in and three line steps.
int blank_scale(const BladeDrawing& drawing, const ShopKit& kit) {
  const PropellerGeometry& g = kit.geometry;
  return std::max(reduced_scale(g.blank_length, kAreaWidthIn - 0.4),
                  reduced_scale(g.blank_width + kit.glued_depth, band_in(drawing) - 3.0));
}

double blank_block_height(const ShopKit& kit, int scale) {
  const PropellerGeometry& g = kit.geometry;
  // Follows draw_blank from top to bottom: three text lines and a gap, the plan, 0.55 in for the
  // length dimension, the side view, then 0.95 in for the caption under the face and the scale
  // bar.
  return 3.0 * kLineStep + 0.35 + g.blank_width / scale + 0.55 + kit.glued_depth / scale + 0.5 +
         0.45;
}

double layer_table_height(const Board& board) {
  std::size_t rows = 0;
  for (const auto& run : board.runs) rows += run.size();
  // One line step for the title, then table steps for the note, the heading and the rows. With ten
  // rows that is 13.5 steps, while the last row's base line stands 12 steps below the title, so
  // 1.5 steps stay free beneath it.
  return kLineStep + (3.5 + static_cast<double>(rows)) * kTableStep;
}

namespace {

// How far the closed outline reaches towards the leading edge (t > 0) and
// the trailing edge (t < 0) between x0 and x1 along the blade: its edges
// clipped to that strip. Both are at least 0, so the axis stays on the tile.
void strip_reach(const std::vector<PlanPoint>& outline, double x0, double x1, double& lead,
                 double& trail) {
  lead = 0.0;
  trail = 0.0;
  auto take = [&](double t) {
    lead = std::max(lead, t);
    trail = std::max(trail, -t);
  };
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const PlanPoint& a = outline[i];
    // The index wraps round so that the edge from the last point back to the first is counted too.
    const PlanPoint& b = outline[(i + 1) % outline.size()];
    const double lo = std::max(x0, std::min(a.x, b.x));
    const double hi = std::min(x1, std::max(a.x, b.x));
    if (lo > hi) continue;
    // An edge straight across the blade has no slope to interpolate with, and the division below
    // would be by zero; its two ends hold its whole reach.
    if (a.x == b.x) {
      take(a.t);
      take(b.t);
      continue;
    }
    // On a straight edge the extremes lie at the ends of the clipped part. An edge from x = 10, t
    // = 1 to x = 14, t = 2 in a strip ending at 12 counts only up to t = 1.5.
    for (double x : {lo, hi}) take(a.t + (b.t - a.t) * (x - a.x) / (b.x - a.x));
  }
}

}  // namespace

namespace {

// Where the closed outline's leading side (its largest t) or trailing side
// (its smallest t) crosses x along the blade; false where it does not reach x.
bool outline_side_at(const std::vector<PlanPoint>& outline, double x, bool leading, double& t) {
  // Goes through all edges and keeps the outermost crossing on the side asked for. When nothing is
  // found t is left as it was, so callers must look at the result before using it.
  bool found = false;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const PlanPoint& a = outline[i];
    const PlanPoint& b = outline[(i + 1) % outline.size()];
    // Edges straight across the blade are passed over because they have no single t at x; the
    // edges that meet them supply their end points.
    if (x < std::min(a.x, b.x) || x > std::max(a.x, b.x) || a.x == b.x) continue;
    const double at = a.t + (b.t - a.t) * (x - a.x) / (b.x - a.x);
    if (!found || (leading ? at > t : at < t)) t = at;
    found = true;
  }
  return found;
}

// Where a run's tiles begin along the blade: see layer_tiles.
double run_start(const ShopKit& kit, const std::vector<LayerRow>& run, bool from_hub_edge) {
  // The run must have rows, which layer_tiles makes sure of. Starting from the hub's edge, a run
  // through the centre begins one overlap inside the hub's radius, because the hub page shows the
  // rest; runs further out begin at the same place either way.
  const bool through_hub = run.front().kind == RowKind::kHubCentre;
  return from_hub_edge && through_hub ? kit.geometry.hub_radius - kTileOverlapIn
                                      : run.front().radius - kTileEndIn;
}

}  // namespace

std::vector<PdfBlock> layer_tiles(const ShopKit& kit, bool from_hub_edge) {
  std::vector<PdfBlock> tiles;
  // Every board's outline shares one strip of the blade: the boards lie on
  // the same stacking axis, so their outlines are drawn over each other,
  // each numbered, and the strip is tiled along the blade.
  double start = 0.0, end = 0.0;
  bool any = false;
  std::vector<std::vector<PlanPoint>> outlines;
  for (const Board& board : kit.layers.boards) {
    for (const std::vector<LayerRow>& run : board.runs) {
      if (run.empty()) continue;
      const double from = run_start(kit, run, from_hub_edge);
      const double to = run.back().radius + kTileEndIn;
      // The first run sets the span and later ones can only widen it, so one set of tiles covers
      // the longest reach of all the boards.
      start = any ? std::min(start, from) : from;
      end = any ? std::max(end, to) : to;
      any = true;
      outlines.push_back(run_outline(run, kit.geometry));
    }
  }
  if (!any) return tiles;
  const double step = kAreaWidthIn - kTileOverlapIn;
  const double length = end - start;
  // Each tile moves on by its width less the overlap, so n tiles cover n steps plus one overlap.
  // If the area were 7.5 in wide and the overlap 0.5, a length of 36 would need 35.5 / 7 = 5.07,
  // so 6 tiles. A length that fits one area is treated apart.
  const int parts =
      length <= kAreaWidthIn ? 1 : static_cast<int>(std::ceil((length - kTileOverlapIn) / step));
  for (int p = 0; p < parts; ++p) {
    PdfBlock tile;
    tile.kind = PdfBlock::Kind::kLayerTile;
    tile.part = p;
    tile.parts = parts;
    tile.window_x = start + p * step;
    // Each tile as deep as the widest outline within its own strip, and
    // never so shallow that the names beside the axis leave it.
    double lead = kTileNamesIn, trail = kTileNamesIn;
    for (const std::vector<PlanPoint>& outline : outlines) {
      double l = 0.0, t = 0.0;
      strip_reach(outline, tile.window_x, tile.window_x + kAreaWidthIn, l, t);
      lead = std::max(lead, l);
      trail = std::max(trail, t);
    }
    // draw_layer_tile rebuilds the position of the axis from these same parts, and needs the two
    // reaches separately because the hand of the propeller decides which one lies above the axis.
    tile.height = kTileLabelIn + kTileJoinRowIn + lead + trail + kTileMarginIn;
    tile.leading = lead;
    tile.trailing = trail;
    tiles.push_back(tile);
  }
  return tiles;
}

// bar_inches is a length on the propeller, not on the page. draw_blank passes 2 x scale, so its
// bar measures 2 in on paper at any scale: at 1:8 it stands for 16 in.
void draw_scaled_bar(cairo_t* cr, double x, double y, int scale, double bar_inches) {
  const double length = bar_inches / scale;
  line(cr, x, y, x + length, y, kChordWidth, kBlack);
  const int ticks = 5;
  for (int i = 0; i <= ticks; ++i) {
    const double tx = x + length * i / ticks;
    line(cr, tx, y - 0.05, tx, y + 0.05, kThinWidth, kBlack);
  }
  text_at(cr, x, y + 0.17, "0", kSmallSize);
  const std::string end = format_fixed(bar_inches, 0) + " IN AT 1:" + std::to_string(scale);
  // Centred on the width of the number alone, so that the number stands under the last tick and
  // the unit and scale run on to the right of it.
  text_at(cr, x + length - 0.5 * text_width(cr, format_fixed(bar_inches, 0), kSmallSize), y + 0.17,
          end, kSmallSize);
}

void draw_hub(cairo_t* cr, const BladeDrawing& drawing, const ShopKit& kit, int scale, double top) {
  const ShopSettings& shop = drawing.shop;
  const PropellerGeometry& g = kit.geometry;
  const int blades = blade_count(drawing);
  const std::string size =
      scale == 1 ? std::string("FULL SIZE")
                 : "SCALE 1:" + std::to_string(scale) + " (TOO BIG FOR THE PAGE: NOT FULL SIZE)";
  text_fit(cr, kAreaLeftIn, top + kLineStep,
           "HUB, " + size + ", SEEN FROM BEHIND LOOKING FORWARD AT THE FACE (THRUST SIDE)",
           kTextSize, kAreaWidthIn, true);
  const double ring = g.hub_radius + kHubRingIn;
  // The centre is set so that the hub's top, with its 0.05 in margin, comes just below the
  // heading. The scale should be the one hub_scale returned, or the figures below the hub no
  // longer fit.
  const BehindView v{kAreaLeftIn + 0.5 * kAreaWidthIn,
                     top + kHubHeadIn + (g.hub_radius + 0.05) / scale, static_cast<double>(scale),
                     hand(drawing)};

  // Blade axes through the centre: the stacking axis of each blade.
  for (int k = 0; k < blades; ++k) {
    double X, Y;
    blade_point(k, blades, ring, 0.0, X, Y);
    cairo_save(cr);
    const double dash[] = {0.15, 0.05, 0.03, 0.05};
    cairo_set_dash(cr, dash, 4, 0.0);
    line(cr, v.px(0.0), v.py(0.0), v.px(X), v.py(Y), kThinWidth, kAxisBrown);
    cairo_restore(cr);
    const std::string label = "BLADE " + std::to_string(k + 1) + " AXIS";
    const std::string lead = "LEADING EDGE";
    const double w = text_width(cr, label, kSmallSize);
    const double lw = text_width(cr, lead, kSmallSize);
    const double half = 0.5 * g.shank_width;
    // Two blades have level axes, so the names can stand inside the shanks if these are high
    // enough on paper. A 3 in shank at 1:2 has a half height of 0.75 in and passes. Other cases
    // fall through to labels outside the hub.
    if (blades == 2 && half / scale > 0.35) {
      // Inside the shank, ending just short of its end: the axis's name
      // above the axis, the leading edge's along the shank's leading side.
      auto inward = [&](double along, double t, double width, double& x, double& y) {
        blade_point(k, blades, along, t, X, Y);
        x = v.px(X) < v.cx ? v.px(X) : v.px(X) - width;
        y = v.py(Y);
      };
      double x, y;
      // The offsets are multiplied by the scale because the view divides by it again, which leaves
      // them the same size on paper at every scale.
      inward(g.hub_radius - 0.08 * scale, 0.0, w, x, y);
      text_at(cr, x, y - 0.05, label, kSmallSize);
      inward(g.hub_radius - 0.08 * scale, half - 0.15 * scale, lw, x, y);
      text_at(cr, x, y + 0.03, lead, kSmallSize);
      continue;
    }
    const double lx = v.px(X), ly = v.py(Y);
    // Holds the label inside the printable area when a blade axis ends near the page's side.
    const double x = std::clamp(lx - 0.5 * w, kAreaLeftIn, kAreaRightIn - w);
    text_at(cr, x, ly + (ly >= v.cy ? 0.14 : -0.05), label, kSmallSize);
    // The leading edge's side of the blade, just outside the hub.
    blade_point(k, blades, g.hub_radius + 0.25, 0.5 * g.shank_width + 0.3, X, Y);
    text_at(cr, std::clamp(v.px(X) - 0.5 * lw, kAreaLeftIn, kAreaRightIn - lw), v.py(Y) + 0.03,
            lead, kSmallSize);
  }

  // The hub's outline, bore and bolt circle.
  set_colour(cr, kBlack);
  cairo_set_line_width(cr, kOutlineWidth);
  hub_outline_path(cr, drawing, g, v);
  stroke_path(cr);
  circle(cr, v.px(0.0), v.py(0.0), g.bore_radius / scale, kOutlineWidth, kBlack);
  cross(cr, v.px(0.0), v.py(0.0), 0.15);
  cairo_save(cr);
  const double dash[] = {0.06, 0.04};
  cairo_set_dash(cr, dash, 2, 0.0);
  circle(cr, v.px(0.0), v.py(0.0), 0.5 * shop.bolt_circle / scale, kThinWidth, kConstructionGrey);
  cairo_restore(cr);
  // Bolt holes, half a spacing from the blade axis.
  for (int i = 0; i < shop.bolts; ++i) {
    // Angles start from blade 1's axis: six bolts stand at 30, 90, 150 degrees and so on, which
    // leaves the axis of an opposite blade midway between two holes as well.
    const double a = kTwoPi * (i + 0.5) / shop.bolts;
    const double X = 0.5 * shop.bolt_circle * std::cos(a);
    const double Y = 0.5 * shop.bolt_circle * std::sin(a);
    // The bolt circle's construction line stops at the hole.
    cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    cairo_new_path(cr);
    // Painted over the dashed bolt circle and before the ring and cross, so it has to stay between
    // them in this order.
    cairo_arc(cr, v.px(X), v.py(Y), 0.5 * shop.bolt_hole / scale + kOutlineWidth, 0.0, kTwoPi);
    cairo_fill(cr);
    // The hole's outline as a filled ring, which a renderer covers exactly
    // (a stroke this thin may be snapped to the pixel grid).
    const double rho = 0.5 * shop.bolt_hole / scale;
    set_colour(cr, kBoltMagenta);
    cairo_save(cr);
    // Both circles run the same way round, so the default winding rule would fill the whole disc;
    // even-odd leaves the inside of the smaller circle empty.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_new_path(cr);
    cairo_arc(cr, v.px(X), v.py(Y), rho + 0.5 * kChordWidth, 0.0, kTwoPi);
    // Keeps cairo from joining the first circle to the second with a straight line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, v.px(X), v.py(Y), rho - 0.5 * kChordWidth, 0.0, kTwoPi);
    cairo_fill(cr);
    cairo_restore(cr);
    // Each arm is at most a quarter of the hole's diameter, half its radius, so the cross stays
    // inside even a small hole.
    cross(cr, v.px(X), v.py(Y), std::min(0.06, 0.25 * shop.bolt_hole) / scale);
  }

  // The rotation arrow on the hub, between the bore and the bolt holes, in
  // the direction the blades move.
  {
    // Midway between the bore's edge and the inner edge of the bolt holes. With a bore radius of
    // 0.5, a 5 in circle and 0.5 in holes, the inner edge is at 2.25 and the arrow at 1.375.
    const double r = 0.5 * (g.bore_radius + 0.5 * (shop.bolt_circle - shop.bolt_hole));
    // From 54 to 126 degrees, an arc centred on +Y. The growing angle is the direction of
    // rotation, and the view's mirror reverses it on paper for a left-hand propeller, so no case
    // is needed here.
    const double a0 = 0.30 * std::numbers::pi, a1 = 0.70 * std::numbers::pi;
    set_colour(cr, kBlack);
    cairo_set_line_width(cr, kOutlineWidth);
    cairo_new_path(cr);
    const int steps = 32;
    for (int s = 0; s <= steps; ++s) {
      const double a = a0 + (a1 - a0) * s / steps;
      const double x = v.px(r * std::cos(a)), y = v.py(r * std::sin(a));
      if (s == 0) {
        cairo_move_to(cr, x, y);
      } else {
        cairo_line_to(cr, x, y);
      }
    }
    stroke_path(cr);
    const double ex = v.px(r * std::cos(a1)), ey = v.py(r * std::sin(a1));
    // A point slightly earlier on the same arc; the short step from it to the end gives the arrow
    // head the direction of the curve there.
    const double bx = v.px(r * std::cos(a1 - 0.02)), by = v.py(r * std::sin(a1 - 0.02));
    arrow_head(cr, ex, ey, ex - bx, ey - by, 0.14, kBlack);
    const std::string label = "ROTATION";
    text_at(cr, v.px(0.0) - 0.5 * text_width(cr, label, kSmallSize), v.py(0.8 * r) + 0.03, label,
            kSmallSize);
  }

  double y = v.cy + (g.hub_radius + 0.05) / scale + 0.3;
  const std::string lines[] = {
      "HUB DIAMETER " + in(shop.hub_diameter) + " IN   THICKNESS " + in(shop.hub_thickness) +
          " IN   BORE " + in(shop.bore) + " IN",
      "BOLT CIRCLE " + in(shop.bolt_circle) + " IN   " + std::to_string(shop.bolts) +
          " BOLT HOLES OF " + in(shop.bolt_hole) + " IN, HALF A SPACING FROM THE BLADE AXIS",
      "SHANKS: THE BLADES LEAVE THE HUB " + in(g.shank_width) +
          " IN WIDE AND BLEND IN STRAIGHT LINES TO THE ROOT STATION",
      rotation_text(drawing),
      mounting_text(drawing),
      "MAGENTA: BOLT HOLES. BROWN: THE BLADE AXES, ABOUT WHICH THE SECTIONS WERE LAID OUT.",
  };
  for (const std::string& text : lines) {
    text_fit(cr, kAreaLeftIn, y, text, kSmallSize, kAreaWidthIn);
    y += 0.8 * kLineStep;
  }
}

void draw_blank(cairo_t* cr, const BladeDrawing& drawing, const ShopKit& kit, int scale,
                double top) {
  const PropellerGeometry& g = kit.geometry;
  const double s = scale;
  double y = top + kLineStep;
  text_fit(cr, kAreaLeftIn, y,
           "THE BLANK, SCALE 1:" + std::to_string(scale) +
               ": PLAN SEEN FROM BEHIND (ON THE FACE) AND SIDE VIEW (FORWARD UP)",
           kTextSize, kAreaWidthIn, true);
  y += kLineStep;
  text_fit(cr, kAreaLeftIn, y,
           "LENGTH " + in(g.blank_length) + " IN   WIDTH " + in(g.blank_width) + " IN   DEPTH " +
               in(g.blank_depth) + " IN (" + std::to_string(kit.layers.boards.size()) +
               " BOARDS OF " + in(drawing.shop.lamination) + " IN)",
           kSmallSize, kAreaWidthIn);
  y += kLineStep;
  if (g.root_deeper_than_hub) {
    text_fit(cr, kAreaLeftIn, y,
             "THE ROOT SECTION AT ITS CHORD ANGLE IS DEEPER THAN THE HUB (" +
                 in(drawing.shop.hub_thickness) + " IN): THE BLANK IS " + in(g.blank_depth) +
                 " IN DEEP",
             kSmallSize, kAreaWidthIn);
  }
  const double cx = kAreaLeftIn + 0.5 * kAreaWidthIn;
  const int blades = blade_count(drawing);

  // Plan.
  const double plan_top = top + 3.0 * kLineStep + 0.35;
  const double y_high = g.blank_y_min + g.blank_width;
  // Puts the upper edge of the blank at plan_top. For a right-hand propeller that edge is the
  // blank's greatest Y, for a left-hand one, drawn with Y downwards, its least.
  const BehindView plan{cx, plan_top + (hand(drawing) > 0 ? y_high : -g.blank_y_min) / s, s,
                        hand(drawing)};
  set_colour(cr, kBlack);
  cairo_set_line_width(cr, kThinWidth);
  // The rectangle is given by its upper left corner. The left end is the tip of blade 1, as +X
  // points left, and the smaller page y is the upper edge whichever way Y is mirrored.
  cairo_rectangle(cr, plan.px(g.radius), std::min(plan.py(g.blank_y_min), plan.py(y_high)),
                  g.blank_length / s, g.blank_width / s);
  stroke_path(cr);
  set_colour(cr, kBlack);
  cairo_set_line_width(cr, kOutlineWidth);
  hub_outline_path(cr, drawing, g, plan);
  stroke_path(cr);
  for (int k = 0; k < blades; ++k) {
    cairo_new_path(cr);
    // Out along the leading side and back along the trailing side. The path stays open at the
    // inner end, so no line is drawn across the blade at the hub's radius.
    for (std::size_t i = 0; i < g.sections.size(); ++i) {
      double X, Y;
      blade_point(k, blades, g.sections[i].x, t_extent(g.sections[i]).hi, X, Y);
      if (i == 0) {
        cairo_move_to(cr, plan.px(X), plan.py(Y));
      } else {
        cairo_line_to(cr, plan.px(X), plan.py(Y));
      }
    }
    // The test comes before the decrement, so the unsigned index visits the last section down to 0
    // and stops without wrapping; an empty list is passed over.
    for (std::size_t i = g.sections.size(); i-- > 0;) {
      double X, Y;
      blade_point(k, blades, g.sections[i].x, t_extent(g.sections[i]).lo, X, Y);
      cairo_line_to(cr, plan.px(X), plan.py(Y));
    }
    stroke_path(cr);
  }
  dashed_line(cr, plan.px(g.radius), plan.py(0.0), plan.px(-g.radius), plan.py(0.0), kThinWidth,
              kAxisBrown, 0.15, 0.05);
  const double plan_bottom = std::max(plan.py(g.blank_y_min), plan.py(y_high));
  dimension(
      cr, plan.px(g.radius), plan.px(-g.radius), plan_bottom + 0.2,
      "LENGTH " + in(g.blank_length) + " IN, WIDTH " + in(g.blank_width) + " IN, BLADE 1 AT LEFT");

  // Side view: the blade's depth along its length, the hub block, the
  // boards.
  const double side_top = plan_bottom + 0.55;
  // Forward is up: the back of the glued stack lies at side_top and the face one glued depth below
  // it.
  auto sy = [&](double z) { return side_top + (g.face_z + kit.glued_depth - z) / s; };
  // The stepped blank: each board's pieces at their own lengths.
  set_colour(cr, kBlack);
  cairo_set_line_width(cr, kThinWidth);
  for (const CutPiece& piece : kit.pieces) {
    // piece.board carries the board's number, counted from 1, while the vector counts from 0.
    const Board& board = kit.layers.boards[static_cast<std::size_t>(piece.board - 1)];
    const double z_top = g.face_z + board.top;
    const double height = (board.top - board.bottom) / s;
    if (piece.through_centre) {
      cairo_rectangle(cr, plan.px(piece.to), sy(z_top), 2.0 * piece.to / s, height);
    } else {
      // Blade 1's piece is drawn from its outer end, which lies on the left, the opposite one from
      // its inner end. A piece from 6 to 30 in at 1:10 is 2.4 in long on paper, starting 3.0 in
      // left and 0.6 in right of the centre.
      cairo_rectangle(cr, plan.px(piece.to), sy(z_top), (piece.to - piece.from) / s, height);
      cairo_rectangle(cr, plan.px(-piece.from), sy(z_top), (piece.to - piece.from) / s, height);
    }
  }
  stroke_path(cr);
  set_colour(cr, kBlack);
  cairo_set_line_width(cr, kOutlineWidth);
  // The same profile is drawn to both sides, since a half turn about the shaft changes no height.
  // Each half starts at the hub's top on the centre line and ends on the face there, left open so
  // that no line crosses the hub.
  for (double side : {1.0, -1.0}) {
    cairo_new_path(cr);
    cairo_move_to(cr, plan.px(0.0), sy(g.hub_top_z));
    for (std::size_t i = 0; i < g.sections.size(); ++i) {
      cairo_line_to(cr, plan.px(side * g.sections[i].x), sy(z_extent(g.sections[i]).hi));
    }
    for (std::size_t i = g.sections.size(); i-- > 0;) {
      cairo_line_to(cr, plan.px(side * g.sections[i].x), sy(z_extent(g.sections[i]).lo));
    }
    cairo_line_to(cr, plan.px(0.0), sy(g.face_z));
    stroke_path(cr);
  }
  const double side_bottom = sy(g.face_z);
  text_at(cr, plan.px(g.radius), side_bottom + 0.15,
          "FACE (THRUST SIDE), AFT: THE BOARDS ARE STACKED FROM HERE. DEPTH " +
              in(kit.glued_depth) + " IN",
          kSmallSize);
  text_at(cr, plan.px(g.radius), sy(g.face_z + kit.glued_depth) - 0.05, "BACK, FORWARD",
          kSmallSize);
  draw_scaled_bar(cr, kAreaLeftIn, side_bottom + 0.45, scale, 2.0 * scale);
}

void draw_layer_table(cairo_t* cr, const ShopKit& kit, const PdfBlock& block) {
  // block.board is used directly as an index counted from 0, unlike the number in a CutPiece.
  const Board& board = kit.layers.boards[static_cast<std::size_t>(block.board)];
  const double x = block.left;
  double y = block.top + kLineStep;
  text_fit(cr, x, y,
           "BOARD " + std::to_string(board.index) + " OF " +
               std::to_string(kit.layers.boards.size()) + ": " + in(board.bottom) + " TO " +
               in(board.top) + " IN ABOVE THE FACE" + (board.holds_hub ? ", HUB BOARD" : ""),
           kTextSize, block.width, true);
  y += kTableStep;
  text_fit(cr, x, y, "FROM THE STACKING AXIS, IN (NEGATIVE: ACROSS IT)", kSmallSize, block.width);
  y += kTableStep;
  text_fit(cr, x, y,
           field("ROW", 12) + field("RADIUS", 10) + field("LEADING", 10) + field("TRAILING", 10),
           kTableSize, block.width);
  y += kTableStep;
  // Rows of separate runs follow each other without a gap; layer_table_height counts them the same
  // way.
  for (const auto& run : board.runs) {
    for (const LayerRow& row : run) {
      text_fit(cr, x, y,
               field(row_name(row), 12) + field(in(row.radius), 10) + field(in(row.leading), 10) +
                   field(in(row.trailing), 10),
               kTableSize, block.width);
      y += kTableStep;
    }
  }
}

void draw_layer_tile(cairo_t* cr, const BladeDrawing& drawing, const ShopKit& kit,
                     const PdfBlock& block) {
  const std::vector<Board>& boards = kit.layers.boards;
  const double lead = block.leading, trail = block.trailing;
  // Seen from behind, turned half a turn so that the blade runs to the
  // right: the leading edge is down for a right-hand propeller.
  const double m = hand(drawing);
  // The depth above the axis. Reaches of 2.1 in leading and 1.4 in trailing put the axis 1.4 in
  // below the join row for a right-hand propeller and 2.1 in for a left-hand one.
  const double first_side = m > 0 ? trail : lead;
  const double axis_y = block.top + kTileLabelIn + kTileJoinRowIn + first_side;
  const double window_end = block.window_x + kAreaWidthIn;
  auto px = [&](double x) { return kAreaLeftIn + (x - block.window_x); };
  auto py = [&](double t) { return axis_y + m * t; };
  bool through_hub = false;
  for (const Board& board : boards) {
    for (const auto& run : board.runs) {
      through_hub = through_hub || (!run.empty() && run.front().kind == RowKind::kHubCentre);
    }
  }

  std::string head = boards.size() == 1
                         ? std::string("BOARD 1, FULL SIZE")
                         : "BOARDS 1 TO " + std::to_string(boards.size()) + ", FULL SIZE";
  if (block.parts > 1) {
    head += " (PART " + std::to_string(block.part + 1) + " OF " + std::to_string(block.parts) + ")";
  }
  head += ": EACH BOARD'S OUTLINE, EVERY LINE NUMBERED WITH ITS BOARD";
  // A window that starts beyond the centre leaves out the inner part of the hub, so the first
  // part's heading sends the reader to the hub page for it.
  if (block.part == 0 && through_hub && block.window_x > 0.0) {
    head += "; INSIDE " + in(kit.geometry.hub_radius) + " IN: THE HUB PAGE'S OUTLINE";
  }
  text_fit(cr, kAreaLeftIn, block.top + kLineStep, head, kTextSize, kAreaWidthIn, true);
  text_fit(cr, kAreaLeftIn, block.top + 2.0 * kLineStep,
           "SEEN FROM BEHIND, BLADE 1 TO THE RIGHT; BOARD 1 ON THE FACE. BLADE 2: THE SAME "
           "OUTLINES TURNED HALF A TURN ABOUT THE CENTRE.",
           kSmallSize, kAreaWidthIn);

  // Each outline is drawn whole on every part and cut by the clip, so neighbouring parts carry the
  // same curve through their overlap and can be laid on each other.
  cairo_save(cr);
  const double clip_top = std::max(block.top + kTileLabelIn, content_top_in(drawing));
  const double clip_bottom = std::min(block.top + block.height, kContentBottomIn);
  cairo_rectangle(cr, kAreaLeftIn, clip_top, kAreaWidthIn, clip_bottom - clip_top);
  cairo_clip(cr);
  set_colour(cr, kBlack);
  cairo_set_line_width(cr, kOutlineWidth);
  for (const Board& board : boards) {
    for (const auto& run : board.runs) {
      if (run.empty()) continue;
      const std::vector<PlanPoint> outline = run_outline(run, kit.geometry);
      set_owner(cr, board.index);
      cairo_new_path(cr);
      for (std::size_t i = 0; i < outline.size(); ++i) {
        if (i == 0) {
          cairo_move_to(cr, px(outline[i].x), py(outline[i].t));
        } else {
          cairo_line_to(cr, px(outline[i].x), py(outline[i].t));
        }
      }
      cairo_close_path(cr);
      stroke_path(cr);
      // Set back after the stroke so that the axis, ticks and join lines drawn later do not carry
      // this board's number.
      set_owner(cr, -1);
    }
  }
  // The stacking axis, the centre line and the stations.
  dashed_line(cr, px(block.window_x), axis_y, px(window_end), axis_y, kThinWidth, kAxisBrown, 0.15,
              0.05);
  if (through_hub) {
    line(cr, px(0.0), py(-trail) - 0.1, px(0.0), py(lead) + 0.1, kThinWidth, kAxisBrown);
  }
  const double number_size = kSmallSize * 0.8;
  for (std::size_t i = 0; i < drawing.stations.size(); ++i) {
    const double x = px(drawing.stations[i].radius);
    line(cr, x, axis_y - 0.05, x, axis_y + 0.05, kThinWidth, kBlack);
    text_at(cr, x + 0.02, axis_y - 0.03, std::to_string(i + 1), number_size);
  }
  // Join lines in the middle of each overlap with a neighbouring part.
  const double step = kAreaWidthIn - kTileOverlapIn;
  // Join j lies between parts j and j + 1, so a part has one with the part before it and one with
  // the part after it; the first and last parts lack one of them.
  for (int j : {block.part - 1, block.part}) {
    if (j < 0 || j + 1 >= block.parts) continue;
    // window_x less part x step is the start of the first tile, so both neighbours find the same
    // place on the blade. With a start of 0, a step of 7 and an overlap of 0.5, the first join is
    // at 7.25, the middle of the shared strip from 7 to 7.5.
    const double x = block.window_x - block.part * step + (j + 1) * step + 0.5 * kTileOverlapIn;
    dashed_line(cr, px(x), block.top + kTileLabelIn, px(x), block.top + block.height, kThinWidth,
                kBlack, 0.06, 0.04);
    const std::string label = std::string("JOIN ") + static_cast<char>('A' + j % 26);
    const double w = text_width(cr, label, kSmallSize);
    // The letter goes to the left of the line where it would pass the area's right edge.
    const double lx = px(x) + 0.04 + w <= kAreaRightIn ? px(x) + 0.04 : px(x) - 0.04 - w;
    text_at(cr, lx, block.top + kTileLabelIn + 0.09, label, kSmallSize);
  }
  // The numbers below are drawn without the clip, which is why the search for their places tests
  // the clip's bounds itself.
  cairo_restore(cr);
  // Every line is numbered with its board on every part: board k of n in
  // the k-th n-th of the strip, where its line stands farthest from the
  // other boards' lines, on a white ground that breaks its own line.
  struct Side {
    int board;
    std::vector<PlanPoint> outline;
    bool leading;
  };
  std::vector<Side> sides;
  for (const Board& board : boards) {
    for (const auto& run : board.runs) {
      if (run.empty()) continue;
      const std::vector<PlanPoint> outline = run_outline(run, kit.geometry);
      sides.push_back({board.index, outline, true});
      sides.push_back({board.index, outline, false});
    }
  }
  const double n = static_cast<double>(boards.size());
  const double label_h = 0.10;
  // The upright marks of the strip: the centre line, the join lines, and the
  // station ticks with their numbers on the axis.
  std::vector<double> uprights;
  if (through_hub) uprights.push_back(px(0.0));
  for (int j : {block.part - 1, block.part}) {
    if (j < 0 || j + 1 >= block.parts) continue;
    // The same sum as for the join lines drawn above; the two must agree, or numbers may be set on
    // a join line.
    uprights.push_back(
        px(block.window_x - block.part * step + (j + 1) * step + 0.5 * kTileOverlapIn));
  }
  // The outlines' ends across the blade.
  for (const Board& board : boards) {
    for (const auto& run : board.runs) {
      if (run.empty()) continue;
      // A run's outer end is a line across the blade, where a number would be struck through. Its
      // inner end counts only for runs that do not pass through the centre.
      uprights.push_back(px(run.back().radius));
      if (run.front().kind != RowKind::kHubCentre) uprights.push_back(px(run.front().radius));
    }
  }
  auto crosses_marks = [&](double x0, double x1, double y0, double y1) {
    for (double x : uprights) {
      if (x0 < x && x < x1) return true;
    }
    // The band along the axis that holds the ticks and, above it, the station numbers. Within it a
    // box must also keep off each station, from 0.01 in left of the tick to 0.12 in right of it.
    if (y0 < axis_y + 0.06 && axis_y - 0.12 < y1) {
      for (std::size_t i = 0; i < drawing.stations.size(); ++i) {
        const double x = px(drawing.stations[i].radius);
        if (x0 < x + 0.12 && x - 0.01 < x1) return true;
      }
    }
    return false;
  };
  struct Box {
    double x0, y0, x1, y1;
  };
  std::vector<Box> taken;
  for (const Side& side : sides) {
    const std::string label = std::to_string(side.board);
    const double w = text_width(cr, label, kSmallSize, true);
    double lo = side.outline.front().x, hi = lo;
    for (const PlanPoint& q : side.outline) {
      lo = std::min(lo, q.x);
      hi = std::max(hi, q.x);
    }
    // Only the stretch visible on this part counts. A run that does not reach the window ends up
    // with hi below lo and is dropped by the length test that follows.
    lo = std::max(lo, block.window_x);
    hi = std::min(hi, window_end);
    if (hi - lo < w + 0.3) continue;
    const double slot = (hi - lo) / n;
    // Spreads the numbers along the strip by board. With four boards on a visible stretch of 7.5
    // in a slot is 1.875 in, and board 3 searches from 3.75 in on.
    const double slot_left = lo + (side.board - 1) * slot;
    double best_x = 0.0, best_t = 0.0, best_clear = -1.0;
    // Tries places 0.02 in apart from a little inside the slot to the last one where the whole
    // number still fits. Positions on the blade and widths on the page can be mixed here because
    // the tile is full size.
    for (double x = slot_left + std::min(0.15, 0.25 * slot); x <= slot_left + slot - w; x += 0.02) {
      double t = 0.0;
      if (!outline_side_at(side.outline, x, side.leading, t)) continue;
      const Box box{px(x) - 0.04, py(t) - 0.5 * label_h - 0.02, px(x) + w + 0.04,
                    py(t) + 0.5 * label_h + 0.02};
      if (box.y0 < clip_top || box.y1 > clip_bottom) continue;
      if (crosses_marks(box.x0, box.x1, box.y0, box.y1)) continue;
      if (std::any_of(taken.begin(), taken.end(), [&](const Box& b) {
            return box.x0 < b.x1 && b.x0 < box.x1 && box.y0 < b.y1 && b.y0 < box.y1;
          })) {
        continue;
      }
      // The distance to the stacking axis is the first limit, as t is measured from it; the other
      // outlines can only lower it.
      double clear = std::abs(t);
      for (const Side& other : sides) {
        if (&other == &side) continue;
        // The other lines are measured at both ends and the middle of the number's box, since a
        // sloping line may be clear of one end and touch the other. The opposite side of the same
        // board counts as another line.
        for (double ox : {x - 0.04, x + 0.5 * w, x + w + 0.04}) {
          double ot = 0.0;
          if (outline_side_at(other.outline, ox, other.leading, ot)) {
            clear = std::min(clear, std::abs(ot - t));
          }
        }
      }
      // A strict comparison, so the place nearest the slot's start wins among equals. If no place
      // passed the tests, best_clear is still -1 and the number is left out.
      if (clear > best_clear) {
        best_clear = clear;
        best_x = x;
        best_t = t;
      }
    }
    // A number that would touch another line is left out on this part.
    if (best_clear < 0.5 * label_h + 0.03) continue;
    const double y = py(best_t);
    // The white ground goes down after the outlines and before the number, so it breaks the line
    // and leaves the figure readable.
    cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    cairo_rectangle(cr, px(best_x) - 0.02, y - 0.5 * label_h, w + 0.04, label_h);
    cairo_fill(cr);
    set_owner(cr, side.board);
    text_at(cr, px(best_x), y + 0.035, label, kSmallSize, true);
    set_owner(cr, -1);
    // Keeps later numbers off this one; sides handled earlier therefore have first choice of
    // place.
    taken.push_back(
        {px(best_x) - 0.02, y - 0.5 * label_h, px(best_x) + w + 0.02, y + 0.5 * label_h});
  }
  // Which side is which, where the axis is visible.
  // The names go between the station numbers on the axis, never over one.
  const double name_size = kSmallSize * 0.85;
  const double names_width = std::max(text_width(cr, "LEADING EDGE SIDE", name_size),
                                      text_width(cr, "STACKING AXIS", name_size));
  auto clear_of_numbers = [&](double x) {
    for (std::size_t i = 0; i < drawing.stations.size(); ++i) {
      const double left = px(drawing.stations[i].radius) - 0.04;
      const double right = px(drawing.stations[i].radius) + 0.06 +
                           text_width(cr, std::to_string(i + 1), number_size);
      if (x < right && left < x + names_width) return false;
    }
    return true;
  };
  // ... and clear of every board's line across their rows.
  auto clear_of_lines = [&](double x) {
    // The two names stand on opposite sides of the axis and change places with the hand, hence the
    // least and greatest of both. The span runs from 0.8 of the text size above the upper base
    // line to 0.2 below the lower one.
    const double top = std::min(axis_y + m * 0.16, axis_y - m * 0.10) + 0.03 - 0.8 * name_size;
    const double bottom = std::max(axis_y + m * 0.16, axis_y - m * 0.10) + 0.03 + 0.2 * name_size;
    for (const Side& side : sides) {
      // Nine samples across the names' width. A step of 0.125 is exact in binary, so the last
      // sample falls precisely on the right end.
      for (double f = 0.0; f <= 1.0; f += 0.125) {
        double t = 0.0;
        // Turns the page position back into a position along the blade, the reverse of px.
        const double at = block.window_x + (x - kAreaLeftIn) + f * names_width;
        if (!outline_side_at(side.outline, at, side.leading, t)) continue;
        if (py(t) > top - 0.02 && py(t) < bottom + 0.02) return false;
      }
    }
    return !crosses_marks(x, x + names_width, top, bottom);
  };
  double label_x = kAreaLeftIn + 0.7;
  // Moves right in steps of 0.05 in until both tests pass or the names would leave the area. In
  // the second case they are not drawn on this part at all.
  while (label_x + names_width < kAreaRightIn &&
         !(clear_of_numbers(label_x) && clear_of_lines(label_x))) {
    label_x += 0.05;
  }
  if (label_x + names_width < kAreaRightIn) {
    text_at(cr, label_x, axis_y + m * 0.16 + 0.03, "LEADING EDGE SIDE", name_size);
    text_at(cr, label_x, axis_y - m * 0.10 + 0.03, "STACKING AXIS", name_size);
  }
}

}  // namespace helixor

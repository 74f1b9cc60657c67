// BLADE.PDF: the shop drawing of the final blade, to print at true scale.
//
// Pages are US Letter (8.5 x 11 in); everything is drawn inside the area
// that Letter and A4 share, less margins, so the drawing is whole and true
// to scale on either paper when printed at 100% (no fit-to-page). Page 1
// holds the design in brief, the workshop's figures (hub, blank, boards,
// volumes and weights) and the carver's table; then come the hub at full
// size, the blank's plan and side views and the blade planform (both at a
// stated reduced scale), one full-size template per station, as many to a
// page as fit, and the boards of a laminated blank: their table of offsets
// and their outlines at full size, drawn over each other on shared strips
// with every line numbered with its board. Every page carries a 4-inch and a
// 100-mm scale bar to check the print scale before cutting.
//
// A template wider than the drawing area is not shrunk or turned: it is
// split along the chord into parts of the drawing area's width that overlap
// by kTileOverlapIn, each part drawn at full size. Dashed join lines in the
// middle of each overlap, lettered alike on both parts, are laid on top of
// each other when the parts are taped together. The boards' shared strip is
// tiled the same way along the blade.
//
// Colours have meanings a test can read: the scale bars are pure blue, the
// chord lines of the templates pure red, the hub page's bolt holes pure
// magenta, and nothing else is drawn in any of them.
#ifndef HELIXOR_DRAWING_BLADE_PDF_H_
#define HELIXOR_DRAWING_BLADE_PDF_H_

#include <string>
#include <vector>

#include "drawing/blade_figures.h"

namespace helixor {

namespace pdf {
struct DrawingRecord;
}

// Page and drawing area, inches from the page's top-left corner.
inline constexpr double kPageWidthIn = 8.5;
inline constexpr double kPageHeightIn = 11.0;
inline constexpr double kAreaLeftIn = 0.75;
inline constexpr double kAreaRightIn = 7.75;
inline constexpr double kAreaTopIn = 0.75;
inline constexpr double kAreaBottomIn = 10.25;
inline constexpr double kTileOverlapIn = 0.5;
// The band of a page that its blocks fill, below the header and above the
// legend and the scale bars.
inline constexpr double kContentTopIn = kAreaTopIn + 0.35;
inline constexpr double kContentBottomIn = 9.55;

// A design that is not for construction: every page carries the stamp
// under its header, the words in kStampSize and each reason on a line of
// its own in kStampReasonSize, and the blocks begin below it.
inline constexpr double kStampSize = 22.0 / 72.0;
inline constexpr double kStampReasonSize = 12.0 / 72.0;
inline constexpr double kStampTitleIn = 0.42;
inline constexpr double kStampReasonIn = 0.22;
inline constexpr const char* kNotForConstruction = "NOT FOR CONSTRUCTION";

// Where the blocks of the drawing's pages begin: kContentTopIn, below the
// stamp when the design is not for construction.
double content_top_in(const BladeDrawing& drawing);

// The hub page carries the stamp as one line of kStampReasonSize type (the
// words and the reasons), kHubStampIn deep, so that a hub that fits the
// page at full size still does: its block begins at hub_content_top_in.
inline constexpr double kHubStampIn = 0.24;
double hub_content_top_in(const BladeDrawing& drawing);

// The most pages BLADE.PDF may have: a design that needs more is not drawn.
inline constexpr int kMaxBladePages = 200;

// The scale bars: both start at kAreaLeftIn; the inch bar is kScaleBarInches
// long, the metric one kScaleBarMillimetres.
inline constexpr double kScaleBarInches = 4.0;
inline constexpr double kScaleBarMillimetres = 100.0;
inline constexpr double kInchBarTopIn = 9.80;
inline constexpr double kMetricBarTopIn = 10.12;
inline constexpr double kScaleBarHeightIn = 0.06;

// One block of a page: what it shows and where.
struct PdfBlock {
  enum class Kind {
    kSummary,
    kCarverTable,
    kHub,
    kBlank,
    kPlanform,
    kTemplate,
    kLayerTable,
    kLayerTile,
    kBalance
  };
  Kind kind = Kind::kSummary;
  int station = -1;     // kTemplate: index into BladeDrawing::stations
  int part = 0;         // kTemplate: which part of a split template, from 0
  int parts = 1;        // kTemplate: how many parts the template has
  double top = 0.0;     // inches from the page's top
  double height = 0.0;  // inches
  // The block's column: the area's width, or half of it for a block set
  // beside another (the boards' tables, two across).
  double left = kAreaLeftIn;
  double width = kAreaRightIn - kAreaLeftIn;
  // kTemplate: the section's chord line on the page, inches from the page's
  // top-left corner (x grows right, y down). chord_left is where the leading
  // edge would stand on this part; for a split template it may lie off the
  // drawing area.
  double chord_left = 0.0;
  double chord_y = 0.0;
  double clip_left = kAreaLeftIn;  // the part's visible strip
  double clip_right = kAreaRightIn;
  // kLayerTable: the board (index into the layers' boards). kLayerTile:
  // the strip of the blade the tile shows, every board's outline in it, from
  // window_x (inches along the blade) over the area's width.
  int board = -1;
  int run = 0;
  double window_x = 0.0;
  double leading = 0.0;   // kLayerTile: the boards' widest reach towards the leading edge
  double trailing = 0.0;  // and towards the trailing edge
};

struct PdfPage {
  std::vector<PdfBlock> blocks;
};

struct PdfLayout {
  std::vector<PdfPage> pages;
  int planform_scale = 1;              // the planform is drawn at 1 : planform_scale
  int blank_scale = 1;                 // the blank's views, at 1 : blank_scale
  int hub_scale = 1;                   // the hub page: 1 (full size) unless the hub is too big
  double content_top = kContentTopIn;  // where each page's blocks begin
};

// The weight of one blade outboard of the hub, pounds: the area of each
// station's section (its outline's points joined by straight lines)
// integrated along the radius from the hub's edge (taking the root
// station's area there) to the tip, in wood of the drawing's density.
double blade_weight_each(const BladeDrawing& drawing);

// Page 1's line about the blade's strength: that it is not checked, or how
// many stations fail the check (construction.strength_failing), with what
// the check leaves out.
std::string strength_line(const BladeDrawing& drawing);

// The pages of the drawing for figures that check_figures and check_shop
// accept.
PdfLayout plan_blade_pdf(const BladeDrawing& drawing);

// Draws the layout into a PDF file at path. Figures that check_figures or
// check_shop reject, or a file that cannot be written, leave path as it was.
// With a record, what the drawing helpers draw on every page goes into it
// as well (see DrawingRecord).
WriteResult write_blade_pdf(const BladeDrawing& drawing, const std::string& path,
                            pdf::DrawingRecord* record = nullptr);

}  // namespace helixor

#endif  // HELIXOR_DRAWING_BLADE_PDF_H_

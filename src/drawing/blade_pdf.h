// BLADE.PDF: the shop drawing of the final blade, to print at true scale.
//
// Pages are US Letter (8.5 x 11 in); everything is drawn inside the area
// that Letter and A4 share, less margins, so the drawing is whole and true
// to scale on either paper when printed at 100% (no fit-to-page). Page 1
// holds the design in brief and the carver's table; then come the blade
// planform (at a stated reduced scale) and one full-size template per
// station, as many to a page as fit. Every page carries a 4-inch and a
// 100-mm scale bar to check the print scale before cutting.
//
// A template wider than the drawing area is not shrunk or turned: it is
// split along the chord into parts of the drawing area's width that overlap
// by kTileOverlapIn, each part drawn at full size. Dashed join lines in the
// middle of each overlap, lettered alike on both parts, are laid on top of
// each other when the parts are taped together.
//
// Colours have meanings a test can read: the scale bars are pure blue, the
// chord lines of the templates pure red, and nothing else is drawn in either.
#ifndef HELIXOR_DRAWING_BLADE_PDF_H_
#define HELIXOR_DRAWING_BLADE_PDF_H_

#include <string>
#include <vector>

#include "drawing/blade_figures.h"

namespace helixor {

// Page and drawing area, inches from the page's top-left corner.
inline constexpr double kPageWidthIn = 8.5;
inline constexpr double kPageHeightIn = 11.0;
inline constexpr double kAreaLeftIn = 0.75;
inline constexpr double kAreaRightIn = 7.75;
inline constexpr double kAreaTopIn = 0.75;
inline constexpr double kAreaBottomIn = 10.25;
inline constexpr double kTileOverlapIn = 0.5;

// The scale bars: both start at kAreaLeftIn; the inch bar is kScaleBarInches
// long, the metric one kScaleBarMillimetres.
inline constexpr double kScaleBarInches = 4.0;
inline constexpr double kScaleBarMillimetres = 100.0;
inline constexpr double kInchBarTopIn = 9.80;
inline constexpr double kMetricBarTopIn = 10.12;
inline constexpr double kScaleBarHeightIn = 0.06;

// One block of a page: what it shows and where.
struct PdfBlock {
  enum class Kind { kSummary, kPlanform, kTemplate };
  Kind kind = Kind::kSummary;
  int station = -1;     // kTemplate: index into BladeDrawing::stations
  int part = 0;         // kTemplate: which part of a split template, from 0
  int parts = 1;        // kTemplate: how many parts the template has
  double top = 0.0;     // inches from the page's top
  double height = 0.0;  // inches
  // kTemplate: the section's chord line on the page, inches from the page's
  // top-left corner (x grows right, y down). chord_left is where the leading
  // edge would stand on this part; for a split template it may lie off the
  // drawing area.
  double chord_left = 0.0;
  double chord_y = 0.0;
  double clip_left = kAreaLeftIn;  // the part's visible strip
  double clip_right = kAreaRightIn;
};

struct PdfPage {
  std::vector<PdfBlock> blocks;
};

struct PdfLayout {
  std::vector<PdfPage> pages;
  int planform_scale = 1;  // the planform is drawn at 1 : planform_scale
};

// The pages of the drawing for figures that check_figures accepts.
PdfLayout plan_blade_pdf(const BladeDrawing& drawing);

// Draws the layout into a PDF file at path. Figures that check_figures
// rejects, or a file that cannot be written, leave path as it was.
WriteResult write_blade_pdf(const BladeDrawing& drawing, const std::string& path);

}  // namespace helixor

#endif  // HELIXOR_DRAWING_BLADE_PDF_H_

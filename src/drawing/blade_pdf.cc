#include "drawing/blade_pdf.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "drawing/pdf_draw.h"
#include "drawing/shop_pages.h"
#include "support/file_commit.h"

namespace helixor {

namespace {

using namespace pdf;

constexpr double kMillimetresPerInch = 25.4;
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

// Vertical bands of every page.
constexpr double kHeaderBaselineIn = kAreaTopIn + 0.12;
constexpr double kAreaWidthIn = kAreaRightIn - kAreaLeftIn;
// Between two blocks set side by side.
constexpr double kColumnGapIn = 0.3;

// Template block: two label lines above the section, margins around it.
constexpr double kTemplateLabelIn = 0.40;
constexpr double kTemplateMarginIn = 0.05;
constexpr double kTemplateGapIn = 0.15;
constexpr double kPointTickIn = 0.06;
constexpr double kTemplateRowIn = 0.13;
constexpr int kTemplateRows = 3;
// The plane-of-rotation line runs from the section's lowest point toward
// the leading edge, half a chord long but never dropping more than this.
constexpr double kPlaneLineChords = 0.5;
constexpr double kPlaneLineMaxDropIn = 0.8;
// The owner the plane-of-rotation line and its name are recorded under.
constexpr int kPlaneOwner = 1000;

// Planform block.
constexpr double kPlanformHeadIn = 0.45;
constexpr double kPlanformFootIn = 1.05;
constexpr double kPlanformIndentIn = 0.10;
constexpr int kPlanformScales[] = {1, 2, 3, 4, 5, 6, 8, 10, 12, 15, 20, 25, 30, 40, 50, 100};

// Summary block: title, 4 design lines, table heading, rows, notes.
constexpr int kSummaryNoteLines = 4;
constexpr double kCarverNoteStep = 0.8;

// The section's extent in its own axes, with the plane-of-rotation line.
struct TemplateGeometry {
  SectionPoint low;        // lowest point: the blank face passes here
  SectionPoint plane_end;  // far end of the plane-of-rotation line
  double x_min, x_max;     // content, margins included
  double y_min, y_max;
  double label_y;  // baseline of the first row of names below the section
  double back_y;   // baseline of the back's name
};

TemplateGeometry template_geometry(const StationFigures& st) {
  TemplateGeometry g;
  const double angle = st.chord_angle_deg * kRadiansPerDegree;
  const double s = std::sin(angle);
  const double c = std::cos(angle);
  double length = kPlaneLineChords * st.chord;
  if (s > 0.0) length = std::min(length, kPlaneLineMaxDropIn / s);
  g.low = lowest_point(st);
  g.plane_end = {g.low.x - length * c, g.low.y - length * s};

  double x_lo = g.plane_end.x, x_hi = g.low.x;
  double y_lo = std::min(g.plane_end.y, -kPointTickIn), y_hi = 0.0;
  for (int k = 0; k < kSectionPoints; ++k) {
    x_lo = std::min(x_lo, st.x[k]);
    x_hi = std::max(x_hi, st.x[k]);
    y_lo = std::min({y_lo, st.yl[k], st.yu[k]});
    y_hi = std::max({y_hi, st.yl[k], st.yu[k]});
  }
  g.x_min = x_lo - kTemplateMarginIn;
  g.x_max = x_hi + kTemplateMarginIn;
  // Below: the rows naming the leading edge, the face and the stacking
  // axis; above: the back's name.
  g.label_y = y_lo - kTemplateRowIn;
  g.y_min = y_lo - kTemplateRows * kTemplateRowIn - kTemplateMarginIn;
  g.y_max = y_hi + kTemplateRowIn + kTemplateMarginIn;
  g.back_y = y_hi + 0.04;
  return g;
}

double template_height(const TemplateGeometry& g) {
  return kTemplateLabelIn + (g.y_max - g.y_min) + kTemplateGapIn;
}

// Page 1's list of the design's notes and warnings, each note broken into
// lines of at most kNoteColumns characters, the later ones indented.
constexpr std::size_t kNoteColumns = 110;

std::vector<std::string> note_list_lines(const BladeDrawing& drawing) {
  std::vector<std::string> lines;
  const std::vector<std::string>& notes = drawing.construction.notes;
  if (notes.empty()) {
    lines.push_back("NOTES AND WARNINGS: NO WARNINGS");
    return lines;
  }
  lines.push_back("NOTES AND WARNINGS OF THIS DESIGN:");
  for (const std::string& note : notes) {
    std::string rest = printable(note);
    std::string indent = "- ";
    while (!rest.empty()) {
      std::size_t cut = rest.size();
      if (indent.size() + cut > kNoteColumns) {
        cut = rest.rfind(' ', kNoteColumns - indent.size());
        if (cut == std::string::npos || cut == 0) cut = kNoteColumns - indent.size();
      }
      lines.push_back(indent + rest.substr(0, cut));
      rest.erase(0, cut);
      rest.erase(0, rest.find_first_not_of(' ') == std::string::npos ? rest.size()
                                                                     : rest.find_first_not_of(' '));
      indent = "  ";
    }
  }
  return lines;
}

double summary_height(const BladeDrawing& drawing, std::size_t shop_lines) {
  const int lines =
      1 + 4 + 2 + static_cast<int>(note_list_lines(drawing).size()) + static_cast<int>(shop_lines);
  return lines * kLineStep;
}

double carver_table_height(const BladeDrawing& drawing) {
  // The title, heads and rows, half a line, then the notes at 0.8 of a line.
  const double lines = 3.0 + static_cast<double>(drawing.stations.size()) + 0.5 +
                       kCarverNoteStep * kSummaryNoteLines;
  return lines * kLineStep + kTemplateGapIn;
}

int planform_scale(const BladeDrawing& drawing) {
  const double radius = 0.5 * drawing.diameter;
  const double room = kAreaWidthIn - 2.0 * kPlanformIndentIn;
  for (int scale : kPlanformScales) {
    if (radius / scale <= room) return scale;
  }
  return static_cast<int>(std::ceil(radius / room));
}

double max_chord(const BladeDrawing& drawing) {
  double chord = 0.0;
  for (const StationFigures& st : drawing.stations) chord = std::max(chord, st.chord);
  return chord;
}

double planform_height(const BladeDrawing& drawing, int scale) {
  return kPlanformHeadIn + max_chord(drawing) / scale + kPlanformFootIn + kTemplateGapIn;
}

// The pages as they fill: each page's next free height, and whether it
// takes no more blocks (page 1 after its figures, the hub's page).
struct Packer {
  PdfLayout& layout;
  std::vector<double> cursor;
  std::vector<bool> closed;

  std::size_t new_page(bool close) {
    layout.pages.emplace_back();
    cursor.push_back(layout.content_top);
    closed.push_back(close);
    return layout.pages.size() - 1;
  }
  // Puts the block at the foot of the first open page from `from` on that
  // has room for it, or on a new page; returns the page. Blocks of a
  // sequence (the templates, the boards' tables, the strips) each start
  // from the page of the one before, so that each sequence reads in order,
  // while the sequences fill the room the others leave.
  std::size_t place(PdfBlock block, std::size_t from) {
    std::size_t page = from;
    while (page < layout.pages.size() &&
           (closed[page] || (!layout.pages[page].blocks.empty() &&
                             cursor[page] + block.height > kContentBottomIn))) {
      ++page;
    }
    if (page == layout.pages.size()) new_page(false);
    block.top = cursor[page];
    cursor[page] += block.height;
    layout.pages[page].blocks.push_back(block);
    return page;
  }
};

// ---- Page furniture ----

void draw_header(cairo_t* cr, const BladeDrawing& drawing, int page, int pages) {
  const std::string number = "PAGE " + std::to_string(page) + " OF " + std::to_string(pages);
  const double number_width = text_width(cr, number, kSmallSize);
  text_fit(cr, kAreaLeftIn, kHeaderBaselineIn, "HELIXOR BLADE DRAWING  " + printable(drawing.title),
           kSmallSize, kAreaWidthIn - number_width - 0.2);
  text_at(cr, kAreaRightIn - number_width, kHeaderBaselineIn, number, kSmallSize);
  line(cr, kAreaLeftIn, kHeaderBaselineIn + 0.06, kAreaRightIn, kHeaderBaselineIn + 0.06,
       kThinWidth, kBlack);
}

// The stamp of a design that is not for construction, under the header.
void draw_stamp(cairo_t* cr, const BladeDrawing& drawing, bool one_line) {
  const ConstructionVerdict& verdict = drawing.construction;
  if (verdict.fit()) return;
  if (one_line) {
    std::string text = std::string(kNotForConstruction) + ":";
    for (std::size_t i = 0; i < verdict.reasons.size(); ++i) {
      text += (i == 0 ? " " : "; ") + printable(verdict.reasons[i]);
    }
    double size = kStampReasonSize;
    const double width = text_width_in(cr, kMonospace, text, size, true);
    if (width > kAreaWidthIn) size *= kAreaWidthIn / width;
    text_in(cr, kMonospace, kAreaLeftIn, kContentTopIn + 0.20, text, size, kStampRed, true);
    return;
  }
  text_in(cr, kMonospace, kAreaLeftIn, kContentTopIn + 0.30, kNotForConstruction, kStampSize,
          kStampRed, true);
  double y = kContentTopIn + kStampTitleIn + 0.16 - kStampReasonIn;
  for (const std::string& reason : verdict.reasons) {
    y += kStampReasonIn;
    const std::string text = printable(reason);
    double size = kStampReasonSize;
    const double width = text_width_in(cr, kMonospace, text, size, true);
    if (width > kAreaWidthIn) size *= kAreaWidthIn / width;
    text_in(cr, kMonospace, kAreaLeftIn, y, text, size, kStampRed, true);
  }
}

// A bar of length inches from the area's left edge, with ticks every
// tick_step inches above it; every label_every-th tick is longer and carries
// its value, i * label_unit, and unit stands after the bar's end.
void draw_bar(cairo_t* cr, double top, double length, double tick_step, int ticks, int label_every,
              double label_unit, std::string_view unit) {
  set_colour(cr, kScaleBlue);
  cairo_rectangle(cr, kAreaLeftIn, top, length, kScaleBarHeightIn);
  cairo_fill(cr);
  for (int i = 0; i <= ticks; ++i) {
    const double x = std::min(kAreaLeftIn + i * tick_step, kAreaLeftIn + length);
    const bool labelled = i % label_every == 0;
    line(cr, x, top - (labelled ? 0.06 : 0.03), x, top, kThinWidth, kBlack);
    if (labelled) {
      const std::string label = format_fixed(i * label_unit, 0);
      text_at(cr, x - 0.5 * text_width(cr, label, kSmallSize), top - 0.08, label, kSmallSize);
    }
  }
  text_at(cr, kAreaLeftIn + length + 0.08, top + kScaleBarHeightIn, unit, kSmallSize);
}

void draw_scale_bars(cairo_t* cr) {
  draw_bar(cr, kInchBarTopIn, kScaleBarInches, 0.5, 8, 2, 0.5, "IN");
  draw_bar(cr, kMetricBarTopIn, kScaleBarMillimetres / kMillimetresPerInch,
           10.0 / kMillimetresPerInch, 10, 1, 10.0, "MM");
  const double x = kAreaLeftIn + 4.6;
  text_at(cr, x, kInchBarTopIn - 0.02, "PRINT AT 100% (ACTUAL SIZE),", kSmallSize);
  text_at(cr, x, kInchBarTopIn + 0.10, "NO FIT-TO-PAGE. THE BLUE BARS", kSmallSize);
  text_at(cr, x, kInchBarTopIn + 0.22, "MUST MEASURE 4 IN AND 100 MM.", kSmallSize);
}

// ---- Page 1: the design in brief and the carver's table ----

void draw_summary(cairo_t* cr, const BladeDrawing& drawing, const ShopKit& kit, double top) {
  double y = top + kLineStep;
  const double x = kAreaLeftIn;
  text_fit(cr, x, y, printable(drawing.title), kTitleSize, kAreaWidthIn, true);
  y += kLineStep;
  text_fit(cr, x, y, "DATE          " + printable(drawing.date), kTextSize, kAreaWidthIn);
  y += kLineStep;
  text_at(cr, x, y,
          "DIAMETER      " + format_fixed(drawing.diameter, 3) + " IN     PITCH " +
              format_fixed(drawing.pitch, 3) + " IN",
          kTextSize);
  y += kLineStep;
  text_at(cr, x, y,
          "BLADES        " + std::to_string(drawing.blades) + "     PROPELLER RPM " +
              format_fixed(drawing.rpm, 1),
          kTextSize);
  y += kLineStep;
  text_fit(cr, x, y, printable(drawing.merit_label) + " " + format_fixed(drawing.merit_value, 3),
           kTextSize, kAreaWidthIn);
  y += kLineStep;
  text_fit(cr, x, y, strength_line(drawing), kTextSize, kAreaWidthIn, true);
  y += kLineStep;
  for (const std::string& note_line : note_list_lines(drawing)) {
    text_fit(cr, x, y, note_line, kSmallSize, kAreaWidthIn, note_line.rfind("NOTES", 0) == 0);
    y += kLineStep;
  }
  for (const std::string& shop_line : shop_summary_lines(drawing, kit)) {
    text_fit(cr, x, y, shop_line, kSmallSize, kAreaWidthIn);
    y += kLineStep;
  }
}

// ---- The carver's table, after page 1's figures (on a page of its own
// when they fill page 1) ----

void draw_carver_table(cairo_t* cr, const BladeDrawing& drawing, double top) {
  const double x = kAreaLeftIn;
  double y = top + kLineStep;
  text_at(cr, x, y, "CARVER'S TABLE", kTextSize, true);
  y += kLineStep;
  // clang-format off
  const char* kHeads[] = {"STA", "RADIUS", "CHORD", "ANGLE", "THICK", "LE HT", "TE HT", "DEPTH",
                          "WIDTH"};
  const char* kUnits[] = {"", "IN", "IN", "DEG", "IN", "IN", "IN", "IN", "IN"};
  // clang-format on
  constexpr std::size_t kStaWidth = 4, kWidth = 9;
  std::string heads, units;
  for (std::size_t c = 0; c < std::size(kHeads); ++c) {
    const std::size_t w = c == 0 ? kStaWidth : kWidth;
    heads += field(kHeads[c], w);
    units += field(kUnits[c], w);
  }
  text_at(cr, x, y, heads, kTextSize);
  y += kLineStep;
  text_at(cr, x, y, units, kTextSize);
  y += kLineStep;
  for (std::size_t i = 0; i < drawing.stations.size(); ++i) {
    const StationFigures& st = drawing.stations[i];
    const CarverFigures carver = carver_figures(st);
    std::string row = field(std::to_string(i + 1), kStaWidth);
    for (double v : {st.radius, st.chord}) row += field(format_fixed(v, 3), kWidth);
    row += field(format_fixed(st.chord_angle_deg, 2), kWidth);
    for (double v :
         {st.thickness, carver.le_height, carver.te_height, carver.depth, carver.width}) {
      row += field(format_fixed(v, 3), kWidth);
    }
    text_fit(cr, x, y, row, kTextSize, kAreaWidthIn);
    y += kLineStep;
  }
  y += 0.5 * kLineStep;
  const char* kNotes[kSummaryNoteLines] = {
      "RADIUS FROM THE PROPELLER'S CENTRE; ANGLE OF THE CHORD LINE (FLAT BOTTOM) TO THE PLANE OF",
      "ROTATION. HEIGHTS ABOVE THE BLANK'S FLAT FACE, THE PLANE OF ROTATION THROUGH THE SECTION'S",
      "LOWEST POINT, WITH THE LEADING EDGE RAISED: LE HT AT THE NOSE, TE HT AT THE TRAILING EDGE'S",
      "CORNER ON THE FLAT BOTTOM. DEPTH AND WIDTH: THE SIZE OF BLANK EACH SECTION NEEDS.",
  };
  for (const char* note : kNotes) {
    text_at(cr, x, y, note, kSmallSize);
    y += kCarverNoteStep * kLineStep;
  }
}

// ---- The planform, at 1 : scale ----

void draw_planform(cairo_t* cr, const BladeDrawing& drawing, int scale, double top) {
  text_at(cr, kAreaLeftIn, top + kLineStep,
          "BLADE PLANFORM, SCALE 1:" + std::to_string(scale) +
              " (CHORD LAID OUT ABOUT THE MID-CHORD LINE, STATIONS MARKED)",
          kTextSize, true);
  const double x0 = kAreaLeftIn + kPlanformIndentIn;
  const double axis_y = top + kPlanformHeadIn + 0.5 * max_chord(drawing) / scale;
  auto px = [&](double radius) { return x0 + radius / scale; };
  const double tip = 0.5 * drawing.diameter;

  // Blade axis from the propeller's centre to the tip.
  cairo_save(cr);
  const double dash[] = {0.08, 0.04};
  cairo_set_dash(cr, dash, 2, 0.0);
  line(cr, px(0.0), axis_y, px(tip), axis_y, kThinWidth, kConstructionGrey);
  cairo_restore(cr);
  line(cr, px(0.0), axis_y - 0.08, px(0.0), axis_y + 0.08, kThinWidth, kBlack);

  // Outline: leading edge above the axis, trailing edge below.
  set_colour(cr, kBlack);
  cairo_set_line_width(cr, kOutlineWidth);
  const auto& sts = drawing.stations;
  for (std::size_t i = 0; i < sts.size(); ++i) {
    const double y = axis_y - 0.5 * sts[i].chord / scale;
    if (i == 0) {
      cairo_move_to(cr, px(sts[i].radius), y);
    } else {
      cairo_line_to(cr, px(sts[i].radius), y);
    }
  }
  for (std::size_t i = sts.size(); i-- > 0;) {
    cairo_line_to(cr, px(sts[i].radius), axis_y + 0.5 * sts[i].chord / scale);
  }
  cairo_close_path(cr);
  stroke_path(cr);

  // Station lines, numbered under the outline.
  const double foot = axis_y + 0.5 * max_chord(drawing) / scale;
  for (std::size_t i = 0; i < sts.size(); ++i) {
    const double x = px(sts[i].radius);
    const double half = 0.5 * sts[i].chord / scale;
    line(cr, x, axis_y - half, x, axis_y + half, kThinWidth, kBlack);
    const std::string number = std::to_string(i + 1);
    text_at(cr, x - 0.5 * text_width(cr, number, kSmallSize), foot + 0.15, number, kSmallSize);
  }
  // Dimensions: each station's radius under its number, its chord above
  // the leading edge.
  const double head = axis_y - 0.5 * max_chord(drawing) / scale;
  const double figure_size = 0.8 * kSmallSize;
  for (std::size_t i = 0; i < sts.size(); ++i) {
    const double x = px(sts[i].radius);
    const std::string radius = format_fixed(sts[i].radius, 2);
    text_at(cr, x - 0.5 * text_width(cr, radius, figure_size), foot + 0.28, radius, figure_size);
    const std::string chord = format_fixed(sts[i].chord, 2);
    text_at(cr, x - 0.5 * text_width(cr, chord, figure_size), head - 0.05, chord, figure_size);
  }
  text_at(cr, kAreaLeftIn, head - 0.17, "CHORD, IN (STACKED ABOUT THE MID-CHORD)", figure_size);
  text_at(cr, px(0.0), foot + 0.45,
          "RADIUS, IN, FROM THE CENTRE AT LEFT; TIP RADIUS " + format_fixed(tip, 3) +
              " IN. DASHED: THE STACKING AXIS (MID-CHORD LINE)",
          kSmallSize);
  draw_scaled_bar(cr, kAreaLeftIn, foot + 0.72, scale, 2.0 * scale);
}

// ---- One full-size section template (or one part of it) ----

// The smooth curve through the outline points (see outline_pieces).
void outline_path(cairo_t* cr, const std::vector<SectionPoint>& p) {
  const std::vector<OutlinePiece> pieces = outline_pieces(p);
  cairo_move_to(cr, p[0].x, p[0].y);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].straight) {
      cairo_line_to(cr, p[i + 1].x, p[i + 1].y);
      continue;
    }
    cairo_curve_to(cr, pieces[i].c0.x, pieces[i].c0.y, pieces[i].c1.x, pieces[i].c1.y, p[i + 1].x,
                   p[i + 1].y);
  }
}

// The joins a part of a split template shows: j joins part j to part j + 1.
// The stacking axis seen end on: a small circle with a cross.
void circle_mark(cairo_t* cr, double x, double y) {
  set_colour(cr, kAxisBrown);
  cairo_set_line_width(cr, kThinWidth);
  cairo_new_path(cr);
  cairo_arc(cr, x, y, 0.04, 0.0, 2.0 * std::numbers::pi);
  stroke_path(cr);
  line(cr, x - 0.06, y, x + 0.06, y, kThinWidth, kAxisBrown);
  line(cr, x, y - 0.06, x, y + 0.06, kThinWidth, kAxisBrown);
}

std::vector<int> join_indices(const PdfBlock& block) {
  std::vector<int> joins;
  for (int j : {block.part - 1, block.part}) {
    if (j >= 0 && j + 1 < block.parts) joins.push_back(j);
  }
  return joins;
}

// Section x of join j: the middle of the overlap of parts j and j + 1.
double join_x(const TemplateGeometry& g, int j) {
  return g.x_min + (j + 1) * (kAreaWidthIn - kTileOverlapIn) + 0.5 * kTileOverlapIn;
}

void draw_template(cairo_t* cr, const BladeDrawing& drawing, const PdfBlock& block) {
  const StationFigures& st = drawing.stations[static_cast<std::size_t>(block.station)];
  const CarverFigures carver = carver_figures(st);
  const TemplateGeometry g = template_geometry(st);

  std::string head = "STATION " + std::to_string(block.station + 1);
  if (block.parts > 1) {
    head += " (PART " + std::to_string(block.part + 1) + " OF " + std::to_string(block.parts) + ")";
  }
  head += "  RADIUS " + format_fixed(st.radius, 3) + " IN  CHORD " + format_fixed(st.chord, 3) +
          " IN  ANGLE " + format_fixed(st.chord_angle_deg, 2) + " DEG";
  text_fit(cr, kAreaLeftIn, block.top + kLineStep, head, kTextSize, kAreaWidthIn, true);
  text_fit(cr, kAreaLeftIn, block.top + 2.0 * kLineStep,
           "THICKNESS " + format_fixed(st.thickness, 3) + "  LE RADIUS " +
               format_fixed(st.le_radius, 3) + "  TE THICKNESS " +
               format_fixed(st.te_thickness, 3) + "  LE HT " + format_fixed(carver.le_height, 3) +
               "  DEPTH " + format_fixed(carver.depth, 3) + " (IN). SEEN FROM THE " +
               (drawing.shop.left_hand ? "TIP" : "HUB") + ", THE BACK UP",
           kSmallSize, kAreaWidthIn);

  cairo_save(cr);
  // The part's strip, never past the content band: the scale bars stay clear.
  const double clip_top = std::max(block.top, content_top_in(drawing));
  const double clip_bottom = std::min(block.top + block.height, kContentBottomIn);
  cairo_rectangle(cr, block.clip_left, clip_top, block.clip_right - block.clip_left,
                  clip_bottom - clip_top);
  cairo_clip(cr);
  // Section axes: x along the chord from the leading edge, y up.
  cairo_translate(cr, block.chord_left, block.chord_y);
  cairo_scale(cr, 1.0, -1.0);

  // Lower surface from the trailing edge to the nose, then the upper one
  // back to the trailing edge; the squared-off edge closes the outline.
  const std::vector<SectionPoint> outline = outline_points(st);
  set_colour(cr, kBlack);
  cairo_set_line_width(cr, kOutlineWidth);
  outline_path(cr, outline);
  cairo_close_path(cr);
  stroke_path(cr);

  // Leading-edge radius: the nose circle tangent at the leading-edge point.
  if (st.le_radius > 0.0) {
    set_colour(cr, kConstructionGrey);
    cairo_set_line_width(cr, kThinWidth);
    cairo_new_path(cr);
    cairo_arc(cr, st.x[0] + st.le_radius, st.yl[0], st.le_radius, 0.0, 2.0 * std::numbers::pi);
    stroke_path(cr);
  }
  // Airfoil point positions, ticked under the chord line.
  for (int k = 0; k < kSectionPoints; ++k) {
    line(cr, st.x[k], 0.0, st.x[k], -kPointTickIn, kThinWidth, kBlack);
  }
  // The plane of rotation (the blank's face) through the lowest point.
  // Its name is set on it, beyond its end.
  set_owner(cr, kPlaneOwner);
  line(cr, g.low.x, g.low.y, g.plane_end.x, g.plane_end.y, kOutlineWidth, kPlaneGreen);
  set_owner(cr, -1);
  // Join lines in the middle of each overlap with a neighbouring part.
  for (int j : join_indices(block)) {
    cairo_save(cr);
    const double dash[] = {0.06, 0.04};
    cairo_set_dash(cr, dash, 2, 0.0);
    line(cr, join_x(g, j), g.y_min, join_x(g, j), g.y_max, kThinWidth, kBlack);
    cairo_restore(cr);
  }
  // The stacking axis, seen end on at mid-chord.
  circle_mark(cr, 0.5 * st.chord, 0.0);
  // The chord line last, over the flat bottom, the join lines and the
  // stacking axis's mark, so that it reads whole.
  line(cr, st.x[0], 0.0, st.x[kSectionPoints - 1], 0.0, kChordWidth, kChordRed);
  cairo_restore(cr);
  const char* kPlaneLabel = "PLANE OF ROTATION";
  const double label_x = block.chord_left + g.plane_end.x + 0.08;
  const double plane_width = text_width(cr, kPlaneLabel, kSmallSize);
  bool across_join = false;
  for (int j : join_indices(block)) {
    const double x = block.chord_left + join_x(g, j);
    across_join = across_join || (label_x - 0.02 < x && x < label_x + plane_width + 0.02);
  }
  if (label_x >= block.clip_left && label_x + plane_width <= block.clip_right && !across_join) {
    set_owner(cr, kPlaneOwner);
    text_at(cr, label_x, block.chord_y - g.plane_end.y + 0.02, kPlaneLabel, kSmallSize);
    set_owner(cr, -1);
  }
  // The names the carver needs, where this part shows them: the leading
  // edge, the face (the flat, thrust side) and the back, the stacking axis
  // and the direction of motion.
  auto visible = [&](double x, double width) {
    return x >= block.clip_left && x + width <= block.clip_right;
  };
  auto name_at = [&](double section_x, double baseline, const std::string& text, double align) {
    const double width = text_width(cr, text, kSmallSize);
    const double x = block.chord_left + section_x - align * width;
    if (visible(x, width)) text_at(cr, x, baseline, text, kSmallSize);
    return std::pair<double, double>{x, x + width};
  };
  const double row1 = block.chord_y - g.label_y;
  const auto lead_span = name_at(st.x[0], row1, "LEADING EDGE", 0.0);
  const std::string face = "FACE (THRUST SIDE)";
  const double face_width = text_width(cr, face, kSmallSize);
  const double face_left = block.chord_left + st.x[kSectionPoints - 1] - face_width;
  const double face_row = face_left > lead_span.second + 0.1 ? row1 : row1 + kTemplateRowIn;
  const auto face_span = name_at(st.x[kSectionPoints - 1], face_row, face, 1.0);
  int top_point = 0;
  for (int k = 0; k < kSectionPoints; ++k) {
    if (st.yu[k] > st.yu[static_cast<std::size_t>(top_point)]) top_point = k;
  }
  name_at(st.x[static_cast<std::size_t>(top_point)], block.chord_y - g.back_y, "BACK", 0.5);
  const double axis_x = block.chord_left + 0.5 * st.chord;
  const double row3 = row1 + 2.0 * kTemplateRowIn;
  name_at(0.5 * st.chord, row3, "STACKING AXIS", 0.5);
  // The direction of motion's name, where it is drawn: its span and row.
  std::pair<std::pair<double, double>, double> rotation_name{{0.0, 0.0}, 0.0};
  {
    const double ex = block.chord_left + g.plane_end.x, ey = block.chord_y - g.plane_end.y;
    const double bx = block.chord_left + g.low.x, by = block.chord_y - g.low.y;
    if (ex - 0.2 >= block.clip_left && ex <= block.clip_right) {
      arrow_head(cr, ex, ey, ex - bx, ey - by, 0.12, kPlaneGreen);
      const double width = text_width(cr, "ROTATION", kSmallSize);
      // Above the names of the first rows where it would meet one of them.
      double baseline = ey + 0.03;
      for (const auto& [span, row] : {std::pair{lead_span, row1}, std::pair{face_span, face_row}}) {
        const bool across = ex - 0.16 - width < span.second && span.first < ex - 0.16;
        // A line of text takes about 1.2 of its size, ascent and descent.
        const double clear = row - 1.25 * kSmallSize;
        if (across) baseline = std::min(baseline, clear);
      }
      if (visible(ex - 0.16 - width, width)) {
        text_at(cr, ex - 0.16 - width, baseline, "ROTATION", kSmallSize);
        rotation_name = {{ex - 0.16 - width, ex - 0.16}, baseline};
      }
    }
  }
  if (axis_x >= block.clip_left && axis_x <= block.clip_right) {
    // The leader to the axis's name, broken where a name of the rows above
    // stands across it.
    std::vector<std::pair<double, double>> gaps;
    for (const auto& [span, row] :
         {std::pair{lead_span, row1}, std::pair{face_span, face_row}, rotation_name}) {
      if (span.first - 0.03 < axis_x && axis_x < span.second + 0.03) {
        gaps.emplace_back(row - 0.8 * kSmallSize - 0.02, row + 0.2 * kSmallSize + 0.02);
      }
    }
    std::sort(gaps.begin(), gaps.end());
    double from = block.chord_y + 0.06;
    const double to = row3 - 0.1;
    for (const auto& [gap_top, gap_bottom] : gaps) {
      if (gap_top > from)
        line(cr, axis_x, from, axis_x, std::min(gap_top, to), kThinWidth, kAxisBrown);
      from = std::max(from, gap_bottom);
    }
    if (from < to) line(cr, axis_x, from, axis_x, to, kThinWidth, kAxisBrown);
  }
  // Labels of the join lines drawn with the section.
  for (int j : join_indices(block)) {
    const double x_join = block.chord_left + join_x(g, j);
    const std::string label = std::string("JOIN ") + static_cast<char>('A' + j % 26);
    const double width = text_width(cr, label, kSmallSize);
    const double x_label =
        x_join + 0.04 + width <= kAreaRightIn ? x_join + 0.04 : x_join - 0.04 - width;
    text_at(cr, x_label, block.top + kTemplateLabelIn + 0.10, label, kSmallSize);
  }
}

void draw_legend(cairo_t* cr, double y) {
  text_fit(cr, kAreaLeftIn, y,
           "FULL SIZE. RED: CHORD LINE (FLAT BOTTOM), TICKS AT THE AIRFOIL POINTS. GREEN: PLANE OF "
           "ROTATION (BLANK FACE). GREY: LE RADIUS. BROWN: STACKING AXIS.",
           kSmallSize * 0.85, kAreaWidthIn);
}

// ---- Balancing, tracking and the hub bolts ----

// The instructions are set closer than the other pages' lines, so that
// they fit the room the drawings leave on a page.
constexpr int kBalanceLines = 27;
constexpr double kBalanceStep = 0.13;

double balance_height() { return kBalanceLines * kBalanceStep + kTemplateGapIn; }

void draw_balance(cairo_t* cr, const BladeDrawing& drawing, const ShopKit& kit, double top) {
  const std::string tip = format_fixed(0.5 * drawing.diameter, 3);
  const std::string blade = format_fixed(blade_weight_each(drawing), 2);
  const std::string whole = format_fixed(kit.weights.finished_weight, 2);
  const struct {
    bool head;
    std::string text;
  } lines[] = {
      {true, "BALANCING AND TRACKING"},
      {false, "FIGURES OF THIS DESIGN: TIP RADIUS " + tip + " IN FROM THE CENTRE; " +
                  std::to_string(drawing.blades > 0 ? drawing.blades : 2) + " BLADES OF ABOUT " +
                  blade + " LB EACH OUTBOARD OF THE HUB; FINISHED PROPELLER ABOUT " + whole +
                  " LB."},
      {false, ""},
      {true, "STATIC BALANCE"},
      {false, "1. FINISH AND SEAL EVERY BLADE ALIKE BEFORE BALANCING: VARNISH AND PAINT WEIGH."},
      {false,
       "2. MOUNT THE PROPELLER THROUGH ITS BORE ON A TRUE ARBOR RESTING ON LEVEL KNIFE EDGES"},
      {false, "   (OR A MAGNETIC BALANCER), IN STILL AIR."},
      {false,
       "3. SET IT WITH THE BLADES LEVEL: IT MUST STAY WHERE IT IS SET. A BLADE THAT DROPS IS"},
      {false,
       "   HEAVY: ADD FINISH TO THE LIGHT BLADE NEAR ITS TIP, OR TAKE WOOD OR FINISH FROM THE"},
      {false, "   HEAVY BLADE'S BACK, NEVER FROM ITS FACE OR ITS EDGES' PROFILE."},
      {false, "4. SET IT WITH THE BLADES UPRIGHT AND BALANCE THE HUB'S SIDES THE SAME WAY."},
      {false,
       "5. REPEAT UNTIL IT STAYS IN EVERY POSITION; RE-BALANCE AFTER ANY REPAIR OR REFINISH."},
      {false, ""},
      {true, "TRACKING AT THE TIP"},
      {false,
       "1. WITH THE PROPELLER ON THE ENGINE AND ITS BOLTS TORQUED, IGNITION OFF AND MAGNETOS"},
      {false,
       "   GROUNDED, FIX A POINTER TO THE AIRFRAME JUST CLEAR OF A BLADE'S FACE AT THE TIP,"},
      {false, "   " + tip + " IN FROM THE CENTRE."},
      {false, "2. TURN THE PROPELLER BY HAND AND MARK WHERE EACH TIP PASSES THE POINTER."},
      {false,
       "3. THE TIPS MUST PASS WITHIN THE ENGINE OR PROPELLER MAKER'S TRACKING LIMIT OF EACH"},
      {false,
       "   OTHER. OUT OF TRACK: CHECK THE FLANGE'S RUN-OUT AND THE BOLTS' TORQUE BEFORE THE WOOD."},
      {false, ""},
      {true, "HUB BOLTS"},
      {false,
       "1. TORQUE THE HUB BOLTS IN A CROSS PATTERN TO THE FIGURE THE ENGINE OR PROPELLER MAKER"},
      {false, "   GIVES. THIS DRAWING GIVES NO TORQUE VALUE OF ITS OWN."},
      {false, "2. RE-CHECK THE TORQUE AFTER THE FIRST RUN, AFTER THE FIRST FEW HOURS AND AT EVERY"},
      {false,
       "   INSPECTION, AND WHEN THE SEASON OR CLIMATE CHANGES: WOOD SHRINKS AND SWELLS WITH"},
      {false, "   ITS MOISTURE, AND LOOSE BOLTS LET THE HUB CRACK."},
  };
  static_assert(sizeof(lines) / sizeof(lines[0]) == kBalanceLines);
  double y = top + kLineStep;
  for (const auto& line : lines) {
    if (!line.text.empty()) {
      text_fit(cr, kAreaLeftIn, y, line.text, line.head ? kTextSize : kSmallSize, kAreaWidthIn,
               line.head);
    }
    y += kBalanceStep;
  }
}

void draw_page(cairo_t* cr, const BladeDrawing& drawing, const ShopKit& kit,
               const PdfLayout& layout, int index) {
  const PdfPage& page = layout.pages[static_cast<std::size_t>(index)];
  draw_header(cr, drawing, index + 1, static_cast<int>(layout.pages.size()));
  const bool hub_page = std::any_of(page.blocks.begin(), page.blocks.end(), [](const PdfBlock& b) {
    return b.kind == PdfBlock::Kind::kHub;
  });
  draw_stamp(cr, drawing, hub_page);
  bool legend = false;
  for (const PdfBlock& block : page.blocks) {
    switch (block.kind) {
      case PdfBlock::Kind::kSummary:
        draw_summary(cr, drawing, kit, block.top);
        break;
      case PdfBlock::Kind::kCarverTable:
        draw_carver_table(cr, drawing, block.top);
        break;
      case PdfBlock::Kind::kHub:
        draw_hub(cr, drawing, kit, layout.hub_scale, block.top);
        break;
      case PdfBlock::Kind::kBlank:
        draw_blank(cr, drawing, kit, layout.blank_scale, block.top);
        break;
      case PdfBlock::Kind::kLayerTable:
        draw_layer_table(cr, kit, block);
        break;
      case PdfBlock::Kind::kLayerTile:
        draw_layer_tile(cr, drawing, kit, block);
        break;
      case PdfBlock::Kind::kPlanform:
        draw_planform(cr, drawing, layout.planform_scale, block.top);
        break;
      case PdfBlock::Kind::kTemplate:
        draw_template(cr, drawing, block);
        legend = true;
        break;
      case PdfBlock::Kind::kBalance:
        draw_balance(cr, drawing, kit, block.top);
        break;
    }
  }
  if (legend) draw_legend(cr, kContentBottomIn + 0.05);
  draw_scale_bars(cr);
}

PdfLayout plan_pages(const BladeDrawing& drawing, const ShopKit& kit) {
  PdfLayout layout;
  layout.planform_scale = planform_scale(drawing);
  layout.blank_scale = blank_scale(drawing, kit);
  layout.hub_scale = hub_scale(drawing);
  layout.content_top = content_top_in(drawing);
  Packer packer{layout, {}, {}};

  // Page 1: the design in brief and the carver's table, alone; the table
  // goes on to a page of its own when the figures fill page 1, and the
  // blocks that follow may fill the rest of that page.
  PdfBlock summary;
  summary.kind = PdfBlock::Kind::kSummary;
  summary.height = summary_height(drawing, shop_summary_lines(drawing, kit).size());
  packer.new_page(false);
  packer.place(summary, 0);
  PdfBlock carver;
  carver.kind = PdfBlock::Kind::kCarverTable;
  carver.height = carver_table_height(drawing);
  packer.place(carver, 0);
  packer.closed[0] = true;

  // The hub has a page of its own, under the one-line stamp.
  PdfBlock hub;
  hub.kind = PdfBlock::Kind::kHub;
  hub.height = hub_block_height(drawing);
  hub.top = hub_content_top_in(drawing);
  layout.pages[packer.new_page(true)].blocks.push_back(hub);

  PdfBlock blank;
  blank.kind = PdfBlock::Kind::kBlank;
  blank.height = blank_block_height(kit, layout.blank_scale);
  std::size_t page = packer.place(blank, 1);

  PdfBlock planform;
  planform.kind = PdfBlock::Kind::kPlanform;
  planform.height = planform_height(drawing, layout.planform_scale);
  page = packer.place(planform, page);

  const double step = kAreaWidthIn - kTileOverlapIn;
  for (std::size_t i = 0; i < drawing.stations.size(); ++i) {
    const TemplateGeometry g = template_geometry(drawing.stations[i]);
    const double width = g.x_max - g.x_min;
    const int parts =
        width <= kAreaWidthIn ? 1 : static_cast<int>(std::ceil((width - kTileOverlapIn) / step));
    for (int part = 0; part < parts; ++part) {
      PdfBlock block;
      block.kind = PdfBlock::Kind::kTemplate;
      block.station = static_cast<int>(i);
      block.part = part;
      block.parts = parts;
      block.height = template_height(g);
      page = packer.place(block, page);
      PdfBlock& placed = layout.pages[page].blocks.back();
      placed.chord_y = placed.top + kTemplateLabelIn + g.y_max;
      if (parts == 1) {
        placed.chord_left = kAreaLeftIn + 0.5 * (kAreaWidthIn - width) - g.x_min;
      } else {
        placed.chord_left = kAreaLeftIn - (g.x_min + part * step);
      }
    }
  }

  // The boards' tables two across: a pair takes the depth of the longer.
  const double column = 0.5 * (kAreaWidthIn - kColumnGapIn);
  page = 1;
  for (std::size_t b = 0; b < kit.layers.boards.size(); b += 2) {
    PdfBlock table;
    table.kind = PdfBlock::Kind::kLayerTable;
    table.board = static_cast<int>(b);
    table.width = column;
    table.height = layer_table_height(kit.layers.boards[b]);
    PdfBlock beside = table;
    const bool pair = b + 1 < kit.layers.boards.size();
    if (pair) {
      beside.board = static_cast<int>(b + 1);
      beside.left = kAreaLeftIn + column + kColumnGapIn;
      beside.height = layer_table_height(kit.layers.boards[b + 1]);
      table.height = beside.height = std::max(table.height, beside.height);
    }
    page = packer.place(table, page);
    if (pair) {
      beside.top = layout.pages[page].blocks.back().top;
      layout.pages[page].blocks.push_back(beside);
    }
  }
  page = 1;
  for (const PdfBlock& tile : layer_tiles(kit, layout.hub_scale == 1)) {
    page = packer.place(tile, page);
  }

  PdfBlock balance;
  balance.kind = PdfBlock::Kind::kBalance;
  balance.height = balance_height();
  packer.place(balance, 1);
  return layout;
}

}  // namespace

double blade_weight_each(const BladeDrawing& drawing) {
  const auto area = [](const StationFigures& st) {
    const std::vector<SectionPoint> p = outline_points(st);
    double twice = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i) {
      const SectionPoint& a = p[i];
      const SectionPoint& b = p[(i + 1) % p.size()];
      twice += a.x * b.y - b.x * a.y;
    }
    return 0.5 * std::abs(twice);
  };
  const auto& sts = drawing.stations;
  if (sts.empty()) return 0.0;
  const double hub_edge = std::min(0.5 * drawing.shop.hub_diameter, sts.front().radius);
  double volume = area(sts.front()) * (sts.front().radius - hub_edge);
  for (std::size_t i = 1; i < sts.size(); ++i) {
    volume += 0.5 * (area(sts[i - 1]) + area(sts[i])) * (sts[i].radius - sts[i - 1].radius);
  }
  return wood_weight(volume, drawing.shop.wood_density);
}

std::string strength_line(const BladeDrawing& drawing) {
  const std::optional<int>& failing = drawing.construction.strength_failing;
  if (!failing) {
    return "BLADE STRENGTH IS NOT CHECKED: HAVE THE DESIGN, THE WOOD AND THE GLUE JOINTS "
           "CHECKED BEFORE FLIGHT.";
  }
  const std::string unchecked =
      " FATIGUE, VIBRATION, GLUE LINES AND THE HUB UNDER ITS BOLTS ARE NOT CHECKED.";
  if (*failing == 0) return "BLADE STRENGTH: EVERY STATION PASSES THE CHECK." + unchecked;
  return "BLADE STRENGTH: " + std::to_string(*failing) + " OF " +
         std::to_string(drawing.stations.size()) +
         (*failing == 1 ? " STATIONS FAILS" : " STATIONS FAIL") + " THE CHECK." + unchecked;
}

double content_top_in(const BladeDrawing& drawing) {
  const ConstructionVerdict& verdict = drawing.construction;
  if (verdict.fit()) return kContentTopIn;
  return kContentTopIn + kStampTitleIn +
         static_cast<double>(verdict.reasons.size()) * kStampReasonIn + 0.08;
}

double hub_content_top_in(const BladeDrawing& drawing) {
  return kContentTopIn + (drawing.construction.fit() ? 0.0 : kHubStampIn);
}

PdfLayout plan_blade_pdf(const BladeDrawing& drawing) {
  return plan_pages(drawing, make_shop_kit(drawing));
}

WriteResult write_blade_pdf(const BladeDrawing& drawing, const std::string& path,
                            pdf::DrawingRecord* record) {
  if (const std::string problem = check_shop(drawing); !problem.empty()) {
    return reject_figures(path, problem);
  }
  const ShopKit kit = make_shop_kit(drawing);
  const PdfLayout layout = plan_pages(drawing, kit);
  if (layout.pages.size() > static_cast<std::size_t>(kMaxBladePages)) {
    return reject_figures(path, "THE DRAWING WOULD NEED " + std::to_string(layout.pages.size()) +
                                    " PAGES, MORE THAN " + std::to_string(kMaxBladePages) +
                                    "; CHECK DIAM, LAMTHK AND HUBTHK");
  }
  PdfFile file;
  file.width_in = kPageWidthIn;
  file.height_in = kPageHeightIn;
  file.title = "BLADE DRAWING " + printable(drawing.title);
  file.pages = static_cast<int>(layout.pages.size());
  file.stop_on_interrupt = true;
  return write_pdf_file(path, file, [&](cairo_t* cr, int i) {
    if (record != nullptr) {
      record->page = i;
      record->owner = -1;
      record_into(cr, record);
    }
    draw_page(cr, drawing, kit, layout, i);
    record_into(cr, nullptr);
  });
}

}  // namespace helixor

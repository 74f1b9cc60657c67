/*
 * Draws a performance chart as a PDF with one plot to a page. write_performance_pdf checks the
 * figures, takes the page list from performance_plots and hands the PDF writer a callback that
 * draws a page through draw_page. The plot functions gather points and extremes from the rows,
 * build a Frame with nice_ticks, then draw axes, curves, legend and design mark in that order, so
 * later items lie over earlier ones. Lengths are in inches with y growing down the page, and Frame
 * turns data values into them.
 */
#include "drawing/performance_pdf.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "drawing/pdf_draw.h"
#include "support/file_commit.h"

namespace helixor {

namespace {

using pdf::kBlack;
using pdf::kPointsPerInch;
using pdf::kTextSize;
using pdf::kThinWidth;
using pdf::line;
using pdf::printable;
using pdf::Rgb;
using pdf::set_colour;

// The plots' text is set larger than the blade drawing's, in a sans-serif
// face.
constexpr double kTitleSize = 12.0 / kPointsPerInch;
constexpr double kSmallSize = 7.5 / kPointsPerInch;

// Widths are given in points and divided into inches, the unit of the drawing; the tick and marker
// sizes below are inches already.
constexpr double kAxisWidth = 1.5 / kPointsPerInch;
constexpr double kCurveWidth = 1.6 / kPointsPerInch;
constexpr double kTickIn = 0.08;
constexpr double kMarkerIn = 0.07;

constexpr Rgb kGrid{0.85, 0.85, 0.85};
// Blue also draws the efficiency curve and green the dots on that page. The other model's curves
// reuse the colour of the curve they compare with and differ by their dashes.
constexpr Rgb kThrustBlue{0.0, 0.3, 0.8};
constexpr Rgb kDragOrange{0.85, 0.35, 0.0};
constexpr Rgb kRpmGreen{0.0, 0.5, 0.2};
constexpr Rgb kRangeShade{0.86, 0.93, 0.86};
constexpr Rgb kIdealGrey{0.45, 0.45, 0.45};
constexpr Rgb kClimbPurple{0.5, 0.1, 0.6};
constexpr Rgb kDesignRed{0.9, 0.0, 0.0};

// Measures the regular face, so text placed by this width has to be drawn without bold to stay
// centred or aligned.
double text_width(cairo_t* cr, std::string_view text, double size) {
  return pdf::text_width_in(cr, pdf::kSansSerif, text, size, false);
}

void text_at(cairo_t* cr, double x, double baseline, std::string_view text, double size,
             Rgb colour = kBlack, bool bold = false) {
  pdf::text_in(cr, pdf::kSansSerif, x, baseline, text, size, colour, bold);
}

// A tick value with as many decimals as its step needs.
std::string tick_label(double value, double step) {
  // Adds decimals until the step is whole at that scale, to within 1e-9. A step of 0.2 becomes 2
  // after one decimal, so its labels have one; a step of 50 needs none. Four is the cap.
  int decimals = 0;
  while (decimals < 4 && std::abs(step * std::pow(10.0, decimals) -
                                  std::round(step * std::pow(10.0, decimals))) > 1e-9) {
    ++decimals;
  }
  return format_fixed(value, decimals);
}

// The plot's data space mapped into the frame.
struct Frame {
  AxisTicks x, y;
  // The division needs high above low, which nice_ticks provides. Values beyond the axis map to
  // places outside the frame, so callers clip or test them.
  double px(double v) const {
    return kPlotLeftIn + (v - x.low) / (x.high - x.low) * (kPlotRightIn - kPlotLeftIn);
  }
  // Page y grows downward, so the low value sits on the bottom edge. On an axis from 0 to 100 the
  // value 25 lies 1.4 in above the bottom at 7.1, at 5.7.
  double py(double v) const {
    return kPlotBottomIn - (v - y.low) / (y.high - y.low) * (kPlotBottomIn - kPlotTopIn);
  }
};

// Saves the cairo state before it sets the clip. The caller has to call cairo_restore when done,
// or the clip stays on for what follows on the page.
void clip_to_frame(cairo_t* cr) {
  cairo_save(cr);
  cairo_rectangle(cr, kPlotLeftIn, kPlotTopIn, kPlotRightIn - kPlotLeftIn,
                  kPlotBottomIn - kPlotTopIn);
  cairo_clip(cr);
}

// Grid, ticks, tick labels, axis titles and the two black axes.
void draw_axes(cairo_t* cr, const Frame& f, std::string_view x_title, std::string_view y_title) {
  // The axis ends are whole steps apart, so the ratio is an integer but for rounding. Counting
  // ticks by integer keeps the last one from being lost to summed error.
  const int nx = static_cast<int>(std::round((f.x.high - f.x.low) / f.x.step));
  const int ny = static_cast<int>(std::round((f.y.high - f.y.low) / f.y.step));
  for (int i = 0; i <= nx; ++i) {
    const double v = f.x.low + i * f.x.step;
    const double x = f.px(v);
    // The first tick needs no grid line, since the axis itself lies there.
    if (i > 0) line(cr, x, kPlotTopIn, x, kPlotBottomIn, kThinWidth, kGrid);
    line(cr, x, kPlotBottomIn, x, kPlotBottomIn + kTickIn, kThinWidth, kBlack);
    const std::string label = tick_label(v, f.x.step);
    text_at(cr, x - 0.5 * text_width(cr, label, kSmallSize), kPlotBottomIn + kTickIn + 0.14, label,
            kSmallSize);
  }
  for (int i = 0; i <= ny; ++i) {
    const double v = f.y.low + i * f.y.step;
    const double y = f.py(v);
    if (i > 0) line(cr, kPlotLeftIn, y, kPlotRightIn, y, kThinWidth, kGrid);
    line(cr, kPlotLeftIn - kTickIn, y, kPlotLeftIn, y, kThinWidth, kBlack);
    const std::string label = tick_label(v, f.y.step);
    text_at(cr, kPlotLeftIn - kTickIn - 0.05 - text_width(cr, label, kSmallSize), y + 0.04, label,
            kSmallSize);
  }
  // The axes come after the grid, whose lines end on them, so that the black stays unbroken.
  line(cr, kPlotLeftIn, kPlotBottomIn, kPlotRightIn, kPlotBottomIn, kAxisWidth, kBlack);
  line(cr, kPlotLeftIn, kPlotTopIn, kPlotLeftIn, kPlotBottomIn, kAxisWidth, kBlack);
  const double xw = text_width(cr, x_title, kTextSize);
  text_at(cr, 0.5 * (kPlotLeftIn + kPlotRightIn) - 0.5 * xw, kPlotBottomIn + 0.5, x_title,
          kTextSize);
  cairo_save(cr);
  const double yw = text_width(cr, y_title, kTextSize);
  // Starts half the title's width below the frame's middle. The quarter turn that follows makes
  // the text run up the page, which leaves it centred on the axis.
  cairo_move_to(cr, kPlotLeftIn - 0.75, 0.5 * (kPlotTopIn + kPlotBottomIn) + 0.5 * yw);
  cairo_rotate(cr, -M_PI / 2.0);
  set_colour(cr, kBlack);
  pdf::set_font(cr, pdf::kSansSerif, kTextSize, false);
  // This text goes straight to cairo instead of through text_at, so it is passed through printable
  // here.
  const std::string safe = printable(y_title);
  cairo_show_text(cr, safe.c_str());
  cairo_restore(cr);
}

// The dash of the other model's curves and of their legend swatch.
constexpr double kDashIn = 0.08;
constexpr double kGapIn = 0.05;

// A polyline through the points (data space), inside the frame.
void curve(cairo_t* cr, const Frame& f, const std::vector<std::pair<double, double>>& points,
           Rgb colour, bool dashed = false) {
  // One point makes no line, and points[0] below needs at least one. Nothing has been saved yet,
  // so leaving here needs no restore.
  if (points.size() < 2) return;
  clip_to_frame(cr);
  set_colour(cr, colour);
  cairo_set_line_width(cr, kCurveWidth);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The dash is part of the saved cairo state, so the restore at the end removes it together with
  // the colour and width, and the next curve starts solid.
  if (dashed) {
    const double dash[] = {kDashIn, kGapIn};
    cairo_set_dash(cr, dash, 2, 0.0);
  }
  cairo_move_to(cr, f.px(points[0].first), f.py(points[0].second));
  // Points are joined in the order given, including those off the scale; the clip cuts the line
  // where it leaves the frame.
  for (std::size_t i = 1; i < points.size(); ++i) {
    cairo_line_to(cr, f.px(points[i].first), f.py(points[i].second));
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

void dots(cairo_t* cr, const Frame& f, const std::vector<std::pair<double, double>>& points,
          Rgb colour) {
  clip_to_frame(cr);
  set_colour(cr, colour);
  for (const auto& [x, y] : points) {
    cairo_arc(cr, f.px(x), f.py(y), 0.03, 0.0, 2.0 * M_PI);
    // Filling empties the path, so no line joins one dot to the next.
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// A box on the page, inches.
struct Box {
  double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
  // The comparisons are strict, so boxes that only share an edge do not meet. Top is the smaller
  // number, as y grows downward.
  bool meets(const Box& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
};

// How a legend entry shows its curve.
enum class Swatch { kLine, kDashed, kShade, kDots };

struct LegendEntry {
  std::string text;
  Rgb colour;
  Swatch swatch = Swatch::kLine;
};

// A legend entry per curve, in the frame's top-right corner; returns the
// box it fills. A shaded range shows as a filled swatch with an outline and
// dots as dots, so that every entry can be seen.
Box legend(cairo_t* cr, const std::vector<LegendEntry>& entries) {
  // y is the baseline of an entry's text. The box starts without height and grows with each entry:
  // three entries have baselines at 1.75, 1.93 and 2.11 in, and the box ends at 2.16.
  double y = kPlotTopIn + 0.25;
  Box box{kPlotRightIn, y - 0.12, kPlotRightIn - 0.1, y - 0.12};
  for (const LegendEntry& e : entries) {
    const double w = text_width(cr, e.text, kSmallSize);
    // The text ends 0.15 in inside the frame's right edge. Its swatch stands before it, from 0.45
    // to 0.1 in left of the text.
    const double x = kPlotRightIn - 0.15 - w;
    switch (e.swatch) {
      case Swatch::kLine:
        line(cr, x - 0.45, y - 0.03, x - 0.1, y - 0.03, kCurveWidth, e.colour);
        break;
      case Swatch::kDashed:
        dashed_line(cr, x - 0.45, y - 0.03, x - 0.1, y - 0.03, kCurveWidth, e.colour, kDashIn,
                    kGapIn);
        break;
      case Swatch::kShade:
        set_colour(cr, e.colour);
        cairo_rectangle(cr, x - 0.45, y - 0.08, 0.35, 0.1);
        cairo_fill(cr);
        set_colour(cr, kIdealGrey);
        cairo_set_line_width(cr, kThinWidth);
        cairo_rectangle(cr, x - 0.45, y - 0.08, 0.35, 0.1);
        cairo_stroke(cr);
        break;
      case Swatch::kDots:
        set_colour(cr, e.colour);
        for (double dx : {0.4, 0.275, 0.15}) {
          // A fresh sub-path keeps cairo from drawing a line from an earlier current point to the
          // arc.
          cairo_new_sub_path(cr);
          cairo_arc(cr, x - dx, y - 0.03, 0.03, 0.0, 2.0 * M_PI);
          cairo_fill(cr);
        }
        break;
    }
    text_at(cr, x, y, e.text, kSmallSize);
    // The longest entry sets the left edge, with 0.05 in to spare beyond its swatch.
    box.left = std::min(box.left, x - 0.5);
    box.bottom = y + 0.05;
    y += 0.18;
  }
  return box;
}

// The design point: a red ring with its label, set beside the ring where
// it stays inside the frame and clear of the legend.
void design_marker(cairo_t* cr, const Frame& f, double x, double y, std::string_view label,
                   const Box& legend_box) {
  const double cx = f.px(x);
  const double cy = f.py(y);
  // A point off the axes gets neither ring nor label. The rpm plot does not widen its scale for
  // the design rpm, so this can happen there.
  if (cx < kPlotLeftIn || cx > kPlotRightIn || cy < kPlotTopIn || cy > kPlotBottomIn) return;
  set_colour(cr, kDesignRed);
  cairo_set_line_width(cr, kCurveWidth);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, kMarkerIn, 0.0, 2.0 * M_PI);
  cairo_stroke(cr);
  const double w = text_width(cr, label, kSmallSize);
  const double h = kSmallSize;
  // right and left are where the label's text starts; above and below are baselines. As y grows
  // downward, below adds the text height h to keep the letters clear of the ring.
  const double right = cx + kMarkerIn + 0.06, left = cx - w - 0.1;
  const double above = cy - kMarkerIn - 0.03, below = cy + kMarkerIn + 0.03 + h;
  // Beside the ring first; then, for a point under the legend, left of
  // the legend or below it.
  const double beside = legend_box.left - w - 0.05;
  const double under = legend_box.bottom + h + 0.02;
  // The places are listed in order of preference, because the search stops at the first that fits.
  const std::pair<double, double> places[] = {{right, above}, {left, above},   {right, below},
                                              {left, below},  {beside, above}, {beside, below},
                                              {right, under}, {left, under}};
  // If no place fits, the label stays at the first one, right of the ring and above it, even where
  // it overlaps something.
  std::pair<double, double> at = places[0];
  for (const auto& place : places) {
    // The text's box reaches one text size above the baseline and a fifth of it below.
    const Box text{place.first, place.second - h, place.first + w, place.second + 0.2 * h};
    const bool inside = text.left >= kPlotLeftIn && text.right <= kPlotRightIn &&
                        text.top >= kPlotTopIn && text.bottom <= kPlotBottomIn;
    if (inside && !text.meets(legend_box)) {
      at = place;
      break;
    }
  }
  text_at(cr, at.first, at.second, label, kSmallSize, kDesignRed);
}

// The other model's figures against the rows' speeds; none unless there is
// one figure per row.
std::vector<std::pair<double, double>> other_curve(const PerformanceChart& chart,
                                                   const std::vector<double>& values) {
  std::vector<std::pair<double, double>> points;
  // An empty result also tells the plot functions to leave out the legend entry. Equal sizes let
  // one index pair a value with its row's speed.
  if (values.size() != chart.rows.size()) return points;
  for (std::size_t i = 0; i < values.size(); ++i) {
    points.emplace_back(chart.rows[i].speed_mph, values[i]);
  }
  return points;
}

double max_speed(const PerformanceChart& chart) {
  // Starting from the design speed keeps the design mark on the axis even when no row is that
  // fast.
  double v = chart.design_speed_mph;
  for (const PerformanceRow& r : chart.rows) v = std::max(v, r.speed_mph);
  return v;
}

Frame speed_frame(const PerformanceChart& chart, double y_low, double y_high) {
  Frame f;
  // The speed axis starts at rest and depends on the chart alone, so the plots against airspeed
  // share one horizontal scale.
  f.x = nice_ticks(0.0, max_speed(chart));
  f.y = nice_ticks(y_low, y_high);
  return f;
}

void draw_thrust_and_drag(cairo_t* cr, const PerformanceChart& chart) {
  std::vector<std::pair<double, double>> thrust, drag;
  // top counts the design thrust, the rows and the other model, but not the drag. With the fifth
  // added below, a top of 400 lb asks for 480, and nice_ticks ends the axis at 500 in steps of
  // 100.
  double top = chart.design_thrust_lb;
  for (const PerformanceRow& r : chart.rows) {
    thrust.emplace_back(r.speed_mph, r.thrust_lb);
    top = std::max(top, r.thrust_lb);
    // A row at rest holds 0 for its drag, which would pull the start of the curve down to the
    // axis.
    if (r.speed_mph > 0.0) drag.emplace_back(r.speed_mph, r.drag_lb);
  }
  for (double t : chart.other_thrust_lb) top = std::max(top, t);
  // Induced drag rises without bound towards rest; the scale follows the
  // thrust and the drag curve leaves the frame at the top.
  const Frame f = speed_frame(chart, 0.0, 1.2 * top);
  draw_axes(cr, f, "AIRSPEED, MPH", "FORCE, LB");
  curve(cr, f, thrust, kThrustBlue);
  curve(cr, f, drag, kDragOrange);
  std::vector<LegendEntry> entries = {{"THRUST AT FULL THROTTLE", kThrustBlue},
                                      {"AIRCRAFT DRAG", kDragOrange}};
  if (const auto other = other_curve(chart, chart.other_thrust_lb); !other.empty()) {
    curve(cr, f, other, kThrustBlue, /*dashed=*/true);
    entries.push_back(
        {"THRUST BY THE " + chart.other_model + " (DASHED)", kThrustBlue, Swatch::kDashed});
  }
  // The legend comes before the marker because the marker needs the legend's box to place its
  // label.
  const Box key = legend(cr, entries);
  design_marker(cr, f, chart.design_speed_mph, chart.design_thrust_lb, "DESIGN POINT", key);
}

void draw_rpm(cairo_t* cr, const PerformanceChart& chart) {
  std::vector<std::pair<double, double>> rpm;
  // The scale starts from the engine's own range, so the shaded band is in view whole, and widens
  // for any rpm outside it.
  double low = chart.rpm_low;
  double high = chart.rpm_high;
  for (const PerformanceRow& r : chart.rows) {
    rpm.emplace_back(r.speed_mph, r.engine_rpm);
    low = std::min(low, r.engine_rpm);
    high = std::max(high, r.engine_rpm);
  }
  for (double rpm_other : chart.other_engine_rpm) {
    low = std::min(low, rpm_other);
    high = std::max(high, rpm_other);
  }
  // A twentieth of the range is left free at each end: 2000 to 2800 rpm gives a margin of 40, and
  // nice_ticks widens 1960 to 2840 into 1900 to 2900. The lower end is held at zero or above.
  const double margin = 0.05 * (high - low);
  const Frame f = speed_frame(chart, std::max(0.0, low - margin), high + margin);
  // The band is drawn before the axes so that the grid shows over it.
  clip_to_frame(cr);
  set_colour(cr, kRangeShade);
  // rpm_high has the smaller page y, so it gives the rectangle's top and the height comes out
  // positive.
  cairo_rectangle(cr, kPlotLeftIn, f.py(chart.rpm_high), kPlotRightIn - kPlotLeftIn,
                  f.py(chart.rpm_low) - f.py(chart.rpm_high));
  cairo_fill(cr);
  cairo_restore(cr);
  draw_axes(cr, f, "AIRSPEED, MPH", "ENGINE RPM");
  curve(cr, f, rpm, kRpmGreen);
  std::vector<LegendEntry> entries = {{"ENGINE RPM AT FULL THROTTLE", kRpmGreen},
                                      {"ENGINE RPM RANGE (SHADED)", kRangeShade, Swatch::kShade}};
  if (const auto other = other_curve(chart, chart.other_engine_rpm); !other.empty()) {
    curve(cr, f, other, kRpmGreen, /*dashed=*/true);
    entries.push_back(
        {"ENGINE RPM BY THE " + chart.other_model + " (DASHED)", kRpmGreen, Swatch::kDashed});
  }
  const Box key = legend(cr, entries);
  design_marker(cr, f, chart.design_speed_mph, chart.design_engine_rpm, "DESIGN POINT", key);
}

void draw_efficiency(cairo_t* cr, const PerformanceChart& chart) {
  std::vector<std::pair<double, double>> eta, rows, ideal;
  double j_max = chart.design_advance_ratio;
  for (const EfficiencyPoint& p : chart.efficiency_curve) {
    eta.emplace_back(p.advance_ratio, p.efficiency);
    j_max = std::max(j_max, p.advance_ratio);
  }
  for (const PerformanceRow& r : chart.rows) {
    rows.emplace_back(r.advance_ratio, r.efficiency);
    // A row at rest keeps its dot but is left out of the ideal curve, which covers the moving
    // rows.
    if (r.speed_mph > 0.0) ideal.emplace_back(r.advance_ratio, r.ideal_efficiency);
    j_max = std::max(j_max, r.advance_ratio);
  }
  Frame f;
  f.x = nice_ticks(0.0, j_max);
  // The efficiency axis does not follow the data: it runs from 0 to 1 in steps of 0.1, and the
  // clip cuts off anything higher.
  f.y = nice_ticks(0.0, 1.0);
  draw_axes(cr, f, "ADVANCE RATIO J = V / (N D)", "EFFICIENCY");
  curve(cr, f, eta, kThrustBlue);
  curve(cr, f, ideal, kIdealGrey, true);
  // The dots come last so that the curves do not cover them.
  dots(cr, f, rows, kRpmGreen);
  const Box key = legend(cr, {{"FINAL BLADE AT THE DESIGN RPM", kThrustBlue},
                              {"IDEAL (MOMENTUM) AT FULL THROTTLE", kIdealGrey},
                              {"FULL-THROTTLE ROWS (DOTS)", kRpmGreen, Swatch::kDots}});
  design_marker(cr, f, chart.design_advance_ratio, chart.design_efficiency, "DESIGN POINT", key);
}

void draw_climb(cairo_t* cr, const PerformanceChart& chart) {
  std::vector<std::pair<double, double>> climb;
  // Both ends start at 0, so the level of zero climb is on the scale whether the rates are
  // positive or negative.
  double low = 0.0;
  double high = 0.0;
  for (const PerformanceRow& r : chart.rows) {
    // At rest a climb rate says nothing: the curve starts where the
    // aircraft flies.
    if (!r.has_climb || !(r.speed_mph > 0.0)) continue;
    climb.emplace_back(r.speed_mph, r.climb_fpm);
    low = std::min(low, r.climb_fpm);
    high = std::max(high, r.climb_fpm);
  }
  // Both ends are still 0 when no row gives a rate or the rates are all 0. The axis is then asked
  // to reach 110 ft/min and ends at 120 in steps of 20.
  if (high <= low) high = low + 100.0;
  const Frame f = speed_frame(chart, low, high * 1.1);
  draw_axes(cr, f, "AIRSPEED, MPH", "RATE OF CLIMB, FT/MIN");
  curve(cr, f, climb, kClimbPurple);
  dots(cr, f, climb, kClimbPurple);
  // The returned box is not used: the label drawn after it sits at the foot of the frame, away
  // from the legend.
  legend(cr, {{"RATE OF CLIMB AT FULL THROTTLE", kClimbPurple}});
  // The design point is level flight; its speed is marked.
  const double x = f.px(chart.design_speed_mph);
  // This line is drawn without the clip, so its place is tested instead.
  if (x >= kPlotLeftIn && x <= kPlotRightIn) {
    const double dash[] = {0.06, 0.04};
    cairo_save(cr);
    cairo_set_dash(cr, dash, 2, 0.0);
    line(cr, x, kPlotTopIn, x, kPlotBottomIn, kThinWidth * 2, kDesignRed);
    cairo_restore(cr);
    text_at(cr, x + 0.06, kPlotBottomIn - 0.1, "DESIGN SPEED", kSmallSize, kDesignRed);
  }
}

void draw_page(cairo_t* cr, const PerformanceChart& chart, PerformancePlot plot, int page,
               int pages) {
  text_at(cr, kPlotLeftIn, 0.6, printable(chart.title), kTitleSize, kBlack, true);
  const std::string right = "DATE " + printable(chart.date) + "   PAGE " + std::to_string(page) +
                            " OF " + std::to_string(pages);
  // Measured at the size it is drawn in, so that the text ends on the frame's right edge.
  text_at(cr, kPlotRightIn - text_width(cr, right, kSmallSize), 0.6, right, kSmallSize);
  const std::string heading =
      plot_heading(plot) + " AT " + format_fixed(chart.altitude_ft, 0) + " FT DENSITY ALTITUDE";
  text_at(cr, kPlotLeftIn, 0.95, heading, kTextSize, kBlack, true);
  switch (plot) {
    case PerformancePlot::kThrustAndDrag:
      draw_thrust_and_drag(cr, chart);
      break;
    case PerformancePlot::kRpm:
      draw_rpm(cr, chart);
      break;
    case PerformancePlot::kEfficiency:
      draw_efficiency(cr, chart);
      break;
    case PerformancePlot::kRateOfClimb:
      draw_climb(cr, chart);
      break;
  }
  text_at(cr, kPlotLeftIn, 8.1, "HELIXOR FULL-THROTTLE PERFORMANCE OF THE FINAL DESIGN",
          kSmallSize);
}

}  // namespace

std::vector<PerformancePlot> performance_plots(const PerformanceChart& chart) {
  // This order is the page order and the length is the page count. A plot added here also needs
  // its case in draw_page and plot_heading.
  std::vector<PerformancePlot> plots = {PerformancePlot::kThrustAndDrag, PerformancePlot::kRpm,
                                        PerformancePlot::kEfficiency};
  if (chart.has_weight) plots.push_back(PerformancePlot::kRateOfClimb);
  return plots;
}

std::string plot_heading(PerformancePlot plot) {
  switch (plot) {
    case PerformancePlot::kThrustAndDrag:
      return "THRUST AND DRAG AT FULL THROTTLE";
    case PerformancePlot::kRpm:
      return "ENGINE RPM AT FULL THROTTLE";
    case PerformancePlot::kEfficiency:
      return "PROPELLER EFFICIENCY";
    case PerformancePlot::kRateOfClimb:
      return "RATE OF CLIMB AT FULL THROTTLE";
  }
  // Reached only by a value that is none of the enumerators.
  return "";
}

AxisTicks nice_ticks(double low, double high) {
  // An empty or reversed range becomes one unit long, which keeps the logarithm below defined.
  if (!(high > low)) high = low + 1.0;
  const double span = high - low;
  // Starts from the power of ten at or below a quarter of the span, which gives at least four
  // steps, then enlarges it until there are at most ten. For 0 to 130 a quarter is 32.5, so the
  // step starts at 10; that makes 13 steps, so 20 is taken and the axis ends at 140.
  double step = std::pow(10.0, std::floor(std::log10(span / 4.0)));
  for (double factor : {1.0, 2.0, 5.0, 10.0}) {
    if (span / (factor * step) <= 10.0) {
      step *= factor;
      break;
    }
  }
  AxisTicks ticks;
  ticks.step = step;
  // The small allowance keeps an end that misses a tick only by rounding from being moved out by a
  // whole step.
  ticks.low = std::floor(low / step + 1e-9) * step;
  ticks.high = std::ceil(high / step - 1e-9) * step;
  if (ticks.high <= ticks.low) ticks.high = ticks.low + step;
  return ticks;
}

WriteResult write_performance_pdf(const PerformanceChart& chart, const std::string& path) {
  // The check comes before any drawing, so the plot functions can count on at least one row and on
  // finite figures.
  if (const std::string problem = check_performance(chart); !problem.empty()) {
    return reject_figures(path, problem);
  }
  const std::vector<PerformancePlot> plots = performance_plots(chart);
  pdf::PdfFile file;
  file.width_in = kPerformancePageWidthIn;
  file.height_in = kPerformancePageHeightIn;
  file.title = "PERFORMANCE " + printable(chart.title);
  file.pages = static_cast<int>(plots.size());
  // The page index counts from 0 and picks the plot, while the printed page number counts from 1.
  // The callback refers to locals of this function, so it may be used only during this call.
  return pdf::write_pdf_file(path, file, [&](cairo_t* cr, int i) {
    draw_page(cr, chart, plots[static_cast<std::size_t>(i)], i + 1, file.pages);
  });
}

}  // namespace helixor

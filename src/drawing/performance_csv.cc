/*
 * Turns the rows of a performance chart into comma-separated text and writes it to a path once the
 * figures pass a check. Control runs from write_performance_csv through check_performance, whose
 * empty text means no problem, to performance_csv_text and the file writer. performance_csv_text
 * makes no check of its own, so a caller using it directly needs finite figures already.
 */
#include "drawing/performance_csv.h"

#include <cmath>

#include "support/file_commit.h"

namespace helixor {

namespace {

void append_mark(std::string& row, bool mark) { row += mark ? ",1" : ",0"; }

// A figure that not every row has: an empty field where it has none.
void append_optional(std::string& row, bool given, double value, int decimals) {
  // The comma goes in even without a value, so later columns keep their place: a row with no climb
  // rate and no clamp reads ",,none" there.
  row += ',';
  if (given) row += format_fixed(value, decimals);
}

// The rpm clamp in the words RESULT.JSON uses for it.
const char* clamp_text(RpmLimit limit) {
  switch (limit) {
    case RpmLimit::kTop:
      return "top_of_rpmtab";
    case RpmLimit::kBottom:
      return "bottom_of_rpmtab";
    case RpmLimit::kNone:
      break;
  }
  return "none";
}

// The split drags and the climb rate count only when their flag is set, so a NaN left in climb_fpm
// with has_climb false does not reject the row.
bool finite_row(const PerformanceRow& r) {
  for (double v : {r.speed_mph, r.engine_rpm, r.propeller_rpm, r.advance_ratio, r.efficiency,
                   r.thrust_lb, r.drag_lb, r.excess_lb, r.tip_mach, r.ideal_efficiency,
                   r.hp_available, r.hp_required, r.power_coefficient}) {
    if (!std::isfinite(v)) return false;
  }
  if (r.has_drag_split &&
      !(std::isfinite(r.parasite_drag_lb) && std::isfinite(r.induced_drag_lb))) {
    return false;
  }
  return !r.has_climb || std::isfinite(r.climb_fpm);
}

}  // namespace

std::string check_performance(const PerformanceChart& chart) {
  if (chart.rows.empty()) return "NO PERFORMANCE ROWS";
  for (const PerformanceRow& row : chart.rows) {
    if (!finite_row(row)) return "A PERFORMANCE FIGURE IS NOT FINITE";
  }
  // The curve is not printed in the table, yet a single non-finite point in it stops the file; an
  // empty curve passes.
  for (const EfficiencyPoint& p : chart.efficiency_curve) {
    if (!std::isfinite(p.advance_ratio) || !std::isfinite(p.efficiency)) {
      return "AN EFFICIENCY FIGURE IS NOT FINITE";
    }
  }
  return "";
}

std::string performance_csv_text(const PerformanceChart& chart) {
  // The 21 names here must match the order of the appends in the loop below; change both together.
  std::string text =
      "speed_mph,engine_rpm,propeller_rpm,advance_ratio,efficiency,ideal_efficiency,thrust_lb,"
      "drag_lb,parasite_drag_lb,induced_drag_lb,excess_thrust_lb,hp_available,hp_required,"
      "power_coefficient,tip_mach_number,climb_ft_per_min,rpm_clamp,thrust_capped,"
      "below_min_level_flight_speed,above_ideal_efficiency,top_speed\n";
  for (const PerformanceRow& r : chart.rows) {
    // The first field takes no comma, since append_optional and append_mark put theirs in front.
    text += format_fixed(r.speed_mph, 2);
    append_csv_field(text, r.engine_rpm, 2);
    append_csv_field(text, r.propeller_rpm, 2);
    append_csv_field(text, r.advance_ratio, 4);
    append_csv_field(text, r.efficiency, 4);
    append_csv_field(text, r.ideal_efficiency, 4);
    append_csv_field(text, r.thrust_lb, 2);
    append_csv_field(text, r.drag_lb, 2);
    append_optional(text, r.has_drag_split, r.parasite_drag_lb, 2);
    append_optional(text, r.has_drag_split, r.induced_drag_lb, 2);
    append_csv_field(text, r.excess_lb, 2);
    append_csv_field(text, r.hp_available, 3);
    append_csv_field(text, r.hp_required, 3);
    append_csv_field(text, r.power_coefficient, 6);
    append_csv_field(text, r.tip_mach, 4);
    append_optional(text, r.has_climb, r.climb_fpm, 1);
    text += ',';
    text += clamp_text(r.rpm_limit);
    append_mark(text, r.thrust_capped);
    append_mark(text, r.below_min_speed);
    append_mark(text, r.above_ideal);
    append_mark(text, r.top_speed);
    text += '\n';
  }
  return text;
}

WriteResult write_performance_csv(const PerformanceChart& chart, const std::string& path) {
  if (const std::string problem = check_performance(chart); !problem.empty()) {
    return reject_figures(path, problem);
  }
  return write_whole_file(path, performance_csv_text(chart));
}

}  // namespace helixor

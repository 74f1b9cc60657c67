#include "drawing/performance_csv.h"

#include <cmath>

#include "support/file_commit.h"

namespace helixor {

namespace {

void append_mark(std::string& row, bool mark) { row += mark ? ",1" : ",0"; }

const char* limit_text(RpmLimit limit) {
  switch (limit) {
    case RpmLimit::kTop:
      return "TOP";
    case RpmLimit::kBottom:
      return "BOTTOM";
    case RpmLimit::kNone:
      break;
  }
  return "";
}

bool finite_row(const PerformanceRow& r) {
  for (double v : {r.speed_mph, r.engine_rpm, r.propeller_rpm, r.advance_ratio, r.efficiency,
                   r.thrust_lb, r.drag_lb, r.excess_lb, r.tip_mach, r.ideal_efficiency}) {
    if (!std::isfinite(v)) return false;
  }
  return !r.has_climb || std::isfinite(r.climb_fpm);
}

}  // namespace

std::string check_performance(const PerformanceChart& chart) {
  if (chart.rows.empty()) return "NO PERFORMANCE ROWS";
  for (const PerformanceRow& row : chart.rows) {
    if (!finite_row(row)) return "A PERFORMANCE FIGURE IS NOT FINITE";
  }
  for (const EfficiencyPoint& p : chart.efficiency_curve) {
    if (!std::isfinite(p.advance_ratio) || !std::isfinite(p.efficiency)) {
      return "AN EFFICIENCY FIGURE IS NOT FINITE";
    }
  }
  return "";
}

std::string performance_csv_text(const PerformanceChart& chart) {
  std::string text =
      "speed_mph,engine_rpm,propeller_rpm,advance_ratio,efficiency,thrust_lb,drag_lb,"
      "excess_thrust_lb,tip_mach,ideal_efficiency,climb_fpm,rpm_limit,below_min_level_speed,"
      "outside_model_range,top_speed\n";
  for (const PerformanceRow& r : chart.rows) {
    text += format_fixed(r.speed_mph, 2);
    append_csv_field(text, r.engine_rpm, 2);
    append_csv_field(text, r.propeller_rpm, 2);
    append_csv_field(text, r.advance_ratio, 4);
    append_csv_field(text, r.efficiency, 4);
    append_csv_field(text, r.thrust_lb, 2);
    append_csv_field(text, r.drag_lb, 2);
    append_csv_field(text, r.excess_lb, 2);
    append_csv_field(text, r.tip_mach, 4);
    append_csv_field(text, r.ideal_efficiency, 4);
    text += ',';
    if (r.has_climb) text += format_fixed(r.climb_fpm, 1);
    text += ',';
    text += limit_text(r.rpm_limit);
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

// The full-throttle performance table as comma-separated values.
#ifndef HELIXOR_DRAWING_PERFORMANCE_CSV_H_
#define HELIXOR_DRAWING_PERFORMANCE_CSV_H_

#include <string>

#include "drawing/blade_figures.h"
#include "drawing/performance_figures.h"

namespace helixor {

// The text of PERFORMANCE.CSV: one header row, then one row per airspeed.
//   speed_mph,engine_rpm,propeller_rpm,advance_ratio,efficiency,thrust_lb,
//   drag_lb,excess_thrust_lb,tip_mach,ideal_efficiency,climb_fpm,rpm_limit,
//   below_min_level_speed,outside_model_range,top_speed
// Speeds with 2 decimals, rpm with 2, forces with 2, ratios with 4, the rate
// of climb with 1 (empty where none is given); rpm_limit is empty, TOP or
// BOTTOM; the marks are 0 or 1.
std::string performance_csv_text(const PerformanceChart& chart);

// Writes performance_csv_text to path. Figures that check_performance
// rejects, or a file that cannot be written, leave path as it was.
WriteResult write_performance_csv(const PerformanceChart& chart, const std::string& path);

}  // namespace helixor

#endif  // HELIXOR_DRAWING_PERFORMANCE_CSV_H_

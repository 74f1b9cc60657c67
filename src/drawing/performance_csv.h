// The full-throttle performance table as comma-separated values.
#ifndef HELIXOR_DRAWING_PERFORMANCE_CSV_H_
#define HELIXOR_DRAWING_PERFORMANCE_CSV_H_

#include <string>

#include "drawing/blade_figures.h"
#include "drawing/performance_figures.h"

namespace helixor {

// The text of PERFORMANCE.CSV: one header row, then one row per airspeed.
// The columns are the keys of RESULT.JSON's full-throttle rows, in their
// order:
//   speed_mph,engine_rpm,propeller_rpm,advance_ratio,efficiency,
//   ideal_efficiency,thrust_lb,drag_lb,parasite_drag_lb,induced_drag_lb,
//   excess_thrust_lb,hp_available,hp_required,power_coefficient,
//   tip_mach_number,climb_ft_per_min,rpm_clamp,thrust_capped,
//   below_min_level_flight_speed,above_ideal_efficiency,top_speed
// Speeds, rpm and forces with 2 decimals, powers with 3, ratios with 4, the
// power coefficient with 6, the rate of climb with 1; a field is empty where
// RESULT.JSON has null (no climb rate, no drag split without induced drag).
// rpm_clamp is none, top_of_rpmtab or bottom_of_rpmtab; the marks are 0 or 1.
std::string performance_csv_text(const PerformanceChart& chart);

// Writes performance_csv_text to path. Figures that check_performance
// rejects, or a file that cannot be written, leave path as it was.
WriteResult write_performance_csv(const PerformanceChart& chart, const std::string& path);

}  // namespace helixor

#endif  // HELIXOR_DRAWING_PERFORMANCE_CSV_H_

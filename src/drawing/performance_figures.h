// The figures of the full-throttle performance table of the final design,
// as the files PERFORMANCE.CSV and PERFORMANCE.PDF show them.
//
// The caller fills them from the very values the printed table shows; the
// writers never recompute a model quantity.
#ifndef HELIXOR_DRAWING_PERFORMANCE_FIGURES_H_
#define HELIXOR_DRAWING_PERFORMANCE_FIGURES_H_

#include <string>
#include <vector>

namespace helixor {

// Where the full-throttle rpm of a row stands in the engine's rpm range.
enum class RpmLimit {
  kNone,    // the propeller absorbs the power available inside the range
  kTop,     // held at the top of the range (the engine would pass it)
  kBottom,  // held at the bottom of the range
};

// One airspeed of the table.
struct PerformanceRow {
  double speed_mph = 0.0;
  double engine_rpm = 0.0;
  double propeller_rpm = 0.0;
  double advance_ratio = 0.0;
  double efficiency = 0.0;  // after the compressibility and size losses
  double thrust_lb = 0.0;
  double drag_lb = 0.0;         // 0 at rest
  bool has_drag_split = false;  // induced drag counted: the drag's two parts are given
  double parasite_drag_lb = 0.0;
  double induced_drag_lb = 0.0;
  double excess_lb = 0.0;     // thrust - drag
  double hp_available = 0.0;  // the engine's power at this rpm
  double hp_required = 0.0;   // the power the propeller absorbs
  double power_coefficient = 0.0;
  bool thrust_capped = false;     // at rest: held to the momentum limit
  double tip_mach = 0.0;          // helical tip Mach number
  double ideal_efficiency = 0.0;  // momentum-theory limit for this thrust and speed
  bool has_climb = false;         // a rate of climb is given (weight known, row flyable)
  double climb_fpm = 0.0;
  RpmLimit rpm_limit = RpmLimit::kNone;
  bool below_min_speed = false;  // behind the drag curve: no level flight at this speed
  bool above_ideal = false;      // efficiency above the ideal: outside the model's range
  bool top_speed = false;        // the full-throttle level-flight speed
};

// One point of the blade's efficiency curve.
struct EfficiencyPoint {
  double advance_ratio = 0.0;
  double efficiency = 0.0;
};

struct PerformanceChart {
  std::string title;  // the run's title line
  std::string date;   // date of the run, as the program stamps it
  double altitude_ft = 0.0;
  double rpm_low = 0.0;  // the engine's rpm range (the rpm table's ends)
  double rpm_high = 0.0;
  bool has_weight = false;  // rates of climb are given
  std::vector<PerformanceRow> rows;
  // Efficiency of the final blade at its design rpm over the chart's range
  // of advance ratios.
  std::vector<EfficiencyPoint> efficiency_curve;
  // The design point of the final design.
  double design_speed_mph = 0.0;
  double design_engine_rpm = 0.0;
  double design_thrust_lb = 0.0;
  double design_advance_ratio = 0.0;
  double design_efficiency = 0.0;
  // The other blade model's full-throttle curve at the rows' speeds (empty:
  // none), and its name for the legends.
  std::string other_model;
  std::vector<double> other_engine_rpm;
  std::vector<double> other_thrust_lb;
};

// Checks that the figures can be written: at least one row, every figure
// finite. Returns an empty text when they can, else what is wrong.
std::string check_performance(const PerformanceChart& chart);

}  // namespace helixor

#endif  // HELIXOR_DRAWING_PERFORMANCE_FIGURES_H_

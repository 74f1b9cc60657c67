// The full-throttle performance table of a design: plain figures, kept by
// the model after the final design is printed, for the report and the files.
#ifndef HELIXOR_MODEL_PERFORMANCE_TABLE_H_
#define HELIXOR_MODEL_PERFORMANCE_TABLE_H_

#include <vector>

namespace helixor {

// Where the full-throttle rpm of a row stands in the rpm table's range.
enum class RpmClamp {
  kNone,    // the propeller absorbs the power available inside the range
  kTop,     // it absorbs less even at the top: held there, the engine would pass it
  kBottom,  // it absorbs more even at the bottom: held there
};

struct FullThrottleRow {
  double VMPH = 0.0;
  double engine_rpm = 0.0;
  double propeller_rpm = 0.0;
  double J = 0.0;
  double ETA = 0.0;
  double thrust = 0.0;  // lb; at rest capped at the momentum limit
  bool thrust_capped = false;
  double drag = 0.0;            // lb; 0 at rest
  bool has_drag_split = false;  // induced drag counted: the drag's two parts are given
  double parasite_drag = 0.0;   // lb, ADRAG * q
  double induced_drag = 0.0;    // lb; drag = parasite_drag + induced_drag
  double hp_available = 0.0;    // the engine's power at this rpm, density and speed
  double hp_required = 0.0;     // the power the propeller absorbs at this rpm
  double CP = 0.0;              // the blade's power coefficient there
  double excess = 0.0;          // thrust - drag, lb
  double tip_mach = 0.0;        // helical tip Mach number
  double ideal_ETA = 0.0;       // 2 / (1 + sqrt(1 + T / (q A))); 0 at rest
  bool has_climb = false;       // WEIGHT given and the row flyable
  double climb_fpm = 0.0;       // (thrust - drag) * V / WEIGHT * 60
  RpmClamp clamp = RpmClamp::kNone;
  bool below_min_speed = false;  // behind the drag curve (induced drag)
  bool above_ideal = false;      // ETA above ideal_ETA: outside the model's range
  bool top_speed = false;        // the full-throttle level-flight speed
};

// The table at one density altitude.
struct FullThrottleTable {
  double altitude = 0.0;  // ft
  double sigma = 1.0;     // density ratio
  std::vector<FullThrottleRow> rows;
  bool level_flight = false;  // full-throttle thrust exceeds the drag somewhere
  bool has_top_speed = false;
  double top_speed_mph = 0.0;
  double top_speed_rpm = 0.0;
  bool rpm_limited = false;           // the rpm reaches the top of the table below the top speed
  double rpm_limited_from_mph = 0.0;  // the first row held at the top
  bool has_min_speed = false;         // induced drag: the back of the drag curve
  double min_speed_mph = 0.0;
  int best_climb_row = -1;  // index into rows, -1 without climb rates
  bool any_above_ideal = false;
};

// What the final design's performance report holds: the table at ALT, the
// static points at ALTS and at ALT, and the best climb at ALTS.
struct PerformanceReport {
  bool computed = false;
  FullThrottleTable table;       // at ALT
  FullThrottleRow static_strip;  // the static point at ALTS
  double strip_altitude = 0.0;
  bool has_strip_climb = false;  // WEIGHT given and the aircraft can climb at ALTS
  double strip_best_climb_fpm = 0.0;
  double strip_best_climb_mph = 0.0;
  // The final blade's efficiency at the design rpm over J from 0 to JHI.
  std::vector<double> curve_J;
  std::vector<double> curve_ETA;
  // The other blade model's full-throttle engine rpm and thrust at the
  // table's speeds at ALT (the blade-element model in a chart run, the
  // chart in a blade-element run).
  bool other_is_blade_element = true;
  std::vector<double> other_engine_rpm;
  std::vector<double> other_thrust;
};

// The take-off and the best climb of a design at the strip (ALTS, no wind,
// a level runway), as the TAKE-OFF block prints them.
struct TakeoffReport {
  bool computed = false;
  double altitude_ft = 0.0;
  double sigma = 1.0;
  double weight_lb = 0.0;
  double mu = 0.0;
  double stall_cas_mph = 0.0;
  double stall_tas_mph = 0.0;
  double liftoff_cas_mph = 0.0;
  double liftoff_tas_mph = 0.0;
  double v2_cas_mph = 0.0;
  double v2_tas_mph = 0.0;
  bool lifts_off = false;          // the aircraft accelerates all the way to lift-off
  double ground_roll_ft = 0.0;     // 0 when it does not lift off
  double time_to_liftoff_s = 0.0;  // 0 when it does not lift off
  double least_rolling_force_lb = 0.0;
  double static_thrust_lb = 0.0;   // full-throttle thrust at rest, capped
  double liftoff_thrust_lb = 0.0;  // at the lift-off speed
  bool climbs = false;             // thrust above the level-flight drag at V2
  double v2_thrust_lb = 0.0;
  double v2_drag_lb = 0.0;
  double climb_gradient = 0.0;   // (thrust - drag) / weight at V2
  double air_distance_ft = 0.0;  // lift-off to 50 ft; 0 when it cannot climb
  double total_ft = 0.0;         // ground roll plus air distance, when both exist
  bool has_best_climb = false;
  double best_climb_fpm = 0.0;  // maximised over speed at full throttle
  double best_climb_mph = 0.0;  // true airspeed of the best climb
};

}  // namespace helixor

#endif  // HELIXOR_MODEL_PERFORMANCE_TABLE_H_

// The figures of a printed design as data: what the report, the
// design-variable table, the constraint table and the payoff line of one
// printed evaluation (print flag 1 or 2) show, taken from the values they
// print at the moment they print them.
//
// The record has fixed capacities, so filling it allocates nothing; the
// model fills it only for printed evaluations and only when an observer
// listens, and hands it to the observer at the end of the evaluation.
#ifndef HELIXOR_MODEL_PRINTED_DESIGN_H_
#define HELIXOR_MODEL_PRINTED_DESIGN_H_

#include <array>
#include <cstdint>
#include <string_view>

#include "state/design_state.h"

namespace helixor {

// One row of the constraint table.
struct PrintedConstraint {
  std::string_view name;  // VELREF, AFBMAX, HPREQ, TPMACH, HPRRQD, THRRQD, RPMRRQ
  std::int32_t type = 0;  // 0 equality, 1 upper bound, -1 lower bound
  bool active = false;    // printed in the ACTIVE column
  double value = 0.0;     // the constrained quantity
  double limit = 0.0;     // its limit
  double scale = 0.0;     // the deviation is relative to |scale| (raw when 0)
  double G = 0.0;         // the printed constraint value (satisfied at >= 0)
};

// One row of the design-variable table (final design only).
struct PrintedVariable {
  std::string_view name;  // AFTOT, DIAM, PITCH or RPM, blank-padded
  double initial = 0.0;
  double value = 0.0;  // the OPTIMIZED column
  double lower = 0.0;
  double upper = 0.0;
  std::int32_t code = 0;      // the IOPT code
  std::int32_t position = 0;  // its position in the IOPT list
};

// Points of the airfoil section table.
inline constexpr int kAirfoilPoints = 13;

// One row of the station table and, when printed, the station's airfoil
// coordinates (inches).
struct PrintedStation {
  double fraction = 0.0;     // STA, fraction of the radius
  double shape = 0.0;        // SHAPE factor
  double radius = 0.0;       // inches
  double chord = 0.0;        // inches
  double chord_angle = 0.0;  // degrees from the plane of rotation
  double thickness = 0.0;    // inches
  std::array<double, kAirfoilPoints> x{};
  std::array<double, kAirfoilPoints> yu{};
  std::array<double, kAirfoilPoints> yl{};
  double le_radius = 0.0;
  double te_thickness = 0.0;
};

// The static block: the design at full throttle on the ground.
struct PrintedStatic {
  bool computed = false;  // the block was printed
  double altitude = 0.0;  // ft (ALTS)
  double density_ratio = 0.0;
  double engine_rpm = 0.0;
  double propeller_rpm = 0.0;
  double hp_taken = 0.0;              // from the engine: the smaller of absorbed and available
  double hp_absorbed = 0.0;           // by the propeller at the static rpm
  double hp_available = 0.0;          // from the engine at the static rpm
  double thrust = 0.0;                // lb, at most the momentum limit
  double blade_element_thrust = 0.0;  // lb, before that limit
  bool thrust_capped = false;
  double tip_mach = 0.0;
  StaticRpmEnd rpm_end = StaticRpmEnd::kInside;  // held at an end of RPMTAB
};

// The drag-area calibration block (a measured speed and no design variables).
struct PrintedCalibration {
  bool computed = false;
  std::string_view outcome;      // "found", "out_of_reach" or "not_converged"
  double measured_speed = 0.0;   // mph (VELREF)
  double rpm = 0.0;              // RPMREF
  double drag_area = 0.0;        // sq ft that flies the propeller at VELREF (or the closest)
  double input_drag_area = 0.0;  // sq ft (ADRAG)
  double fastest_mph = 0.0;      // level-flight speed at the smallest drag area searched
  double slowest_mph = 0.0;      // at the largest
};

struct PrintedDesign {
  static constexpr int kMaxConstraints = OptimiserArrays::kMMAX;
  static constexpr int kMaxVariables = 4;
  static constexpr int kMaxStations = 17;

  std::int32_t print_flag = 0;  // 1 initial design, 2 final design
  std::int32_t evaluation = 0;  // NRUN of the evaluation

  // PROPELLER DESIGN column.
  std::int32_t blades = 0;
  double diameter = 0.0;  // inches
  double pitch = 0.0;     // inches
  double blade_activity_factor = 0.0;
  double total_activity_factor = 0.0;
  double advance_ratio = 0.0;
  double pitch_angle = 0.0;  // degrees at 75% radius
  double blade_alpha = 0.0;  // degrees at 75% radius
  double CT = 0.0;
  double CP = 0.0;
  double efficiency = 0.0;
  double compress_loss_factor = 0.0;
  double equivalent_chord = 0.0;  // inches
  double speed_of_sound = 0.0;    // ft/s
  double tip_speed = 0.0;         // ft/s
  double tip_mach = 0.0;

  // PERFORMANCE column.
  double velocity = 0.0;  // mph
  double altitude = 0.0;  // ft
  double density = 0.0;   // slug/ft^3
  double thrust = 0.0;    // lb
  double drag = 0.0;      // lb
  double thrust_hp = 0.0;
  double hp_required = 0.0;
  double hp_available = 0.0;
  double propeller_rpm = 0.0;
  double engine_rpm = 0.0;
  double reduction_factor = 0.0;
  double sfc = 0.0;        // lb/hp/h
  double mpg = 0.0;        // miles per US gallon
  double fuel_flow = 0.0;  // lb/h
  double fuel_gph = 0.0;   // US gallons per hour
  double cafe_score = 0.0;

  // The station table; airfoil coordinates when airfoil_printed.
  int station_count = 0;
  std::array<PrintedStation, kMaxStations> stations{};
  bool airfoil_printed = false;

  // The design-variable table (rows only for the final design).
  int variable_count = 0;
  std::array<PrintedVariable, kMaxVariables> variables{};

  // The constraint table; rows beyond the capacity are counted, not kept.
  int constraint_count = 0;
  std::array<PrintedConstraint, kMaxConstraints> constraints{};

  // The payoff line.
  double payoff = 0.0;  // the scaled objective F
  std::string_view payoff_label;
  std::int32_t M = 0;
  std::int32_t NEC = 0;

  // The blocks after the payoff line.
  PrintedStatic statics;
  PrintedCalibration calibration;
};

// Told of every printed design, at the end of its evaluation.
class DesignObserver {
 public:
  virtual ~DesignObserver() = default;
  virtual void design_printed(const PrintedDesign& design) = 0;
};

}  // namespace helixor

#endif  // HELIXOR_MODEL_PRINTED_DESIGN_H_

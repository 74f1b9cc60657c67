// The figures of the blade-element check of a printed design: plain values,
// kept by the model after the final design is printed, for the report and
// the files.
#ifndef HELIXOR_MODEL_BLADE_ELEMENT_FIGURES_H_
#define HELIXOR_MODEL_BLADE_ELEMENT_FIGURES_H_

#include <array>
#include <cstdint>

#include "model/blade_element.h"
#include "model/performance_table.h"

namespace helixor {

// The blade-element figures at one element's midpoint. The loads are those
// of one blade per inch of radius.
struct BladeStation {
  bool solved = false;  // false: the element had no root and carries no load
  double radius_in = 0.0;
  double alpha_deg = 0.0;
  double cl = 0.0;
  double cd = 0.0;
  double mach = 0.0;
  double thrust_lb_per_in = 0.0;
  double torque_lbft_per_in = 0.0;
};

struct BladeStations {
  std::int32_t count = 0;
  std::array<BladeStation, kMaxBladeElements> station{};
};

// One model's engine rpm at full throttle, and where it lies in RPMTAB.
struct CheckRpm {
  double engine_rpm = 0.0;
  RpmClamp clamp = RpmClamp::kNone;
};

// Differences above which the check block notes that the models disagree.
inline constexpr double kPowerCoefficientDifference = 0.10;
inline constexpr double kFullPowerRpmDifference = 0.03;
// Above this tip Mach number the models' difference lies within their
// uncertainty.
inline constexpr double kUncertainTipMach = 0.75;

struct ModelFigures {
  double CT = 0.0;
  double CP = 0.0;
  bool has_efficiency = true;
  double efficiency = 0.0;
  double thrust_lb = 0.0;
  double power_hp = 0.0;  // absorbed by the propeller
  CheckRpm full_power;    // at the design speed, ALT
  CheckRpm statics;       // at rest, ALTS
  double static_thrust_lb = 0.0;
};

struct BladeElementCheck {
  // The run designs with the blade-element model: its own figures are then
  // blade_element's and the chart is the other opinion.
  bool designed_with_blade_element = false;
  // The design point.
  double speed_mph = 0.0;
  double advance_ratio = 0.0;
  double engine_rpm = 0.0;
  double propeller_rpm = 0.0;
  double density = 0.0;
  double tip_mach = 0.0;
  double static_altitude = 0.0;
  std::int32_t elements = kBladeElements;

  ModelFigures chart;          // the model the run designs with
  ModelFigures blade_element;  // the other
  double stalled_fraction = 0.0;
  double stalled_fraction_static = 0.0;
  std::int32_t elements_without_root = 0;         // at the design point
  std::int32_t elements_without_root_static = 0;  // at rest
  BladeStations design_stations;
  BladeStations static_stations;

  // Relative differences, the other model against the run's own.
  double cp_difference = 0.0;
  double full_power_rpm_difference = 0.0;
  double static_rpm_difference = 0.0;
};

}  // namespace helixor

#endif  // HELIXOR_MODEL_BLADE_ELEMENT_FIGURES_H_

// The blade-element check of a printed design: the designed blade analysed
// element by element (model/blade_element.h) beside the chart model that
// designed it, at the design point, at full throttle at the design speed and
// at rest at ALTS, with the loads along the blade at the design point and at
// rest, and the text of the check block.
#ifndef HELIXOR_MODEL_BLADE_ELEMENT_CHECK_H_
#define HELIXOR_MODEL_BLADE_ELEMENT_CHECK_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/blade_element.h"
#include "model/model.h"
#include "model/performance_table.h"
#include "state/design_state.h"

namespace helixor {

// The blade of the design the state holds: the station table's fractions;
// its chords scaled to the current blade activity factor AFB (the chord
// match runs only for printed designs); the thickness ratios TOC, or
// min(TDMAX DIAM, TOC c) / c when TDMAX > 0 (as the airfoil coordinates
// cut it); DIAM, PITCH, NB and the hub diameter HUBDIAM.
BladeGeometry blade_geometry(const DesignState& s);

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

// The stations of an analysis, per blade and per inch.
BladeStations blade_stations(const BladeAnalysis& analysis, std::int32_t blades);

// One model's engine rpm at full throttle, and where it lies in RPMTAB.
struct CheckRpm {
  double engine_rpm = 0.0;
  RpmClamp clamp = RpmClamp::kNone;
};

// The engine rpm in RPMTAB's range at which the blade-element propeller
// absorbs the power available at airspeed_fps (0: static), in air of density
// ratio sigma with the speed of sound sound_fps, to within 1e-4 rpm; held at
// the end of the range the power says when there is no balance inside it.
// The state is left as it was.
CheckRpm blade_element_full_power_rpm(Model& model, const BladeGeometry& blade, double airspeed_fps,
                                      double sigma, double sound_fps);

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

  // Relative differences, blade element against chart.
  double cp_difference = 0.0;
  double full_power_rpm_difference = 0.0;
  double static_rpm_difference = 0.0;
};

// The check of the design a printed evaluation has just solved (the design
// point, the static condition and the chords as PPDES and the static search
// leave them). The state is left as it was.
BladeElementCheck check_blade_element(Model& model);

// The check block's lines, in the report's style: the two models side by
// side, the stalled shares, and the notes on any difference that matters.
std::vector<std::string> blade_element_check_lines(const BladeElementCheck& check);

}  // namespace helixor

#endif  // HELIXOR_MODEL_BLADE_ELEMENT_CHECK_H_

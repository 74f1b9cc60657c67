// The design's take-off and climb at the strip: the full-throttle thrust at
// ALTS as a function of speed, fed to the take-off figures, the best rate of
// climb there, the values of the TODMAX and ROCMIN constraint rows and the
// climb merit, and the TAKE-OFF block of the report.
#ifndef HELIXOR_MODEL_STRIP_PERFORMANCE_H_
#define HELIXOR_MODEL_STRIP_PERFORMANCE_H_

#include "model/model.h"
#include "model/performance.h"
#include "model/takeoff.h"

namespace helixor {

// True when the take-off can be computed: VSTALL and WEIGHT both given.
bool takeoff_given(const DesignState& s);

// The air at the strip: ALTS, its density ratio and speed of sound.
FlightAir strip_air(const DesignState& s);

// The full-throttle thrust at the strip at true airspeed V (ft/s), lb: the
// blade element's thrust at the rpm at which the propeller absorbs the power
// available at that speed, capped by the actuator-disk thrust for the power
// it takes. The state must hold the design as the design-point evaluation
// leaves it; it is left as it was.
double strip_thrust(Model& model, double V);

// The best full-throttle rate of climb at ALTS, ft/min, (the rate (T - D) V
// / WEIGHT with the level-flight drag and strip_thrust), and its true
// airspeed in mph: maximised over speed to kClimbSpeedTolerance, from the
// stall speed at ALTS (1 mph without VSTALL) to the speed at which the
// blade windmills at the top of RPMTAB. Needs WEIGHT.
Maximum strip_best_climb(Model& model);

// The take-off of the design at ALTS (needs takeoff_given): speeds, ground
// roll, air distance to 50 ft, and the best climb when with_climb.
TakeoffReport takeoff_report(Model& model, bool with_climb);

// The value of the TODMAX row for a take-off: the distance over 50 ft where
// the aircraft lifts off and climbs. Where the climb gradient at V2 is small
// the air distance H / gradient is continued below the gradient at which it
// reaches four times TODMAX along its tangent, so that the row stays finite
// and keeps falling as the gradient deficit shrinks when the aircraft cannot
// climb; an aircraft that cannot accelerate to lift-off adds eight times
// TODMAX and one TODMAX per 1% of weight by which the rolling force fell
// short.
double takeoff_distance_row(const TakeoffReport& t, double TODMAX);

// The strip figures this evaluation needs: the take-off when the TODMAX row
// is loaded or the design is printed (with VSTALL and WEIGHT), the best
// climb when the ROCMIN row or the climb merit needs it, or the printed
// take-off shows it. Sets s.takeoff.distance_row and best_climb_fpm and
// keeps the take-off in model.memory.takeoff.
void solve_strip_figures(Model& model);

// Writes the TAKE-OFF block of a take-off report to one unit.
void write_takeoff_block(const TakeoffReport& t, Units& units, int unit);

}  // namespace helixor

#endif  // HELIXOR_MODEL_STRIP_PERFORMANCE_H_

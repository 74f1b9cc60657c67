// Take-off from a level strip in still air and the best full-throttle climb:
// the ground roll from rest to the lift-off speed, the air distance to a
// 50 ft obstacle, the time to lift-off, and the best rate of climb over
// speed.
//
// The figures are computed over a thrust-of-speed function that the caller
// supplies, so that they can be checked against closed forms; the model's
// full-throttle thrust (model/strip_performance.h) is one such function.
// The figures carry no safety margin.
#ifndef HELIXOR_MODEL_TAKEOFF_H_
#define HELIXOR_MODEL_TAKEOFF_H_

#include "numerics/root_finder.h"

namespace helixor {

inline constexpr double kGravity = 32.174;  // ft/s^2
// On the ground, in the rolling attitude, the wing carries this fraction of
// the lift it carries at lift-off (at the same speed).
inline constexpr double kGroundLiftFraction = 0.4;
inline constexpr double kObstacleHeight = 50.0;  // ft
// Lift-off and climb-out speeds as multiples of the stall speed.
inline constexpr double kLiftoffPerStall = 1.1;
inline constexpr double kClimbOutPerStall = 1.2;
// The ground roll is integrated to this absolute accuracy, ft.
inline constexpr double kGroundRollTolerance = 0.1;
// The best climb speed is found to this accuracy, mph.
inline constexpr double kClimbSpeedTolerance = 0.01;

// The aircraft on the strip: everything the take-off needs besides the
// thrust.
struct StripAircraft {
  double weight = 0.0;     // lb, > 0
  double density = 0.0;    // air density at the strip, slug/ft^3, > 0
  double drag_area = 0.0;  // equivalent flat-plate drag area, ft^2
  double span = 0.0;       // wing span, ft; 0: no induced drag
  double eosw = 0.8;       // span efficiency factor, used only with a span
  double mu = 0.0;         // rolling friction coefficient
  double lift_fraction = kGroundLiftFraction;
};

// The lift carried in the ground roll at true airspeed V (ft/s) when the
// lift-off speed is v_lof: lift_fraction * weight * (V / v_lof)^2.
double ground_lift(const StripAircraft& a, double V, double v_lof);

// The drag in the ground roll: drag_area * q plus the induced drag of the
// lift actually carried, L^2 / (q pi span^2 eosw) (none without a span). 0
// at rest.
double ground_drag(const StripAircraft& a, double V, double v_lof);

// The level-flight drag (the wing carrying the weight) at V > 0: drag_area *
// q plus weight^2 / (q pi span^2 eosw) with a span.
double flight_drag(const StripAircraft& a, double V);

// The force that accelerates the aircraft along the ground at V with the
// given thrust: thrust - drag - mu (weight - lift), lb.
double rolling_force(const StripAircraft& a, double thrust, double V, double v_lof);

struct GroundRoll {
  bool lifts_off = false;       // the rolling force stays positive up to v_lof
  double distance_ft = 0.0;     // from rest to v_lof (0 when it does not lift off)
  double time_s = 0.0;          // from rest to v_lof (0 when it does not lift off)
  double least_force_lb = 0.0;  // the smallest rolling force met on the way
  int intervals = 0;            // Simpson intervals used
};

// The ground roll from rest to v_lof (ft/s), integrating dV/dt = (g / W) *
// rolling_force over speed: s = integral of V / a dV, t = integral of 1 / a
// dV, by Simpson's rule on at least 64 equal speed intervals, doubled until
// the distance's error estimate is below kGroundRollTolerance (at most 8192
// intervals). Where the rolling force is not positive at some speed the
// aircraft never reaches v_lof: lifts_off is false. thrust(V) gives the
// thrust in lb at V ft/s. Allocates nothing.
GroundRoll ground_roll(const StripAircraft& a, double v_lof, ScalarFunctionRef thrust);

struct AirDistance {
  bool climbs = false;       // thrust exceeds the level-flight drag at v2
  double distance_ft = 0.0;  // from lift-off to the obstacle height (0 when it cannot climb)
  double gradient = 0.0;     // (thrust - drag) / weight at v2: the climb gradient
};

// The air distance from lift-off at v_lof to kObstacleHeight by the energy
// method: s = [h + (v2^2 - v_lof^2) / (2 g)] * W / (T - D), T and D the
// thrust and the level-flight drag at v2. With T <= D the aircraft cannot
// climb: no distance.
AirDistance air_distance(const StripAircraft& a, double v_lof, double v2, double thrust_at_v2);

// The actuator-disk thrust that a shaft power of power_ftlbps (ft lb/s)
// gives at airspeed V (ft/s) on a disk of area_ft2 in air of the density:
// the T with P = T (V + w), w = -V/2 + sqrt(V^2/4 + T / (2 rho A)). At V = 0
// it is the momentum limit T^1.5 = P sqrt(2 rho A); it tends to P / V at
// high speed. 0 for a power that is not positive.
double disk_thrust(double power_ftlbps, double V, double density, double area_ft2);

struct Maximum {
  double x = 0.0;
  double value = 0.0;
};

// The largest value of f over [lo, hi]: f is sampled at `samples` + 1 equal
// steps, then the best sample's neighbourhood is searched by golden section
// to the absolute tolerance tol. For a function that is unimodal near its
// best sample the value is its maximum to second order in tol, so that it
// varies smoothly with f's parameters. lo < hi, samples >= 2.
Maximum maximise(ScalarFunctionRef f, double lo, double hi, int samples, double tol);

}  // namespace helixor

#endif  // HELIXOR_MODEL_TAKEOFF_H_

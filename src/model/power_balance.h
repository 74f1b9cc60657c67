// The full-throttle power balance of the current propeller at any airspeed:
// the engine rpm at which the shaft power the propeller absorbs equals the
// power the engine makes available, and the propeller's figures there.
//
// At airspeed V the advance ratio follows the rpm, J = V / (n D) with n the
// propeller's revolutions per second and D its diameter; V = 0 is the static
// case (J = 0). The absorbed power is the blade element's shaft power raised
// by the compressibility and size losses, CP * rho * n^3 * D^5 / 550 /
// (CMPF * SF), the same figure the engine model reports as the horsepower
// required; the available power is the engine model's HPAV at the given
// density ratio, with the velocity factor read at V.
#ifndef HELIXOR_MODEL_POWER_BALANCE_H_
#define HELIXOR_MODEL_POWER_BALANCE_H_

#include "model/model.h"
#include "numerics/root_finder.h"

namespace helixor {

// Absolute tolerance of the rpm search, in rpm.
inline constexpr double kPowerBalanceTolerance = 1.0E-4;
// The tolerance of a search whose result an optimiser differences (the
// static rows of the problem).
inline constexpr double kFinePowerBalanceTolerance = 1.0E-8;

// Density of the standard sea-level atmosphere, slug/ft^3; the density at
// density ratio sigma is sigma times this.
inline constexpr double kSeaLevelDensity = 0.002377;

struct PowerBalanceRequest {
  double airspeed_fps = 0.0;     // V, ft/s (0: static); with V > 0, rpm_lo must be > 0
  double sigma = 1.0;            // density ratio of the air the propeller works in
  double sound_speed_fps = 0.0;  // speed of sound there, for the tip Mach number
  double rpm_lo = 0.0;           // engine rpm range searched, rpm_lo < rpm_hi
  double rpm_hi = 0.0;
  double tolerance = kPowerBalanceTolerance;  // absolute, rpm
};

enum class PowerBalanceOutcome {
  kBalanced,       // absorbed = available within the tolerance, rpm inside the range
  kClampedTop,     // the propeller absorbs less than the engine gives even at
                   // rpm_hi: figures at rpm_hi (the engine would overspeed)
  kClampedBottom,  // it absorbs more even at rpm_lo: figures at rpm_lo
  kNotConverged,   // the root finder ran out of passes: figures at its last point
  kEmptyRange,     // rpm_lo is not below rpm_hi: nothing searched, figures at rpm_hi
};

// The propeller at the rpm found. On a clamped outcome hp_absorbed and
// hp_available differ; hp_taken is the smaller of the two, the power the
// propeller actually takes from the engine.
struct PowerBalance {
  PowerBalanceOutcome outcome = PowerBalanceOutcome::kEmptyRange;
  double engine_rpm = 0.0;
  double propeller_rpm = 0.0;  // engine_rpm / GEAR
  double hp_absorbed = 0.0;    // shaft power the propeller absorbs, hp
  double hp_available = 0.0;   // HPAV at this rpm, density and airspeed, hp
  double hp_taken = 0.0;       // min(hp_absorbed, hp_available), hp
  double thrust = 0.0;         // CT * rho * D^4 * n^2, lb (no momentum cap)
  double CT = 0.0;
  double CP = 0.0;
  double ETA = 0.0;       // efficiency after the corrections (0 at J = 0)
  double J = 0.0;         // advance ratio
  double VTIP = 0.0;      // helical tip speed, ft/s
  double tip_mach = 0.0;  // VTIP / sound_speed_fps
  double CMPF = 0.0;      // compressibility loss factor
  double SF = 0.0;        // size factor
  double density = 0.0;   // slug/ft^3
};

// Solves the power balance of the design the state holds: BETA75, DFT and
// SIGF must be those of the current design, as the design-point evaluation
// (PPDES) sets them; DIAM, DREF, DROOT, TOC75 and GEAR are read as they are.
// The search runs ZBRENT from the two ends of the rpm range (slope 0) on the
// residual absorbed minus available power, with the caller's root-finder
// working values `root` and without printing any diagnostics. Without a sign
// change in the range the end is chosen by the sign of the residual at
// rpm_hi: negative gives kClampedTop, otherwise kClampedBottom.
//
// Everything the chart and the engine model change while searching (the
// blade-element, operating-point and inflow fields, CMPF, SF, RHOAIR, the
// look-up indices and the table-range counters) is restored before return:
// the state still describes the point it described before the call. Allocates
// nothing.
PowerBalance power_balance(Model& model, const PowerBalanceRequest& request, ZbrentMemory& root);

// The momentum-theory limit of static thrust for a shaft power, lb: the
// thrust T with T^1.5 = P * sqrt(2 * rho * A), P = hp * 550 ft lb/s and A the
// disk area of a propeller of diameter_ft.
double momentum_thrust_limit(double hp, double density, double diameter_ft);

}  // namespace helixor

#endif  // HELIXOR_MODEL_POWER_BALANCE_H_

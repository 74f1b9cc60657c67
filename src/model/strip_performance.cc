/*
 * Derives take-off distance and best climb at the strip from a single thrust curve. strip_thrust
 * solves a full-throttle power balance for each speed asked of it, and the ground roll, the
 * climb-out and the climb search call it again and again. solve_strip_figures drives the work: it
 * clears the previous results, runs only what the constraint rows, the merit or the printout need,
 * and keeps the report in the model's memory. Speeds are ft/s inside the force calculations, but
 * mph in the inputs, the climb search and the report.
 */
#include "model/strip_performance.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/operating_point.h"
#include "model/power_balance.h"
#include "support/fields.h"

namespace helixor {
namespace {

constexpr double kPi = 3.141592653589793;
// The slowest speed of the climb search without a stall speed, mph.
constexpr double kSlowestClimbMph = 1.0;
// Speeds sampled before the climb's maximum is refined.
constexpr int kClimbSamples = 24;
// Where the air distance H / gradient reaches this many times TODMAX the
// row continues along its tangent.
constexpr double kTangentAtLimits = 4.0;
// Penalty, in multiples of TODMAX, for an aircraft that cannot reach lift-off speed; the next
// constant sets how fast it grows with the missing force.
constexpr double kNoLiftOffLimits = 8.0;
constexpr double kShortfallPerLimit = 0.01;  // of the weight

double strip_density(const DesignState& s) { return s.statics.SIGS * kSeaLevelDensity; }

StripAircraft strip_aircraft(const DesignState& s) {
  StripAircraft a;
  a.weight = s.airframe.WEIGHT;
  a.density = strip_density(s);
  a.drag_area = s.prop.ADRAG;
  // A span of zero is the switch that makes the ground and flight drag formulas leave out induced
  // drag, which also avoids dividing by a zero induced area.
  a.span = induced_drag_counted(s.airframe) ? s.airframe.SPAN : 0.0;
  a.eosw = s.airframe.EOSW;
  a.mu = s.takeoff.MUROLL;
  return a;
}

// The height the climb-out must gain in energy terms: the obstacle plus
// the kinetic energy from lift-off to V2, per unit weight.
double climb_out_height(double v_lof_fps, double v2_fps) {
  // Must stay the same formula as the height in air_distance, or the constraint row would no
  // longer agree with the printed distance. Going from 110 to 120 ft/s adds 2300 / 64.4, about 36
  // ft, to the obstacle.
  return kObstacleHeight + (v2_fps * v2_fps - v_lof_fps * v_lof_fps) / (2.0 * kGravity);
}

double to_fps(double mph) { return mph * MathConstants::FPSMPH; }

// The climb rate divides by WEIGHT, so without a weight neither the merit nor ROCMIN starts a
// search.
bool climb_needed(const DesignState& s) {
  return s.airframe.WEIGHT > 0.0 && (s.run.NPAYOFF == 4 || s.takeoff.ROCMIN > 0.0);
}

}  // namespace

bool takeoff_given(const DesignState& s) {
  return s.takeoff.VSTALL > 0.0 && s.airframe.WEIGHT > 0.0;
}

FlightAir strip_air(const DesignState& s) {
  return FlightAir{s.statics.ALTS, s.statics.SIGS, s.statics.VSOUNDS};
}

// V is in ft/s, whereas the power balance is given mph. The factor 550 turns horsepower into ft
// lb/s for the disk limit, which is zero when no power is taken.
double strip_thrust(Model& model, double V) {
  const DesignState& s = model.s;
  const PowerBalance b = full_throttle_balance(model, strip_air(s), V / MathConstants::FPSMPH);
  const double area = 0.25 * kPi * s.blade.DFT * s.blade.DFT;
  const double cap = disk_thrust(b.hp_taken * 550.0, V, b.density, area);
  return std::min(b.thrust, cap);
}

Maximum strip_best_climb(Model& model) {
  const DesignState& s = model.s;
  const double density = strip_density(s);
  const double weight = s.airframe.WEIGHT;
  auto climb_fpm = [&model, &s, density, weight](double mph) {
    const double V = to_fps(mph);
    // Excess power over weight, in ft/min: 200 lb of excess thrust at 100 ft/s on 2000 lb gives 10
    // ft/s, or 600 ft/min.
    return (strip_thrust(model, V) - aircraft_drag(s, density, V)) * V / weight * 60.0;
  };
  double lo = kSlowestClimbMph;
  // VSTALL is a calibrated speed, and dividing by the root of the density ratio makes it true: 50
  // mph at a ratio of 0.81 becomes 55.6.
  if (s.takeoff.VSTALL > 0.0) lo = s.takeoff.VSTALL / std::sqrt(s.statics.SIGS);
  const double rpm_hi = s.engine.RPMTAB(std::clamp(s.engine.NRPM, 1, 20));
  // Speed is advance ratio times revolutions per second times diameter. With JHI 1.2, 2700 rpm,
  // GEAR 1 and a 6 ft propeller this is 1.2 * 45 * 6 = 324 ft/s, about 221 mph.
  const double hi =
      model.memory.JHI * rpm_hi / (60.0 * s.prop.GEAR) * s.blade.DFT / MathConstants::FPSMPH;
  // An empty speed range leaves nothing to search, so the rate at the lower end is the answer. The
  // test is negated so that a NaN bound also ends here.
  if (!(hi > lo)) return Maximum{lo, climb_fpm(lo)};
  return maximise(climb_fpm, lo, hi, kClimbSamples, kClimbSpeedTolerance);
}

// VSTALL and WEIGHT must be positive: the ground lift divides by the lift-off speed, and the mass
// and the gradient need the weight.
TakeoffReport takeoff_report(Model& model, bool with_climb) {
  const DesignState& s = model.s;
  const StripAircraft a = strip_aircraft(s);
  TakeoffReport t;
  t.computed = true;
  t.altitude_ft = s.statics.ALTS;
  t.sigma = s.statics.SIGS;
  t.weight_lb = a.weight;
  t.mu = a.mu;
  // Calibrated speeds are true speeds at sea-level density.
  const double root_sigma = std::sqrt(s.statics.SIGS);
  t.stall_cas_mph = s.takeoff.VSTALL;
  t.liftoff_cas_mph = kLiftoffPerStall * t.stall_cas_mph;
  t.v2_cas_mph = kClimbOutPerStall * t.stall_cas_mph;
  t.stall_tas_mph = t.stall_cas_mph / root_sigma;
  t.liftoff_tas_mph = kLiftoffPerStall * t.stall_tas_mph;
  t.v2_tas_mph = kClimbOutPerStall * t.stall_tas_mph;
  const double v_lof = to_fps(t.liftoff_tas_mph);
  const double v2 = to_fps(t.v2_tas_mph);

  auto thrust = [&model](double V) { return strip_thrust(model, V); };
  const GroundRoll roll = ground_roll(a, v_lof, thrust);
  t.lifts_off = roll.lifts_off;
  // When the aircraft cannot lift off, ground_roll returns zero distance and time, so a zero here
  // means nothing until lifts_off has been tested.
  t.ground_roll_ft = roll.distance_ft;
  t.time_to_liftoff_s = roll.time_s;
  t.least_rolling_force_lb = roll.least_force_lb;
  t.static_thrust_lb = strip_thrust(model, 0.0);
  t.liftoff_thrust_lb = strip_thrust(model, v_lof);

  t.v2_thrust_lb = strip_thrust(model, v2);
  t.v2_drag_lb = flight_drag(a, v2);
  const AirDistance air = air_distance(a, v_lof, v2, t.v2_thrust_lb);
  t.climbs = air.climbs;
  t.climb_gradient = air.gradient;
  t.air_distance_ft = air.distance_ft;
  // A total exists only when both legs do; the printout tests the same two flags before showing
  // it.
  if (t.lifts_off && t.climbs) t.total_ft = t.ground_roll_ft + t.air_distance_ft;

  if (with_climb) {
    const Maximum best = strip_best_climb(model);
    t.has_best_climb = true;
    t.best_climb_fpm = best.value;
    t.best_climb_mph = best.x;
  }
  return t;
}

double takeoff_distance_row(const TakeoffReport& t, double TODMAX) {
  const double height = climb_out_height(to_fps(t.liftoff_tas_mph), to_fps(t.v2_tas_mph));
  // H / g is tangent at g_t to H / g_t * (2 - g / g_t).
  const double g_t = height / (kTangentAtLimits * TODMAX);
  const double gradient = t.climb_gradient;
  // Continuing that example, the air distance is 4000 ft at a gradient of 0.02, 8000 at zero and
  // 12000 at -0.02. Value and slope match at the joint, so an optimiser sees no step there.
  const double air = gradient >= g_t ? height / gradient : height / g_t * (2.0 - gradient / g_t);
  if (t.lifts_off) return t.ground_roll_ft + air;
  // A least force of exactly zero also prevents lift-off, but counts as no shortfall.
  const double shortfall = std::max(0.0, -t.least_rolling_force_lb) / t.weight_lb;
  // For TODMAX 1000, 2000 lb and a least force of -40 lb the shortfall is 0.02, so 8000 + 2000 ft
  // are added to the air distance.
  return air + kNoLiftOffLimits * TODMAX + TODMAX * shortfall / kShortfallPerLimit;
}

void solve_strip_figures(Model& model) {
  DesignState& s = model.s;
  Takeoff& to = s.takeoff;
  // Cleared before any decision, so that a design which skips a figure cannot inherit the one of
  // the design evaluated before it.
  to.distance_row = 0.0;
  to.best_climb_fpm = 0.0;
  model.memory.takeoff.computed = false;
  const bool printed = s.io.PRFLAG != PrintFlag::kSilent;
  const bool takeoff = takeoff_given(s) && (to.TODMAX > 0.0 || printed);
  const bool climb = climb_needed(s);
  if (takeoff) {
    TakeoffReport& t = model.memory.takeoff;
    // The climb search runs inside the report when a row, the merit or the printout wants it, so
    // it is not repeated below.
    t = takeoff_report(model, climb || printed);
    if (to.TODMAX > 0.0) to.distance_row = takeoff_distance_row(t, to.TODMAX);
    to.best_climb_fpm = t.best_climb_fpm;
  } else if (climb) {
    // Reached without VSTALL, or when no one asked for the take-off; the stored report stays
    // marked as not computed and so prints nothing.
    to.best_climb_fpm = strip_best_climb(model).value;
  }
}

void write_takeoff_block(const TakeoffReport& t, Units& units, int unit) {
  if (!t.computed) return;
  auto row = [&](std::string_view left, double a, std::string_view right, double b) {
    units.write(unit, Line(left).f(a, 10, 1).a(right).f(b, 10, 1).str());
  };
  units.write(unit, "");
  units.write(unit, Line(" TAKE-OFF AT").f(t.altitude_ft, 8, 0).a(" FT DENSITY ALTITUDE").str());
  // The 1.1, 1.2 and 0.4 in this heading are fixed text. A change to the speed ratios or to the
  // lift fraction on the ground must be made here too.
  units.write(unit, " (FULL THROTTLE, LEVEL RUNWAY, NO WIND; LIFT-OFF AT 1.1 AND CLIMB-OUT AT");
  units.write(unit, Line("  1.2 TIMES THE STALL SPEED; ROLLING FRICTION")
                        .f(t.mu, 6, 3)
                        .a("; ON THE GROUND THE WING")
                        .str());
  units.write(unit, "  CARRIES 0.4 OF ITS LIFT-OFF LIFT)");
  units.write(unit, "");
  units.write(unit, "                                  CALIBRATED      TRUE");
  row(" STALL SPEED, MPH              ", t.stall_cas_mph, "", t.stall_tas_mph);
  row(" LIFT-OFF SPEED, MPH           ", t.liftoff_cas_mph, "", t.liftoff_tas_mph);
  row(" CLIMB-OUT SPEED V2, MPH       ", t.v2_cas_mph, "", t.v2_tas_mph);
  units.write(unit, "");
  units.write(unit, Line(" STATIC THRUST, LB             ").f(t.static_thrust_lb, 10, 1).str());
  units.write(unit, Line(" THRUST AT LIFT-OFF, LB        ").f(t.liftoff_thrust_lb, 10, 1).str());
  units.write(unit, Line(" THRUST AND DRAG AT V2, LB     ")
                        .f(t.v2_thrust_lb, 10, 1)
                        .f(t.v2_drag_lb, 10, 1)
                        .str());
  units.write(unit,
              Line(" CLIMB GRADIENT AT V2, %       ").f(100.0 * t.climb_gradient, 10, 2).str());
  units.write(unit, "");
  // Ground roll and climb-out are judged separately, so a design that fails both prints both
  // warnings.
  if (t.lifts_off) {
    units.write(unit, Line(" GROUND ROLL, FT               ").f(t.ground_roll_ft, 10, 0).str());
    units.write(unit, Line(" TIME TO LIFT-OFF, S           ").f(t.time_to_liftoff_s, 10, 1).str());
  } else {
    units.write(unit, " *** THE AIRCRAFT CANNOT REACH ITS LIFT-OFF SPEED: THE ROLLING FORCE");
    units.write(unit, Line("     FALLS TO").f(t.least_rolling_force_lb, 8, 1).a(" LB.").str());
  }
  if (t.climbs) {
    units.write(unit, Line(" AIR DISTANCE TO 50 FT, FT     ").f(t.air_distance_ft, 10, 0).str());
  } else {
    units.write(unit, " *** THE AIRCRAFT CANNOT CLIMB AT V2: THE THRUST DOES NOT EXCEED");
    units.write(unit, "     THE DRAG THERE, SO THERE IS NO DISTANCE OVER 50 FT.");
  }
  if (t.lifts_off && t.climbs) {
    units.write(unit, Line(" DISTANCE OVER 50 FT, FT       ").f(t.total_ft, 10, 0).str());
  }
  if (t.has_best_climb) {
    units.write(unit, Line(" BEST RATE OF CLIMB, FT/MIN    ")
                          .f(t.best_climb_fpm, 10, 0)
                          .a(" AT")
                          .f(t.best_climb_mph, 7, 1)
                          .a(" MPH TRUE")
                          .str());
  }
  units.write(unit, " THESE FIGURES CARRY NO SAFETY MARGIN: PILOTS ADD THEIR OWN.");
  units.write(unit, "");
}

}  // namespace helixor

#include "model/takeoff.h"

#include <algorithm>
#include <cmath>

namespace helixor {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kLeastIntervals = 64;
constexpr int kMostIntervals = 8192;
// 1 / golden ratio.
constexpr double kGoldenFraction = 0.6180339887498949;

double dynamic_pressure(const StripAircraft& a, double V) { return 0.5 * a.density * V * V; }

bool has_induced_drag(const StripAircraft& a) { return a.span > 0.0; }

// pi span^2 eosw: the induced drag is L^2 / (q times this).
double induced_area(const StripAircraft& a) { return kPi * a.span * a.span * a.eosw; }

// Sums of Simpson's rule over equal speed steps, kept so that the intervals
// can be halved by adding the new midpoints only: the rule is h / 3 (f0 +
// fN + 4 odd + 2 even).
struct SimpsonSums {
  double ends = 0.0;
  double odd = 0.0;
  double even = 0.0;
  double value(double h) const { return h / 3.0 * (ends + 4.0 * odd + 2.0 * even); }
};

}  // namespace

double ground_lift(const StripAircraft& a, double V, double v_lof) {
  const double r = V / v_lof;
  return a.lift_fraction * a.weight * (r * r);
}

double ground_drag(const StripAircraft& a, double V, double v_lof) {
  const double q = dynamic_pressure(a, V);
  double drag = a.drag_area * q;
  if (has_induced_drag(a) && V > 0.0) {
    const double lift = ground_lift(a, V, v_lof);
    drag += lift * lift / (q * induced_area(a));
  }
  return drag;
}

double flight_drag(const StripAircraft& a, double V) {
  const double q = dynamic_pressure(a, V);
  double drag = a.drag_area * q;
  if (has_induced_drag(a)) drag += a.weight * a.weight / (q * induced_area(a));
  return drag;
}

double rolling_force(const StripAircraft& a, double thrust, double V, double v_lof) {
  return thrust - ground_drag(a, V, v_lof) - a.mu * (a.weight - ground_lift(a, V, v_lof));
}

GroundRoll ground_roll(const StripAircraft& a, double v_lof, ScalarFunctionRef thrust) {
  GroundRoll roll;
  const double mass = a.weight / kGravity;  // slug
  bool positive = true;
  double least = 0.0;
  bool first = true;
  // The integrands at one speed: V / a and 1 / a, a = force / mass.
  auto at = [&](double V, double& distance, double& time) {
    const double force = rolling_force(a, thrust(V), V, v_lof);
    if (first || force < least) least = force;
    first = false;
    if (!(force > 0.0)) {
      positive = false;
      distance = 0.0;
      time = 0.0;
      return;
    }
    time = mass / force;
    distance = V * time;
  };

  SimpsonSums s;
  SimpsonSums t;
  double d0 = 0.0;
  double t0 = 0.0;
  double d1 = 0.0;
  double t1 = 0.0;
  at(0.0, d0, t0);
  at(v_lof, d1, t1);
  s.ends = d0 + d1;
  t.ends = t0 + t1;
  // Two intervals to begin with; each pass halves them.
  int n = 2;
  at(0.5 * v_lof, s.odd, t.odd);
  double previous = s.value(0.5 * v_lof);
  for (;;) {
    const int doubled = 2 * n;
    const double h = v_lof / doubled;
    s.even += s.odd;
    t.even += t.odd;
    s.odd = 0.0;
    t.odd = 0.0;
    for (int k = 1; k < doubled; k += 2) {
      double dk = 0.0;
      double tk = 0.0;
      at(k * h, dk, tk);
      s.odd += dk;
      t.odd += tk;
    }
    n = doubled;
    if (!positive) break;
    const double current = s.value(h);
    // Simpson's error falls sixteenfold per halving: the finer value is
    // off by about a fifteenth of the change.
    const bool converged = std::abs(current - previous) / 15.0 <= kGroundRollTolerance;
    previous = current;
    if (n >= kLeastIntervals && (converged || n >= kMostIntervals)) {
      roll.distance_ft = current;
      roll.time_s = t.value(h);
      break;
    }
  }
  roll.lifts_off = positive;
  roll.least_force_lb = least;
  roll.intervals = n;
  if (!positive) {
    roll.distance_ft = 0.0;
    roll.time_s = 0.0;
  }
  return roll;
}

AirDistance air_distance(const StripAircraft& a, double v_lof, double v2, double thrust_at_v2) {
  AirDistance air;
  const double excess = thrust_at_v2 - flight_drag(a, v2);
  air.gradient = excess / a.weight;
  air.climbs = excess > 0.0;
  if (air.climbs) {
    const double height = kObstacleHeight + (v2 * v2 - v_lof * v_lof) / (2.0 * kGravity);
    air.distance_ft = height * a.weight / excess;
  }
  return air;
}

double disk_thrust(double power_ftlbps, double V, double density, double area_ft2) {
  if (!(power_ftlbps > 0.0)) return 0.0;
  // With u = sqrt(V^2/4 + T / (2 rho A)): T = 2 rho A (u - V/2)(u + V/2)
  // and P = T (V/2 + u), so f(u) = (u - V/2)(u + V/2)^2 - P / (2 rho A)
  // = 0. f is increasing and convex for u >= V/2, and Newton's method from
  // a point where f >= 0 descends monotonically onto the root.
  const double k = power_ftlbps / (2.0 * density * area_ft2);
  const double half = 0.5 * V;
  double u = half + std::cbrt(k);  // f(u) >= c^3 - k = 0 with c = cbrt(k)
  for (int i = 0; i < 100; ++i) {
    const double below = u - half;
    const double above = u + half;
    const double f = below * above * above - k;
    const double slope = above * (3.0 * u - half);
    const double next = u - f / slope;
    if (!(next < u)) break;  // no more progress in doubles
    u = std::max(next, half);
  }
  return 2.0 * density * area_ft2 * (u - half) * (u + half);
}

Maximum maximise(ScalarFunctionRef f, double lo, double hi, int samples, double tol) {
  const double step = (hi - lo) / samples;
  Maximum best{lo, f(lo)};
  int best_k = 0;
  for (int k = 1; k <= samples; ++k) {
    const double x = k == samples ? hi : lo + k * step;
    const double value = f(x);
    if (value > best.value) {
      best = {x, value};
      best_k = k;
    }
  }
  // Golden-section search of the best sample's neighbourhood.
  double a = best_k == 0 ? lo : lo + (best_k - 1) * step;
  double b = best_k == samples ? hi : lo + (best_k + 1) * step;
  double x1 = b - kGoldenFraction * (b - a);
  double x2 = a + kGoldenFraction * (b - a);
  double f1 = f(x1);
  double f2 = f(x2);
  while (b - a > tol) {
    if (f1 >= f2) {
      b = x2;
      x2 = x1;
      f2 = f1;
      x1 = b - kGoldenFraction * (b - a);
      f1 = f(x1);
    } else {
      a = x1;
      x1 = x2;
      f1 = f2;
      x2 = a + kGoldenFraction * (b - a);
      f2 = f(x2);
    }
  }
  if (f1 > best.value) best = {x1, f1};
  if (f2 > best.value) best = {x2, f2};
  return best;
}

}  // namespace helixor

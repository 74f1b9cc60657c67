#include "model/blade_element.h"

#include <algorithm>
#include <cmath>

#include "numerics/root_finder.h"

namespace helixor {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kRadToDeg = 180.0 / kPi;
constexpr double kDegToRad = kPi / 180.0;

// The section family.
constexpr double kZeroLiftAngle = -3.6;        // degrees
constexpr double kIncompressibleSlope = 0.10;  // per degree
constexpr double kSlopeMachLimit = 0.85;       // the Prandtl-Glauert factor is held above it
constexpr double kThinnestSection = 0.04;
constexpr double kBlendDegrees = 8.0;
constexpr double kReferenceThickness = 0.117;
// Korn's relation: the drag-divergence Mach number falls with lift and
// thickness. With Lock's wave drag 20 (M - Mcr)^4 the drag rises by 0.1 per
// unit Mach at divergence when Mcr lies (0.1/80)^(1/3) below it.
const double kCriticalBelowDivergence = std::cbrt(0.1 / 80.0);

// The momentum balance.
constexpr double kScanTop = kPi / 2.0 - 1.0E-4;
constexpr double kScanBottom = 1.0E-4;
constexpr double kSinFloor = 1.0E-6;
constexpr double kLossFloor = 1.0E-4;
// The search from a neighbour's bracket looks for a second, higher sign
// change at every so many scan angles above the bracket it finds.
constexpr std::int32_t kNeighbourCheckStride = 8;

double form_factor(double t) { return 1.0 + 2.0 * t + 60.0 * (t * t) * (t * t); }

// Beyond a stall angle: from the stalled section towards a flat plate over
// kBlendDegrees, the drag never below the stalled section's.
SectionCoefficients blended(double alpha_deg, double s, double cl_s, double cd0) {
  const double a = alpha_deg * kDegToRad;
  const double sa = std::sin(a);
  const double cl_fp = 2.0 * sa * std::cos(a);
  const double cd_fp = 0.02 + 1.8 * sa * sa;
  const double cd_s = cd0 + 0.010 * (cl_s - 0.4) * (cl_s - 0.4);
  SectionCoefficients c;
  c.cl = cl_s + (cl_fp - cl_s) * s;
  c.cd = std::max(cd_s + (cd_fp - cd_s) * s, cd_s);
  return c;
}

// Lift and drag of a section whose stall figures are known; t is the
// floored thickness ratio.
SectionCoefficients section_at(double alpha_deg, double t, double mach, const SectionStall& st) {
  SectionCoefficients c;
  if (alpha_deg > st.positive) {
    c = blended(alpha_deg, std::min((alpha_deg - st.positive) / kBlendDegrees, 1.0), st.cl_max,
                st.cd0);
  } else if (alpha_deg < st.negative) {
    c = blended(alpha_deg, std::min((st.negative - alpha_deg) / kBlendDegrees, 1.0),
                -0.9 * st.cl_max, st.cd0);
  } else {
    c.cl = st.lift_slope * (alpha_deg - kZeroLiftAngle);
    c.cd = st.cd0 + 0.010 * (c.cl - 0.4) * (c.cl - 0.4);
  }
  const double m_dd = 0.87 - std::fabs(c.cl) / 10.0 - t;
  const double m_cr = m_dd - kCriticalBelowDivergence;
  if (mach > m_cr) {
    const double over = mach - m_cr;
    c.cd += 20.0 * (over * over) * (over * over);
  }
  return c;
}

double floored_thickness(double t_c) { return std::max(t_c, kThinnestSection); }

// Linear interpolation in the station table at fraction x of the radius,
// the end intervals extended outside it.
double along_stations(const BladeGeometry& b, const std::array<double, kMaxBladeStations>& y,
                      double x) {
  const std::int32_t n = std::clamp(b.stations, 2, kMaxBladeStations);
  std::int32_t i = 0;
  while (i < n - 2 && x > b.fraction[static_cast<std::size_t>(i + 1)]) ++i;
  const auto lo = static_cast<std::size_t>(i);
  const double x0 = b.fraction[lo];
  const double x1 = b.fraction[lo + 1];
  const double frac = (x - x0) / (x1 - x0);
  return (y[lo + 1] - y[lo]) * frac + y[lo];
}

// One element, set up once: everything in its balance that does not depend
// on the inflow angle.
struct Element {
  double r = 0.0;
  double width = 0.0;
  double chord = 0.0;
  double t_c = 0.0;      // as interpolated
  double t_floor = 0.0;  // floored, for the section
  double beta = 0.0;     // radians
  double sigma = 0.0;    // local solidity NB c / (2 pi r)
  double mach = 0.0;     // the element's Mach number
  double section_mach = 0.0;
  double omega_r = 0.0;
  SectionStall stall;
};

struct Balance {
  double residual = 0.0;
  double loss = 0.0;
  double alpha_deg = 0.0;
  SectionCoefficients c;
  double cn = 0.0;
  double ct = 0.0;
};

// The whole blade's constants.
struct Rotor {
  double V = 0.0;
  double R = 0.0;
  double hub = 0.0;  // r_h
  double blades = 0.0;
  double density = 0.0;
  const BladeElementSettings* settings = nullptr;
};

// (2/pi) acos(exp(-x)), Prandtl's loss of one end of the blade. Beyond
// x = 42 exp(-x) lies below 2^-60, where acos no longer differs from
// acos(0) in double precision: the factor is that of exp(-x) = 0, found
// without the two library calls.
const double kNoLoss = 2.0 / kPi * std::acos(0.0);
double end_loss(double x) {
  if (x > 42.0) return kNoLoss;
  return 2.0 / kPi * std::acos(std::exp(-x));
}

// Prandtl's tip and hub loss.
double loss_factor(const Rotor& rotor, double r, double sin_phi) {
  if (!rotor.settings->tip_and_hub_loss) return 1.0;
  const double s = std::max(sin_phi, kSinFloor);
  const double tip = end_loss(rotor.blades * (rotor.R - r) / (2.0 * r * s));
  double hub = 1.0;
  if (rotor.hub > 0.0) hub = end_loss(rotor.blades * (r - rotor.hub) / (2.0 * rotor.hub * s));
  return std::max(tip * hub, kLossFloor);
}

// The balance of blade forces and annulus momentum at inflow angle phi:
// V (sin phi cos phi + sigma ct / 4F) - Omega r (sin^2 phi - sigma cn / 4F),
// a form that holds at V = 0 as well.
Balance balance(const Rotor& rotor, const Element& e, double phi, double sp, double cp) {
  Balance b;
  b.loss = loss_factor(rotor, e.r, sp);
  b.alpha_deg = (e.beta - phi) * kRadToDeg;
  b.c = section_at(b.alpha_deg, e.t_floor, e.section_mach, e.stall);
  if (!rotor.settings->section_drag) b.c.cd = 0.0;
  b.cn = b.c.cl * cp - b.c.cd * sp;
  b.ct = b.c.cl * sp + b.c.cd * cp;
  const double k = e.sigma / (4.0 * b.loss);
  b.residual = rotor.V * (sp * cp + k * b.ct) - e.omega_r * (sp * sp - k * b.cn);
  return b;
}

Balance balance(const Rotor& rotor, const Element& e, double phi) {
  return balance(rotor, e, phi, std::sin(phi), std::cos(phi));
}

// The scan's angles with their sines and cosines, a fixed table worked out
// once.
struct ScanAngles {
  ScanAngles() {
    for (std::int32_t j = 0; j < kInflowScanAngles; ++j) {
      const auto k = static_cast<std::size_t>(j);
      phi[k] = inflow_scan_angle(j);
      sin_phi[k] = std::sin(phi[k]);
      cos_phi[k] = std::cos(phi[k]);
    }
  }
  std::array<double, kInflowScanAngles> phi{};
  std::array<double, kInflowScanAngles> sin_phi{};
  std::array<double, kInflowScanAngles> cos_phi{};
};
const ScanAngles kScanAngles;

// The residuals at the scan angles of one element, each computed once.
class Scan {
 public:
  Scan(const Rotor& rotor, const Element& e, const ScanAngles& angles)
      : rotor_(rotor), e_(e), angles_(angles) {}

  double at(std::int32_t j) {
    const auto k = static_cast<std::size_t>(std::clamp(j, 0, kInflowScanAngles - 1));
    if (!known_[k]) {
      value_[k] =
          balance(rotor_, e_, angles_.phi[k], angles_.sin_phi[k], angles_.cos_phi[k]).residual;
      known_[k] = true;
    }
    return value_[k];
  }

  // True when the residual turns from negative to zero or positive between
  // scan angles j and j + 1.
  bool brackets(std::int32_t j) { return at(j) < 0.0 && at(j + 1) >= 0.0; }

  // The first bracket from the top, or -1.
  std::int32_t full() {
    for (std::int32_t j = 0; j + 1 < kInflowScanAngles; ++j) {
      if (brackets(j)) return j;
    }
    return -1;
  }

  // From the bracket of the neighbouring element: down while the residual
  // stays negative, up while it stays positive; then a look at every
  // kNeighbourCheckStride-th angle above for a higher sign change. Anything
  // doubtful ends in the full scan, which reuses what is computed.
  std::int32_t from(std::int32_t start) {
    std::int32_t j = std::clamp(start, 0, kInflowScanAngles - 2);
    if (at(j) < 0.0) {
      while (j + 1 < kInflowScanAngles && at(j + 1) < 0.0) ++j;
      if (j + 1 == kInflowScanAngles) return full();
    } else {
      while (j > 0 && at(j - 1) >= 0.0) --j;
      if (j == 0) return full();
      --j;
    }
    for (std::int32_t k = j - 1; k >= 0; k -= kNeighbourCheckStride) {
      if (at(k) >= 0.0) return full();
    }
    if (at(0) >= 0.0) return full();
    return j;
  }

  // The scan index just above inflow angle phi.
  static std::int32_t index_above(double phi) {
    const double step = (kScanTop - kScanBottom) / (kInflowScanAngles - 1);
    return std::clamp(static_cast<std::int32_t>((kScanTop - phi) / step), 0, kInflowScanAngles - 2);
  }

 private:
  const Rotor& rotor_;
  const Element& e_;
  const ScanAngles& angles_;
  std::array<double, kInflowScanAngles> value_;  // read only where known_
  std::array<bool, kInflowScanAngles> known_{};
};

Element set_up(const BladeGeometry& blade, const BladeCondition& condition,
               const BladeElementSettings& settings, double r, double width, double omega) {
  Element e;
  const double R = blade.diameter_in / 24.0;
  const double x = r / R;
  e.r = r;
  e.width = width;
  e.chord = std::max(along_stations(blade, blade.chord_in, x), 0.0) / 12.0;
  e.t_c = along_stations(blade, blade.thickness_ratio, x);
  e.t_floor = floored_thickness(e.t_c);
  e.beta = std::atan(blade.pitch_in / 12.0 / (2.0 * kPi * r));
  e.sigma = blade.blades * e.chord / (2.0 * kPi * r);
  e.omega_r = omega * r;
  const double V = condition.airspeed_fps;
  e.mach = std::sqrt(V * V + e.omega_r * e.omega_r) / condition.sound_speed_fps;
  e.section_mach = settings.mach_in_sections ? e.mach : 0.0;
  e.stall = section_stall(e.t_floor, e.section_mach);
  return e;
}

}  // namespace

SectionStall section_stall(double t_c, double mach) {
  const double t = floored_thickness(t_c);
  const double m = std::min(mach, kSlopeMachLimit);
  SectionStall st;
  st.lift_slope = kIncompressibleSlope / std::sqrt(1.0 - m * m);
  st.cl_max = 1.30 * (1.0 - 0.8 * std::max(t - 0.15, 0.0));
  st.positive = kZeroLiftAngle + st.cl_max / st.lift_slope;
  st.negative = kZeroLiftAngle - 0.9 * st.cl_max / st.lift_slope;
  st.cd0 = 0.010 * form_factor(t) / form_factor(kReferenceThickness);
  return st;
}

SectionCoefficients section_coefficients(double alpha_deg, double t_c, double mach) {
  return section_at(alpha_deg, floored_thickness(t_c), mach, section_stall(t_c, mach));
}

double inflow_scan_angle(std::int32_t j) {
  if (j >= kInflowScanAngles - 1) return kScanBottom;
  return kScanTop - j * ((kScanTop - kScanBottom) / (kInflowScanAngles - 1));
}

BladeAnalysis analyse_blade(const BladeGeometry& blade, const BladeCondition& condition,
                            const BladeElementSettings& settings) {
  BladeAnalysis out;
  const std::int32_t n = std::clamp(settings.elements, 1, kMaxBladeElements);
  out.elements = n;
  // A blade or a condition that the model cannot work on gives a blade of
  // elements without a root, never figures made of divisions by zero.
  const bool workable = blade.stations >= 2 && blade.stations <= kMaxBladeStations &&
                        blade.diameter_in > 0.0 && blade.blades > 0 && blade.fraction[0] < 1.0 &&
                        condition.propeller_rpm > 0.0 && condition.density > 0.0 &&
                        condition.sound_speed_fps > 0.0;
  if (!workable) {
    out.elements_without_root = n;
    return out;
  }

  Rotor rotor;
  rotor.V = condition.airspeed_fps;
  rotor.R = blade.diameter_in / 24.0;
  rotor.blades = blade.blades;
  rotor.density = condition.density;
  rotor.settings = &settings;
  const double r0 = blade.fraction[0] * rotor.R;
  rotor.hub = std::min(blade.hub_diameter_in / 24.0, 0.9 * r0);
  const double omega = 2.0 * kPi * condition.propeller_rpm / 60.0;

  double torque = 0.0;
  double stalled_width = 0.0;
  std::int32_t previous_bracket = -1;
  for (std::int32_t k = 0; k < n; ++k) {
    // Cosine spacing: the elements close up towards the root and the tip.
    const double lo = r0 + (rotor.R - r0) * (1.0 - std::cos(kPi * k / n)) / 2.0;
    const double hi = r0 + (rotor.R - r0) * (1.0 - std::cos(kPi * (k + 1) / n)) / 2.0;
    const Element e = set_up(blade, condition, settings, 0.5 * (lo + hi), hi - lo, omega);
    ElementResult& res = out.element[static_cast<std::size_t>(k)];
    res.radius_ft = e.r;
    res.width_ft = e.width;
    res.chord_ft = e.chord;
    res.thickness_ratio = e.t_c;
    res.beta = e.beta;
    res.mach = e.mach;

    Scan scan(rotor, e, kScanAngles);
    // The first element starts where the flow would meet it without any
    // induced velocity, the others at their neighbour's bracket.
    if (previous_bracket < 0) previous_bracket = Scan::index_above(std::atan2(rotor.V, e.omega_r));
    const std::int32_t j =
        settings.search == InflowSearch::kFromNeighbour ? scan.from(previous_bracket) : scan.full();
    previous_bracket = j;
    if (j < 0) {
      res.outcome = ElementOutcome::kNoRoot;
      ++out.elements_without_root;
      continue;
    }
    auto residual = [&rotor, &e](double phi) { return balance(rotor, e, phi).residual; };
    double phi = 0.0;
    refine_bracketed_root(inflow_scan_angle(j + 1), scan.at(j + 1), inflow_scan_angle(j),
                          scan.at(j), kInflowTolerance, residual, phi);

    const Balance b = balance(rotor, e, phi);
    const double sp = std::sin(phi);
    const double W = e.omega_r / (std::cos(phi) + e.sigma * b.ct / (4.0 * b.loss * sp));
    const double q = 0.5 * rotor.density * W * W * rotor.blades * e.chord;
    res.outcome = ElementOutcome::kSolved;
    res.bracket = j;
    res.phi = phi;
    res.alpha_deg = b.alpha_deg;
    res.cl = b.c.cl;
    res.cd = b.c.cd;
    res.loss_factor = b.loss;
    res.local_speed = W;
    res.thrust_lb = q * b.cn * e.width;
    res.torque_lbft = q * b.ct * e.r * e.width;
    res.stalled = b.alpha_deg > e.stall.positive || b.alpha_deg < e.stall.negative;
    out.thrust_lb += res.thrust_lb;
    torque += res.torque_lbft;
    if (res.stalled) stalled_width += e.width;
  }

  out.power_ftlb_per_s = omega * torque;
  const double rps = condition.propeller_rpm / 60.0;
  const double D = blade.diameter_in / 12.0;
  const double D4 = (D * D) * (D * D);
  out.CT = out.thrust_lb / (condition.density * rps * rps * D4);
  out.CP = out.power_ftlb_per_s / (condition.density * rps * rps * rps * D4 * D);
  out.has_efficiency = out.power_ftlb_per_s > 0.0;
  out.efficiency = out.has_efficiency ? out.thrust_lb * rotor.V / out.power_ftlb_per_s : 0.0;
  out.stalled_fraction = stalled_width / (rotor.R - r0);
  return out;
}

}  // namespace helixor

#include "model/chart.h"

#include <algorithm>
#include <cmath>

#include "model/model.h"
#include "numerics/spline.h"

namespace helixor {
namespace {

double squared(double v) { return v * v; }

// Section lift and drag at the angle of attack alpha (degrees). Below the
// chart's first angle (-4 deg) two polynomials continue the chart's first
// interval, meeting it at -4 and 0 deg; above its last angle the spline's
// last interval is extrapolated and counted.
void section_coefficients(const PropellerData& p, std::int32_t& index, Units& units, int console,
                          double alpha, double& CL, double& CD, std::int32_t& extrapolated) {
  if (alpha < p.ALPHAT(1)) {
    CD = 3.125E-5 * squared(alpha) + 0.00025 * alpha + 0.0015;
    CL = 0.007125 * alpha + 0.0285;
    return;
  }
  SPLNTL(index, p.ALPHAT.data(), p.CLTAB.data(), p.Y2CL.data(), p.NALPHA, alpha, CL, extrapolated,
         units, console);
  SPLNTL(index, p.ALPHAT.data(), p.CDTAB.data(), p.Y2CD.data(), p.NALPHA, alpha, CD, extrapolated,
         units, console);
}

// Compressibility loss: above the critical tip speed, which falls with the
// thickness ratio t, efficiency drops linearly with the helical tip speed.
double compressibility_factor(double VTIP, double t) {
  const double VCRIT = (12500.0 * t - 3750.0) * t + 1240.0;
  if (!(VTIP > VCRIT)) return 1.0;
  double CMPF = ((0.0155 - 0.15 * t) * t - 0.00144) * VTIP + (153.375 * t - 17.9625) * t + 2.6386;
  CMPF = std::min(CMPF, 1.0);
  return std::max(CMPF, 0.4);
}

// Size factor: 1.005 - 1/30 at the diameter the inputs were prepared with,
// rising towards 1.005 for larger propellers and falling quickly for smaller
// ones; 0.005 (the formula's value at XS = 0) at and below the root diameter.
double size_factor(const PropellerData& p, double DIAM) {
  const double XS = (DIAM - p.DROOT) / (p.DREF - p.DROOT);
  if (XS > 0.0) return 1.005 - std::pow(30.0, -XS);
  return 0.005;
}

// The chart's figures at one point, written into the records given, as
// the design state holds them; returns the thrust, lb. Inlined into F: an
// evaluation of the model calls the chart a dozen times, and a round trip
// through a result record costs a third of the chart's own arithmetic.
[[gnu::always_inline]] inline double chart_point(const PropellerData& p, std::int32_t& index,
                                                 Units& units, int console,
                                                 const BladeAtPoint& blade, double J, double RPM,
                                                 OperatingPoint& op, BladeElement& b,
                                                 InflowAngles& in, std::int32_t& talpha) {
  op.RPS = RPM / (blade.GEAR * 60.0);
  in.PHI = std::atan(J * 0.42441318);
  b.ALPHAR = blade.BETA75 - in.PHI;
  b.ALPHAD = b.ALPHAR * MathConstants::RADDEG;

  double CL = 0.0;
  double CD = 0.0;
  section_coefficients(p, index, units, console, b.ALPHAD, CL, CD, talpha);

  // Resolve the loaded section forces along and across the flight path.
  b.CLE = blade.SIGF * CL;
  b.CDE = blade.SIGF * CD;
  in.GAMMA = std::atan(b.CDE / b.CLE);
  in.CPHI2 = squared(std::cos(in.GAMMA) * std::cos(in.PHI));
  b.CT = std::cos(in.PHI + in.GAMMA) * b.CLE / in.CPHI2;
  b.CP = std::fabs(b.CLE * 2.356 * std::sin(in.PHI + in.GAMMA) / in.CPHI2);

  b.VFPS = op.RPS * blade.DFT * J;
  op.VTIP = std::sqrt(squared(b.VFPS) + squared(MathConstants::PI * op.RPS * blade.DFT));
  // A section without lift absorbs no power (only at exactly -4 deg, which
  // the advance-ratio bracket never reaches); its efficiency is 0, not 0/0.
  op.ETA = b.CP != 0.0 ? b.CT * J / b.CP : 0.0;

  op.CMPF = compressibility_factor(op.VTIP, p.TOC75);
  op.SF = size_factor(p, blade.DIAM);
  op.ETA = op.CMPF * op.SF * op.ETA;

  // Thrust from the uncorrected CT: the corrections act on the efficiency.
  return b.CT * blade.RHOAIR * squared(squared(blade.DFT)) * squared(op.RPS);
}

}  // namespace

BladeCoefficients ChartModel::coefficients(const BladeAtPoint& blade, double J, double RPM) {
  OperatingPoint op;
  BladeElement b;
  InflowAngles in;
  BladeCoefficients c;
  c.THRUST = chart_point(prepared_, search_index_, units_, console_, blade, J, RPM, op, b, in,
                         c.extrapolated);
  c.RPS = op.RPS;
  c.PHI = in.PHI;
  c.ALPHAR = b.ALPHAR;
  c.ALPHAD = b.ALPHAD;
  c.CLE = b.CLE;
  c.CDE = b.CDE;
  c.GAMMA = in.GAMMA;
  c.CPHI2 = in.CPHI2;
  c.CT = b.CT;
  c.CP = b.CP;
  c.VFPS = b.VFPS;
  c.VTIP = op.VTIP;
  c.ETA = op.ETA;
  c.CMPF = op.CMPF;
  c.SF = op.SF;
  return c;
}

BladeAtPoint blade_at_point(const DesignState& s) {
  BladeAtPoint blade;
  blade.BETA75 = s.blade.BETA75;
  blade.DFT = s.blade.DFT;
  blade.DIAM = s.prop.DIAM;
  blade.SIGF = s.blade.SIGF;
  blade.GEAR = s.prop.GEAR;
  blade.RHOAIR = s.prop.RHOAIR;
  blade.VSOUND = s.prop.VSOUND;
  return blade;
}

void F(Model& model, double J, double RPM, double& THRUST) {
  DesignState& s = model.s;
  const BladeAtPoint blade = blade_at_point(s);
  // The chart writes the design state's records directly when it is the
  // model in use; another model's result is copied into them.
  if (model.blade_model == &model.chart) {
    ChartModel& chart = model.chart;
    THRUST =
        chart_point(chart.prepared_, chart.search_index_, chart.units_, chart.console_, blade, J,
                    RPM, s.point, s.blade, s.inflow, s.warnings.counters(TableWarnings::kTalpha));
    return;
  }
  const BladeCoefficients c = model.blade_model->coefficients(blade, J, RPM);
  BladeElement& b = s.blade;
  OperatingPoint& op = s.point;
  InflowAngles& in = s.inflow;
  op.RPS = c.RPS;
  in.PHI = c.PHI;
  b.ALPHAR = c.ALPHAR;
  b.ALPHAD = c.ALPHAD;
  b.CLE = c.CLE;
  b.CDE = c.CDE;
  in.GAMMA = c.GAMMA;
  in.CPHI2 = c.CPHI2;
  b.CT = c.CT;
  b.CP = c.CP;
  b.VFPS = c.VFPS;
  op.VTIP = c.VTIP;
  op.ETA = c.ETA;
  op.CMPF = c.CMPF;
  op.SF = c.SF;
  s.warnings.counters(TableWarnings::kTalpha) += c.extrapolated;
  THRUST = c.THRUST;
}

}  // namespace helixor

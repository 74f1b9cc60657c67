#include "model/chart.h"

#include <algorithm>
#include <cmath>

#include "numerics/spline.h"

namespace helixor {
namespace {

double squared(double v) { return v * v; }

// Section lift and drag at the angle of attack alpha (degrees). Below the
// chart's first angle (-4 deg) two polynomials continue the chart's first
// interval, meeting it at -4 and 0 deg; above its last angle the spline's
// last interval is extrapolated and counted.
void section_coefficients(Model& model, double alpha, double& CL, double& CD) {
  DesignState& s = model.s;
  PropellerData& p = s.prop;
  if (alpha < p.ALPHAT(1)) {
    CD = 3.125E-5 * squared(alpha) + 0.00025 * alpha + 0.0015;
    CL = 0.007125 * alpha + 0.0285;
    return;
  }
  std::int32_t& talpha = s.warnings.counters(TableWarnings::kTalpha);
  SPLNTL(model.memory.chart_index, p.ALPHAT.data(), p.CLTAB.data(), p.Y2CL.data(), p.NALPHA, alpha,
         CL, talpha, model.units, s.io.ICON);
  SPLNTL(model.memory.chart_index, p.ALPHAT.data(), p.CDTAB.data(), p.Y2CD.data(), p.NALPHA, alpha,
         CD, talpha, model.units, s.io.ICON);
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
double size_factor(const PropellerData& p) {
  const double XS = (p.DIAM - p.DROOT) / (p.DREF - p.DROOT);
  if (XS > 0.0) return 1.005 - std::pow(30.0, -XS);
  return 0.005;
}

}  // namespace

void F(Model& model, double J, double RPM, double& THRUST) {
  DesignState& s = model.s;
  PropellerData& p = s.prop;
  BladeElement& b = s.blade;
  OperatingPoint& op = s.point;
  InflowAngles& in = s.inflow;

  op.RPS = RPM / (p.GEAR * 60.0);
  in.PHI = std::atan(J * 0.42441318);
  b.ALPHAR = b.BETA75 - in.PHI;
  b.ALPHAD = b.ALPHAR * MathConstants::RADDEG;

  double CL = 0.0;
  double CD = 0.0;
  section_coefficients(model, b.ALPHAD, CL, CD);

  // Resolve the loaded section forces along and across the flight path.
  b.CLE = b.SIGF * CL;
  b.CDE = b.SIGF * CD;
  in.GAMMA = std::atan(b.CDE / b.CLE);
  in.CPHI2 = squared(std::cos(in.GAMMA) * std::cos(in.PHI));
  b.CT = std::cos(in.PHI + in.GAMMA) * b.CLE / in.CPHI2;
  b.CP = std::fabs(b.CLE * 2.356 * std::sin(in.PHI + in.GAMMA) / in.CPHI2);

  b.VFPS = op.RPS * b.DFT * J;
  op.VTIP = std::sqrt(squared(b.VFPS) + squared(MathConstants::PI * op.RPS * b.DFT));
  // A section without lift absorbs no power (only at exactly -4 deg, which
  // the advance-ratio bracket never reaches); its efficiency is 0, not 0/0.
  op.ETA = b.CP != 0.0 ? b.CT * J / b.CP : 0.0;

  op.CMPF = compressibility_factor(op.VTIP, p.TOC75);
  op.SF = size_factor(p);
  op.ETA = op.CMPF * op.SF * op.ETA;

  // Thrust from the uncorrected CT: the corrections act on the efficiency.
  THRUST = b.CT * p.RHOAIR * squared(squared(b.DFT)) * squared(op.RPS);
}

}  // namespace helixor

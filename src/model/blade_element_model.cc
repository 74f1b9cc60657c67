/*
 * Serves the blade-element analysis through the coefficient interface of a blade model. Each call
 * rebuilds the geometry from the state, turns J and engine rpm into an airspeed, and keeps the
 * whole analysis in last_ until the next call.
 */
#include "model/blade_element_model.h"

#include <cmath>
#include <cstdlib>

#include "model/blade_element_check.h"

namespace helixor {

BladeCoefficients BladeElementModel::coefficients(const BladeAtPoint& blade, double J, double RPM) {
  BladeCoefficients c;
  const BladeGeometry geometry = blade_geometry(s_);
  // At 3600 rpm with GEAR 2 this is 30 rev/s; a DFT of 5 and J of 0.8 then give 120 ft/s.
  c.RPS = RPM / (blade.GEAR * 60.0);
  c.VFPS = c.RPS * blade.DFT * J;
  BladeCondition condition;
  condition.airspeed_fps = c.VFPS;
  condition.propeller_rpm = RPM / blade.GEAR;
  condition.density = blade.RHOAIR;
  condition.sound_speed_fps = blade.VSOUND;
  last_ = analyse_blade(geometry, condition, settings);

  c.CT = last_.CT;
  c.CP = last_.CP;
  c.THRUST = last_.thrust_lb;
  c.VTIP = std::sqrt(c.VFPS * c.VFPS + std::pow(MathConstants::PI * c.RPS * blade.DFT, 2.0));
  c.ETA = c.CP > 0.0 ? c.CT * J / c.CP : 0.0;
  // Factors of 1 leave CT and CP unchanged where they are divided out.
  c.CMPF = 1.0;
  c.SF = 1.0;

  // The element nearest 75% of the tip radius stands for the blade in the
  // report's single-element figures.
  const double r75 = 0.75 * blade.DFT * 0.5;
  std::int32_t nearest = 0;
  for (std::int32_t k = 1; k < last_.elements; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const auto n = static_cast<std::size_t>(nearest);
    // The strict comparison keeps the inner element on a tie.
    if (std::fabs(last_.element[i].radius_ft - r75) < std::fabs(last_.element[n].radius_ft - r75)) {
      nearest = k;
    }
  }
  const ElementResult& e = last_.element[static_cast<std::size_t>(nearest)];
  c.PHI = e.phi;
  c.ALPHAD = e.alpha_deg;
  c.ALPHAR = e.alpha_deg / MathConstants::RADDEG;
  c.CLE = e.cl;
  c.CDE = e.cd;
  c.GAMMA = e.cl != 0.0 ? std::atan(e.cd / e.cl) : 0.0;
  c.CPHI2 = std::pow(std::cos(c.GAMMA) * std::cos(c.PHI), 2.0);
  return c;
}

}  // namespace helixor

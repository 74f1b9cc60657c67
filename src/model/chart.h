// The propeller's performance chart: one blade element at 75% of the tip
// radius, with the section's lift and drag read from a tabulated chart,
// scaled by the activity-factor loading and corrected for compressibility
// and size.
#ifndef HELIXOR_MODEL_CHART_H_
#define HELIXOR_MODEL_CHART_H_

#include <cstdint>

#include "model/blade_model.h"
#include "state/design_state.h"
#include "support/units.h"

namespace helixor {

struct Model;

// The chart as a blade model. Reads the prepared chart of input preparation
// (ALPHAT, CLTAB, CDTAB and their second derivatives Y2CL, Y2CD, NALPHA)
// and the prepared blade (TOC75, DREF, DROOT) as they stand at each call;
// the look-ups share one search index, kept by the caller. Angles above the
// chart are extrapolated and counted in `extrapolated`; two equal chart
// angles stop the run, its message for the console unit given.
class ChartModel final : public BladeModel {
  friend void F(Model& model, double J, double RPM, double& THRUST);

 public:
  ChartModel(const PropellerData& prepared, std::int32_t& search_index, Units& units, int console)
      : prepared_(prepared), search_index_(search_index), units_(units), console_(console) {}

  BladeCoefficients coefficients(const BladeAtPoint& blade, double J, double RPM) override;

 private:
  const PropellerData& prepared_;
  std::int32_t& search_index_;
  Units& units_;
  int console_;
};

// The blade of the design state at this evaluation.
BladeAtPoint blade_at_point(const DesignState& s);

// Thrust coefficient, power coefficient, efficiency and thrust at advance
// ratio J and engine rpm RPM from the model's blade model, for the design
// state's blade: writes RPS, PHI, ALPHAR, ALPHAD, CLE, CDE, GAMMA, CPHI2,
// CT, CP, VFPS, VTIP, ETA (corrected), CMPF and SF, and counts the look-ups
// beyond the chart in the TALPHA counter. THRUST (lb) comes from the
// uncorrected CT. Allocates nothing.
void F(Model& model, double J, double RPM, double& THRUST);

}  // namespace helixor

#endif  // HELIXOR_MODEL_CHART_H_

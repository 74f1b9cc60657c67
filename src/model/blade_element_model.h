// The blade-element/momentum model (model/blade_element.h) as the run's
// blade model: the thrust and power coefficients at an advance ratio and
// rpm come from the analysis of the current design's own blade, with the
// chords of its current activity factor. Compressibility lives in the
// sections, so neither the chart's compressibility loss nor its size factor
// applies: both are 1.
#ifndef HELIXOR_MODEL_BLADE_ELEMENT_MODEL_H_
#define HELIXOR_MODEL_BLADE_ELEMENT_MODEL_H_

#include <cstdint>

#include "model/blade_element.h"
#include "model/blade_model.h"
#include "state/design_state.h"

namespace helixor {

// The codes of the CONTROL input MODEL.
inline constexpr std::int32_t kChartModelCode = 1;
inline constexpr std::int32_t kBladeElementModelCode = 2;

class BladeElementModel final : public BladeModel {
 public:
  // The inflow angles by the full downward scan (the settings' default):
  // the search from the neighbouring element's bracket can step past a
  // narrow higher root near the tip at points an optimisation visits, and
  // the root defined is the highest one.
  explicit BladeElementModel(const DesignState& state) : s_(state) {}

  // The coefficients of the design's blade (its stations, chords scaled to
  // AFB, thickness ratios, DIAM, PITCH, NB and hub) at advance ratio J and
  // engine rpm RPM, in the air blade gives. Allocates nothing. The figures
  // at 75% radius (PHI, ALPHAR, CLE, CDE, GAMMA) are those of the element
  // nearest it; ETA is CT J / CP (0 where CP is not positive).
  BladeCoefficients coefficients(const BladeAtPoint& blade, double J, double RPM) override;

  // The analysis of the last call.
  const BladeAnalysis& last() const { return last_; }

  BladeElementSettings settings;

 private:
  const DesignState& s_;
  BladeAnalysis last_;
};

}  // namespace helixor

#endif  // HELIXOR_MODEL_BLADE_ELEMENT_MODEL_H_

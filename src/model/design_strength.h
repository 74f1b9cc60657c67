// The strength check of the final design: the blade-element model's air
// loads at full throttle at rest and at the design speed, each at the rpm at
// which that model's propeller absorbs the full-throttle power, and the
// centrifugal load at the overspeed rpm (model/blade_strength.h).
#ifndef HELIXOR_MODEL_DESIGN_STRENGTH_H_
#define HELIXOR_MODEL_DESIGN_STRENGTH_H_

#include <optional>
#include <vector>

#include "model/blade_element.h"
#include "model/blade_strength.h"
#include "model/design_notes.h"
#include "model/model.h"

namespace helixor {

// The air load of an analysis along its elements, in storage that the span
// load views: element edges (inches) and the loads of all blades per inch.
struct SpanLoadStorage {
  std::vector<double> edges;
  std::vector<double> thrust_per_in;
  std::vector<double> torque_per_in;
  SpanLoad view(int blades) const { return {edges, thrust_per_in, torque_per_in, blades}; }
};

// The loads of an analysis of a blade of `blades` blades. An element
// without a root carries no load.
SpanLoadStorage span_load_of(const BladeAnalysis& analysis);

// The check of the design a printed final evaluation has just solved. The
// rpms are those of the blade-element check when it was computed (the
// model's memory), otherwise found here as the check finds them. The state
// is left as it was.
BladeStrength final_design_strength(Model& model);

// True when a station of the blade fails the check: the design is not fit
// to be built as it stands.
inline bool strength_fails(const BladeStrength& strength) { return strength.failing > 0; }

// The warning among the design's notes when a station fails, naming what to
// raise; none when every station passes.
std::optional<DesignNote> strength_note(const BladeStrength& strength);

}  // namespace helixor

#endif  // HELIXOR_MODEL_DESIGN_STRENGTH_H_

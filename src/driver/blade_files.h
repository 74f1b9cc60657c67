// The shop drawings of the final design: the report's station figures handed
// to the drawing writers.
#ifndef HELIXOR_DRIVER_BLADE_FILES_H_
#define HELIXOR_DRIVER_BLADE_FILES_H_

#include <optional>
#include <string>
#include <vector>

#include "drawing/blade_figures.h"
#include "model/design_notes.h"
#include "model/model.h"
#include "optimiser/sqp.h"

namespace helixor {

// The design the state holds, with every station's figures taken from the
// report's own values.
BladeDrawing blade_drawing(const Model& model, const ConstructionVerdict& construction = {});

// The helical tip Mach number at or above which a design is not for
// construction.
inline constexpr double kConstructionTipMach = 0.9;

// Whether the design the model holds may be built: not when the optimiser
// (optimiser, nullptr for an analysis) did not converge, the aircraft
// cannot fly level at the design point, the helical tip Mach number at the
// design point or at the static condition is kConstructionTipMach or more
// (level flight fails too where the power required exceeds the power
// available at the design point),
// or a blade station fails the strength check (strength_failures, one text
// per failing station; none given when the check was not made, which page 1
// of the drawing then says). The notes are the design's notes and warnings,
// each as one text.
ConstructionVerdict construction_verdict(
    const Model& model, const SqpResult* optimiser, const std::vector<DesignNote>& notes,
    const std::optional<std::vector<std::string>>& strength_failures = std::nullopt);

// The console's one line about a design that is not for construction.
std::string not_for_construction_line(const ConstructionVerdict& verdict);

}  // namespace helixor

#endif  // HELIXOR_DRIVER_BLADE_FILES_H_

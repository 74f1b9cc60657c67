// Notes on inputs that look typed in the wrong unit: a figure that no light
// aircraft has in the unit the program reads, but a common one in the unit
// a user may have had at hand (kg for lb, m^2 for sq ft, kg/kWh for
// lb/hp/h, newtons for lb). Each note names the input, its value and what
// it would be read in the other unit, so that the user sees the slip; the
// run goes on, since a real aircraft may lie beyond any of these bounds.
#ifndef HELIXOR_MODEL_UNIT_NOTES_H_
#define HELIXOR_MODEL_UNIT_NOTES_H_

#include <vector>

#include "model/design_notes.h"
#include "state/design_state.h"

namespace helixor {

// The bounds the notes compare with.
inline constexpr double kSfcNoteLow = 0.3;        // lb/hp/h
inline constexpr double kSfcNoteHigh = 1.0;       // lb/hp/h
inline constexpr double kSmallestDragArea = 1.2;  // sq ft
// The level-flight speed above which the power cannot be the one typed:
// kFastestSpeedFactor * (peak horsepower)^(1/3) mph.
inline constexpr double kFastestSpeedFactor = 60.0;
inline constexpr double kHighestAspiratedAlt = 18000.0;  // ft, without TURBO
inline constexpr double kLightestPowerLoading = 4.0;     // lb/hp
inline constexpr double kHeaviestPowerLoading = 40.0;    // lb/hp

// The greatest power of the engine table, hp (0 when it has no rows).
double peak_table_power(const DesignState& s);

// Appends the notes for the inputs (and, for the speed, the design point
// evaluated last) that look typed in another unit.
void unit_mistake_notes(const DesignState& s, std::vector<DesignNote>& notes);

}  // namespace helixor

#endif  // HELIXOR_MODEL_UNIT_NOTES_H_

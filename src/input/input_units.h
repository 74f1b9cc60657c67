// The unit system of a run's inputs. The words UNITS, ALTUNIT, VELUNIT and
// PROPUNIT choose it; in an SI run every dimensional input the user gave is
// converted to US units right after input, so that the checks, the physics
// and the optimiser work on the same figures as in the US run of the same
// aircraft. A value left at its default is the US default, which is the SI
// default converted exactly, and stays as it is.
#ifndef HELIXOR_INPUT_INPUT_UNITS_H_
#define HELIXOR_INPUT_INPUT_UNITS_H_

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "state/design_state.h"
#include "support/unit_factors.h"

namespace helixor {

// A dimensional input and its quantity.
struct InputQuantity {
  std::string_view name;
  unit::Quantity quantity;
};

// Every dimensional input (the README lists them with their units).
std::span<const InputQuantity> input_quantities();

// The quantity of the input of that name (kNone for the others).
unit::Quantity input_quantity(std::string_view name);

// Sets s.units.choice from the words. Returns one input-error message for
// each word that names no unit (its default stays in place).
std::vector<std::string> choose_units(DesignState& s);

// Converts every dimensional input that differs from its value in defaults
// (the state as it was before anything was read) from the run's SI units to
// US units. Nothing changes in a US run. Returns the records that show each
// value converted beside its US value, so that a wrong unit is seen (none
// in a US run).
std::vector<std::string> convert_inputs_to_us(DesignState& s, const DesignState& defaults);

}  // namespace helixor

#endif  // HELIXOR_INPUT_INPUT_UNITS_H_

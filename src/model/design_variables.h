// The freed design variables and their mapping into the optimiser's unit
// box, the loading of constraint values into the constraint vector, and the
// report of invalid option flags.
//
// Each operation prints under the print flag PRFLAG of the design state:
// 0 nothing, 1 the console only, 2 the OUTPUT file and then the console.
#ifndef HELIXOR_MODEL_DESIGN_VARIABLES_H_
#define HELIXOR_MODEL_DESIGN_VARIABLES_H_

#include <cstdint>
#include <span>
#include <string_view>

#include "state/design_state.h"
#include "support/units.h"

namespace helixor {

// Appends a design variable with physical value initial in [lower, upper]
// and sets its entry of x to the value scaled into [0, 1]. The first load
// after any unloading starts a new list. Stops the run (stop_run, with a
// message for the console) when the list is full, when upper is not greater
// than lower, or when initial lies outside the limits.
void LOADXB(DesignState& s, Units& units, std::string_view name, double initial, double lower,
            double upper, std::span<double> x);

// Writes the physical value of the next variable of the list into variable,
// cycling through the list in load order. With PRFLAG = 2 prints its row of
// the design-variable table (the heading before the first variable);
// flag_name, flag_value, sub1 and sub2 form the option-flag column.
void UNLDXX(DesignState& s, Units& units, std::span<const double> x, double& variable,
            std::string_view flag_name, std::int32_t flag_value, std::int32_t sub1,
            std::int32_t sub2);

// Loads constraint row J + 1 (J is advanced) with the deviation of value from
// limit relative to |scale| (the raw difference when scale is 0), negated
// for an upper bound (type 1), so that a satisfied inequality is >= 0. An
// inactive row keeps its previous value in g. Prints the row when PRFLAG > 0.
// Memory is 0-based: row J is g[J - 1], active[J - 1].
void LOADG(DesignState& s, Units& units, std::string_view name, double value, double limit,
           double scale, std::int32_t type, std::span<const bool> active, std::int32_t& J,
           std::span<double> g);

// Reports an invalid option flag and counts it in error_count.
void OPTERR(DesignState& s, Units& units, std::string_view name, std::int32_t value,
            std::int32_t& error_count);

}  // namespace helixor

#endif  // HELIXOR_MODEL_DESIGN_VARIABLES_H_

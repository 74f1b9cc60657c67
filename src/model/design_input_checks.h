// Checks of the engine, gearbox, static-condition, limit and blade inputs,
// made by input preparation before anything is derived from them. Each fault
// is one input error: one message on OUTPUT and the console, counted, and the
// run ends after input.
#ifndef HELIXOR_MODEL_DESIGN_INPUT_CHECKS_H_
#define HELIXOR_MODEL_DESIGN_INPUT_CHECKS_H_

#include <cstdint>
#include <string_view>

#include "model/model.h"
#include "state/design_state.h"

namespace helixor {

// The range a design-variable limit must lie in: the physical range of the
// variable itself (DIAM and PITCH, model/input_checks.h), and for the total
// activity factor, which has no input of its own, kActivityFactorRange.
struct LimitRange {
  double lower;
  double upper;
  std::string_view unit;  // as the messages name it ("IN"), or empty
};
inline constexpr LimitRange kActivityFactorRange{20.0, 5000.0, ""};
LimitRange limit_range_of(std::string_view variable);  // "DIAM", "PITCH" or "AFTOT"

// Adds one to IERR and writes one message for every fault of these inputs:
// - the table lengths: HPVTAB against VELTAB, CHORD and TOC against STA
//   (the spline would otherwise read values the user never gave; the engine
//   tables are checked with the other inputs, model/input_checks.h);
// - GEAR > 0; ALTCRT >= 0 and, when positive, TURBO set; ALTS and ALTCRT
//   inside the standard atmosphere; VELREF, TPMACH, RPMRRQ, THRRQD and
//   HPRRQD not negative (0 is off); AFBMAX > 0;
// - the limits of each freed design variable (the only ones used) positive,
//   inside the variable's physical range, lower < upper;
// - VELTAB strictly ascending;
// - a blade of at least 2 stations, STA strictly ascending in (0, 1] and
//   ending at 1, CHORD and TOC positive at every station.
void check_design_inputs(Model& model, std::int32_t& IERR);

// True when a pair of design-variable limits passes its checks: both
// positive, inside the range and lower < upper. A start is compared with
// limits only when they are usable; faulty limits have their own message.
bool limit_pair_usable(double lower, double upper, LimitRange range);

// The first i at which x(i + 1) does not exceed x(i), or 0 when x(1..n)
// ascends strictly.
int first_out_of_order(const double* x, int n);

// True when x(1..n) ascends strictly (always for n < 2).
bool strictly_ascending(const double* x, int n);

// True when the station tables describe a blade (at least 2 stations, STA
// strictly ascending, positive chords): the activity factor and the
// thickness ratio can be derived from them.
bool blade_tables_usable(const DesignState& s);

}  // namespace helixor

#endif  // HELIXOR_MODEL_DESIGN_INPUT_CHECKS_H_

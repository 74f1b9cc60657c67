// The static condition: the current propeller at full throttle on the ground
// at the static-condition altitude ALTS (J = 0), which the static constraints
// HPRRQD, THRRQD and RPMRRQ limit and every printed design reports.
#ifndef HELIXOR_MODEL_STATIC_CONDITION_H_
#define HELIXOR_MODEL_STATIC_CONDITION_H_

#include "model/model.h"
#include "state/design_state.h"

namespace helixor {

// True when a static constraint row is loaded: NOSTAT not set and one of
// HPRRQD, THRRQD, RPMRRQ positive.
bool static_rows_loaded(const DesignState& s);

// True when the evaluation needs the static condition: a static row is
// loaded or the design is printed (PRFLAG > 0).
bool static_condition_needed(const DesignState& s);

// Solves the static condition of the design PPDES has set up (BETA75, DFT,
// SIGF): the engine rpm RPMS in [RPMTAB(1), RPMTAB(NRPM)] at which the
// propeller absorbs the power available at density ratio SIGS, clamped to
// the table end the power balance chooses; HPS, the power the propeller
// takes (the smaller of absorbed and available); TSTAT, the thrust
// CT rho D^4 n^2 capped at the momentum limit for HPS (capped set when it
// was); the static tip Mach number at the speed of sound of ALTS. Every
// other field of the state is left as it was, so the level-flight point
// stays the one reported. Allocates nothing.
void solve_static_condition(Model& model);

// Writes the static block of a printed design on one unit: the altitude,
// the static engine and propeller rpm, the horsepower, the static thrust,
// the static tip Mach number, a note when RPMS sits at an end of RPMTAB and
// one when the thrust was capped.
void write_static_block(Model& model, int unit);

}  // namespace helixor

#endif  // HELIXOR_MODEL_STATIC_CONDITION_H_

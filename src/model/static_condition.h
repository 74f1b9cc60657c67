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

// The static point of a design: what the search finds.
struct StaticSolution {
  double RPMS = 0.0;    // static engine rpm at full throttle
  double HPS = 0.0;     // horsepower the propeller takes from the engine
  double TSTAT = 0.0;   // static thrust, lb, at most the momentum limit
  double TIPMS = 0.0;   // static helical tip Mach number
  double HPABS = 0.0;   // horsepower the propeller absorbs at RPMS
  double HPAVS = 0.0;   // horsepower available at RPMS
  double TBLADE = 0.0;  // blade-element thrust before the momentum cap, lb
  bool capped = false;  // TSTAT is the momentum limit, below TBLADE
  StaticRpmEnd end = StaticRpmEnd::kInside;
};

// The static condition of the design PPDES has set up (BETA75, DFT, SIGF)
// at the prepared static air (SIGS, VSOUNDS): the engine rpm RPMS in
// [RPMTAB(1), RPMTAB(NRPM)] at which the propeller absorbs the power
// available at density ratio SIGS, clamped to the table end the power
// balance chooses; HPS, the power the propeller takes (the smaller of
// absorbed and available); TSTAT, the thrust CT rho D^4 n^2 capped at the
// momentum limit for HPS (capped set when it was); the static tip Mach
// number at the speed of sound of ALTS. Returned as a value: the design
// state is left as it was, so the level-flight point stays the one
// reported. Allocates nothing.
StaticSolution static_condition(Model& model);

// Solves the static condition and stores it in the design state (RPMS and
// the results of StaticCondition), for the report and the static rows.
void solve_static_condition(Model& model);

// Writes the static block of a printed design on one unit: the altitude,
// the static engine and propeller rpm, the horsepower, the static thrust,
// the static tip Mach number, a note when RPMS sits at an end of RPMTAB and
// one when the thrust was capped.
void write_static_block(Model& model, int unit);

}  // namespace helixor

#endif  // HELIXOR_MODEL_STATIC_CONDITION_H_

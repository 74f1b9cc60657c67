// The optimiser's view of the propeller model: the objective to minimise
// (the negated, offset and scaled merit quantity), the constraint rows, and
// the printing of the design, its constraint table and its payoff line as
// the print flag asks.
#ifndef HELIXOR_MODEL_OBJECTIVE_H_
#define HELIXOR_MODEL_OBJECTIVE_H_

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "model/model.h"

namespace helixor {

// The payoff-line label of a merit-function code (32 characters); 32 blanks
// for a code without a merit quantity (anything but 1 to 4).
std::string_view payoff_label(std::int32_t NPAYOFF);

// The merit-function step of the design-point evaluation. With the merit
// quantity f of NPAYOFF (1 CAFE score sqrt(MPG) * VMPH^1.25, 2 VMPH, 3 MPG,
// 4 the best rate of climb at ALTS) sets F = PAYREF - f, fixing PAYREF =
// -PFRAC * f on the first evaluation (while PAYREF is 0). An NPAYOFF
// outside 1 to 4 writes an error line to the console and OUTPUT and leaves
// F as the caller had it; the default, 0, in an analysis (no design
// variable freed) leaves F without a message. Allocates nothing
// unless it reports the error.
void merit_function(Model& model, double& F);

// Scales the objective F by PSCALE. On the first call (PSCALE = 0) chooses
// the power of ten that brings |F| into [0.5, 5] (1 when F is 0 or not
// finite, and no factor that would overflow); later calls reuse it.
void PSCL(double& F, double& PSCALE);

// The problem callback: evaluates the design at the optimiser vector X
// (entries in [0, 1], NXX of them) and returns the objective F, the
// constraint values G (G[j] written only where ACTIVE[j] is true; memory is
// 0-based, so constraint row j is G[j - 1]), the number of constraints M,
// the number of leading equality rows NEC and the number of variables N.
// Counts the evaluation in NRUN and switches PRFLAG to 2 when NRUN reaches
// NPRINT. With PRFLAG 1 or 2 prints the design (headers, report, constraint
// table, payoff line) on the console and, for 2, on OUTPUT as well. G and
// ACTIVE need an entry for every row loaded (2 with the initial limits, at
// most 9). At PRFLAG = 0 allocates nothing.
void NLFUNC(Model& model, std::int32_t& M, std::int32_t& NEC, std::int32_t& N, double& F,
            std::span<double> G, std::span<const double> X, std::span<const bool> ACTIVE);

// Closes the final design on the console: a pause, a fresh screen and the
// note that the optimisation (or, without design variables, the analysis)
// is finished. The run writes it once the design's report, its notes and
// its full-throttle table are on the console.
void write_finished_note(Model& model);

// The flags of an evaluation that computes every constraint row.
inline constexpr std::array<bool, OptimiserArrays::kMMAX> kEveryRow = [] {
  std::array<bool, OptimiserArrays::kMMAX> flags{};
  flags.fill(true);
  return flags;
}();

// The evaluation of a run without design variables: sets PRFLAG to 2 and
// calls NLFUNC once on the optimiser arrays of the design state (every row
// computed, kEveryRow), which analyses and
// reports the starting design completely. The objective is left in
// s.opt.F, the constraint values in s.opt.G.
void evaluate_design(Model& model);

}  // namespace helixor

#endif  // HELIXOR_MODEL_OBJECTIVE_H_

// The work-area routine behind SqpSolver, kept for this folder and its
// tests: the caller's arrays, capacities and settings as 30 positional
// arguments.
#ifndef HELIXOR_OPTIMISER_SQP_INTERNAL_H_
#define HELIXOR_OPTIMISER_SQP_INTERNAL_H_

#include "optimiser/nlp_problem.h"
#include "optimiser/sqp.h"
#include "support/units.h"

namespace helixor {

// The work-area interface. Arguments (arrays are 0-based memory with 1-based
// rows; matrices column major):
//   units, console  where the progress report (IPT > 0), the subproblem
//                   solver's messages and the check-code message go
//   problem         the callback; N, M and NEC are what it reports
//   MMAX            row capacity (>= M); leading dimension of DG
//   NMAX            variable capacity (> N: the subproblem carries DELTA);
//                   leading dimension of B
//   MNN2            length of U, at least M + 2N + 2
//   X               NMAX; in: the start point; out: the solution, or when the
//                   runs fail the best feasible point they ended at (else
//                   the least infeasible)
//   F, G            out: objective and MMAX constraint values at X
//   DF, DG          work/out: gradients (DG row j = gradient of G(j))
//   U               out: multipliers, 1..M constraints, M+1..M+N lower and
//                   M+N+1..M+2N upper bounds
//   XL, XU          NMAX bounds
//   B, D            work: NMAX x NMAX quasi-Newton matrix, NMAX pivots
//   ACC             final accuracy; SCBOU scaling bound
//   MAXFUN          in/out: most evaluations in one line search (raised by
//                   restarts after a line-search failure)
//   MAXIT           iteration limit; IPT print level (< 0: also no printing
//                   by the problem at the start); MODE 0 (the only mode)
//   W, LWA          real work area, LWA >= sqp_real_work_required(...)
//   IW, LKWA        integer work area, LKWA >= 19; on return IW(1..4) hold
//                   NFUNC, NGRAD, ITER, NQL
//   ACTIVE, LAC     logical work area, LAC >= 2 MMAX + 15; all true on entry
//   augmented_lagrangian  in/out merit function (false after a restart)
//   full_matrix     in/out matrix form (inverted by a second restart)
//   observer        told the role of every evaluation (may be null)
// Evaluates the problem twice at X, announced as the start (silent if
// IPT < 0) and as silent, and stops the run (stop_run) with the check-code
// message when the two sums F + G(1) + ... + G(M) differ. Codes 5 and 6
// return at once; every other outcome ends with an evaluation at the final
// X announced as the final one.
SqpResult SQPSOL(Units& units, int console, NlpProblem& problem, int MMAX, int NMAX, int MNN2,
                 double* X, double& F, double* G, double* DF, double* DG, double* U,
                 const double* XL, const double* XU, double* B, double* D, double ACC, double SCBOU,
                 int& MAXFUN, int MAXIT, int IPT, int MODE, double* W, int LWA, int* IW, int LKWA,
                 bool* ACTIVE, int LAC, bool& augmented_lagrangian, bool& full_matrix,
                 EvaluationObserver* observer = nullptr);

}  // namespace helixor

#endif  // HELIXOR_OPTIMISER_SQP_INTERNAL_H_

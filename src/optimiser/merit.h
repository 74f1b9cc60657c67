// The merit function of the SQP iteration and its step-length search.
//
// MERITF measures progress by a function of the point X and of the
// multiplier estimates v: the augmented Lagrangian (modes 1 to 4) or the
// exact L1 penalty function (modes 5 to 8). One mode number selects one
// task: the active set, the penalty update, the value or the gradient.
//
// Multipliers are numbered 1..M for the general constraints, M+1..M+N for
// the lower bounds and M+N+1..M+2N for the upper bounds (MNN = M + 2N); the
// bounds count as the inequalities X(i) - XL(i) >= 0 and XU(i) - X(i) >= 0.
// Arrays are 0-based memory holding 1-based rows: G(j) is G[j - 1],
// DG(j, i) is DG[(i - 1) * MMAX + (j - 1)].
#ifndef HELIXOR_OPTIMISER_MERIT_H_
#define HELIXOR_OPTIMISER_MERIT_H_

#include "support/precision.h"

namespace helixor {

// Modes of MERITF. Any other number behaves as kGradientActiveSet.
enum MeritMode : int {
  // Augmented Lagrangian.
  kGradientActiveSet = 1,  // ACTIVE(j) for the inequality rows whose gradient is needed
  kPenaltyUpdate = 2,      // R from the subproblem multipliers (work holds DBD, DELTA, limit, ITER)
  kValue = 3,              // merit active set ACTIVE(M+1..2M), then PHI
  kGradient = 4,           // merit active set, then DPHI
};
// The exact penalty function performs the same tasks as mode + 4.
inline constexpr int kExactPenaltyModes = 4;

// The merit function task MODE. Arguments:
//   MODE            task (above); M, NEC, MMAX, N sizes; MNN = M + 2N;
//   NMNN            N + MNN, the length of DPHI; ACC final accuracy
//   R               MNN penalty parameters (in/out in the update modes)
//   F, DF           objective and its gradient (N)
//   G, DG           constraints (M) and their gradients (MMAX x N)
//   V               MNN multiplier estimates; U the MNN subproblem multipliers
//   X, XL, XU       point and bounds (N each)
//   PHI             out: merit value (modes 3 and 7)
//   DPHI            out: merit gradient, entries 1..N with respect to X and
//                   N+k with respect to v(k) (modes 4 and 8)
//   ACTIVE, LACTIV  active flags, at least 2M: 1..M gradient rows,
//                   M+1..2M rows counted by the merit function
//   WORK, LWORK     inputs of the penalty update: DBD, DELTA, the penalty
//                   limit, ITER
void MERITF(int MODE, int M, int NEC, int MMAX, int N, int MNN, int NMNN, double ACC, double* R,
            double F, const double* DF, const double* G, const double* DG, const double* V,
            const double* U, const double* X, const double* XL, const double* XU, double& PHI,
            double* DPHI, bool* ACTIVE, int LACTIV, const double* WORK, int LWORK);

// Status of the step-length search, in and out of LINSRC.
enum LineSearchStatus : int {
  kLineSearchAccepted = 0,   // out: ALPHA is accepted (in: start a new search)
  kLineSearchExhausted = 1,  // out: MAXFUN trials were made without success
  kLineSearchTrial = -1,     // out: evaluate the merit function at ALPHA and call again
};

// One step of the caller-driven step-length search (sufficient decrease,
// with quadratic interpolation of the merit function along the step).
//   ALPHA     out: the step to try next, or the accepted step
//   ALPHA_MAX the first trial step
//   PHI       the merit value at the trial step (on the first call: at 0)
//   DPHI      in on the first call: the slope of the merit function along
//             the unit step; kept equal to ALPHA times that slope
//   MU        sufficient-decrease constant; BETA smallest reduction factor
//   I         out: number of trials proposed in this search
//   MAXFUN    most trials in one search
//   IFLISE    status (LineSearchStatus); set it to 0 to start a search
//   WORK      2 reals kept between the calls: PHI at 0, the last factor
void LINSRC(double& ALPHA, double ALPHA_MAX, double PHI, double& DPHI, double MU, double BETA,
            int& I, int MAXFUN, int& IFLISE, double* WORK);

}  // namespace helixor

#endif  // HELIXOR_OPTIMISER_MERIT_H_

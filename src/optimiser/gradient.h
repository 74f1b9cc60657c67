// Finite-difference gradients for problems without derivatives.
#ifndef HELIXOR_OPTIMISER_GRADIENT_H_
#define HELIXOR_OPTIMISER_GRADIENT_H_

#include "optimiser/nlp_problem.h"

namespace helixor {

// The difference steps, as fractions of the width XU(i) - XL(i) of each
// variable's box. The one-sided step is small enough that its truncation
// error does not turn the search direction uphill near a solution, and
// large enough that the rounding of the functions (and the tolerance of any
// root search inside them) stays well below the change it measures; the
// central step has a second-order error and may be as large.
inline constexpr double kForwardStep = 1.0e-5;
inline constexpr double kCentralStep = 1.0e-5;
// A second difference above this fraction of max(1, |F|) (and as large as
// the first differences) is a step of the objective, not its curvature.
inline constexpr double kStepSize = 1.0e-3;

enum class DifferenceForm {
  kForward,  // one evaluation per variable
  kCentral,  // two per variable, where both steps stay inside the box
};

// Differences of the objective and of the rows ACTIVE(j) of the
// constraints at X. Forward: one evaluation per variable with the step
// h = kForwardStep * (XU(i) - XL(i)), taken backwards where X(i) + h would
// pass XU(i). Central: X(i) +- kCentralStep * (XU(i) - XL(i)), falling back
// to the one-sided quotient for a variable that sits within a step of a
// bound. F and G (M) are the unscaled values at X. Fills DF (N) and, for the
// rows with ACTIVE(j) true, DG (MMAX x N, column major, row j = gradient of
// G(j)); other rows keep their content. X is changed during the call and
// restored bit for bit; WORK holds MMAX perturbed constraint values. Every
// evaluation is announced to observer (nullable) as silent. A central difference that finds a
// step of the objective within the difference step uses the one-sided
// quotient of the smooth side instead. Returns the number of variables for
// which it did so (0 for forward differences).
int NLGRAD(NlpProblem& problem, EvaluationObserver* observer, int M, int NEC, int MMAX, int N,
           double F, const double* G, double* DF, double* DG, double* X, const double* XL,
           const double* XU, const bool* ACTIVE, double* WORK,
           DifferenceForm form = DifferenceForm::kForward);

}  // namespace helixor

#endif  // HELIXOR_OPTIMISER_GRADIENT_H_

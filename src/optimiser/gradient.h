// Finite-difference gradients for problems without derivatives.
#ifndef HELIXOR_OPTIMISER_GRADIENT_H_
#define HELIXOR_OPTIMISER_GRADIENT_H_

#include "optimiser/nlp_problem.h"

namespace helixor {

// One-sided differences of the objective and of the rows ACTIVE(j) of the
// constraints at X, one evaluation per variable, with the step
// h = 0.001 * (XU(i) - XL(i)); where X(i) + h would pass XU(i) the step is
// taken backwards. F and G (M) are the unscaled values at X. Fills DF (N)
// and, for the rows with ACTIVE(j) true, DG (MMAX x N, column major, row j =
// gradient of G(j)); other rows keep their content. X is changed during the
// call and restored bit for bit; WORK holds MMAX perturbed constraint
// values. Every evaluation is made with print_flag.
void NLGRAD(NlpProblem& problem, int print_flag, int M, int NEC, int MMAX, int N, double F,
            const double* G, double* DF, double* DG, double* X, const double* XL, const double* XU,
            const bool* ACTIVE, double* WORK);

}  // namespace helixor

#endif  // HELIXOR_OPTIMISER_GRADIENT_H_

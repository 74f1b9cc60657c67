// Rank-two update of an L*D*L' factorisation, as the factor form of the
// quasi-Newton matrix needs it (the composite t-method of Fletcher and
// Powell for modifying LDL' factorisations).
#ifndef HELIXOR_OPTIMISER_LDL_UPDATE_H_
#define HELIXOR_OPTIMISER_LDL_UPDATE_H_

namespace helixor {

// Replaces the factors of B = L*D*L' by those of B + z*z' - w*w', keeping
// D positive: one rank-one increase with z, then one rank-one decrease with
// w. L is unit lower triangular and stored in the strict lower triangle of
// A (column major, leading dimension NMAX): L(r, j), r > j, is
// A[(j - 1) * NMAX + (r - 1)]. The diagonal and the upper triangle of A are
// neither read nor written. D holds the N pivots. Z and W (N each) are
// overwritten. A decrease that would make B singular or indefinite is
// absorbed by a tiny positive last pivot (the factor t is kept >= EPS).
void LDLUPD(int N, int NMAX, double* A, double* D, double* Z, double* W);

}  // namespace helixor

#endif  // HELIXOR_OPTIMISER_LDL_UPDATE_H_

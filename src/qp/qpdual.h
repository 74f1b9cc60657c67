// The dual active-set algorithm behind QPSOLV, in its own problem form:
//
//   minimise   1/2 x'Gx + g'x
//   subject to a_k'x >= b_k  (k = 1..m, with equality for k <= me),
//              x_i >= xl_i   (constraint number m + i),
//             -x_i >= -xu_i  (constraint number m + n + i).
//
// It starts from the unconstrained minimum, adds the most violated constraint
// at each step and drops constraints whose multipliers would turn negative,
// updating the factorisation of the active constraints by Givens rotations
// (Goldfarb and Idnani's dual method, with Powell's safeguards against
// rounding: linear-dependence tests, a periodic check that the objective
// increases, one refinement pass and a restart from x = 0 when x has
// shrunk). Storage conventions are those of qpsolv.h; callers normally use
// QPSOLV.
#ifndef HELIXOR_QP_QPDUAL_H_
#define HELIXOR_QP_QPDUAL_H_

namespace helixor {

// Length of the work area w that QPDUAL uses for variable capacity nmax, m
// general constraints and n variables. QPSOLV's requirement covers it.
constexpr int qpdual_work_length(int nmax, int m, int n) {
  return nmax + nmax * nmax + nmax * (nmax + 3) / 2 + 3 * nmax + m + n;
}

// Algorithm status (argument info).
inline constexpr int kQpDualSolved = 0;
inline constexpr int kQpDualIterationLimit = 1;
inline constexpr int kQpDualAccuracy = 2;
// A negative status -k: constraint k is inconsistent (a zero row with an
// impossible constant, or a normal dependent on the active ones with no
// active constraint that can be dropped).

// Arguments, in order:
//   n, m, me     variables, general constraints, equalities (first me rows)
//   mmax         leading dimension of a (>= m)
//   mn           m + n
//   nmax         leading dimension of g (>= n) and the size the work-area
//                blocks are laid out for
//   lql          true: g is the full symmetric matrix G, whose diagonal is
//                enlarged by diag while the algorithm runs and restored on
//                every return; false: g's upper triangle is the Cholesky
//                factor R of G (G = R'R)
//   a, b         constraint rows (mmax x n) and right-hand sides (m)
//   grad         the linear term g (n)
//   g            the matrix (nmax x n), see lql
//   xl, xu       bounds (n each)
//   x            out: the solution or, on failure, the last iterate (not set
//                when a zero row has an impossible constant)
//   nact, iact   out: the number and the list (n entries at most) of the
//                active constraints
//   maxit        iteration limit
//   vsmall       negligible size (the machine precision)
//   info         out: status, see above
//   diag         out: the amount added to the diagonal of G (0 in factor
//                mode and when G was positive definite enough)
//   w, lw        work area of at least qpdual_work_length(nmax, m, n);
//                on return w[0..nact-1] hold the multipliers of the active
//                constraints in the order of iact
void QPDUAL(int n, int m, int me, int mmax, int mn, int nmax, bool lql, const double* a,
            const double* b, const double* grad, double* g, const double* xl, const double* xu,
            double* x, int& nact, int* iact, int maxit, double vsmall, int& info, double& diag,
            double* w, int lw);

}  // namespace helixor

#endif  // HELIXOR_QP_QPDUAL_H_

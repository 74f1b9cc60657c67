// The work-area routine behind solve_qp, kept for this folder and its
// tests: the caller's work areas, integer result codes and messages.
#ifndef HELIXOR_QP_QPSOLV_INTERNAL_H_
#define HELIXOR_QP_QPSOLV_INTERNAL_H_

#include "qp/qpsolv.h"

namespace helixor {

// The work-area interface. Arguments, in order:
//   units        where the messages are written
//   m, me        general constraints, of which the first me are equalities
//   mmax         row capacity: leading dimension of a (>= m)
//   n            variables
//   nmax         variable capacity: leading dimension of c (>= n), and the
//                size the work-area layout is computed for
//   mnn          length of u (named MNN in messages), at least m + 2n
//   c            nmax x n. iwar[0] == 1 on entry: the full symmetric matrix
//                C (both triangles are read); its diagonal may be
//                enlarged during the call and is restored before the call
//                returns. Any other iwar[0]: the upper triangle holds the
//                upper-triangular Cholesky factor R of C (C = R'R); the strict
//                lower triangle is not read.
//   d            n, the linear term
//   a            mmax x n, the constraint rows
//   b            m, the constraint constants
//   xl, xu       n each, the bounds
//   x            n, out: the solution (the last iterate after codes 1, 2 and
//                10 + k; untouched after code 5)
//   u            mnn, out: the multipliers in the numbering above, 0 for
//                inactive constraints; untouched unless the code is 0
//   iout         unit of the messages
//   ifail        out: 0 solved; 1 more than 40(m + n) iterations; 2 accuracy
//                insufficient to attain convergence (also when the solution
//                is not finite, as with NaN data); 5 a work area or u too
//                short, or sizes that cannot be meant (n < 1, m < 0,
//                me outside 0..m, mmax < m, nmax < n; no message): nothing
//                computed; 10 + k constraint k (in the numbering above)
//                inconsistent with the active ones (a zero row with an
//                impossible constant, or crossed bounds xl > xu, reported
//                against the upper bound, give it at once)
//   iprint       print level: > 0 reports the diagonal enlargement, accuracy
//                and size failures; >= 3 also inconsistencies. The iteration
//                limit is reported at every level.
//   war, lwar    real work area and its length (named LWAR), at least
//                qp_real_work_length(mmax, nmax, m). Positions 1..mmax hold
//                -b; on success positions mmax+1 .. mmax+q hold the
//                multipliers of the q active constraints in active-list order.
//   iwar, liwar  integer work area and its length (named LIWAR), at least n.
//                Element 1 is the factor flag on entry; on return elements
//                1..q hold the active set.
void QPSOLV(Units& units, int m, int me, int mmax, int n, int nmax, int mnn, double* c,
            const double* d, const double* a, const double* b, const double* xl, const double* xu,
            double* x, double* u, int iout, int& ifail, int iprint, double* war, int lwar,
            int* iwar, int liwar);

}  // namespace helixor

#endif  // HELIXOR_QP_QPSOLV_INTERNAL_H_

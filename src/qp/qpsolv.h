// Dense convex quadratic programming by a dual active-set method:
//
//   minimise   1/2 x'Cx + d'x   over x in R^n
//   subject to a_j'x + b_j  = 0   for j = 1..me
//              a_j'x + b_j >= 0   for j = me+1..m
//              xl <= x <= xu
//
// The interface is solve_qp, typed, over the caller's work areas (or those
// a QpWorkspace holds); the work-area routine QPSOLV behind it is internal
// to this folder (qpsolv_internal.h). Nothing allocates: every vector lives
// in the caller's work areas.
//
// Storage: matrices are column-major with a leading dimension, indices in the
// descriptions below 1-based:
//   C(i, j) is c[(j - 1) * ldc + (i - 1)],  ldc = variable capacity (>= n);
//   A(j, i) is a[(i - 1) * lda + (j - 1)],  lda = row capacity (>= m),
//   row j of A being the constraint normal a_j.
//
// Multiplier and active-set numbering: k <= m is general constraint k;
// m < k <= m + n is the lower bound of variable k - m; k > m + n the upper
// bound of variable k - m - n. Multipliers satisfy
//   C x + d - A'u_g - u_lo + u_up = 0,
// and every multiplier except those of equalities is >= 0 at a solution.
#ifndef HELIXOR_QP_QPSOLV_H_
#define HELIXOR_QP_QPSOLV_H_

#include <array>
#include <span>

#include "support/precision.h"
#include "support/units.h"

namespace helixor {

// Length of the real work area that QPSOLV requires for row capacity mmax,
// variable capacity nmax and m general constraints.
constexpr int qp_real_work_length(int mmax, int nmax, int m) {
  return mmax + 1 + (3 * nmax * nmax) / 2 + 10 * nmax + m;
}

// Result codes of QPSOLV.
inline constexpr int kQpSolved = 0;
inline constexpr int kQpTooManyIterations = 1;
inline constexpr int kQpAccuracyInsufficient = 2;
inline constexpr int kQpWorkAreaTooShort = 5;
inline constexpr int kQpInconsistentBase = 10;  // 10 + k: constraint k

// ---------------------------------------------------------------------------
// Typed interface.

// How a solve ended. What the caller may rely on:
enum class QpStatus {
  kSolved,                // x, u and the active set are the solution
  kTooManyIterations,     // x is the last iterate; u untouched
  kAccuracyInsufficient,  // x is the last iterate; u untouched
  kWorkAreaTooShort,      // nothing computed; x and u untouched
  kInconsistent,          // inconsistent_constraint is the k of the
                          // dependent constraint; x last iterate; u untouched
};

// The problem, in the storage described at the top of this file. c is
// changed during the solve (full matrix: its diagonal, restored on return).
struct QpProblem {
  int n = 0;
  int m = 0;
  int me = 0;
  double* c = nullptr;
  int ldc = 0;               // leading dimension of c, >= n
  bool c_is_factor = false;  // true: c's upper triangle is R with C = R'R
  const double* d = nullptr;
  const double* a = nullptr;  // may be null when m == 0
  int lda = 0;                // leading dimension of a, >= m
  const double* b = nullptr;  // may be null when m == 0
  const double* xl = nullptr;
  const double* xu = nullptr;
};

// Messages and limits of a typed solve.
struct QpOptions {
  Units* units = nullptr;  // where messages go; nullptr prints nothing
  int unit = Units::kConsole;
  int print_level = 0;      // as QPSOLV's iprint
  int iteration_limit = 0;  // 0: QPSOLV's limit of 40 (m + n)
};

struct QpReport {
  QpStatus status = QpStatus::kWorkAreaTooShort;
  int code = kQpWorkAreaTooShort;   // the QPSOLV result code
  int inconsistent_constraint = 0;  // k when status is kInconsistent
  double diagonal_increase = 0.0;   // amount added to C's diagonal
  std::span<const int> active;      // active set, numbering above (views
                                    // the workspace; valid until next solve)

  bool solved() const { return status == QpStatus::kSolved; }
};

// Work areas sized for at most NMax variables and MMax general constraints.
template <int NMax, int MMax>
class QpWorkspace {
 public:
  static constexpr int kNMax = NMax;
  static constexpr int kMMax = MMax;
  std::span<double> real() { return real_; }
  std::span<int> integer() { return integer_; }

 private:
  std::array<double, qp_real_work_length(MMax, NMax, MMax)> real_{};
  std::array<int, NMax> integer_{};
};

// Solves the problem with the given work areas (real: at least
// qp_real_work_length(m, ldc, m) with row capacity m; integer: at least n).
// x has n entries, u at least m + 2n.
QpReport solve_qp(const QpProblem& problem, std::span<double> x, std::span<double> u,
                  std::span<double> real_work, std::span<int> integer_work,
                  const QpOptions& options = {});

template <int NMax, int MMax>
QpReport solve_qp(const QpProblem& problem, std::span<double> x, std::span<double> u,
                  QpWorkspace<NMax, MMax>& workspace, const QpOptions& options = {}) {
  return solve_qp(problem, x, u, workspace.real(), workspace.integer(), options);
}

}  // namespace helixor

#endif  // HELIXOR_QP_QPSOLV_H_

// Sequential quadratic programming for small, smooth, constrained problems:
//
//   minimise F(X)  subject to  G(j) = 0 (j <= NEC),  G(j) >= 0 (j > NEC),
//                              XL <= X <= XU,
//
// with a damped BFGS quasi-Newton matrix, quadratic subproblems solved by
// QPSOLV (relaxed by an extra variable DELTA when the linearised
// constraints are inconsistent), and a line search on the augmented
// Lagrangian or on the exact penalty function.
//
// The problem is an NlpProblem (nlp_problem.h); gradients come from it or
// from differences. The interface is SqpSolver, typed, owning its work
// areas; the work-area routine SQPSOL behind it is internal to this folder
// (sqp_internal.h). Nothing allocates during the iteration (the progress
// report at print levels above 0 does).
#ifndef HELIXOR_OPTIMISER_SQP_H_
#define HELIXOR_OPTIMISER_SQP_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "optimiser/nlp_problem.h"
#include "qp/qpsolv.h"
#include "support/units.h"

namespace helixor {

// Result codes IFAIL.
enum class SqpStatus {
  kConverged,         // 0: the stopping tests passed; X is the solution found
  kMaxIterations,     // 1: MAXIT iterations; X is the last accepted point
  kNotDescent,        // 2: the step is no descent direction of the merit
                      //    function although the penalties reached their limit
  kBfgsUnderflow,     // 3: a pivot of the factored quasi-Newton matrix vanished
  kLineSearchFailed,  // 4: line searches failed with central differences and
                      //    with a fresh matrix; X is the best point seen
  kWorkAreaTooShort,  // 5: a work area is too short; nothing computed
  kWrongDimensions,   // 6: the sizes exceed the capacities; nothing computed
  kDbdUnderflow,      // 7: d'Bd vanished at an infeasible point
  kSubproblemFailed,  // 10 + k: QPSOLV failed with code k on a subproblem
};

// The test that ended the iteration (or refused to start it).
enum class SqpStop {
  kNotStarted,           // the sizes or a work area were refused
  kKuhnTucker,           // Kuhn-Tucker measure and Lagrangian gradient (or d'Bd) small
  kNearlyConverged,      // Kuhn-Tucker measure small on a third iteration
  kSettled,              // a full step from a nearly optimal point changed F by less than ACC
  kAtStep,               // no descent at a feasible point on a step of the objective
  kNoCurvature,          // d'Bd vanished with the constraints satisfied
  kIterationLimit,       // MAXIT iterations
  kNoDescent,            // no descent although the penalties reached their limit
  kFactorPivot,          // a pivot of the factored quasi-Newton matrix vanished
  kLineSearchExhausted,  // MAXFUN trials in one line search
  kCurvatureInfeasible,  // d'Bd vanished at an infeasible point
  kSubproblem,           // the standard or the relaxed subproblem failed
  kDirectionSubproblem,  // the bounded fallback direction's subproblem failed
};

// The printed result code IFAIL of a status: 0 to 7, or 10 + k for a
// subproblem that failed with QPSOLV code k.
constexpr int sqp_code(SqpStatus status, int subproblem_code) {
  return status == SqpStatus::kSubproblemFailed ? 10 + subproblem_code : static_cast<int>(status);
}

// What SQPSOL leaves besides X, F, G, U: how the last run of the iteration
// ended and why, its counters, the number of restarts and the line-search
// limit as the restarts raised it.
struct SqpResult {
  SqpStatus status = SqpStatus::kConverged;
  SqpStop stop = SqpStop::kNotStarted;
  int subproblem_code = 0;  // the QPSOLV code k of a failed subproblem (0 otherwise)
  int function_evaluations = 0;
  int gradient_evaluations = 0;
  int iterations = 0;
  int subproblems = 0;
  int restarts = 0;
  int line_search_limit = 0;
  // How far the last iterate of the last run was from the stopping tests:
  // its Kuhn-Tucker measure and summed constraint violation, each with the
  // bound the tests hold it to.
  double kuhn_tucker = 0.0;
  double kuhn_tucker_limit = 0.0;
  double violation = 0.0;
  double violation_limit = 0.0;

  bool converged() const { return status == SqpStatus::kConverged; }
  // IFAIL as the messages print it.
  int code() const { return sqp_code(status, subproblem_code); }
};

// Smallest real work area for row capacity MMAX, M constraints and N
// variables (the iteration's vectors and the subproblem solver's area).
constexpr int sqp_real_work_required(int MMAX, int M, int N) {
  return 56 + 3 * MMAX + 7 * M + 24 * N;
}
inline constexpr int kSqpIntegerWorkRequired = 19;
constexpr int sqp_logical_work_required(int MMAX) { return 2 * MMAX + 15; }

// ---------------------------------------------------------------------------
// Typed interface.

struct SqpSettings {
  double accuracy = 1.0e-8;          // ACC: final accuracy
  double scaling_bound = 1000.0;     // SCBOU: objective or constraints scaled from this size on
  int line_search_limit = 5;         // MAXFUN: evaluations in one line search
  int max_iterations = 100;          // MAXIT: iteration limit
  int print_level = 0;               // IPT: print level of the progress report
  bool augmented_lagrangian = true;  // merit function (false after a restart)
  bool full_matrix = true;           // matrix form (inverted by a second restart)
  int console = Units::kConsole;     // unit of the progress report
  // Told the role of every evaluation (the start, the iteration's, the
  // final one); a client that prints its designs installs one.
  EvaluationObserver* observer = nullptr;
};

// The arrays of a solve and their capacities (the layout sqp_internal.h
// describes); SqpSolver fills it from its own storage.
struct SqpStorage {
  int MMAX = 0, NMAX = 0, MNN2 = 0, LWA = 0, LKWA = 0, LAC = 0;
  double* X = nullptr;
  double* F = nullptr;
  double* G = nullptr;
  double* DF = nullptr;
  double* DG = nullptr;
  double* U = nullptr;
  const double* XL = nullptr;
  const double* XU = nullptr;
  double* B = nullptr;
  double* D = nullptr;
  double* W = nullptr;
  int* IW = nullptr;
  bool* ACTIVE = nullptr;
};

// Minimises the problem from storage.X with the settings (updated as the
// restarts change them).
SqpResult solve_sqp(Units& units, NlpProblem& problem, const SqpStorage& storage,
                    SqpSettings& settings);

// Solver for at most NMax variables and MMax constraints, with its work
// areas inside the object (no allocation).
template <int NMax, int MMax>
class SqpSolver {
 public:
  static constexpr int kNMAX = NMax + 1;
  static constexpr int kMMAX = MMax;
  static constexpr int kMNN2 = MMax + 2 * kNMAX + 2;
  static constexpr int kLWA =
      sqp_real_work_required(MMax, MMax, NMax) + qp_real_work_length(MMax, kNMAX, MMax);
  static constexpr int kLKWA = kSqpIntegerWorkRequired + kNMAX + 1;
  static constexpr int kLAC = sqp_logical_work_required(MMax);

  // Minimises the problem from x (N values, moved into [xl, xu]) and leaves
  // the result in x. settings is updated as the restarts change it.
  SqpResult solve(Units& units, NlpProblem& problem, std::span<double> x,
                  std::span<const double> xl, std::span<const double> xu, SqpSettings& settings) {
    const auto n = std::min<std::size_t>(x.size(), kNMAX);
    std::fill(X_.begin(), X_.end(), 0.0);
    std::fill(XL_.begin(), XL_.end(), 0.0);
    std::fill(XU_.begin(), XU_.end(), 0.0);
    std::copy_n(x.begin(), n, X_.begin());
    std::copy_n(xl.begin(), std::min(n, xl.size()), XL_.begin());
    std::copy_n(xu.begin(), std::min(n, xu.size()), XU_.begin());
    std::fill(ACTIVE_.begin(), ACTIVE_.end(), true);
    SqpStorage storage;
    storage.MMAX = kMMAX;
    storage.NMAX = kNMAX;
    storage.MNN2 = kMNN2;
    storage.LWA = kLWA;
    storage.LKWA = kLKWA;
    storage.LAC = kLAC;
    storage.X = X_.data();
    storage.F = &F_;
    storage.G = G_.data();
    storage.DF = DF_.data();
    storage.DG = DG_.data();
    storage.U = U_.data();
    storage.XL = XL_.data();
    storage.XU = XU_.data();
    storage.B = B_.data();
    storage.D = D_.data();
    storage.W = W_.data();
    storage.IW = IW_.data();
    storage.ACTIVE = ACTIVE_.data();
    const SqpResult result = solve_sqp(units, problem, storage, settings);
    std::copy_n(X_.begin(), n, x.begin());
    return result;
  }

  double F() const { return F_; }
  // Constraint values and multipliers at the result (M and M + 2N of them
  // are meaningful).
  std::span<const double> G() const { return G_; }
  std::span<const double> U() const { return U_; }

 private:
  std::array<double, kNMAX> X_{};
  double F_ = 0.0;
  std::array<double, kMMAX> G_{};
  std::array<double, kNMAX> DF_{};
  std::array<double, kMMAX * kNMAX> DG_{};
  std::array<double, kMNN2> U_{};
  std::array<double, kNMAX> XL_{};
  std::array<double, kNMAX> XU_{};
  std::array<double, kNMAX * kNMAX> B_{};
  std::array<double, kNMAX> D_{};
  std::array<double, kLWA> W_{};
  std::array<int, kLKWA> IW_{};
  std::array<bool, kLAC> ACTIVE_{};
};

}  // namespace helixor

#endif  // HELIXOR_OPTIMISER_SQP_H_

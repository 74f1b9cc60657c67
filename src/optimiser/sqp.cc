#include "optimiser/sqp.h"

#include <cmath>
#include <cstddef>

#include "optimiser/sqp_internal.h"
#include "optimiser/sqp_iteration.h"
#include "optimiser/sqp_print.h"
#include "support/run_stop.h"

namespace helixor {
namespace {

struct Sizes {
  int M = 0;
  int NEC = 0;
  int N = 0;
};

// One evaluation at X with the caller's ACTIVE flags; returns
// F + G(1) + ... + G(M), the sum that the reproducibility check compares.
double evaluate(NlpProblem& problem, EvaluationObserver* observer, EvaluationRole role, int MMAX,
                int NMAX, double* X, double& F, double* G, const bool* ACTIVE, Sizes& sizes) {
  const auto rows = static_cast<std::size_t>(MMAX);
  announce(observer, role);
  problem.evaluate(sizes.M, sizes.NEC, sizes.N, F, {G, rows}, {X, static_cast<std::size_t>(NMAX)},
                   {ACTIVE, rows});
  double sum = F;
  const int m = std::min(sizes.M, MMAX);
  for (int j = 1; j <= m; ++j) sum = sum + G[j - 1];
  return sum;
}

// Summed violation of the constraints G (equalities first).
double summed_violation(int M, int NEC, const double* G) {
  double sum = 0.0;
  for (int j = 0; j < M; ++j) {
    if (j < NEC || G[j] < 0.0) sum = sum + std::fabs(G[j]);
  }
  return sum;
}

// Keeps X and F as the best point when it is feasible (to ACC) with a lower
// F than a feasible best, or less infeasible than an infeasible one.
void keep_if_better(int N, int M, int NEC, double ACC, const double* X, double F, const double* G,
                    double* best_x, double& best_f, double& best_violation) {
  const double violation = summed_violation(M, NEC, G);
  const bool feasible = violation <= ACC;
  const bool best_feasible = best_violation >= 0.0 && best_violation <= ACC;
  bool better = best_violation < 0.0;
  if (!better && feasible) better = !best_feasible || F < best_f;
  if (!better && !feasible && !best_feasible) better = violation < best_violation;
  if (!better) return;
  for (int i = 0; i < N; ++i) best_x[i] = X[i];
  best_f = F;
  best_violation = violation;
}

}  // namespace

SqpResult SQPSOL(Units& units, int console, NlpProblem& problem, int MMAX, int NMAX, int MNN2,
                 double* X, double& F, double* G, double* DF, double* DG, double* U,
                 const double* XL, const double* XU, double* B, double* D, double ACC, double SCBOU,
                 int& MAXFUN, int MAXIT, int IPT, int MODE, double* W, int LWA, int* IW, int LKWA,
                 bool* ACTIVE, int LAC, bool& augmented_lagrangian, bool& full_matrix,
                 EvaluationObserver* observer) {
  SqpResult result;
  result.line_search_limit = MAXFUN;
  const SqpPrinter print(units, console, IPT);

  // Reproducibility: a model that keeps changing state between calls would
  // make every difference quotient meaningless.
  Sizes sizes;
  const double S1 =
      evaluate(problem, observer, IPT < 0 ? EvaluationRole::kSilent : EvaluationRole::kStart, MMAX,
               NMAX, X, F, G, ACTIVE, sizes);
  const double S2 =
      evaluate(problem, observer, EvaluationRole::kSilent, MMAX, NMAX, X, F, G, ACTIVE, sizes);
  if (S2 != S1) {
    stop_run(units, console, [&](int unit) { print_check_code(units, unit, S2, S1); });
  }
  const int M = sizes.M;
  const int NEC = sizes.NEC;
  const int N = sizes.N;
  const int MNN = 2 * N + M;

  print.start(MODE, ACC, SCBOU, MAXFUN, MAXIT);

  // NMAX must exceed N: the extended subproblem carries one more variable.
  // U must hold its two extra multipliers as well.
  if (NMAX <= N || MMAX < M || MNN2 < MNN + 2 || N < 1 || M < 0 || NEC < 0 || NEC > M) {
    result.status = SqpStatus::kWrongDimensions;
    // The message shows the multiplier length the run needs, MNN + 2.
    print.wrong_dimensions(N, NMAX, M, MMAX, MNN, MNN + 2);
    return result;
  }
  const int real_required = sqp_real_work_required(MMAX, M, N);
  if (LWA < real_required) {
    result.status = SqpStatus::kWorkAreaTooShort;
    print.real_work_too_small(LWA, real_required);
    return result;
  }
  if (LKWA < kSqpIntegerWorkRequired) {
    result.status = SqpStatus::kWorkAreaTooShort;
    print.integer_work_too_small(LKWA);
    return result;
  }
  if (LAC < sqp_logical_work_required(MMAX)) {
    result.status = SqpStatus::kWorkAreaTooShort;
    print.logical_work_too_small(LAC);
    return result;
  }

  // The check evaluations are the start values of the first run, unless
  // the start has to be moved into the bounds. Every run leaves F and G at
  // its X, so a restart starts from them too.
  bool start_values_given = problem.check_values_start_the_iteration();
  for (int i = 0; i < N; ++i) {
    if (X[i] < XL[i] || X[i] > XU[i]) start_values_given = false;
    if (X[i] < XL[i]) X[i] = XL[i];
    if (X[i] > XU[i]) X[i] = XU[i];
  }

  // The best point the runs ended at, for when none converges: the
  // feasible one with the least F, else the least infeasible; kept in
  // front of the iteration's work area.
  double* best_x = W;
  double best_f = 0.0;
  double best_violation = -1.0;  // none yet
  for (;;) {
    SqpRunArgs args;
    args.problem = &problem;
    args.observer = observer;
    args.units = &units;
    args.console = console;
    args.M = M;
    args.NEC = NEC;
    args.N = N;
    args.MMAX = MMAX;
    args.NMAX = NMAX;
    args.X = X;
    args.F = &F;
    args.G = G;
    args.start_values_given = start_values_given;
    args.DF = DF;
    args.DG = DG;
    args.U = U;
    args.XL = XL;
    args.XU = XU;
    args.B = B;
    args.D = D;
    args.ACC = ACC;
    args.SCBOU = SCBOU;
    args.MAXFUN = MAXFUN;
    args.MAXIT = MAXIT;
    args.IPT = IPT;
    args.augmented_lagrangian = augmented_lagrangian;
    args.full_matrix = full_matrix;
    args.ACTIVE = ACTIVE;
    args.W = W + N;
    args.LWA = LWA - N;
    args.IW = IW;
    args.LKWA = LKWA;
    const SqpRunResult run = SQPRUN(args);
    result.status = run.status;
    result.stop = run.stop;
    result.subproblem_code = run.subproblem_code;
    result.function_evaluations = run.NFUNC;
    result.gradient_evaluations = run.NGRAD;
    result.iterations = run.ITER;
    result.subproblems = run.NQL;
    result.kuhn_tucker = run.KT;
    result.kuhn_tucker_limit = run.KT_limit;
    result.violation = run.SCV;
    result.violation_limit = run.SCV_limit;
    if (result.converged()) break;
    keep_if_better(N, M, NEC, ACC, X, F, G, best_x, best_f, best_violation);
    start_values_given = true;

    // First restart: the exact penalty function; second: the other matrix
    // form. Both start afresh from the current X.
    if (augmented_lagrangian) {
      augmented_lagrangian = false;
      if (result.status == SqpStatus::kLineSearchFailed) MAXFUN = MAXFUN + 20;
    } else if (result.restarts == 1) {
      full_matrix = !full_matrix;
      if (result.status == SqpStatus::kLineSearchFailed) MAXFUN = MAXFUN + 10;
    } else {
      break;
    }
    result.restarts = result.restarts + 1;
  }

  if (!result.converged() && best_violation >= 0.0) {
    for (int i = 0; i < N; ++i) X[i] = best_x[i];
  }
  result.line_search_limit = MAXFUN;
  print.termination_status(result.code());
  Sizes final_sizes;
  evaluate(problem, observer, EvaluationRole::kFinal, MMAX, NMAX, X, F, G, ACTIVE, final_sizes);
  return result;
}

SqpResult solve_sqp(Units& units, NlpProblem& problem, const SqpStorage& storage,
                    SqpSettings& settings) {
  return SQPSOL(units, settings.console, problem, storage.MMAX, storage.NMAX, storage.MNN2,
                storage.X, *storage.F, storage.G, storage.DF, storage.DG, storage.U, storage.XL,
                storage.XU, storage.B, storage.D, settings.accuracy, settings.scaling_bound,
                settings.line_search_limit, settings.max_iterations, settings.print_level, 0,
                storage.W, storage.LWA, storage.IW, storage.LKWA, storage.ACTIVE, storage.LAC,
                settings.augmented_lagrangian, settings.full_matrix, settings.observer);
}

}  // namespace helixor

// One run of the sequential quadratic programming iteration, as the driver
// SQPSOL starts and restarts it. Not meant for other callers: SQPSOL checks
// the sizes and carves the work areas first.
#ifndef HELIXOR_OPTIMISER_SQP_ITERATION_H_
#define HELIXOR_OPTIMISER_SQP_ITERATION_H_

#include "optimiser/nlp_problem.h"
#include "optimiser/sqp.h"
#include "support/units.h"

namespace helixor {

// Everything one run reads and writes. Arrays are the caller's (0-based
// memory, 1-based rows, column major with leading dimensions MMAX and NMAX).
struct SqpRunArgs {
  NlpProblem* problem = nullptr;
  EvaluationObserver* observer = nullptr;  // told the role of every evaluation
  Units* units = nullptr;
  int console = Units::kConsole;    // unit of the progress report and QP messages
  int M = 0, NEC = 0, N = 0;        // sizes reported by the problem
  int MMAX = 0, NMAX = 0;           // NMAX > N, MMAX >= M
  double* X = nullptr;              // N, in: start inside the bounds; out: the last iterate
  double* F = nullptr;              // in (start_values_given): objective at X; out: at X
  double* G = nullptr;              // M, in (start_values_given): constraints at X; out: at X
  bool start_values_given = false;  // F and G already hold the values at the start X
  double* DF = nullptr;             // N, out: objective gradient
  double* DG = nullptr;             // MMAX x NMAX, out: constraint gradients (column N+1 scratch)
  double* U = nullptr;              // M + 2N + 2, out: multipliers (M + 2N of them)
  const double* XL = nullptr;       // N
  const double* XU = nullptr;       // N
  double* B = nullptr;              // NMAX x NMAX quasi-Newton matrix or its factors
  double* D = nullptr;              // N pivots of the factor form
  double ACC = 0.0;
  double SCBOU = 0.0;
  int MAXFUN = 0;
  int MAXIT = 0;
  int IPT = 0;
  bool augmented_lagrangian = true;  // merit function: augmented Lagrangian, else exact penalty
  bool full_matrix = true;           // B full, else factors L, D and the Cholesky factor
  bool* ACTIVE = nullptr;            // at least 2 * MMAX flags
  double* W = nullptr;               // real work area of length LWA
  int LWA = 0;
  int* IW = nullptr;  // integer work area of length LKWA
  int LKWA = 0;
};

struct SqpRunResult {
  SqpStatus status = SqpStatus::kConverged;
  SqpStop stop = SqpStop::kNotStarted;
  int subproblem_code = 0;
  int ITER = 0;
  int NFUNC = 0;
  int NGRAD = 0;
  int NQL = 0;
  // The last Kuhn-Tucker measure and summed violation, and the bounds the
  // stopping tests hold them to.
  double KT = 0.0, KT_limit = 0.0, SCV = 0.0, SCV_limit = 0.0;
};

// Reals of the real work area that a run uses for its own vectors; the rest
// of the area, up to LWA, is the subproblem solver's.
constexpr int sqp_run_real_length(int MMAX, int M, int N) { return 22 * N + 9 * M + MMAX + 13; }
// Integers of the integer work area kept by a run before the subproblem
// solver's part, which starts at entry 18.
inline constexpr int kSqpRunIntegerLength = 17;

// Runs the iteration from X until it converges or fails; returns how it
// ended, the stopping test that ended it and the counters of the run, which are also stored
// in IW(1..4) as NFUNC, NGRAD, ITER, NQL. F, G and U are unscaled on
// return.
SqpRunResult SQPRUN(const SqpRunArgs& args);

}  // namespace helixor

#endif  // HELIXOR_OPTIMISER_SQP_ITERATION_H_

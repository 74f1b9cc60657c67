/*
 * Checks the sizes, lays out the caller's work areas, runs QPDUAL on them and turns its status
 * into a result code, optional messages and the multiplier vector u. Both entry points go through
 * the local solve: QPSOLV keeps mmax real positions for the negated constants, solve_qp only m.
 * The first integer element carries the matrix-form flag in and is then overwritten by the active
 * list, so it has to be set again before each call.
 */
#include "qp/qpsolv.h"

#include <algorithm>

#include "qp/qpdual.h"
#include "qp/qpsolv_internal.h"
#include "support/fields.h"

namespace helixor {
namespace {

// Diagonal increases from this size on are not reported.
constexpr double kLargestReportedIncrease = 1000.0;
constexpr int kActivePerLine = 10;

// One solve on the caller's storage. reserved is the number of real work
// positions kept for -b in front of the algorithm's work area. units ==
// nullptr prints nothing. On return diag holds the diagonal increase and
// nact the number of active constraints (0 when nothing was computed).
void solve(Units* units, int m, int me, int mmax, int n, int nmax, int mnn, double* c,
           const double* d, const double* a, const double* b, const double* xl, const double* xu,
           double* x, double* u, int iout, int& ifail, int iprint, double* war, int lwar,
           int reserved, int* iwar, int liwar, int iteration_limit, double& diag, int& nact) {
  diag = 0.0;
  nact = 0;
  auto print = [&](std::string_view record) {
    if (units != nullptr) units->write(iout, record);
  };

  // Sizes the work areas cannot make sense of: nothing is computed.
  if (n < 1 || m < 0 || me < 0 || me > m || mmax < m || nmax < n) {
    ifail = kQpWorkAreaTooShort;
    return;
  }
  // Covers qpdual_work_length for every n <= nmax. With nmax = n = 5 this gives 37 + 50 + m = 87 +
  // m, against the 70 + m that QPDUAL uses.
  const int lw = (3 * nmax * nmax) / 2 + 10 * nmax + m;
  if (reserved + 1 + lw > lwar) {
    ifail = kQpWorkAreaTooShort;
    if (iprint > 0) {
      print("");
      print(Line(" ***QL: LWAR=").i(lwar, 3).a(" TOO SMALL"));
    }
    return;
  }
  if (n > liwar) {
    ifail = kQpWorkAreaTooShort;
    if (iprint > 0) {
      print("");
      print(Line(" ***QL: LIWAR=").i(liwar, 3).a(" TOO SMALL"));
    }
    return;
  }
  if (m + 2 * n > mnn) {
    ifail = kQpWorkAreaTooShort;
    if (iprint > 0) {
      print("");
      print(Line(" ***QL: MNN=").i(mnn, 3).a(" TOO SMALL"));
    }
    return;
  }

  // Read before the call, because QPDUAL receives iwar as its active list and writes over the
  // flag.
  const bool full_matrix = iwar[0] == 1;
  const int maxit = iteration_limit > 0 ? iteration_limit : 40 * (m + n);
  // QPDUAL takes a'x >= b while the caller states a'x + b >= 0, so the constant changes sign: x -
  // 3 >= 0 arrives as b = -3 and is passed as 3. Needs reserved >= m, or the work area would
  // overlap these values.
  for (int j = 0; j < m; ++j) war[j] = -b[j];
  double* work = war + reserved;

  int info = 0;
  QPDUAL(n, m, me, mmax, m + n, nmax, full_matrix, a, war, d, c, xl, xu, x, nact, iwar, maxit,
         kMachinePrecision, info, diag, work, lw);

  ifail = kQpSolved;
  if (info == kQpDualIterationLimit) {
    ifail = kQpTooManyIterations;
    print("");
    print(Line().x(8).a("***QL: TOO MANY ITERATIONS (MORE THAN").i(maxit, 6).a(")"));
    return;
  }
  if (info == kQpDualAccuracy) {
    ifail = kQpAccuracyInsufficient;
    if (iprint > 0) {
      print("");
      print(Line().x(8).a("***QL: ACCURACY INSUFFICIENT TO ATTAIN CONVERGENCE"));
    }
    return;
  }

  // The range test comes before the cast, which is undefined for values an int cannot hold. The
  // fraction is cut off: 2.7 is reported as 2, and 0.4 gives no message.
  const int times = diag > 0.0 && diag < kLargestReportedIncrease ? static_cast<int>(diag) : 0;
  if (iprint > 0 && times > 0) {
    print("");
    print(Line().x(8).a("***QL: MATRIX G WAS ENLARGED").i(times, 3).a("-TIMES BY UNITMATRIX"));
  }

  if (info < 0) {
    // info is -k here, so constraint 3 gives 10 + 3 = 13; as k starts at 1, these codes stay clear
    // of 0, 1, 2 and 5.
    ifail = kQpInconsistentBase - info;
    if (nact > 0 && iprint >= 3) {
      print("");
      print(Line().x(8).a("***QL: CONSTRAINT ").i(-info, 5).a(" NOT CONSISTENT TO "));
      for (int first = 0; first < nact; first += kActivePerLine) {
        Line line;
        line.x(10);
        const int last = std::min(nact, first + kActivePerLine);
        for (int i = first; i < last; ++i) line.i(iwar[i], 5);
        print(line);
      }
    }
    return;
  }

  // Reached only on success. All mnn entries are cleared first, since the loop below fills in the
  // active constraints alone.
  for (int k = 0; k < mnn; ++k) u[k] = 0.0;
  // Constraint numbers count from 1. With m = 2 and n = 3, the upper bound of variable 1 is number
  // 6 and its multiplier goes to u[5].
  for (int i = 0; i < nact; ++i) u[iwar[i] - 1] = work[i];
}

}  // namespace

void QPSOLV(Units& units, int m, int me, int mmax, int n, int nmax, int mnn, double* c,
            const double* d, const double* a, const double* b, const double* xl, const double* xu,
            double* x, double* u, int iout, int& ifail, int iprint, double* war, int lwar,
            int* iwar, int liwar) {
  double diag = 0.0;
  int nact = 0;
  solve(&units, m, me, mmax, n, nmax, mnn, c, d, a, b, xl, xu, x, u, iout, ifail, iprint, war, lwar,
        mmax, iwar, liwar, /*iteration_limit=*/0, diag, nact);
}

QpReport solve_qp(const QpProblem& problem, std::span<double> x, std::span<double> u,
                  std::span<double> real_work, std::span<int> integer_work,
                  const QpOptions& options) {
  QpReport report;
  const int n = problem.n;
  const int m = problem.m;
  // The length of x is not passed on to solve, so it is checked here; the integer area must have
  // an element before the flag is stored. The default report already says kWorkAreaTooShort.
  if (n < 1 || static_cast<int>(x.size()) < n || integer_work.empty()) return report;
  integer_work[0] = problem.c_is_factor ? 0 : 1;

  double diag = 0.0;
  int nact = 0;
  int code = kQpWorkAreaTooShort;
  solve(options.units, m, problem.me, problem.lda, n, problem.ldc, static_cast<int>(u.size()),
        problem.c, problem.d, problem.a, problem.b, problem.xl, problem.xu, x.data(), u.data(),
        options.unit, code, options.print_level, real_work.data(),
        static_cast<int>(real_work.size()), m, integer_work.data(),
        static_cast<int>(integer_work.size()), options.iteration_limit, diag, nact);

  report.code = code;
  report.diagonal_increase = diag;
  switch (code) {
    case kQpSolved:
      report.status = QpStatus::kSolved;
      break;
    case kQpTooManyIterations:
      report.status = QpStatus::kTooManyIterations;
      break;
    case kQpAccuracyInsufficient:
      report.status = QpStatus::kAccuracyInsufficient;
      break;
    case kQpWorkAreaTooShort:
      report.status = QpStatus::kWorkAreaTooShort;
      break;
    default:
      report.status = QpStatus::kInconsistent;
      report.inconsistent_constraint = code - kQpInconsistentBase;
      break;
  }
  // After a size failure the integer area holds no active list, so the view stays empty. Otherwise
  // it shows the list as QPDUAL left it, also for unsolved problems.
  if (code != kQpWorkAreaTooShort)
    report.active = integer_work.first(static_cast<std::size_t>(nact));
  return report;
}

}  // namespace helixor

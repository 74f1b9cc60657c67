#include "optimiser/gradient.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace helixor {
namespace {

// F and the rows ACTIVE(j) of G at X with X(i) moved by h (WORK gets G).
double shifted(NlpProblem& problem, EvaluationObserver* observer, int MMAX, int N, double* X, int i,
               double h, const bool* ACTIVE, double* WORK) {
  const auto rows = static_cast<std::size_t>(MMAX);
  const double saved = X[i - 1];
  X[i - 1] = saved + h;
  int m_reported = 0;
  int nec_reported = 0;
  int n_reported = 0;
  double f = 0.0;
  announce(observer, EvaluationRole::kSilent);
  problem.evaluate(m_reported, nec_reported, n_reported, f, {WORK, rows},
                   {X, static_cast<std::size_t>(N)}, {ACTIVE, rows});
  X[i - 1] = saved;
  return f;
}

}  // namespace

int NLGRAD(NlpProblem& problem, EvaluationObserver* observer, int M, int /*NEC*/, int MMAX, int N,
           double F, const double* G, double* DF, double* DG, double* X, const double* XL,
           const double* XU, const bool* ACTIVE, double* WORK, DifferenceForm form) {
  int steps = 0;
  for (int i = 1; i <= N; ++i) {
    const double width = XU[i - 1] - XL[i - 1];
    const double x = X[i - 1];
    const bool central = form == DifferenceForm::kCentral &&
                         x - kCentralStep * width >= XL[i - 1] &&
                         x + kCentralStep * width <= XU[i - 1];
    if (central) {
      const double h = kCentralStep * width;
      const double f_up = shifted(problem, observer, MMAX, N, X, i, h, ACTIVE, WORK);
      for (int j = 1; j <= M; ++j) {
        if (ACTIVE[j - 1]) DG[(i - 1) * MMAX + (j - 1)] = WORK[j - 1];
      }
      const double f_down = shifted(problem, observer, MMAX, N, X, i, -h, ACTIVE, WORK);
      // A step of a function within h of X shows as a second difference as
      // large as the first ones; the quotient across it would be the step
      // divided by h. The one-sided quotients of the side that does not
      // reach the step (where that function changes less) are the
      // gradients of the smooth piece X lies on.
      double worst = 0.0;
      bool forward = true;
      auto check = [&](double up, double at, double down) {
        const double second = std::fabs(up - 2.0 * at + down);
        const double size = second / std::max(1.0, std::fabs(at));
        if (size > kStepSize && second > 0.5 * std::fabs(up - down) && size > worst) {
          worst = size;
          forward = std::fabs(up - at) <= std::fabs(at - down);
        }
      };
      check(f_up, F, f_down);
      for (int j = 1; j <= M; ++j) {
        if (ACTIVE[j - 1]) check(DG[(i - 1) * MMAX + (j - 1)], G[j - 1], WORK[j - 1]);
      }
      const bool step = worst > 0.0;
      if (!step) {
        // (F(x + h) - F(x - h)) / 2h: the first-order error of the one-sided
        // quotient cancels.
        DF[i - 1] = (f_up - f_down) / (2.0 * h);
        for (int j = 1; j <= M; ++j) {
          double& dg = DG[(i - 1) * MMAX + (j - 1)];
          if (ACTIVE[j - 1]) dg = (dg - WORK[j - 1]) / (2.0 * h);
        }
        continue;
      }
      steps = steps + 1;
      DF[i - 1] = forward ? (f_up - F) / h : (F - f_down) / h;
      for (int j = 1; j <= M; ++j) {
        double& dg = DG[(i - 1) * MMAX + (j - 1)];
        if (ACTIVE[j - 1]) dg = forward ? (dg - G[j - 1]) / h : (G[j - 1] - WORK[j - 1]) / h;
      }
      continue;
    }
    double h = kForwardStep * width;
    if (x + h > XU[i - 1]) h = -h;
    const double f_step = shifted(problem, observer, MMAX, N, X, i, h, ACTIVE, WORK);
    DF[i - 1] = (f_step - F) / h;
    for (int j = 1; j <= M; ++j) {
      if (ACTIVE[j - 1]) DG[(i - 1) * MMAX + (j - 1)] = (WORK[j - 1] - G[j - 1]) / h;
    }
  }
  return steps;
}

}  // namespace helixor

#include "optimiser/gradient.h"

#include <cstddef>

namespace helixor {

void NLGRAD(NlpProblem& problem, int print_flag, int M, int /*NEC*/, int MMAX, int N, double F,
            const double* G, double* DF, double* DG, double* X, const double* XL, const double* XU,
            const bool* ACTIVE, double* WORK) {
  const auto rows = static_cast<std::size_t>(MMAX);
  for (int i = 1; i <= N; ++i) {
    const double saved = X[i - 1];
    double h = 0.001 * (XU[i - 1] - XL[i - 1]);
    if (saved + h > XU[i - 1]) h = -h;
    X[i - 1] = saved + h;
    int m_reported = 0;
    int nec_reported = 0;
    int n_reported = 0;
    double f_step = 0.0;
    problem.evaluate(print_flag, m_reported, nec_reported, n_reported, f_step, {WORK, rows},
                     {X, static_cast<std::size_t>(N)}, {ACTIVE, rows});
    DF[i - 1] = (f_step - F) / h;
    for (int j = 1; j <= M; ++j) {
      if (ACTIVE[j - 1]) DG[(i - 1) * MMAX + (j - 1)] = (WORK[j - 1] - G[j - 1]) / h;
    }
    X[i - 1] = saved;
  }
}

}  // namespace helixor

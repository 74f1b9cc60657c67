#include "optimiser/ldl_update.h"

#include "support/precision.h"

namespace helixor {

void LDLUPD(int N, int NMAX, double* A, double* D, double* Z, double* W) {
  auto L = [A, NMAX](int r, int j) -> double& { return A[(j - 1) * NMAX + (r - 1)]; };
  auto z = [Z](int k) -> double& { return Z[k - 1]; };
  auto w = [W](int k) -> double& { return W[k - 1]; };

  // Rank-one increase with z. When the pivot grows by more than a factor 4
  // the column is updated in the form that keeps the rounding errors small.
  double t = 1.0;
  for (int j = 1; j <= N; ++j) {
    const double p = z(j);
    const double d = D[j - 1];
    const double t_new = t + p * p / d;
    const double alpha = t_new / t;
    const double d_new = alpha * d;
    const double beta = p / (d * t_new);
    if (d_new > 4.0 * d) {
      for (int r = j + 1; r <= N; ++r) {
        const double q = L(r, j);
        L(r, j) = beta * z(r) + q / alpha;
        z(r) = z(r) - p * q;
      }
    } else {
      for (int r = j + 1; r <= N; ++r) {
        z(r) = z(r) - p * L(r, j);
        L(r, j) = L(r, j) + beta * z(r);
      }
    }
    D[j - 1] = d_new;
    t = t_new;
  }

  // Rank-one decrease with w: solve L*p = w, then sweep backwards.
  double s = 0.0;
  for (int j = 1; j <= N; ++j) {
    double p = w(j);
    for (int k = 1; k < j; ++k) p = p - L(j, k) * z(k);
    z(j) = p;
    s = s + p * p / D[j - 1];
  }
  t = 1.0 - s;
  if (t <= kMachinePrecision) t = kMachinePrecision;
  for (int j = N; j >= 1; --j) {
    const double p = z(j);
    const double d = D[j - 1];
    const double t_new = p * p / d + t;
    const double alpha = t / t_new;
    const double d_new = alpha * d;
    const double beta = -p / (d * t);
    w(j) = p;
    for (int r = j + 1; r <= N; ++r) {
      const double q = L(r, j);
      L(r, j) = q + beta * w(r);
      w(r) = w(r) + p * q;
    }
    D[j - 1] = d_new;
    t = t_new;
  }
}

}  // namespace helixor

#include "optimiser/merit.h"

#include <algorithm>
#include <cmath>

namespace helixor {
namespace {

// 1-based views of the 0-based argument arrays.
struct MeritArgs {
  int M, NEC, MMAX, N, MNN;
  double ACC;
  double* R;
  double F;
  const double* DF;
  const double* G;
  const double* DG;
  const double* V;
  const double* U;
  const double* X;
  const double* XL;
  const double* XU;
  double* DPHI;
  bool* ACTIVE;

  double r(int k) const { return R[k - 1]; }
  double v(int k) const { return V[k - 1]; }
  double u(int k) const { return U[k - 1]; }
  double g(int j) const { return G[j - 1]; }
  double dg(int j, int i) const { return DG[(i - 1) * MMAX + (j - 1)]; }
  double x(int i) const { return X[i - 1]; }
  double lower_slack(int i) const { return X[i - 1] - XL[i - 1]; }
  double upper_slack(int i) const { return XU[i - 1] - X[i - 1]; }
  bool& active(int k) const { return ACTIVE[k - 1]; }
  double& dphi(int k) const { return DPHI[k - 1]; }
};

// Gradient rows of the augmented Lagrangian: an inequality whose estimate
// is zero and which is satisfied by more than ACC does not need one.
void gradient_active_set(const MeritArgs& a) {
  for (int j = a.NEC + 1; j <= a.M; ++j) {
    a.active(j) = !(a.v(j) == 0.0 && a.g(j) > a.ACC);
  }
}

// A constraint counts in the augmented Lagrangian unless it is an
// inequality with g > v/r (its quadratic term would then be past its
// minimum).
bool counted(double g, double v, double r) { return g <= v / r; }

void merit_active_set(const MeritArgs& a) {
  for (int j = 1; j <= a.M; ++j) {
    a.active(a.M + j) = true;
    if (j > a.NEC && !counted(a.g(j), a.v(j), a.r(j))) a.active(a.M + j) = false;
  }
}

// One term of the augmented Lagrangian for a constraint value g with
// estimate v and penalty r.
double lagrangian_term(bool is_active, double g, double v, double r) {
  if (is_active) return (v - 0.5 * r * g) * g;
  return 0.5 * (v * v) / r;
}

double augmented_lagrangian_value(const MeritArgs& a) {
  merit_active_set(a);
  const int M = a.M;
  const int N = a.N;
  double phi = a.F;
  for (int j = 1; j <= M; ++j) {
    phi = phi - lagrangian_term(a.active(M + j), a.g(j), a.v(j), a.r(j));
  }
  for (int i = 1; i <= N; ++i) {
    const int lo = M + i;
    const int up = M + N + i;
    double g = a.lower_slack(i);
    phi = phi - lagrangian_term(counted(g, a.v(lo), a.r(lo)), g, a.v(lo), a.r(lo));
    g = a.upper_slack(i);
    phi = phi - lagrangian_term(counted(g, a.v(up), a.r(up)), g, a.v(up), a.r(up));
  }
  return phi;
}

void augmented_lagrangian_gradient(const MeritArgs& a) {
  merit_active_set(a);
  const int M = a.M;
  const int N = a.N;
  for (int i = 1; i <= N; ++i) {
    double s = a.DF[i - 1];
    for (int j = 1; j <= M; ++j) {
      if (a.active(M + j)) s = s - (a.v(j) - a.r(j) * a.g(j)) * a.dg(j, i);
    }
    const int lo = M + i;
    const int up = M + N + i;
    double g = a.lower_slack(i);
    if (counted(g, a.v(lo), a.r(lo))) s = s + (-a.v(lo) + a.r(lo) * g);
    g = a.upper_slack(i);
    if (counted(g, a.v(up), a.r(up))) s = s + (a.v(up) - a.r(up) * g);
    a.dphi(i) = s;
  }
  for (int j = 1; j <= M; ++j) {
    a.dphi(N + j) = a.active(M + j) ? -a.g(j) : -a.v(j) / a.r(j);
  }
  for (int i = 1; i <= N; ++i) {
    const int lo = M + i;
    const int up = M + N + i;
    double g = a.lower_slack(i);
    a.dphi(N + lo) = counted(g, a.v(lo), a.r(lo)) ? -g : -a.v(lo) / a.r(lo);
    g = a.upper_slack(i);
    a.dphi(N + up) = counted(g, a.v(up), a.r(up)) ? -g : -a.v(up) / a.r(up);
  }
}

// Penalties from the subproblem multipliers U: large enough for the step to
// be a descent direction, never shrinking faster than to ITER * sqrt(R).
void augmented_lagrangian_penalty(const MeritArgs& a, const double* work) {
  const double dbd = work[0];
  const double delta = work[1];
  const double limit = work[2];
  const double iter = work[3];
  double c = limit;
  if (dbd > kMachinePrecision * kMachinePrecision) c = 2.0 * a.M / ((1.0 - delta) + dbd);
  for (int k = 1; k <= a.MNN; ++k) {
    const double du = a.u(k) - a.v(k);
    const double rk = a.r(k);
    a.R[k - 1] = std::max(std::min(c * (du * du), limit), std::min(rk, iter * std::sqrt(rk)));
  }
}

// Violation of row j measured by the exact penalty function.
double violation(const MeritArgs& a, int j) {
  if (j <= a.NEC || a.g(j) <= 0.0) return std::fabs(a.g(j));
  return 0.0;
}

double exact_penalty_value(const MeritArgs& a) {
  double phi = a.F;
  for (int j = 1; j <= a.M; ++j) phi = phi + a.r(j) * violation(a, j);
  return phi;
}

void exact_penalty_gradient(const MeritArgs& a) {
  const int N = a.N;
  for (int k = 1; k <= a.MNN; ++k) a.dphi(N + k) = 0.0;
  for (int i = 1; i <= N; ++i) {
    double s = a.DF[i - 1];
    for (int j = 1; j <= a.M; ++j) {
      double sign = 0.0;
      if (a.g(j) <= 0.0) {
        sign = -1.0;
      } else if (j <= a.NEC) {
        sign = 1.0;
      }
      s = s + sign * a.r(j) * a.dg(j, i);
    }
    a.dphi(i) = s;
  }
}

}  // namespace

void MERITF(int MODE, int M, int NEC, int MMAX, int N, int MNN, int /*NMNN*/, double ACC, double* R,
            double F, const double* DF, const double* G, const double* DG, const double* V,
            const double* U, const double* X, const double* XL, const double* XU, double& PHI,
            double* DPHI, bool* ACTIVE, int /*LACTIV*/, const double* WORK, int /*LWORK*/) {
  const MeritArgs a{M, NEC, MMAX, N, MNN, ACC, R, F, DF, G, DG, V, U, X, XL, XU, DPHI, ACTIVE};
  switch (MODE) {
    case kPenaltyUpdate:
      augmented_lagrangian_penalty(a, WORK);
      break;
    case kValue:
      PHI = augmented_lagrangian_value(a);
      break;
    case kGradient:
      augmented_lagrangian_gradient(a);
      break;
    case kGradientActiveSet + kExactPenaltyModes:
      for (int j = 1; j <= M; ++j) a.active(j) = true;
      break;
    case kPenaltyUpdate + kExactPenaltyModes:
      // Never below |U(k)|; a larger penalty moves halfway towards it.
      for (int k = 1; k <= MNN; ++k) {
        const double au = std::fabs(a.u(k));
        R[k - 1] = std::max(au, (a.r(k) + au) / 2.0);
      }
      break;
    case kValue + kExactPenaltyModes:
      PHI = exact_penalty_value(a);
      break;
    case kGradient + kExactPenaltyModes:
      exact_penalty_gradient(a);
      break;
    case kGradientActiveSet:
    default:
      gradient_active_set(a);
      break;
  }
}

void LINSRC(double& ALPHA, double ALPHA_MAX, double PHI, double& DPHI, double MU, double BETA,
            int& I, int MAXFUN, int& IFLISE, double* WORK) {
  double& phi0 = WORK[0];
  double& factor = WORK[1];
  if (IFLISE != kLineSearchTrial) {
    phi0 = PHI;
    I = 0;
    ALPHA = ALPHA_MAX;
    factor = ALPHA;
  } else {
    // The budget is checked before the acceptance test: the MAXFUN-th trial
    // is evaluated but never accepted.
    if (I >= MAXFUN) {
      IFLISE = kLineSearchExhausted;
      return;
    }
    const double decrease = PHI - phi0;
    if (decrease <= MU * DPHI) {
      IFLISE = kLineSearchAccepted;
      return;
    }
    // Minimiser of the quadratic through phi(0), its slope and the trial
    // value, as a fraction of the current step.
    factor = std::max(BETA, 0.5 * DPHI / (DPHI - decrease));
    ALPHA = factor * ALPHA;
  }
  I = I + 1;
  DPHI = DPHI * factor;
  IFLISE = kLineSearchTrial;
}

}  // namespace helixor

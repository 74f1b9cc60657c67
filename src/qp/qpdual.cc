#include "qp/qpdual.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace helixor {
namespace {

// Rounding tests: a quantity q is negligible against a reference r when
// r + 0.1|q| == r or r + 0.2|q| == r + 0.1|q| in floating point.
constexpr double kErrorFactor = 1.5;
constexpr double kTenth = 0.1;
constexpr double kFifth = 0.2;
// Iterations between two checks that the objective increases.
constexpr int kCheckInterval = 3;
// x is taken to have shrunk (restart from 0) below this fraction of its
// largest magnitude so far.
constexpr double kShrinkRatio = 0.01;
// Factor mode keeps the magnitude estimate in range by rescaling it.
constexpr double kMagnitudeLimit = 1.0e-30;
constexpr double kMagnitudeScale = 1.0e-10;
// Relative size below which a coefficient of the representation of a normal
// by the active normals is taken as rounding noise.
constexpr double kCoefficientNoise = 1.0e-13;
// The diagonal enlargement is doubled before it is applied.
constexpr double kEnlargementFactor = 2.0;

// A Givens rotation of a pair (alpha, beta), formed with the larger entry
// divided out before squaring so that neither square over- nor underflows.
struct Rotation {
  double c = 1.0;
  double s = 0.0;
  double length = 0.0;

  static Rotation of(double alpha, double beta) {
    Rotation r;
    const double t = std::max(std::fabs(alpha), std::fabs(beta));
    if (t == 0.0) return r;
    const double at = alpha / t;
    const double bt = beta / t;
    r.length = t * std::sqrt(at * at + bt * bt);
    r.c = alpha / r.length;
    r.s = beta / r.length;
    return r;
  }
  // (p, r) -> (c p + s r, c r - s p)
  void apply(double& p, double& r) const {
    const double np = c * p + s * r;
    r = c * r - s * p;
    p = np;
  }
};

bool negligible(double q, double reference) {
  const double aq = std::fabs(q);
  return reference + kTenth * aq <= reference || reference + kFifth * aq <= reference + kTenth * aq;
}

// The steps of the dual iteration; each returns the next one.
enum class Step {
  kStartAtZero,        // x = 0, then onto the active constraints
  kResiduals,          // gradient and constraint residuals at the current x
  kShiftOntoActive,    // move x onto the active constraints
  kFreeStep,           // minimise in the directions free of them
  kMultipliers,        // correct the active multipliers
  kMagnitude,          // magnitude estimate of x
  kDropNegative,       // drop an inequality with a negative multiplier
  kChooseViolated,     // most violated constraint, or convergence
  kObjectiveCheck,     // periodic check that the objective increases
  kSaveIterate,        // keep x for the next check
  kCountIteration,     // iteration limit
  kEntryDirection,     // scalar products of the entering normal with Z
  kScreenDependence,   // cheap linear-dependence screening
  kFullTest,           // componentwise linear-dependence test
  kDependent,          // the entering normal depends on the active ones
  kStepToConstraint,   // step length, limited by the active multipliers
  kMove,               // take the primal step
  kUpdateMultipliers,  // take the dual step, drop a limiting constraint
  kAddConstraint,      // make the entering constraint active
  kEndOfPass,          // solution found: one refinement pass, then return
  kReturn,
};

class DualActiveSet {
 public:
  DualActiveSet(int n, int m, int me, int mmax, int nmax, bool lql, const double* a,
                const double* b, const double* grad, double* g, const double* xl, const double* xu,
                double* x, int& nact, int* iact, int maxit, double eps, int& info, double& diag,
                double* w)
      : n_(n),
        m_(m),
        me_(me),
        mmax_(mmax),
        nmax_(nmax),
        full_(lql),
        a_(a),
        b_(b),
        grad_(grad),
        g_(g),
        xl_(xl),
        xu_(xu),
        x_(x),
        q_(nact),
        active_(iact),
        maxit_(maxit),
        eps_(eps),
        info_(info),
        diag_(diag),
        w_(w) {
    z0_ = nmax_;
    r0_ = z0_ + nmax_ * nmax_;
    r_end_ = r0_ + nmax_ * (nmax_ + 3) / 2;
    v0_ = r_end_;
    d0_ = v0_ + nmax_;
    xs0_ = d0_ + nmax_;
    rho0_ = xs0_ + nmax_;
  }

  void run() {
    q_ = 0;
    diag_ = 0.0;
    if (!scale_constraints()) return;
    if (full_) {
      factorise_with_enlargement();
    } else {
      for (int j = 1; j <= n_; ++j)
        for (int i = 1; i <= j; ++i) R(i, j) = G(i, j);
    }
    invert_factor();
    iterations_ = 1;
    refinements_ = 0;
    check_counter_ = -std::max(10, n_);

    Step step = Step::kStartAtZero;
    while (step != Step::kReturn) step = next(step);
    finish();
  }

 private:
  // ---- storage, 1-based as the algorithm counts ----
  double G(int i, int j) const { return g_[(j - 1) * nmax_ + (i - 1)]; }
  double& Gdiag(int i) { return g_[(i - 1) * nmax_ + (i - 1)]; }
  double A(int k, int i) const { return a_[(i - 1) * mmax_ + (k - 1)]; }
  double& u(int i) { return w_[i - 1]; }
  // Z is n x n with column length n inside a block of nmax * nmax.
  double& Z(int i, int j) { return w_[z0_ + (i - 1) + (j - 1) * n_]; }
  // R packed by columns: R(i, j), i <= j.
  double& R(int i, int j) { return w_[r0_ + j * (j - 1) / 2 + (i - 1)]; }
  double& s(int i) { return w_[s0_ + (i - 1)]; }
  double& v(int i) { return w_[v0_ + (i - 1)]; }
  double& dd(int i) { return w_[d0_ + (i - 1)]; }
  double& xs(int i) { return w_[xs0_ + (i - 1)]; }
  double& rho(int k) { return w_[rho0_ + (k - 1)]; }
  double& x(int i) { return x_[i - 1]; }
  int& L(int i) { return active_[i - 1]; }

  // ---- constraint numbering ----
  bool general(int k) const { return k <= m_; }
  int variable(int k) const { return k > m_ + n_ ? k - m_ - n_ : k - m_; }
  bool upper(int k) const { return k > m_ + n_; }
  // One scaling entry per general constraint, one per variable.
  int rho_index(int k) const { return general(k) ? k : m_ + variable(k); }
  // Right-hand side in the form normal'x >= rhs.
  double rhs(int k) const {
    if (general(k)) return b_[k - 1];
    return upper(k) ? -xu_[variable(k) - 1] : xl_[variable(k) - 1];
  }
  // Euclidean length of the normal of constraint k (rho holds its
  // reciprocal, negated while the constraint is active).
  double normal_length(int k) { return general(k) ? 1.0 / std::fabs(rho(k)) : 1.0; }
  // Component i of the normal of constraint k.
  double normal(int k, int i) const {
    if (general(k)) return A(k, i);
    if (variable(k) != i) return 0.0;
    return upper(k) ? -1.0 : 1.0;
  }

  Step next(Step step) {
    switch (step) {
      case Step::kStartAtZero:
        return start_at_zero();
      case Step::kResiduals:
        return residuals();
      case Step::kShiftOntoActive:
        return shift_onto_active();
      case Step::kFreeStep:
        return free_step();
      case Step::kMultipliers:
        return multipliers();
      case Step::kMagnitude:
        return magnitude_step();
      case Step::kDropNegative:
        return drop_negative();
      case Step::kChooseViolated:
        return choose_violated();
      case Step::kObjectiveCheck:
        return objective_check();
      case Step::kSaveIterate:
        return save_iterate();
      case Step::kCountIteration:
        return count_iteration();
      case Step::kEntryDirection:
        return entry_direction();
      case Step::kScreenDependence:
        return screen_dependence();
      case Step::kFullTest:
        return full_test();
      case Step::kDependent:
        return dependent();
      case Step::kStepToConstraint:
        return step_to_constraint();
      case Step::kMove:
        return move();
      case Step::kUpdateMultipliers:
        return update_multipliers();
      case Step::kAddConstraint:
        return add_constraint();
      case Step::kEndOfPass:
        return end_of_pass();
      case Step::kReturn:
        break;
    }
    return Step::kReturn;
  }

  // ---- preparation ----

  // rho_k = 1/|a_k|. A zero row is never selected when it holds trivially,
  // and ends the solve when it cannot hold.
  bool scale_constraints() {
    for (int k = 1; k <= m_; ++k) {
      double sum = 0.0;
      for (int i = 1; i <= n_; ++i) sum += A(k, i) * A(k, i);
      if (sum > 0.0) {
        rho(k) = 1.0 / std::sqrt(sum);
      } else if (b_[k - 1] == 0.0) {
        rho(k) = 0.0;
      } else {
        info_ = -k;
        if (k <= me_ || b_[k - 1] > 0.0) return false;
        rho(k) = 0.0;  // 0 >= b with b < 0 holds; the status is reset later
      }
    }
    // Crossed bounds xl > xu cannot hold together. The variable's bounds
    // share one scaling entry, so once one of them is active the other is
    // never tested: the conflict is reported here, against the upper bound.
    for (int j = 1; j <= n_; ++j) {
      rho(m_ + j) = 1.0;
      if (xl_[j - 1] > xu_[j - 1]) {
        info_ = -(m_ + n_ + j);
        return false;
      }
    }
    return true;
  }

  // Cholesky factor of G + diag I in the R block. diag starts from a bound
  // on the most negative eigenvalue (from the diagonal and each 2 x 2 principal
  // minor) and grows whenever a pivot falls below eps, by an estimate of the
  // shortfall along the null vector of the failed leading block.
  void factorise_with_enlargement() {
    for (int i = 1; i <= n_; ++i) dd(i) = Gdiag(i);
    for (int i = 1; i <= n_; ++i) {
      diag_ = std::max(diag_, eps_ - dd(i));
      for (int j = i + 1; j <= n_; ++j) {
        double gamma = -std::min(dd(i), dd(j));
        const double beta = std::fabs(dd(i) - dd(j)) + std::fabs(G(i, j));
        if (beta > 0.0) gamma = gamma + G(i, j) * G(i, j) / beta;
        diag_ = std::max(diag_, gamma);
      }
    }
    for (;;) {
      if (diag_ > 0.0) {
        diag_ = kEnlargementFactor * diag_;
        for (int i = 1; i <= n_; ++i) Gdiag(i) = dd(i) + diag_;
      }
      double tau = 0.0;
      const int failed = cholesky(tau);
      if (failed == 0) return;
      // omega solves the failed leading block with omega(j) = 1; the u block
      // is scratch until the iteration starts.
      u(failed) = 1.0;
      double sumsq = 1.0;
      for (int k = failed - 1; k >= 1; --k) {
        double sum = 0.0;
        for (int i = k + 1; i <= failed; ++i) sum += R(k, i) * u(i);
        u(k) = -sum / R(k, k);
        sumsq += u(k) * u(k);
      }
      diag_ = diag_ + eps_ - tau / sumsq;
    }
  }

  // Factorises the current G into R; returns 0, or the column whose pivot
  // fell below eps (with that pivot in tau).
  int cholesky(double& tau) {
    for (int j = 1; j <= n_; ++j) {
      for (int i = 1; i <= j; ++i) {
        double sum = 0.0;
        for (int k = 1; k < i; ++k) sum += R(k, i) * R(k, j);
        tau = G(i, j) - sum;
        if (i < j) R(i, j) = tau / R(i, i);
      }
      if (tau < eps_) return j;
      R(j, j) = std::sqrt(tau);
    }
    return 0;
  }

  // Z = R^-1, so that G^-1 = Z Z'.
  void invert_factor() {
    for (int i = 1; i <= n_; ++i) {
      for (int j = 1; j < i; ++j) Z(i, j) = 0.0;
      Z(i, i) = 1.0 / R(i, i);
      for (int j = i + 1; j <= n_; ++j) {
        double sum = 0.0;
        for (int k = i; k < j; ++k) sum += Z(i, k) * R(k, j);
        Z(i, j) = -sum / R(j, j);
      }
    }
  }

  // ---- products with G in either mode ----

  // v = grad + G x.
  void gradient_at_x() {
    if (full_) {
      for (int i = 1; i <= n_; ++i) {
        double sum = 0.0;
        for (int j = 1; j <= n_; ++j) sum += G(i, j) * x(j);
        v(i) = grad_[i - 1] + sum;
      }
      return;
    }
    // G x = R'(R x), with R x formed in the d block.
    for (int i = 1; i <= n_; ++i) {
      double sum = 0.0;
      for (int j = i; j <= n_; ++j) sum += G(i, j) * x(j);
      dd(i) = sum;
    }
    for (int i = 1; i <= n_; ++i) {
      double sum = 0.0;
      for (int j = 1; j <= i; ++j) sum += G(j, i) * dd(j);
      v(i) = grad_[i - 1] + sum;
    }
  }

  // Magnitude estimate of x: sum of |x_i| (|g_i| + |G_ii x_i|), kept in
  // range in factor mode by rescaling. Updates xi and returns the estimate.
  double magnitude() {
    double sum = 0.0;
    for (int i = 1; i <= n_; ++i) {
      const double xv = x(i);
      sum += std::fabs(xv) * phi_ * (std::fabs(grad_[i - 1]) + std::fabs(G(i, i) * xv));
      if (!full_ && sum >= kMagnitudeLimit) {
        phi_ *= kMagnitudeScale;
        sum *= kMagnitudeScale;
        xi_ *= kMagnitudeScale;
      }
    }
    xi_ = std::max(xi_, sum);
    return sum;
  }

  // ---- the steps ----

  Step start_at_zero() {
    residual_kind_ = 1;
    s0_ = r_end_ - n_;
    for (int i = 1; i <= n_; ++i) {
      x(i) = 0.0;
      v(i) = grad_[i - 1];
    }
    for (int i = 1; i <= q_; ++i) {
      u(i) = 0.0;
      s(i) = rhs(L(i));
    }
    xi_ = 0.0;
    phi_ = 1.0;
    return q_ > 0 ? Step::kShiftOntoActive : Step::kFreeStep;
  }

  // v = grad + G x - (sum of u_i times the active normals); s = the amounts
  // by which the active constraints fail to hold.
  Step residuals() {
    residual_kind_ = 2;
    s0_ = r_end_ - n_;
    gradient_at_x();
    for (int i = 1; i <= q_; ++i) {
      const int k = L(i);
      if (general(k)) {
        double sum = 0.0;
        for (int j = 1; j <= n_; ++j) sum += A(k, j) * x(j);
        s(i) = b_[k - 1] - sum;
        const double ui = u(i);
        for (int j = 1; j <= n_; ++j) v(j) -= ui * A(k, j);
      } else {
        const int j = variable(k);
        if (upper(k)) {
          v(j) += u(i);
          s(i) = x(j) - xu_[j - 1];
        } else {
          v(j) -= u(i);
          s(i) = xl_[j - 1] - x(j);
        }
      }
    }
    return q_ == 0 ? Step::kFreeStep : Step::kShiftOntoActive;
  }

  // Solve R' s = s over the active part; dx = Z(:, 1..q) s moves x onto the
  // active constraints, and v follows with G dx. G dx is accumulated column
  // by column so that dx needs no storage of its own.
  Step shift_onto_active() {
    for (int i = 1; i <= q_; ++i) {
      double sum = 0.0;
      for (int j = 1; j < i; ++j) sum += R(j, i) * s(j);
      s(i) = (s(i) - sum) / R(i, i);
    }
    if (!full_)
      for (int i = 1; i <= n_; ++i) dd(i) = 0.0;
    for (int l = 1; l <= n_; ++l) {
      double dx = 0.0;
      for (int j = 1; j <= q_; ++j) dx += s(j) * Z(l, j);
      x(l) += dx;
      if (full_) {
        for (int i = 1; i <= n_; ++i) v(i) += G(i, l) * dx;
      } else {
        for (int i = 1; i <= l; ++i) dd(i) += G(i, l) * dx;
      }
    }
    if (!full_) {
      for (int i = 1; i <= n_; ++i) {
        double sum = 0.0;
        for (int j = 1; j <= i; ++j) sum += G(j, i) * dd(j);
        v(i) += sum;
      }
    }
    return Step::kFreeStep;
  }

  Step free_step() {
    for (int i = 1; i <= n_; ++i) {
      double sum = 0.0;
      for (int j = 1; j <= n_; ++j) sum += Z(j, i) * v(j);
      s(i) = sum;
    }
    if (q_ < n_) {
      for (int l = 1; l <= n_; ++l) {
        double sum = 0.0;
        for (int j = q_ + 1; j <= n_; ++j) sum += s(j) * Z(l, j);
        x(l) -= sum;
      }
    }
    info_ = kQpDualSolved;
    return q_ == 0 ? Step::kMagnitude : Step::kMultipliers;
  }

  // t = R^-1 s over the active part, held in v.
  void coefficients() {
    for (int i = q_; i >= 1; --i) {
      double sum = 0.0;
      for (int j = i + 1; j <= q_; ++j) sum += R(i, j) * v(j);
      v(i) = (s(i) - sum) / R(i, i);
    }
  }

  Step multipliers() {
    coefficients();
    for (int i = 1; i <= q_; ++i) u(i) += v(i);
    return Step::kMagnitude;
  }

  Step magnitude_step() {
    magnitude();
    // A refinement pass that has just restarted from x = 0 forms the
    // residuals at the new x before going on.
    if (residual_kind_ == refinements_) return Step::kResiduals;
    return Step::kDropNegative;
  }

  Step drop_negative() {
    for (int i = 1; i <= q_; ++i) {
      if (u(i) < 0.0 && L(i) > me_) {
        drop(i, false);
        return Step::kResiduals;
      }
    }
    return Step::kChooseViolated;
  }

  // The constraint with the largest violation scaled by its normal length;
  // equalities count with the absolute value. A general constraint's
  // violation must stand out of the rounding error of its terms. Ties keep
  // the earlier constraint, general ones coming before bounds.
  Step choose_violated() {
    double cstar = 0.0;
    kstar_ = 0;
    for (int k = 1; k <= m_; ++k) {
      if (!(rho(k) > 0.0)) continue;
      double sum = 0.0;
      for (int i = 1; i <= n_; ++i) sum += A(k, i) * x(i);
      const double r = sum - b_[k - 1];
      double sigma = -r * rho(k);
      if (k <= me_) sigma = std::fabs(sigma);
      if (sigma > cstar) {
        double sum_abs = 0.0;
        for (int i = 1; i <= n_; ++i) sum_abs += std::fabs(x(i) * A(k, i));
        const double tau = std::fabs(b_[k - 1]) + sum_abs;
        const double tau_a = tau + std::fabs(r);
        if (tau_a > tau && tau + kErrorFactor * std::fabs(r) > tau_a) {
          cstar = sigma;
          res_ = r;
          kstar_ = k;
        }
      }
    }
    for (int j = 1; j <= n_; ++j) {
      if (!(rho(m_ + j) > 0.0)) continue;
      double sigma = xl_[j - 1] - x(j);
      if (sigma == 0.0) continue;
      bool is_upper = false;
      if (sigma < 0.0) {
        sigma = x(j) - xu_[j - 1];
        is_upper = true;
      }
      // As for general constraints, a violation lost in the rounding error
      // of the bound and the variable does not count.
      if (sigma > cstar) {
        const double tau = std::fabs(is_upper ? xu_[j - 1] : xl_[j - 1]) + std::fabs(x(j));
        const double tau_a = tau + sigma;
        if (tau_a > tau && tau + kErrorFactor * sigma > tau_a) {
          cstar = sigma;
          res_ = -sigma;
          kstar_ = is_upper ? m_ + n_ + j : m_ + j;
        }
      }
    }
    info_ = kQpDualSolved;
    if (cstar <= eps_) return Step::kEndOfPass;
    return Step::kObjectiveCheck;
  }

  // Every few iterations the objective must have increased since the saved
  // iterate by more than rounding error. FD = 2 (f(x) - f(xs)); FA bounds
  // the rounding in it.
  Step objective_check() {
    ++check_counter_;
    if (check_counter_ == 0) return Step::kSaveIterate;
    if (check_counter_ != kCheckInterval) return Step::kCountIteration;
    double fd = 0.0;
    double fa = 0.0;
    if (full_) {
      for (int i = 1; i <= n_; ++i) {
        double sum = 0.0;
        double sum_abs = 0.0;
        for (int j = 1; j <= n_; ++j) {
          const double t = G(i, j) * (xs(j) + x(j));
          sum += t;
          sum_abs += std::fabs(t);
        }
        const double dx = x(i) - xs(i);
        fd += (2.0 * grad_[i - 1] + sum) * dx;
        fa += (std::fabs(2.0 * grad_[i - 1]) + sum_abs) * std::fabs(dx);
      }
    } else {
      for (int j = 1; j <= n_; ++j) {
        double sum = 0.0;
        for (int l = j; l <= n_; ++l) sum += G(j, l) * (xs(l) + x(l));
        dd(j) = sum;
      }
      for (int i = 1; i <= n_; ++i) {
        double sum = 0.0;
        double sum_abs = 0.0;
        for (int j = 1; j <= i; ++j) {
          const double t = G(j, i) * dd(j);
          sum += t;
          sum_abs += std::fabs(t);
        }
        const double dx = x(i) - xs(i);
        fd += (2.0 * grad_[i - 1] + sum) * dx;
        fa += (std::fabs(2.0 * grad_[i - 1]) + sum_abs) * std::fabs(dx);
      }
    }
    info_ = kQpDualAccuracy;
    if (fa + fd <= fa) return Step::kEndOfPass;
    if (fa + kErrorFactor * fd <= fa + fd) return Step::kEndOfPass;
    check_counter_ = 0;
    info_ = kQpDualSolved;
    return Step::kSaveIterate;
  }

  Step save_iterate() {
    for (int i = 1; i <= n_; ++i) xs(i) = x(i);
    return Step::kCountIteration;
  }

  Step count_iteration() {
    ++iterations_;
    if (iterations_ > maxit_) {
      info_ = kQpDualIterationLimit;
      return Step::kReturn;
    }
    return Step::kEntryDirection;
  }

  // s = Z' (normal of k*), placed after the active columns of R so that it
  // becomes column q + 1 when k* is added; then s(q+2..n) is rotated into
  // s(q+1), so that Z(:, q+1) is the one free direction that moves k*.
  Step entry_direction() {
    s0_ = r0_ + q_ * (q_ + 1) / 2;
    if (general(kstar_)) {
      for (int i = 1; i <= n_; ++i) v(i) = A(kstar_, i);
      for (int i = 1; i <= n_; ++i) {
        double sum = 0.0;
        for (int j = 1; j <= n_; ++j) sum += Z(j, i) * v(j);
        s(i) = sum;
      }
    } else {
      const int j = variable(kstar_);
      const double sign = upper(kstar_) ? -1.0 : 1.0;
      for (int i = 1; i <= n_; ++i) v(i) = 0.0;
      v(j) = sign;
      for (int i = 1; i <= n_; ++i) s(i) = upper(kstar_) ? -Z(j, i) : Z(j, i);
    }
    pnew_ = 0.0;
    if (q_ < n_) rotate_into_next(n_);
    return Step::kScreenDependence;
  }

  // Rotates s(start), s(start-1), ..., s(q+2) into s(q+1), applying each
  // rotation to the matching pair of columns of Z.
  void rotate_into_next(int start) {
    for (int pos = start; pos >= q_ + 2; --pos) {
      if (s(pos) == 0.0) continue;
      const Rotation rot = Rotation::of(s(pos - 1), s(pos));
      s(pos - 1) = rot.length;
      s(pos) = 0.0;
      for (int l = 1; l <= n_; ++l) rot.apply(Z(l, pos - 1), Z(l, pos));
    }
  }

  // With every direction taken by the active constraints (q = n) nothing is
  // left to move k*: its normal depends on the active ones.
  Step screen_dependence() {
    if (q_ == 0) return Step::kStepToConstraint;
    if (q_ == n_) {
      coefficients();
      choose_drop();
      return Step::kDependent;
    }
    double sa = 0.0;
    double sb = 0.0;
    double sc = 0.0;
    for (int i = 1; i <= n_; ++i) {
      const double z = Z(i, q_ + 1);
      const double t = v(i) * z;
      sa += t;
      sb += std::fabs(t);
      sc += z * z;
    }
    if (negligible(sa, sb) || sb <= eps_) {
      coefficients();
      choose_drop();
      return Step::kDependent;
    }
    sc = std::sqrt(sc);
    if (general(kstar_)) sc = sc / rho(kstar_);
    if (negligible(sa, sc)) {
      coefficients();
      return Step::kFullTest;
    }
    return Step::kStepToConstraint;
  }

  // The residual of the normal of k* after subtracting t times the active
  // normals: independent when one component stands out of its rounding
  // error. For a general normal, components whose residual is at most eps
  // are not considered. Nor is a component whose residual is lost against
  // the size of the whole comparison: where the normal of k* is zero and
  // the active normals contribute only rounding noise, the residual and its
  // own terms are noise alike, and comparing them would take an exactly
  // dependent normal for an independent one.
  Step full_test() {
    double total = 0.0;
    for (int i = 1; i <= n_; ++i) total += dependence_residual(i).sb;
    for (int i = 1; i <= n_; ++i) {
      const Residual r = dependence_residual(i);
      if (general(kstar_) && r.sa <= eps_) continue;
      if (negligible(r.sa, total)) continue;
      if (!negligible(r.sa, r.sb)) return Step::kStepToConstraint;
    }
    choose_drop();
    return Step::kDependent;
  }

  // Component i of the normal of k* minus t times the active normals (sa),
  // and the sum of the magnitudes of its terms (sb).
  struct Residual {
    double sa;
    double sb;
  };
  Residual dependence_residual(int i) {
    const double nk = normal(kstar_, i);
    double sum = 0.0;
    double sum_abs = 0.0;
    for (int p = 1; p <= q_; ++p) {
      const double t = v(p) * normal(L(p), i);
      sum += t;
      sum_abs += std::fabs(t);
    }
    return {nk - sum, std::fabs(nk) + sum_abs};
  }

  // No primal step can reach k*: only a dual step that drops a constraint,
  // or the constraints are inconsistent.
  Step dependent() {
    info_ = -kstar_;
    if (drop_ == 0) return Step::kEndOfPass;
    dp_ = ratio_;
    pnew_ = dp_;
    return Step::kUpdateMultipliers;
  }

  // The full step makes k* hold; it is cut short where an active inequality's
  // multiplier reaches zero first.
  Step step_to_constraint() {
    const double y = s(q_ + 1);
    step_ = -res_ / y;
    dp_ = step_ / y;
    drop_ = 0;
    if (q_ > 0) {
      coefficients();
      choose_drop();
      if (drop_ != 0) {
        const double tau = 1.0 - ratio_ / dp_;
        if (tau <= 0.0) {
          drop_ = 0;
        } else {
          step_ = ratio_ * y;
          dp_ = ratio_;
          res_ = tau * res_;
        }
      }
    }
    return Step::kMove;
  }

  Step move() {
    const double step = step_;
    for (int i = 1; i <= n_; ++i) x(i) += step * Z(i, q_ + 1);
    pnew_ = pnew_ + dp_;
    return q_ == 0 ? Step::kAddConstraint : Step::kUpdateMultipliers;
  }

  Step update_multipliers() {
    const double dp = dp_;
    for (int i = 1; i <= q_; ++i) {
      u(i) = u(i) - dp * v(i);
      if (L(i) > me_) u(i) = std::max(0.0, u(i));
    }
    if (drop_ == 0) return Step::kAddConstraint;
    // Drop the limiting constraint, carrying s along as column q + 1, then
    // move s behind the remaining columns and restore its shape.
    const int old_s0 = s0_;
    drop(drop_, true);
    s0_ = r0_ + q_ * (q_ + 1) / 2;
    const int count = std::min(n_, q_ + 2);
    for (int i = 0; i < count; ++i) w_[s0_ + i] = w_[old_s0 + i];
    rotate_into_next(count);
    return Step::kStepToConstraint;
  }

  Step add_constraint() {
    ++q_;
    u(q_) = pnew_;
    L(q_) = kstar_;
    rho(rho_index(kstar_)) = -rho(rho_index(kstar_));
    // Column q of R is s, which already lies in place.
    const double sigma = magnitude();
    if (sigma < kShrinkRatio * xi_) return Step::kStartAtZero;
    return refinements_ == 0 ? Step::kChooseViolated : Step::kResiduals;
  }

  // Among the active inequalities whose multiplier would fall along t, the
  // one that reaches zero first; ties keep the earliest position. A
  // coefficient whose term t_i N_i is rounding noise against the whole
  // combination sum |t_p| |N_p| does not count: for a dependent normal it
  // would give a huge ratio and a drop that leaves the normal as dependent
  // as before, where the constraints are in truth inconsistent.
  void choose_drop() {
    drop_ = 0;
    double total = 0.0;
    for (int p = 1; p <= q_; ++p) total += std::fabs(v(p)) * normal_length(L(p));
    for (int i = 1; i <= q_; ++i) {
      if (L(i) <= me_ || !(res_ * v(i) < 0.0)) continue;
      if (std::fabs(v(i)) * normal_length(L(i)) <= kCoefficientNoise * total) continue;
      const double r = u(i) / v(i);
      if (drop_ == 0 || std::fabs(r) < std::fabs(ratio_)) {
        drop_ = i;
        ratio_ = r;
      }
    }
  }

  Step end_of_pass() {
    ++refinements_;
    check_counter_ = -1;
    return refinements_ == 1 ? Step::kResiduals : Step::kReturn;
  }

  // Removes active position p. Exchanging the columns leaves R upper
  // Hessenberg from column p on; a rotation of rows j, j+1 (and of columns
  // j, j+1 of Z) restores each subdiagonal entry, after which the columns are
  // packed one place to the left. With_s, s takes part as column q + 1.
  void drop(int p, bool with_s) {
    const int ri = rho_index(L(p));
    rho(ri) = -rho(ri);
    for (int j = p; j < q_; ++j) {
      const Rotation rot = Rotation::of(R(j, j + 1), R(j + 1, j + 1));
      R(j, j + 1) = rot.length;
      R(j + 1, j + 1) = 0.0;
      for (int col = j + 2; col <= q_; ++col) rot.apply(R(j, col), R(j + 1, col));
      if (with_s) rot.apply(s(j), s(j + 1));
      for (int l = 1; l <= n_; ++l) rot.apply(Z(l, j), Z(l, j + 1));
      L(j) = L(j + 1);
      u(j) = u(j + 1);
    }
    for (int j = p; j < q_; ++j)
      for (int r = 1; r <= j; ++r) w_[r0_ + j * (j - 1) / 2 + r - 1] = R(r, j + 1);
    --q_;
  }

  void finish() {
    if (full_)
      for (int i = 1; i <= n_; ++i) Gdiag(i) = dd(i);
    // A solution that is not a number is no solution.
    if (info_ == kQpDualSolved) {
      for (int i = 1; i <= n_; ++i) {
        if (!std::isfinite(x(i))) {
          info_ = kQpDualAccuracy;
          break;
        }
      }
    }
  }

  const int n_;
  const int m_;
  const int me_;
  const int mmax_;
  const int nmax_;
  const bool full_;
  const double* a_;
  const double* b_;
  const double* grad_;
  double* g_;
  const double* xl_;
  const double* xu_;
  double* x_;
  int& q_;
  int* active_;
  const int maxit_;
  const double eps_;
  int& info_;
  double& diag_;
  double* w_;

  // Block offsets (0-based) in w.
  int z0_ = 0;
  int r0_ = 0;
  int r_end_ = 0;
  int v0_ = 0;
  int d0_ = 0;
  int xs0_ = 0;
  int rho0_ = 0;
  int s0_ = 0;  // where s currently lives

  int iterations_ = 0;
  int refinements_ = 0;
  int check_counter_ = 0;
  int residual_kind_ = 0;
  double xi_ = 0.0;   // magnitude estimate of x
  double phi_ = 1.0;  // its scale factor
  int kstar_ = 0;     // entering constraint
  double res_ = 0.0;  // its residual (negative when violated)
  double pnew_ = 0.0;
  double step_ = 0.0;
  double dp_ = 0.0;
  int drop_ = 0;  // active position to drop, 0 = none
  double ratio_ = 0.0;
};

}  // namespace

void QPDUAL(int n, int m, int me, int mmax, int mn, int nmax, bool lql, const double* a,
            const double* b, const double* grad, double* g, const double* xl, const double* xu,
            double* x, int& nact, int* iact, int maxit, double vsmall, int& info, double& diag,
            double* w, int lw) {
  assert(mn == m + n);
  assert(lw >= qpdual_work_length(nmax, m, n));
  (void)mn;
  (void)lw;
  info = kQpDualSolved;
  DualActiveSet solver(n, m, me, mmax, nmax, lql, a, b, grad, g, xl, xu, x, nact, iact, maxit,
                       vsmall, info, diag, w);
  solver.run();
}

}  // namespace helixor

#include "optimiser/sqp_iteration.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "optimiser/gradient.h"
#include "optimiser/ldl_update.h"
#include "optimiser/merit.h"
#include "optimiser/sqp_print.h"
#include "qp/qpsolv.h"

namespace helixor {
namespace {

// Constants of the method.
constexpr double kDamping = 0.2;                  // BFGS damping threshold on s'y / s'Bs
constexpr double kGrowth = 10.0;                  // growth factor of penalties and rho
constexpr double kInitialPenalty = 0.01;          // first penalty of every multiplier
constexpr double kPenaltyLimit = 1.0e9;           // largest penalty
constexpr double kRhoLimit = 1.0e6;               // largest weight of DELTA
constexpr double kDirectionPenaltyLimit = 1.0e6;  // penalty cap along the fallback direction
constexpr double kDeltaThreshold = 0.9;           // DELTA at which rho is raised
constexpr double kSufficientDecrease = 1.0e-4;
constexpr double kSmallestReduction = 0.1;
constexpr double kMaximalStep = 1.0;
constexpr int kShortStepsBeforePenalty = 3;
constexpr double kEps2 = kMachinePrecision * kMachinePrecision;
// A line search ends once its shortened steps move no variable by more
// than this.
constexpr double kSmallestMove = 1.0e-10;

// The steps of one run, in the order of the method. Each step returns the
// next one.
enum class Step {
  kNextIteration,       // count the iteration, stop at MAXIT
  kStandardSubproblem,  // quadratic subproblem with the linearised constraints
  kExtendedWeight,      // weight rho of DELTA for an inconsistent linearisation
  kExtendedSubproblem,  // the subproblem relaxed by DELTA
  kAugmentedDirection,  // steepest descent of the augmented Lagrangian, bounded
  kClipStep,            // the step into the bounds
  kLagrangianGradient,  // gradient of the Lagrangian with the new multipliers
  kMeasures,            // d'Bd, constraint violation, Kuhn-Tucker measure
  kConvergence,         // the stopping tests
  kPenaltyUpdate,       // penalties before the line search
  kDescentCheck,        // the step must decrease the merit function
  kLineSearch,          // step length along d
  kNewGradients,        // gradients at the accepted point
  kQuasiNewtonUpdate,   // damped BFGS update of B
  kEnd,                 // unscale and report
};

class SqpRun {
 public:
  explicit SqpRun(const SqpRunArgs& args);
  SqpRunResult run();

 private:
  // 1-based access to the caller's arrays and to the work vectors.
  double& b(int i, int k) { return a_.B[(k - 1) * a_.NMAX + (i - 1)]; }
  double& dg(int j, int i) { return a_.DG[(i - 1) * a_.MMAX + (j - 1)]; }
  double& x(int i) { return a_.X[i - 1]; }
  double& g(int j) { return a_.G[j - 1]; }
  double& df(int i) { return a_.DF[i - 1]; }
  double& u(int k) { return a_.U[k - 1]; }
  bool& active(int k) { return a_.ACTIVE[k - 1]; }
  double& rho() { return b(N_ + 1, N_ + 1); }

  int merit_mode(int mode) const {
    return a_.augmented_lagrangian ? mode : mode + kExactPenaltyModes;
  }
  void merit(int mode) {
    MERITF(merit_mode(mode), M_, NEC_, a_.MMAX, N_, MNN_, N_ + MNN_, a_.ACC, R_, *a_.F, a_.DF, a_.G,
           a_.DG, v_, a_.U, a_.X, a_.XL, a_.XU, phi_, dphi_, a_.ACTIVE, 2 * M_, merit_work_, 4);
  }
  QpReport solve_subproblem(int m, int me, int n, int mnn, const double* linear);

  // Model evaluations.
  void evaluate();
  void gradients();
  void keep_base_values();
  void keep_if_best();
  Step recover_from_line_search();
  bool second_order_correction();
  bool feasible_at_best() const;
  bool settled() const;
  void reset_matrix();
  void scale_gradients();

  // Steps.
  void start();
  Step next_iteration();
  Step standard_subproblem();
  Step extended_weight();
  Step extended_subproblem();
  Step augmented_direction();
  Step clip_step();
  Step lagrangian_gradient();
  Step measures();
  void save_base_point();
  void curvature();
  void optimality();
  Step convergence();
  Step penalty_update();
  Step descent_check();
  Step line_search();
  Step new_gradients();
  Step quasi_newton_update();
  void finish();

  // Stopping predicates of the convergence step.
  // The Kuhn-Tucker measure is compared relative to the size of the
  // objective; the summed violation against ACC itself.
  double objective_size() const { return std::max(1.0, std::fabs(unscaled_objective())); }
  bool feasible() const { return SCV_ <= a_.ACC; }
  bool converged_without_curvature() const { return DBD_ < kEps2 && feasible(); }
  bool kuhn_tucker_small() const { return KT_ < a_.ACC * objective_size() && feasible(); }
  bool lagrangian_small() const { return NLG_ <= acc_quarter_ || DBD_ <= a_.ACC; }
  // Close enough to a solution that one-sided differences are no longer
  // accurate enough for the search direction.
  bool near_solution() const { return KT_ < sqrt_acc_ * objective_size(); }

  // Unscaled copies for the progress report (printing path only).
  std::vector<double> unscaled_multipliers(const double* values) const;
  std::vector<double> unscaled_constraints() const;
  double unscaled_objective() const { return objective_scaled_ ? *a_.F / kappa_ : *a_.F; }

  SqpRunArgs a_;
  SqpPrinter print_;
  int M_, NEC_, N_, MNN_;
  double sqrt_acc_, acc_quarter_;

  // Work vectors carved from the real work area.
  double* d_;            // N + 1, the step; entry N + 1 is DELTA
  double* v_;            // MNN multiplier estimates
  double* R_;            // MNN penalties
  double* lower_;        // N + 1 step bounds XL - X (entry N + 1 is 0)
  double* upper_;        // N + 1 step bounds XU - X (entry N + 1 is 1)
  double* linear_;       // N + 1 linear term of the subproblem
  double* gl_;           // N Lagrangian gradient
  double* gl_prev_;      // N its value at the base point
  double* x_prev_;       // N base point of the line search
  double* v_prev_;       // MNN estimates at the base point
  double* bd_;           // N, B*d, then B*s, then w of the update
  double* y_;            // N, scratch, then the gradient difference, then z
  double* sigma_;        // M constraint scale factors
  double* dphi_;         // N + MNN merit gradient
  double* g_unscaled_;   // M unscaled constraints for the differences
  double* grad_work_;    // MMAX perturbed constraints
  double* search_work_;  // 2 values kept by the line search
  double* merit_work_;   // 4 inputs of the penalty update
  double* g_base_;       // M constraints at the base point of the line search
  double* g_best_;       // M constraints at the best trial point
  double* x_best_;       // N the best trial point
  double* d_full_;       // N + 1 the step while a correction is tried
  double* u_full_;       // MNN + 2 its multipliers
  double* qp_w_;
  int qp_lw_;
  int* qp_iw_;
  int qp_liw_;

  // Scalars of the run.
  double kappa_ = 1.0;
  bool objective_scaled_ = false;
  bool constraints_scaled_ = false;
  bool extended_ = false;
  bool al_direction_ = false;
  bool search_finished_ = false;
  // How the run ended, and which test ended it.
  SqpStatus status_ = SqpStatus::kConverged;
  SqpStop stop_ = SqpStop::kNotStarted;
  int subproblem_code_ = 0;
  Step end(SqpStatus status, SqpStop stop) {
    status_ = status;
    stop_ = stop;
    return Step::kEnd;
  }
  int ITER_ = 0, NFUNC_ = 0, NGRAD_ = 0, NQL_ = 0, I_ = 0, IFLISE_ = 0, almost_ = 0;
  double ALPHA_ = 0.0;
  double DELTA_ = 0.0;
  double DBD_ = 0.0;
  double gd_ = 0.0;  // grad F . d
  double NLG_ = 0.0;
  double SCV_ = 0.0;
  int NAC_ = 0;
  double KT_ = 0.0;
  double phi_ = 0.0;
  double dlp_ = 0.0;
  // The line search's base and best trial values, and how the run reacts to
  // failed searches: central differences first, then a fresh matrix.
  double f_base_ = 0.0;
  double f_best_ = 0.0;
  double phi_base_ = 0.0;
  double phi_best_ = 0.0;
  double alpha_best_ = 0.0;
  bool central_ = false;
  int short_steps_ = 0;   // successive line searches that ended below a tenth
  bool on_step_ = false;  // the last central differences found a step of F
  bool matrix_reset_ = false;
};

SqpRun::SqpRun(const SqpRunArgs& args)
    : a_(args),
      print_(*args.units, args.console, args.IPT),
      M_(args.M),
      NEC_(args.NEC),
      N_(args.N),
      MNN_(args.M + 2 * args.N),
      sqrt_acc_(std::sqrt(args.ACC)),
      acc_quarter_(std::sqrt(std::sqrt(args.ACC))) {
  double* w = a_.W;
  auto take = [&w](int count) {
    double* p = w;
    w += count;
    return p;
  };
  d_ = take(N_ + 1);
  v_ = take(MNN_);
  R_ = take(MNN_);
  lower_ = take(N_ + 1);
  upper_ = take(N_ + 1);
  linear_ = take(N_ + 1);
  gl_ = take(N_);
  gl_prev_ = take(N_);
  x_prev_ = take(N_);
  v_prev_ = take(MNN_);
  bd_ = take(N_);
  y_ = take(N_);
  sigma_ = take(M_);
  dphi_ = take(N_ + MNN_);
  g_unscaled_ = take(M_);
  grad_work_ = take(a_.MMAX);
  search_work_ = take(2);
  merit_work_ = take(4);
  g_base_ = take(M_);
  g_best_ = take(M_);
  x_best_ = take(N_);
  d_full_ = take(N_ + 1);
  u_full_ = take(MNN_ + 2);
  qp_w_ = w;
  qp_lw_ = a_.LWA - static_cast<int>(w - a_.W);
  qp_iw_ = a_.IW + kSqpRunIntegerLength;
  qp_liw_ = a_.LKWA - kSqpRunIntegerLength;
}

QpReport SqpRun::solve_subproblem(int m, int me, int n, int mnn, const double* linear) {
  QpProblem qp;
  qp.n = n;
  qp.m = m;
  qp.me = me;
  qp.c = a_.B;
  qp.ldc = a_.NMAX;
  qp.c_is_factor = !a_.full_matrix;
  qp.d = linear;
  qp.a = a_.DG;
  qp.lda = a_.MMAX;
  qp.b = a_.G;
  qp.xl = lower_;
  qp.xu = upper_;
  QpOptions options;
  options.units = a_.units;
  options.unit = a_.console;
  options.print_level = a_.IPT;
  return solve_qp(qp, {d_, static_cast<std::size_t>(n)}, {a_.U, static_cast<std::size_t>(mnn)},
                  {qp_w_, static_cast<std::size_t>(qp_lw_)},
                  {qp_iw_, static_cast<std::size_t>(qp_liw_)}, options);
}

// F and G at X, every constraint computed, scaled as decided at the start.
void SqpRun::evaluate() {
  for (int j = 1; j <= M_; ++j) active(M_ + j) = true;
  int m = 0, nec = 0, n = 0;
  const auto rows = static_cast<std::size_t>(a_.MMAX);
  announce(a_.observer, EvaluationRole::kSilent);
  a_.problem->evaluate(m, nec, n, *a_.F, {a_.G, rows}, {a_.X, static_cast<std::size_t>(N_)},
                       {a_.ACTIVE + M_, rows});
  if (objective_scaled_) *a_.F = *a_.F * kappa_;
  if (constraints_scaled_) {
    for (int j = 1; j <= M_; ++j) g(j) = g(j) * sigma_[j - 1];
  }
}

// Gradients at X for the rows ACTIVE(1..M), from the unscaled F and G.
void SqpRun::gradients() {
  if (a_.problem->supplies_gradients()) {
    const auto rows = static_cast<std::size_t>(a_.MMAX);
    const auto n = static_cast<std::size_t>(N_);
    a_.problem->gradients(M_, NEC_, a_.MMAX, N_, {a_.X, n}, {a_.DF, n}, {a_.DG, rows * n},
                          {a_.ACTIVE, static_cast<std::size_t>(M_)});
  } else {
    const double f = unscaled_objective();
    for (int j = 1; j <= M_; ++j) {
      g_unscaled_[j - 1] = constraints_scaled_ ? g(j) / sigma_[j - 1] : g(j);
    }
    on_step_ = NLGRAD(*a_.problem, a_.observer, M_, NEC_, a_.MMAX, N_, f, g_unscaled_, a_.DF, a_.DG,
                      a_.X, a_.XL, a_.XU, a_.ACTIVE, grad_work_,
                      central_ ? DifferenceForm::kCentral : DifferenceForm::kForward);
  }
  scale_gradients();
}

void SqpRun::scale_gradients() {
  if (objective_scaled_) {
    for (int i = 1; i <= N_; ++i) df(i) = df(i) * kappa_;
  }
  if (constraints_scaled_) {
    for (int j = 1; j <= M_; ++j) {
      if (!active(j)) continue;
      for (int i = 1; i <= N_; ++i) dg(j, i) = dg(j, i) * sigma_[j - 1];
    }
  }
}

void SqpRun::start() {
  for (int j = 1; j <= 2 * M_; ++j) active(j) = true;
  for (int k = 1; k <= MNN_ + 2; ++k) u(k) = 0.0;
  for (int i = 1; i <= N_ + 1; ++i) d_[i - 1] = 0.0;
  for (int i = 1; i <= N_; ++i) {
    lower_[i - 1] = a_.XL[i - 1] - x(i);
    upper_[i - 1] = a_.XU[i - 1] - x(i);
  }

  if (a_.start_values_given) {
    for (int j = 1; j <= M_; ++j) active(M_ + j) = true;
  } else {
    evaluate();
  }
  gradients();

  // Scaling, decided once at the start point.
  if (std::fabs(*a_.F) >= a_.SCBOU) {
    objective_scaled_ = true;
    kappa_ = 1.0 / std::sqrt(std::fabs(*a_.F));
    *a_.F = *a_.F * kappa_;
    for (int i = 1; i <= N_; ++i) df(i) = df(i) * kappa_;
  }
  for (int j = 1; j <= M_; ++j) {
    if (std::fabs(g(j)) >= a_.SCBOU) constraints_scaled_ = true;
  }
  for (int j = 1; j <= M_; ++j) {
    sigma_[j - 1] = 1.0;
    if (!constraints_scaled_) continue;
    sigma_[j - 1] = 1.0 / std::max(1.0, std::sqrt(std::fabs(g(j))));
    g(j) = g(j) * sigma_[j - 1];
    for (int i = 1; i <= N_; ++i) dg(j, i) = dg(j, i) * sigma_[j - 1];
  }
  print_.scaling(objective_scaled_, constraints_scaled_);

  NFUNC_ = 1;
  NGRAD_ = 1;

  for (int k = 1; k <= N_ + 1; ++k) {
    for (int i = 1; i <= N_ + 1; ++i) b(i, k) = i == k ? 1.0 : 0.0;
  }
  for (int i = 1; i <= N_; ++i) a_.D[i - 1] = 1.0;
  for (int k = 1; k <= MNN_; ++k) {
    R_[k - 1] = kInitialPenalty;
    v_[k - 1] = 0.0;
  }
  merit(kValue);
}

Step SqpRun::next_iteration() {
  search_finished_ = false;
  if (print_.level() >= 3) {
    const std::vector<double> v = unscaled_multipliers(v_);
    const std::vector<double> gu = unscaled_constraints();
    print_.iteration_start(ITER_, unscaled_objective(), a_.X, N_, v.data(), MNN_, gu.data(), M_);
  }
  ITER_ = ITER_ + 1;
  if (ITER_ >= a_.MAXIT) {
    print_.too_many_iterations();
    return end(SqpStatus::kMaxIterations, SqpStop::kIterationLimit);
  }
  return Step::kStandardSubproblem;
}

Step SqpRun::standard_subproblem() {
  for (int i = 1; i <= N_; ++i) {
    linear_[i - 1] = df(i);
    lower_[i - 1] = a_.XL[i - 1] - x(i);
    upper_[i - 1] = a_.XU[i - 1] - x(i);
  }
  linear_[N_] = 0.0;
  lower_[N_] = 0.0;
  upper_[N_] = 1.0;
  const QpReport qp = solve_subproblem(M_, NEC_, N_, MNN_, linear_);
  DELTA_ = 0.0;
  NQL_ = NQL_ + 1;
  extended_ = false;
  if (qp.solved()) {
    al_direction_ = false;
    return Step::kClipStep;
  }
  return Step::kExtendedWeight;
}

// The linearisation is inconsistent. The weight of DELTA balances the
// predicted change of the objective against the curvature of the last step.
Step SqpRun::extended_weight() {
  if (ITER_ > 1) {
    double t = 0.0;
    if (DBD_ > 0.0) t = 2.0 * std::fabs(gd_ * DBD_) / (std::sqrt(DBD_) * (1.0 - DELTA_));
    if (a_.full_matrix) t = t * t;
    rho() = std::min(kRhoLimit, std::max(1.0, t));
  }
  return Step::kExtendedSubproblem;
}

// Minimise 1/2 d'Bd + 1/2 rho DELTA^2 + grad F'd subject to
// grad G(j)'d + (1 - DELTA) G(j) (= or >=) 0 and 0 <= DELTA <= 1.
Step SqpRun::extended_subproblem() {
  for (int j = 1; j <= M_; ++j) dg(j, N_ + 1) = active(j) ? -g(j) : 0.0;
  linear_[N_] = 0.0;
  lower_[N_] = 0.0;
  upper_[N_] = 1.0;
  const QpReport qp = solve_subproblem(M_, NEC_, N_ + 1, MNN_ + 2, linear_);
  NQL_ = NQL_ + 1;
  extended_ = true;
  if (!qp.solved()) {
    subproblem_code_ = qp.code;
    print_.subproblem_failed(qp.code);
    return end(SqpStatus::kSubproblemFailed, SqpStop::kSubproblem);
  }
  // Drop the multiplier of DELTA's lower bound, so that U has the layout of
  // M + 2N multipliers again.
  for (int k = M_ + N_ + 1; k <= M_ + 2 * N_; ++k) u(k) = u(k + 1);
  DELTA_ = d_[N_];
  print_.extended_subproblem(DELTA_, rho());
  if (DELTA_ < kDeltaThreshold) return Step::kClipStep;
  const double rho_old = rho();
  rho() = (a_.full_matrix ? kGrowth * kGrowth : kGrowth) * rho_old;
  if (rho_old >= kRhoLimit) return Step::kAugmentedDirection;
  return Step::kExtendedSubproblem;
}

// Fallback direction: minimise the quadratic model of the merit function
// within the step bounds, without the linearised constraints.
Step SqpRun::augmented_direction() {
  al_direction_ = true;
  print_.augmented_lagrangian_direction();
  merit(kGradient);
  const QpReport qp = solve_subproblem(0, 0, N_, MNN_, dphi_);
  if (!qp.solved()) {
    subproblem_code_ = qp.code;
    return end(SqpStatus::kSubproblemFailed, SqpStop::kDirectionSubproblem);
  }
  if (M_ > 0) {
    for (int k = 2 * N_; k >= 1; --k) u(M_ + k) = u(k);
    for (int j = 1; j <= M_; ++j) u(j) = v_[j - 1] - dphi_[N_ + j - 1];
  }
  return Step::kClipStep;
}

Step SqpRun::clip_step() {
  for (int i = 1; i <= N_; ++i) {
    double& di = d_[i - 1];
    if (di < lower_[i - 1]) di = lower_[i - 1];
    if (di > upper_[i - 1]) di = upper_[i - 1];
  }
  return Step::kLagrangianGradient;
}

Step SqpRun::lagrangian_gradient() {
  for (int i = 1; i <= N_; ++i) {
    double s = (al_direction_ ? dphi_[i - 1] : df(i)) - u(M_ + i) - u(M_ + N_ + i);
    if (!al_direction_) {
      for (int j = 1; j <= M_; ++j) {
        if (u(j) != 0.0) s = s - u(j) * dg(j, i);
      }
    }
    gl_[i - 1] = s;
  }
  return search_finished_ ? Step::kQuasiNewtonUpdate : Step::kMeasures;
}

Step SqpRun::measures() {
  save_base_point();
  curvature();
  optimality();
  SqpSummary line;
  line.ITER = ITER_;
  line.F = unscaled_objective();
  line.SCV = SCV_;
  line.NAC = NAC_;
  line.I = I_;
  line.ALPHA = ALPHA_;
  line.DELTA = DELTA_;
  line.NLG = NLG_;
  line.KT = KT_;
  print_.summary(line);
  print_.measures(SCV_, NAC_, KT_, NLG_);
  return Step::kConvergence;
}

// grad F . d, the base point of the line search and the largest entry of
// the Lagrangian gradient.
void SqpRun::save_base_point() {
  gd_ = 0.0;
  NLG_ = 0.0;
  for (int i = 1; i <= N_; ++i) {
    gd_ = gd_ + df(i) * d_[i - 1];
    gl_prev_[i - 1] = gl_[i - 1];
    x_prev_[i - 1] = x(i);
    NLG_ = std::max(NLG_, std::fabs(gl_[i - 1]));
  }
  for (int k = 1; k <= MNN_; ++k) v_prev_[k - 1] = v_[k - 1];
}

// d'Bd and B*d, from the full matrix or from the Cholesky factor Rf
// (d'Bd = |Rf d|^2, B*d = Rf'(Rf d), with Rf d held in y).
void SqpRun::curvature() {
  DBD_ = 0.0;
  if (a_.full_matrix) {
    for (int i = 1; i <= N_; ++i) {
      double s = 0.0;
      for (int k = 1; k <= N_; ++k) s = s + b(i, k) * d_[k - 1];
      bd_[i - 1] = s;
    }
    for (int i = 1; i <= N_; ++i) DBD_ = DBD_ + d_[i - 1] * bd_[i - 1];
    return;
  }
  for (int i = 1; i <= N_; ++i) {
    double s = 0.0;
    for (int k = i; k <= N_; ++k) s = s + b(i, k) * d_[k - 1];
    y_[i - 1] = s;
    DBD_ = DBD_ + s * s;
  }
  for (int k = 1; k <= N_; ++k) {
    double s = 0.0;
    for (int i = 1; i <= k; ++i) s = s + b(i, k) * y_[i - 1];
    bd_[k - 1] = s;
  }
}

// Constraint violation (unscaled), the number of gradient rows, and the
// Kuhn-Tucker measure |grad F . d| + sum |multiplier * constraint|.
void SqpRun::optimality() {
  SCV_ = 0.0;
  NAC_ = 0;
  for (int j = 1; j <= M_; ++j) {
    if (j <= NEC_ || g(j) < 0.0) {
      const double violated = std::fabs(g(j));
      SCV_ = SCV_ + (constraints_scaled_ ? violated / sigma_[j - 1] : violated);
    }
    if (active(j)) NAC_ = NAC_ + 1;
  }
  KT_ = objective_scaled_ ? std::fabs(gd_) / kappa_ : std::fabs(gd_);
  for (int j = 1; j <= M_; ++j) KT_ = KT_ + std::fabs(u(j) * g(j));
  for (int i = 1; i <= N_; ++i) {
    KT_ = KT_ + (std::fabs(u(M_ + i) * lower_[i - 1]) + std::fabs(u(M_ + N_ + i) * upper_[i - 1]));
  }
}

Step SqpRun::convergence() {
  if (DBD_ < kEps2) {
    if (converged_without_curvature()) return end(SqpStatus::kConverged, SqpStop::kNoCurvature);
    if (DBD_ <= 0.0) {
      if (!al_direction_) return Step::kAugmentedDirection;
      print_.dbd_underflow();
      return end(SqpStatus::kDbdUnderflow, SqpStop::kCurvatureInfeasible);
    }
    return Step::kPenaltyUpdate;
  }
  if (!central_ && near_solution()) central_ = true;
  if (kuhn_tucker_small()) {
    if (lagrangian_small()) return end(SqpStatus::kConverged, SqpStop::kKuhnTucker);
    // Almost converged: accept after the third such iteration.
    almost_ = almost_ + 1;
    if (almost_ >= 3) return end(SqpStatus::kConverged, SqpStop::kNearlyConverged);
  }
  return Step::kPenaltyUpdate;
}

Step SqpRun::penalty_update() {
  if (!al_direction_) {
    merit_work_[0] = DBD_;
    merit_work_[1] = DELTA_;
    merit_work_[2] = kPenaltyLimit;
    merit_work_[3] = ITER_;
    merit(kPenaltyUpdate);
  } else {
    double t = 0.0;
    for (int i = 1; i <= N_; ++i) {
      t += dphi_[i - 1] * d_[i - 1] + std::fabs(u(M_ + i) * lower_[i - 1]) +
           std::fabs(u(M_ + N_ + i) * upper_[i - 1]);
    }
    if (t <= acc_quarter_) {
      for (int k = 1; k <= MNN_; ++k)
        R_[k - 1] = std::min(kGrowth * R_[k - 1], kDirectionPenaltyLimit);
      merit(kGradient);
    }
  }
  print_.before_line_search(DBD_, R_, MNN_);
  return Step::kDescentCheck;
}

Step SqpRun::descent_check() {
  for (;;) {
    merit(kValue);
    if (!al_direction_) merit(kGradient);
    dlp_ = 0.0;
    for (int i = 1; i <= N_; ++i) dlp_ = dlp_ + dphi_[i - 1] * d_[i - 1];
    for (int k = 1; k <= MNN_; ++k) dlp_ = dlp_ + (u(k) - v_[k - 1]) * dphi_[N_ + k - 1];
    if (dlp_ < 0.0) break;
    double largest = 0.0;
    for (int k = 1; k <= MNN_; ++k) {
      R_[k - 1] = kGrowth * R_[k - 1];
      largest = std::max(largest, R_[k - 1]);
    }
    // A zero largest penalty could never grow to the limit.
    if (largest < kPenaltyLimit && largest > 0.0) continue;
    if (al_direction_) {
      print_.not_profitable(dlp_);
      return end(SqpStatus::kNotDescent, SqpStop::kNoDescent);
    }
    if (!extended_ || DBD_ < a_.ACC || rho() >= kRhoLimit) return Step::kAugmentedDirection;
    rho() = (a_.full_matrix ? kGrowth * kGrowth : kGrowth) * rho();
    return Step::kExtendedSubproblem;
  }
  print_.descent(dlp_);
  return Step::kLineSearch;
}

Step SqpRun::line_search() {
  ALPHA_ = kMaximalStep;
  IFLISE_ = kLineSearchAccepted;
  I_ = 0;
  double slope = dlp_;
  keep_base_values();
  double largest_step = 0.0;
  for (int i = 1; i <= N_; ++i) largest_step = std::max(largest_step, std::fabs(d_[i - 1]));
  LINSRC(ALPHA_, kMaximalStep, phi_, slope, kSufficientDecrease, kSmallestReduction, I_, a_.MAXFUN,
         IFLISE_, search_work_);
  while (IFLISE_ == kLineSearchTrial) {
    // Once the full step has failed, shorter steps that move nothing
    // cannot succeed.
    if (I_ > 1 && ALPHA_ * largest_step < kSmallestMove) {
      IFLISE_ = kLineSearchExhausted;
      break;
    }
    for (int i = 1; i <= N_; ++i) x(i) = x_prev_[i - 1] + ALPHA_ * d_[i - 1];
    for (int k = 1; k <= MNN_; ++k) {
      v_[k - 1] = v_prev_[k - 1] + ALPHA_ * (u(k) - v_prev_[k - 1]);
    }
    evaluate();
    NFUNC_ = NFUNC_ + 1;
    merit(kValue);
    keep_if_best();
    print_.line_search_trial(I_, ALPHA_, phi_);
    if (I_ == 1 && phi_ - phi_base_ > kSufficientDecrease * dlp_ && second_order_correction()) {
      IFLISE_ = kLineSearchAccepted;
      break;
    }
    LINSRC(ALPHA_, kMaximalStep, phi_, slope, kSufficientDecrease, kSmallestReduction, I_,
           a_.MAXFUN, IFLISE_, search_work_);
  }
  if (IFLISE_ == kLineSearchExhausted) return recover_from_line_search();
  matrix_reset_ = false;
  // The augmented Lagrangian can hold the steps short for many iterations
  // (its penalties grow slowly); the exact penalty function then takes over
  // for the rest of the run, with the matrix learnt so far.
  short_steps_ = ALPHA_ < kSmallestReduction ? short_steps_ + 1 : 0;
  if (a_.augmented_lagrangian && short_steps_ >= kShortStepsBeforePenalty) {
    a_.augmented_lagrangian = false;
    short_steps_ = 0;
  }
  if (settled()) {
    print_.line_search_success(I_, ALPHA_);
    return end(SqpStatus::kConverged, SqpStop::kSettled);
  }
  search_finished_ = true;
  print_.line_search_success(I_, ALPHA_);
  return Step::kNewGradients;
}

// A full step from a point whose Kuhn-Tucker measure (the predicted
// decrease) was below ACC^(3/4) relative, which changed the objective by no
// more than that, to a feasible point, with the Lagrangian guard of the
// Kuhn-Tucker test: near a solution the iteration converges
// superlinearly, so the new point is the solution to the accuracy ACC and
// its gradients are not needed. Without the guard a flat stretch far from
// the solution could pass.
bool SqpRun::settled() const {
  if (ALPHA_ != kMaximalStep) return false;
  const double scale = std::max(1.0, std::fabs(objective_scaled_ ? f_base_ / kappa_ : f_base_));
  const double change = std::fabs(objective_scaled_ ? (*a_.F - f_base_) / kappa_ : *a_.F - f_base_);
  const double tight = sqrt_acc_ * acc_quarter_;  // ACC^(3/4)
  if (!(change <= tight * scale && KT_ <= tight * scale && lagrangian_small())) return false;
  double violation = 0.0;
  for (int j = 1; j <= M_; ++j) {
    if (j <= NEC_ || a_.G[j - 1] < 0.0) {
      const double v = std::fabs(a_.G[j - 1]);
      violation = violation + (constraints_scaled_ ? v / sigma_[j - 1] : v);
    }
  }
  return violation <= a_.ACC;
}

// The full step was refused, typically because it left a curved constraint
// (its linearisation is exact only to first order): the subproblem is
// solved once more at the base point with each constraint's constant
// replaced by its value at the full step less the change the linearisation
// predicts, g(x + d) - grad g(x)'d. The corrected step p then ends on the
// constraints to second order. One evaluation at x + p; if it gives the
// sufficient decrease the step is p at unit length, otherwise the search
// goes on along d as if nothing had been tried.
bool SqpRun::second_order_correction() {
  if (M_ == 0 || extended_ || al_direction_) return false;
  for (int i = 1; i <= N_ + 1; ++i) d_full_[i - 1] = d_[i - 1];
  for (int k = 1; k <= MNN_ + 2; ++k) u_full_[k - 1] = u(k);
  const double phi_full = phi_;
  for (int j = 1; j <= M_; ++j) {
    double predicted = 0.0;
    for (int i = 1; i <= N_; ++i) predicted = predicted + dg(j, i) * d_full_[i - 1];
    g(j) = g(j) - predicted;
  }
  const QpReport qp = solve_subproblem(M_, NEC_, N_, MNN_, linear_);
  NQL_ = NQL_ + 1;
  bool accepted = false;
  if (qp.solved()) {
    for (int i = 1; i <= N_; ++i) {
      double& di = d_[i - 1];
      di = std::clamp(di, lower_[i - 1], upper_[i - 1]);
      x(i) = x_prev_[i - 1] + di;
    }
    for (int k = 1; k <= MNN_; ++k) v_[k - 1] = u_full_[k - 1];
    evaluate();
    NFUNC_ = NFUNC_ + 1;
    merit(kValue);
    print_.line_search_trial(I_, ALPHA_, phi_);
    accepted = phi_ - phi_base_ <= kSufficientDecrease * dlp_;
    if (accepted) {
      // The update sees the step taken: B p and p'Bp.
      for (int k = 1; k <= MNN_ + 2; ++k) u(k) = u_full_[k - 1];
      curvature();
      return true;
    }
    keep_if_best();
  }
  for (int i = 1; i <= N_ + 1; ++i) d_[i - 1] = d_full_[i - 1];
  for (int k = 1; k <= MNN_ + 2; ++k) u(k) = u_full_[k - 1];
  phi_ = phi_full;
  return false;
}

// The point, objective, constraints and merit value where the line search
// starts; they stay the best values known until a trial beats them.
void SqpRun::keep_base_values() {
  f_base_ = f_best_ = *a_.F;
  phi_base_ = phi_best_ = phi_;
  alpha_best_ = 0.0;
  for (int j = 1; j <= M_; ++j) g_base_[j - 1] = g_best_[j - 1] = g(j);
  for (int i = 1; i <= N_; ++i) x_best_[i - 1] = x(i);
}

void SqpRun::keep_if_best() {
  if (!(phi_ < phi_best_)) return;
  phi_best_ = phi_;
  f_best_ = *a_.F;
  alpha_best_ = ALPHA_;
  for (int j = 1; j <= M_; ++j) g_best_[j - 1] = g(j);
  for (int i = 1; i <= N_; ++i) x_best_[i - 1] = x(i);
}

// No step length gave enough decrease. The run goes back to the best point
// the search saw (the base point unless a trial lowered the merit), with
// its own objective and constraints, and goes on: with central differences
// when the gradients were one-sided, else with a fresh quasi-Newton matrix.
// When both have been tried since the last successful search, the run
// ends there.
Step SqpRun::recover_from_line_search() {
  for (int i = 1; i <= N_; ++i) x(i) = x_best_[i - 1];
  for (int j = 1; j <= M_; ++j) g(j) = g_best_[j - 1];
  *a_.F = f_best_;
  phi_ = phi_best_;
  for (int k = 1; k <= MNN_; ++k) {
    v_[k - 1] = v_prev_[k - 1] + alpha_best_ * (u(k) - v_prev_[k - 1]);
  }
  const bool moved = alpha_best_ > 0.0;
  const bool differenced = !a_.problem->supplies_gradients();
  if (differenced && !central_) {
    central_ = true;
  } else if (!matrix_reset_) {
    matrix_reset_ = true;
    reset_matrix();
  } else if (on_step_ && feasible_at_best()) {
    // The point lies within a difference step of a step of the objective
    // that every search direction runs into: on a discontinuous objective
    // this is the optimum, as closely as the differences resolve it.
    return end(SqpStatus::kConverged, SqpStop::kAtStep);
  } else {
    print_.too_many_function_calls();
    return end(SqpStatus::kLineSearchFailed, SqpStop::kLineSearchExhausted);
  }
  if (moved || differenced) {
    merit(kGradientActiveSet);
    gradients();
    NGRAD_ = NGRAD_ + 1;
  }
  return Step::kNextIteration;
}

bool SqpRun::feasible_at_best() const {
  double violation = 0.0;
  for (int j = 1; j <= M_; ++j) {
    const double gj = g_best_[j - 1];
    if (j <= NEC_ || gj < 0.0)
      violation += constraints_scaled_ ? std::fabs(gj) / sigma_[j - 1] : std::fabs(gj);
  }
  return violation <= a_.ACC;
}

void SqpRun::reset_matrix() {
  for (int k = 1; k <= N_; ++k) {
    for (int i = 1; i <= N_; ++i) b(i, k) = i == k ? 1.0 : 0.0;
  }
  for (int i = 1; i <= N_; ++i) a_.D[i - 1] = 1.0;
}

Step SqpRun::new_gradients() {
  merit(kGradientActiveSet);
  gradients();
  NGRAD_ = NGRAD_ + 1;
  return Step::kLagrangianGradient;
}

// Damped BFGS update (Powell's modification keeps B positive definite):
// with s = ALPHA d and y the change of the Lagrangian gradient,
// B + z z' - w w', z = y / sqrt(s'y), w = Bs / sqrt(s'Bs).
Step SqpRun::quasi_newton_update() {
  DBD_ = ALPHA_ * ALPHA_ * DBD_;
  double sy = 0.0;
  for (int i = 1; i <= N_; ++i) {
    bd_[i - 1] = ALPHA_ * bd_[i - 1];
    y_[i - 1] = gl_[i - 1] - gl_prev_[i - 1];
    sy = sy + (ALPHA_ * d_[i - 1]) * y_[i - 1];
  }
  const double sbs = DBD_;
  if (sy < kDamping * sbs) {
    const double theta = (1.0 - kDamping) * sbs / (sbs - sy);
    for (int i = 1; i <= N_; ++i) y_[i - 1] = theta * y_[i - 1] + (1.0 - theta) * bd_[i - 1];
    sy = kDamping * sbs;
  }
  const double root_sy = std::sqrt(sy);
  const double root_sbs = std::sqrt(sbs);
  double* z = y_;
  double* w = bd_;
  for (int i = 1; i <= N_; ++i) {
    z[i - 1] = z[i - 1] / root_sy;
    w[i - 1] = w[i - 1] / root_sbs;
  }

  if (a_.full_matrix) {
    for (int i = 1; i <= N_; ++i) {
      for (int k = i; k <= N_; ++k) {
        b(i, k) = b(i, k) - w[i - 1] * w[k - 1] + z[i - 1] * z[k - 1];
        b(k, i) = b(i, k);
      }
    }
    return Step::kNextIteration;
  }
  LDLUPD(N_, a_.NMAX, a_.B, a_.D, z, w);
  // The Cholesky factor Rf = sqrt(D) L' for the next subproblem, in the
  // upper triangle.
  for (int i = 1; i <= N_; ++i) {
    const double r = std::sqrt(a_.D[i - 1]);
    if (r <= kEps2) {
      print_.bfgs_underflow();
      return end(SqpStatus::kBfgsUnderflow, SqpStop::kFactorPivot);
    }
    b(i, i) = r;
    for (int k = i + 1; k <= N_; ++k) b(i, k) = r * b(k, i);
  }
  return Step::kNextIteration;
}

std::vector<double> SqpRun::unscaled_multipliers(const double* values) const {
  std::vector<double> out(values, values + MNN_);
  for (int k = 1; k <= MNN_; ++k) {
    double value = out[static_cast<std::size_t>(k - 1)];
    if (objective_scaled_) value = value / kappa_;
    if (k <= M_ && constraints_scaled_) value = value * sigma_[k - 1];
    out[static_cast<std::size_t>(k - 1)] = value;
  }
  return out;
}

std::vector<double> SqpRun::unscaled_constraints() const {
  std::vector<double> out(a_.G, a_.G + M_);
  if (constraints_scaled_) {
    for (int j = 0; j < M_; ++j) out[static_cast<std::size_t>(j)] /= sigma_[j];
  }
  return out;
}

// Back to the problem's own units: objective, multipliers (all of them
// carry the objective's scale), constraints and gradients.
void SqpRun::finish() {
  if (objective_scaled_) {
    *a_.F = *a_.F / kappa_;
    for (int k = 1; k <= MNN_; ++k) u(k) = u(k) / kappa_;
    for (int i = 1; i <= N_; ++i) df(i) = df(i) / kappa_;
  }
  if (constraints_scaled_) {
    for (int j = 1; j <= M_; ++j) {
      u(j) = u(j) * sigma_[j - 1];
      g(j) = g(j) / sigma_[j - 1];
      for (int i = 1; i <= N_; ++i) dg(j, i) = dg(j, i) / sigma_[j - 1];
    }
  }
  SqpFinal report;
  report.F = *a_.F;
  report.X = a_.X;
  report.N = N_;
  report.U = a_.U;
  report.MNN = MNN_;
  report.G = a_.G;
  report.M = M_;
  report.lower_distance = lower_;
  report.upper_distance = upper_;
  report.NFUNC = NFUNC_;
  report.NGRAD = NGRAD_;
  report.NQL = NQL_;
  print_.final_analysis(report);

  int* iw = a_.IW;
  iw[0] = NFUNC_;
  iw[1] = NGRAD_;
  iw[2] = ITER_;
  iw[3] = NQL_;
  iw[4] = I_;
  iw[5] = IFLISE_;
  iw[6] = almost_;
  iw[7] = sqp_code(status_, subproblem_code_);
}

SqpRunResult SqpRun::run() {
  start();
  Step step = Step::kNextIteration;
  while (step != Step::kEnd) {
    switch (step) {
      case Step::kNextIteration:
        step = next_iteration();
        break;
      case Step::kStandardSubproblem:
        step = standard_subproblem();
        break;
      case Step::kExtendedWeight:
        step = extended_weight();
        break;
      case Step::kExtendedSubproblem:
        step = extended_subproblem();
        break;
      case Step::kAugmentedDirection:
        step = augmented_direction();
        break;
      case Step::kClipStep:
        step = clip_step();
        break;
      case Step::kLagrangianGradient:
        step = lagrangian_gradient();
        break;
      case Step::kMeasures:
        step = measures();
        break;
      case Step::kConvergence:
        step = convergence();
        break;
      case Step::kPenaltyUpdate:
        step = penalty_update();
        break;
      case Step::kDescentCheck:
        step = descent_check();
        break;
      case Step::kLineSearch:
        step = line_search();
        break;
      case Step::kNewGradients:
        step = new_gradients();
        break;
      case Step::kQuasiNewtonUpdate:
        step = quasi_newton_update();
        break;
      case Step::kEnd:
        break;
    }
  }
  finish();
  return SqpRunResult{status_, stop_, subproblem_code_,          ITER_, NFUNC_, NGRAD_,
                      NQL_,    KT_,   a_.ACC * objective_size(), SCV_,  a_.ACC};
}

}  // namespace

SqpRunResult SQPRUN(const SqpRunArgs& args) {
  SqpRun run(args);
  return run.run();
}

}  // namespace helixor

/*
 * Builds QP problems with known answers, runs QPSOLV on guarded copies and judges the results. The
 * generator supplies a problem with its x and u, the runner returns the solver's x and u, and the
 * two checkers return an empty string on success or a text for the first failure. They share one
 * multiplier numbering: rows are 1..m, lower bounds m+1..m+n and upper bounds m+n+1..m+2n. Loops
 * mostly count from 1 as in the formulas, and matrices are stored by columns, so index arithmetic
 * subtracts 1.
 */
#include "qp_testing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "qp/qpsolv.h"
#include "qp/qpsolv_internal.h"
#include "support/units.h"

namespace helixor::qp_testing {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Messages go to a unit bound to a string stream, so the records are seen
// exactly as written.
constexpr int kMessageUnit = 7;

// Seventeen digits are enough to tell any two doubles apart, so a value just over its limit does
// not print as equal to it.
std::string describe(const char* what, int index, double value, double limit) {
  std::ostringstream out;
  out.precision(17);
  out << what << " " << index << ": " << value << " exceeds " << limit;
  return out.str();
}

}  // namespace

QpRun run_qpsolv(const DenseQp& qp, const RunOptions& options) {
  const int n = qp.n;
  const int m = qp.m;
  const int nmax = n + options.extra_vars;
  const int mmax = m + options.extra_rows;
  const int mnn = m + 2 * n;

  // Padding of every matrix and the whole work area hold NaN: a read of a
  // position that the solver should not read, or of work storage before it
  // was written, spoils the result.
  std::vector<double> c(static_cast<std::size_t>(nmax * n), kNaN);
  std::vector<double> source = qp.C;
  if (options.factor) source = qp.R.empty() ? cholesky_upper(qp.C, n) : qp.R;
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= n; ++i) {
      if (options.factor && i > j) continue;  // strict lower triangle unread
      // Only the leading dimension changes. With n = 2 and nmax = 4, entry (1,2) moves from
      // source[2] to c[4], while c[2] and c[3] stay NaN as padding of column 1.
      c[(j - 1) * nmax + (i - 1)] = source[(j - 1) * n + (i - 1)];
    }
  const std::vector<double> c_before = c;
  // With m = 0 and no extra rows the product is 0; one element is kept so that data() still points
  // at storage. The same holds for b below.
  std::vector<double> a(static_cast<std::size_t>(std::max(1, mmax * n)), kNaN);
  for (int i = 1; i <= n; ++i)
    for (int k = 1; k <= m; ++k) a[(i - 1) * mmax + (k - 1)] = qp.a(k, i);
  std::vector<double> b = qp.b;
  b.resize(static_cast<std::size_t>(std::max(1, m)), kNaN);

  const int lwar = qp_real_work_length(mmax, nmax, m);
  std::vector<double> war(static_cast<std::size_t>(lwar), kNaN);
  // The filler -99 lies outside 1..mnn, so an entry the solver leaves alone is not collected as an
  // active constraint below.
  std::vector<int> iwar(static_cast<std::size_t>(n), -99);
  // The first entry carries the mode into the solver: 0 for a factor in c, 1 for the full matrix.
  // This needs n >= 1.
  iwar[0] = options.factor ? 0 : 1;

  QpRun run;
  run.x.assign(static_cast<std::size_t>(n), kNaN);
  run.u.assign(static_cast<std::size_t>(mnn), options.u_fill);

  std::istringstream keyboard("");
  std::ostringstream console;
  std::ostringstream messages;
  Units units(keyboard, console, /*terminal=*/false);
  units.attach_output(kMessageUnit, messages);
  QPSOLV(units, m, qp.me, mmax, n, nmax, mnn, c.data(), qp.d.data(), a.data(), b.data(),
         qp.xl.data(), qp.xu.data(), run.x.data(), run.u.data(), kMessageUnit, run.ifail,
         options.print_level, war.data(), lwar, iwar.data(), n);
  // Only text written to the message unit is returned; whatever reaches the local console stream
  // is dropped.
  run.console = messages.str();
  for (std::size_t i = 0; i < c.size(); ++i) {
    // NaN never equals itself, so without the isnan pair each untouched padding cell would count
    // as changed. The comparison spans the whole array, so a write into the padding also clears
    // the flag.
    const bool same = (std::isnan(c[i]) && std::isnan(c_before[i])) || c[i] == c_before[i];
    if (!same) run.diagonal_restored = false;
  }
  if (run.ifail == kQpSolved) {
    for (int k : iwar) {
      if (k >= 1 && k <= mnn) run.active.push_back(k);
      if (static_cast<int>(run.active.size()) == n) break;
    }
  }
  return run;
}

// Works column by column, reading only the upper triangle of C; each entry uses rows of R already
// finished above it. For C = [4 2; 2 10]: R11 = 2, R12 = 2/2 = 1, R22 = sqrt(10 - 1) = 3. The
// strict lower triangle stays 0.
std::vector<double> cholesky_upper(const std::vector<double>& C, int n) {
  std::vector<double> r(static_cast<std::size_t>(n * n), 0.0);
  auto R = [&](int i, int j) -> double& { return r[(j - 1) * n + (i - 1)]; };
  for (int j = 1; j <= n; ++j) {
    for (int i = 1; i <= j; ++i) {
      double t = C[(j - 1) * n + (i - 1)];
      for (int k = 1; k < i; ++k) t -= R(k, i) * R(k, j);
      R(i, j) = i < j ? t / R(i, i) : std::sqrt(t);
    }
  }
  return r;
}

// The stationarity loop has to run first, because the multiplier tests in the second loop measure
// against stat_scale, the largest row size it finds.
std::string kkt_violation(const DenseQp& qp, const std::vector<double>& x,
                          const std::vector<double>& u, double tol, double xscale) {
  const int n = qp.n;
  const int m = qp.m;
  auto xs = [&](int i) { return std::max(std::fabs(x[i - 1]), xscale); };
  auto finite_or_zero = [](double v) { return std::isfinite(v) ? std::fabs(v) : 0.0; };

  // Stationarity: C x + d - A'u_g - u_lo + u_up = 0, each row relative to
  // the sum of the magnitudes of its terms.
  double stat_scale = 0.0;
  std::vector<double> row_scale(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) {
    double r = qp.d[i - 1];
    double s = std::fabs(qp.d[i - 1]);
    for (int j = 1; j <= n; ++j) {
      r += qp.c(i, j) * x[j - 1];
      s += std::fabs(qp.c(i, j)) * xs(j);
    }
    for (int k = 1; k <= m; ++k) {
      r -= qp.a(k, i) * u[k - 1];
      s += std::fabs(qp.a(k, i) * u[k - 1]);
    }
    // The normal of a lower bound is +e_i and that of an upper bound is -e_i, hence the opposite
    // signs.
    r += -u[m + i - 1] + u[m + n + i - 1];
    s += std::fabs(u[m + i - 1]) + std::fabs(u[m + n + i - 1]);
    // A row whose terms are all zero would give a scale of 0; the floor keeps it positive.
    s = std::max(s, std::numeric_limits<double>::min());
    row_scale[i - 1] = s;
    stat_scale = std::max(stat_scale, s);
    if (std::fabs(r) > tol * s) return describe("stationarity row", i, std::fabs(r), tol * s);
  }

  // Constraint k in the multiplier numbering: value g (>= 0 or = 0), the
  // size of its terms and the 1-norm of its normal.
  for (int k = 1; k <= m + 2 * n; ++k) {
    double g = 0.0;
    double scale = 0.0;
    // Bounds have a unit vector as normal, so 1 stands unless a general row replaces it.
    double norm = 1.0;
    if (k <= m) {
      g = qp.b[k - 1];
      scale = std::fabs(qp.b[k - 1]);
      norm = 0.0;
      for (int i = 1; i <= n; ++i) {
        g += qp.a(k, i) * x[i - 1];
        scale += std::fabs(qp.a(k, i)) * xs(i);
        norm += std::fabs(qp.a(k, i));
      }
    } else if (k <= m + n) {
      const int i = k - m;
      // An infinite bound has no finite slack to test, so its multiplier must be exactly zero,
      // with no tolerance.
      if (!std::isfinite(qp.xl[i - 1])) {
        if (u[k - 1] != 0.0) return describe("multiplier of an absent bound", k, u[k - 1], 0.0);
        continue;
      }
      g = x[i - 1] - qp.xl[i - 1];
      scale = xs(i) + finite_or_zero(qp.xl[i - 1]);
    } else {
      const int i = k - m - n;
      if (!std::isfinite(qp.xu[i - 1])) {
        if (u[k - 1] != 0.0) return describe("multiplier of an absent bound", k, u[k - 1], 0.0);
        continue;
      }
      g = qp.xu[i - 1] - x[i - 1];
      scale = xs(i) + finite_or_zero(qp.xu[i - 1]);
    }
    // Equalities are the first me rows. Their multipliers may have either sign, so the sign test
    // skips them.
    const bool equality = k <= qp.me;
    if (equality && std::fabs(g) > tol * scale)
      return describe("equality", k, std::fabs(g), tol * scale);
    if (!equality && g < -tol * scale) return describe("infeasible constraint", k, -g, tol * scale);
    if (!equality && u[k - 1] < -tol * stat_scale)
      return describe("negative multiplier", k, -u[k - 1], tol * stat_scale);
    // Complementarity: either the constraint holds with equality, or its
    // multiplier adds nothing of weight to stationarity.
    const bool active = std::fabs(g) <= tol * scale;
    // Multiplier times 1-norm bounds what the constraint adds to stationarity over all rows, which
    // makes the test independent of row scaling. A row (3, 4) with u = 0.5 weighs 3.5.
    const bool negligible = std::fabs(u[k - 1]) * norm <= tol * stat_scale;
    if (!active && !negligible)
      return describe("complementarity of", k, std::fabs(u[k - 1]) * norm, tol * stat_scale);
  }
  return {};
}

// Both comparisons run over the length of the reference, so an empty x_ref or u_ref skips that
// part. Callers use this when the answer is not unique.
std::string answer_difference(const DenseQp& qp, const std::vector<double>& x,
                              const std::vector<double>& u, const std::vector<double>& x_ref,
                              const std::vector<double>& u_ref, double x_tol, double u_tol,
                              double xscale) {
  std::ostringstream why;
  why.precision(17);
  for (std::size_t i = 0; i < x_ref.size(); ++i) {
    const double limit = x_tol * std::max(std::fabs(x_ref[i]), xscale);
    // Written as a negated <= so that a NaN in x counts as a difference; the test on u does the
    // same.
    if (!(std::fabs(x[i] - x_ref[i]) <= limit)) {
      why << "x(" << i + 1 << ") = " << x[i] << ", expected " << x_ref[i];
      return why.str();
    }
  }
  auto weight = [&](int k) {
    if (k > qp.m) return 1.0;
    double s = 0.0;
    for (int i = 1; i <= qp.n; ++i) s += std::fabs(qp.a(k, i));
    return s;
  };
  // Starting at 1 makes the tolerance absolute when all reference weights are small. With a
  // largest weight of 6 and u_tol = 1e-8, weighted differences up to 6e-8 pass.
  double scale = 1.0;
  for (int k = 1; k <= static_cast<int>(u_ref.size()); ++k)
    scale = std::max(scale, std::fabs(u_ref[k - 1]) * weight(k));
  for (int k = 1; k <= static_cast<int>(u_ref.size()); ++k) {
    if (!(std::fabs(u[k - 1] - u_ref[k - 1]) * weight(k) <= u_tol * scale)) {
      why << "u(" << k << ") = " << u[k - 1] << ", expected " << u_ref[k - 1];
      return why.str();
    }
  }
  return {};
}

// All draws come from one generator in a fixed order, so adding, removing or moving a draw changes
// the problems a given seed produces.
KnownSolution generate(const GenerateSpec& spec, std::mt19937& rng) {
  const int n = spec.n;
  const int m = spec.m;
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  // Staying at 0.5 or above keeps active multipliers and inactive slacks well away from zero,
  // which strict complementarity depends on.
  std::uniform_real_distribution<double> size(0.5, 2.0);
  std::normal_distribution<double> gauss(0.0, 1.0);

  KnownSolution out;
  DenseQp& qp = out.qp;
  qp.n = n;
  qp.m = m;
  qp.me = spec.me;

  // C = Q diag(lambda) Q' with Q orthonormal (Gram-Schmidt of a random
  // matrix) and lambda spread log-uniformly over [1, condition].
  std::vector<double> q(static_cast<std::size_t>(n * n));
  for (double& e : q) e = gauss(rng);
  for (int j = 0; j < n; ++j) {
    for (int k = 0; k < j; ++k) {
      double dot = 0.0;
      // The projection uses column j as already reduced by the earlier columns, which loses less
      // orthogonality to rounding than projecting the original column.
      for (int i = 0; i < n; ++i) dot += q[j * n + i] * q[k * n + i];
      for (int i = 0; i < n; ++i) q[j * n + i] -= dot * q[k * n + i];
    }
    double norm = 0.0;
    for (int i = 0; i < n; ++i) norm += q[j * n + i] * q[j * n + i];
    norm = std::sqrt(norm);
    for (int i = 0; i < n; ++i) q[j * n + i] /= norm;
  }
  std::vector<double> lambda(static_cast<std::size_t>(n));
  // For n = 3 and condition 100 the eigenvalues are 1, 10 and 100. The case n = 1 is separate
  // because the exponent would be 0/0.
  for (int k = 0; k < n; ++k)
    lambda[k] = n == 1 ? 1.0 : std::pow(spec.condition, static_cast<double>(k) / (n - 1));
  qp.C.assign(static_cast<std::size_t>(n * n), 0.0);
  for (int i = 1; i <= n; ++i)
    for (int j = i; j <= n; ++j) {
      double sum = 0.0;
      for (int k = 0; k < n; ++k) sum += q[k * n + (i - 1)] * lambda[k] * q[k * n + (j - 1)];
      // One sum is stored in both places, so C is exactly symmetric; computing each half
      // separately could round differently.
      qp.c(i, j) = sum;
      qp.c(j, i) = sum;
    }

  qp.A.assign(static_cast<std::size_t>(m * n), 0.0);
  for (int k = 1; k <= m; ++k) {
    const double scale = std::pow(spec.row_scale_spread, unit(rng));
    for (int i = 1; i <= n; ++i) qp.a(k, i) = scale * gauss(rng);
  }

  out.x.resize(static_cast<std::size_t>(n));
  for (double& e : out.x) e = unit(rng);
  out.u.assign(static_cast<std::size_t>(m + 2 * n), 0.0);

  qp.b.resize(static_cast<std::size_t>(m));
  for (int k = 1; k <= m; ++k) {
    double ax = 0.0;
    double norm = 0.0;
    for (int i = 1; i <= n; ++i) {
      ax += qp.a(k, i) * out.x[i - 1];
      norm += qp.a(k, i) * qp.a(k, i);
    }
    const bool active = k <= spec.me + spec.active_inequalities;
    // Scaling the slack by the 2-norm puts x at a distance of 0.5 to 2 from an inactive row,
    // however the row is scaled. Row (3, 4), x = (1, 0) and a draw of 1 give b = -3 + 5 = 2, hence
    // a'x + b = 5 and distance 1.
    qp.b[k - 1] = -ax + (active ? 0.0 : size(rng) * std::sqrt(norm));
    if (k <= spec.me)
      out.u[k - 1] = unit(rng) < 0 ? -size(rng) : size(rng);
    else if (active)
      out.u[k - 1] = size(rng);
  }

  // Variables 1..active_lower sit on their lower bound, the next
  // active_upper on their upper bound; the rest are strictly inside (some
  // with one bound absent).
  qp.xl.resize(static_cast<std::size_t>(n));
  qp.xu.resize(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) {
    const double xi = out.x[i - 1];
    qp.xl[i - 1] = xi - size(rng);
    qp.xu[i - 1] = xi + size(rng);
    if (i <= spec.active_lower) {
      // The bound is a copy of x, so it is active exactly, without rounding.
      qp.xl[i - 1] = xi;
      out.u[m + i - 1] = size(rng);
    } else if (i <= spec.active_lower + spec.active_upper) {
      qp.xu[i - 1] = xi;
      out.u[m + n + i - 1] = size(rng);
    } else if (i % 3 == 0) {
      // Variables 3, 6, 9 and 12 lose the upper bound, 4 and 8 the lower one; 12 is caught here
      // first, so no variable loses both. Their multipliers stay 0, as kkt_violation requires.
      qp.xu[i - 1] = kInf;
    } else if (i % 4 == 0) {
      qp.xl[i - 1] = -kInf;
    }
  }

  // d from stationarity.
  qp.d.resize(static_cast<std::size_t>(n));
  // This must come last, since it needs C, A, x and the complete u. Solving the stationarity
  // equation for d makes the drawn pair optimal up to rounding.
  for (int i = 1; i <= n; ++i) {
    double sum = 0.0;
    for (int j = 1; j <= n; ++j) sum -= qp.c(i, j) * out.x[j - 1];
    for (int k = 1; k <= m; ++k) sum += qp.a(k, i) * out.u[k - 1];
    sum += out.u[m + i - 1] - out.u[m + n + i - 1];
    qp.d[i - 1] = sum;
  }
  return out;
}

}  // namespace helixor::qp_testing

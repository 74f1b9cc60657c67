// Test helpers for the QP solver: a dense problem in the caller's form, a
// runner over QPSOLV with chosen capacities, an optimality checker that does
// not use the solver's internals, and a generator of problems whose solution
// and multipliers are known by construction.
#ifndef HELIXOR_TESTS_QP_QP_TESTING_H_
#define HELIXOR_TESTS_QP_QP_TESTING_H_

#include <random>
#include <string>
#include <vector>

namespace helixor::qp_testing {

// minimise 1/2 x'Cx + d'x  s.t.  a_j'x + b_j (= or >=) 0, xl <= x <= xu.
// C and R are n x n, A is m x n, all column-major with leading dimension n
// (m for A).
struct DenseQp {
  int n = 0;
  int m = 0;
  int me = 0;
  std::vector<double> C;
  std::vector<double> R;  // optional Cholesky factor, C = R'R
  std::vector<double> d;
  std::vector<double> A;
  std::vector<double> b;
  std::vector<double> xl;
  std::vector<double> xu;

  double& c(int i, int j) { return C[(j - 1) * n + (i - 1)]; }
  double c(int i, int j) const { return C[(j - 1) * n + (i - 1)]; }
  double& a(int k, int i) { return A[(i - 1) * m + (k - 1)]; }
  double a(int k, int i) const { return A[(i - 1) * m + (k - 1)]; }
};

struct RunOptions {
  bool factor = false;  // pass R (computed when absent) instead of C
  int extra_rows = 0;   // row capacity = m + extra_rows
  int extra_vars = 0;   // variable capacity = n + extra_vars
  int print_level = 0;
  double u_fill = -7.0;  // initial contents of u, to see untouched entries
};

struct QpRun {
  int ifail = -1;
  std::vector<double> x;
  std::vector<double> u;
  std::vector<int> active;  // from the integer work area, when solved
  std::string console;      // messages
  bool diagonal_restored = true;
};

// Runs QPSOLV on a copy of the problem laid out with the given capacities.
QpRun run_qpsolv(const DenseQp& qp, const RunOptions& options = {});

// Upper-triangular R with C = R'R (C must be positive definite).
std::vector<double> cholesky_upper(const std::vector<double>& C, int n);

// Optimality of (x, u) in the caller's multiplier numbering: primal and dual
// feasibility, complementarity and stationarity, each relative to the size
// of its terms (floored by xscale for x). Empty when all hold, otherwise a
// description of the first failure.
std::string kkt_violation(const DenseQp& qp, const std::vector<double>& x,
                          const std::vector<double>& u, double tol, double xscale = 1.0);

// Agreement of (x, u) with a reference answer: x relative to
// max(|x_ref|, xscale), u by the weight of each multiplier in stationarity
// (|u| times the 1-norm of its normal) relative to the largest such weight.
// Empty when both agree, otherwise the first difference.
std::string answer_difference(const DenseQp& qp, const std::vector<double>& x,
                              const std::vector<double>& u, const std::vector<double>& x_ref,
                              const std::vector<double>& u_ref, double x_tol, double u_tol,
                              double xscale = 1.0);

// A strictly convex problem with a chosen active set: x* and the multipliers
// are drawn first and d, b and the bounds built so that the optimality
// conditions hold with strict complementarity. The solution is unique.
struct KnownSolution {
  DenseQp qp;
  std::vector<double> x;
  std::vector<double> u;  // m + 2n, caller's numbering
};
struct GenerateSpec {
  int n = 3;
  int m = 2;
  int me = 0;
  int active_inequalities = 0;  // among rows me+1..m
  int active_lower = 0;
  int active_upper = 0;
  double condition = 10.0;        // eigenvalue spread of C
  double row_scale_spread = 1.0;  // rows scaled by factors in [1/s, s]
};
KnownSolution generate(const GenerateSpec& spec, std::mt19937& rng);

}  // namespace helixor::qp_testing

#endif  // HELIXOR_TESTS_QP_QP_TESTING_H_

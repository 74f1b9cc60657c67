// Solve times of the QP solver on problems of the sizes the optimiser
// passes (5 variables and 6 constraints, as the propeller problem's
// extended subproblem has at most) and a larger one, in full-matrix and in
// factor mode. A counting operator new shows that a solve allocates nothing.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <sstream>
#include <vector>

#include "allocation_counter.h"
#include "qp/qpsolv.h"
#include "qp/qpsolv_internal.h"
#include "support/units.h"

namespace helixor {
namespace {

// A strictly convex problem whose solution has `active_rows` general
// constraints and one bound active: x* and the multipliers are chosen and
// d, b and the bounds built from them. Values from a fixed linear
// congruential sequence, so every run solves the same problem.
struct BenchProblem {
  int n = 0;
  int m = 0;
  std::vector<double> c;  // full matrix, n x n
  std::vector<double> r;  // its Cholesky factor (upper triangle)
  std::vector<double> d, a, b, xl, xu;

  BenchProblem(int n_in, int m_in, int active_rows) : n(n_in), m(m_in) {
    std::uint64_t seed = 0x2545F4914F6CDD1DULL;
    auto next = [&seed] {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      return static_cast<double>(seed >> 11) / 9007199254740992.0 * 2.0 - 1.0;
    };
    std::vector<double> mat(static_cast<std::size_t>(n * n));
    for (double& e : mat) e = next();
    c.assign(static_cast<std::size_t>(n * n), 0.0);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        double s = i == j ? 1.0 : 0.0;
        for (int k = 0; k < n; ++k) s += mat[k * n + i] * mat[k * n + j];
        c[j * n + i] = s;
      }
    r.assign(static_cast<std::size_t>(n * n), 0.0);
    for (int j = 0; j < n; ++j)
      for (int i = 0; i <= j; ++i) {
        double t = c[j * n + i];
        for (int k = 0; k < i; ++k) t -= r[i * n + k] * r[j * n + k];
        r[j * n + i] = i < j ? t / r[i * n + i] : std::sqrt(t);
      }
    std::vector<double> x(static_cast<std::size_t>(n)), u(static_cast<std::size_t>(m), 0.0);
    for (double& e : x) e = 0.5 * next();
    a.resize(static_cast<std::size_t>(m * n));
    for (double& e : a) e = next();
    b.resize(static_cast<std::size_t>(m));
    for (int k = 0; k < m; ++k) {
      double ax = 0.0;
      for (int i = 0; i < n; ++i) ax += a[i * m + k] * x[i];
      const bool active = k < active_rows;
      b[k] = -ax + (active ? 0.0 : 0.5);
      if (active) u[k] = 1.0 + 0.5 * next();
    }
    xl.assign(static_cast<std::size_t>(n), -2.0);
    xu.assign(static_cast<std::size_t>(n), 2.0);
    xu[n - 1] = x[n - 1];  // the last variable sits on its upper bound
    d.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      double s = 0.0;
      for (int j = 0; j < n; ++j) s -= c[j * n + i] * x[j];
      for (int k = 0; k < m; ++k) s += a[i * m + k] * u[k];
      d[i] = s - (i == n - 1 ? 1.0 : 0.0);
    }
  }
};

void solve_loop(benchmark::State& state, int n, int m, int active_rows, bool factor) {
  BenchProblem p(n, m, active_rows);
  std::vector<double> matrix = factor ? p.r : p.c;
  std::vector<double> x(static_cast<std::size_t>(n)), u(static_cast<std::size_t>(m + 2 * n));
  std::vector<double> war(static_cast<std::size_t>(qp_real_work_length(m, n, m)));
  std::vector<int> iwar(static_cast<std::size_t>(n));
  std::istringstream keyboard("");
  std::ostringstream console;
  Units units(keyboard, console, /*terminal=*/false);
  int ifail = -1;
  int solves = 0;
  const std::int64_t before = helixor::bench::heap_allocations();
  for (auto _ : state) {
    iwar[0] = factor ? 0 : 1;
    QPSOLV(units, m, 0, m, n, n, m + 2 * n, matrix.data(), p.d.data(), p.a.data(), p.b.data(),
           p.xl.data(), p.xu.data(), x.data(), u.data(), Units::kConsole, ifail, 0, war.data(),
           static_cast<int>(war.size()), iwar.data(), n);
    benchmark::DoNotOptimize(x.data());
    benchmark::ClobberMemory();
    ++solves;
  }
  const std::int64_t allocations = helixor::bench::heap_allocations() - before;
  state.counters["allocations"] = static_cast<double>(allocations);
  state.counters["result_code"] = ifail;
  int active = 0;
  for (double v : u)
    if (v != 0.0) ++active;
  state.counters["active"] = active;
  state.counters["solves"] = solves;
}

void BM_QpSolveN5M6Full(benchmark::State& state) { solve_loop(state, 5, 6, 2, false); }
void BM_QpSolveN5M6Factor(benchmark::State& state) { solve_loop(state, 5, 6, 2, true); }
void BM_QpSolveN12M12Full(benchmark::State& state) { solve_loop(state, 12, 12, 5, false); }
void BM_QpSolveN12M12Factor(benchmark::State& state) { solve_loop(state, 12, 12, 5, true); }

BENCHMARK(BM_QpSolveN5M6Full);
BENCHMARK(BM_QpSolveN5M6Factor);
BENCHMARK(BM_QpSolveN12M12Full);
BENCHMARK(BM_QpSolveN12M12Factor);

}  // namespace
}  // namespace helixor

// A whole solve of two classic constrained test problems with the program's
// settings (ACC 1e-8, SCBOU 1000, MAXFUN 5, MAXIT 100, forward-difference
// gradients): time per solve, function evaluations per solve, and heap
// allocations per solve (at print level 0 there must be none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <sstream>

#include "allocation_counter.h"
#include "optimiser/sqp.h"

namespace helixor {
namespace {

// min (x1 - 2)^2 + (x2 - 1)^2  s.t.  x1 - 2 x2 + 1 = 0,  1 - x1^2/4 - x2^2 >= 0.
class TwoCircles : public NlpProblem {
 public:
  void evaluate(int& M, int& NEC, int& N, double& F, std::span<double> G, std::span<const double> X,
                std::span<const bool> ACTIVE) override {
    M = 2;
    NEC = 1;
    N = 2;
    const double x1 = X[0], x2 = X[1];
    F = (x1 - 2.0) * (x1 - 2.0) + (x2 - 1.0) * (x2 - 1.0);
    if (ACTIVE[0]) G[0] = x1 - 2.0 * x2 + 1.0;
    if (ACTIVE[1]) G[1] = -x1 * x1 / 4.0 - x2 * x2 + 1.0;
    ++evaluations;
  }
  long evaluations = 0;
};

// Four variables, three quadratic inequalities (optimum -44 at (0, 1, 2, -1)).
class FourQuadratics : public NlpProblem {
 public:
  void evaluate(int& M, int& NEC, int& N, double& F, std::span<double> G, std::span<const double> X,
                std::span<const bool> ACTIVE) override {
    M = 3;
    NEC = 0;
    N = 4;
    const double x1 = X[0], x2 = X[1], x3 = X[2], x4 = X[3];
    F = x1 * x1 + x2 * x2 + 2.0 * x3 * x3 + x4 * x4 - 5.0 * x1 - 5.0 * x2 - 21.0 * x3 + 7.0 * x4;
    if (ACTIVE[0]) G[0] = 8.0 - x1 * x1 - x2 * x2 - x3 * x3 - x4 * x4 - x1 + x2 - x3 + x4;
    if (ACTIVE[1]) G[1] = 10.0 - x1 * x1 - 2.0 * x2 * x2 - x3 * x3 - 2.0 * x4 * x4 + x1 + x4;
    if (ACTIVE[2]) G[2] = 5.0 - 2.0 * x1 * x1 - x2 * x2 - x3 * x3 - 2.0 * x1 + x2 + x4;
    ++evaluations;
  }
  long evaluations = 0;
};

template <typename Problem, int N>
void solve_repeatedly(benchmark::State& state, const double (&x0)[N], double low, double high) {
  std::istringstream kb("");
  std::ostringstream con;
  Units units(kb, con, false, ".");
  Problem problem;
  SqpSolver<5, 6> solver;  // its work areas, outside the timed loop
  double xl[N], xu[N];
  for (int i = 0; i < N; ++i) {
    xl[i] = low;
    xu[i] = high;
  }
  long solves = 0;
  long allocated = 0;
  for (auto _ : state) {
    double x[N];
    for (int i = 0; i < N; ++i) x[i] = x0[i];
    SqpSettings settings;
    const long before = helixor::bench::heap_allocations();
    const SqpResult r = solver.solve(units, problem, x, xl, xu, settings);
    allocated += helixor::bench::heap_allocations() - before;
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(x);
    ++solves;
  }
  state.counters["evaluations"] =
      benchmark::Counter(static_cast<double>(problem.evaluations) / static_cast<double>(solves));
  state.counters["allocations"] =
      benchmark::Counter(static_cast<double>(allocated) / static_cast<double>(solves));
}

void BM_SolveTwoCircles(benchmark::State& state) {
  const double x0[2] = {2.0, 2.0};
  solve_repeatedly<TwoCircles>(state, x0, -10.0, 10.0);
}
BENCHMARK(BM_SolveTwoCircles);

void BM_SolveFourQuadratics(benchmark::State& state) {
  const double x0[4] = {0.0, 0.0, 0.0, 0.0};
  solve_repeatedly<FourQuadratics>(state, x0, -10.0, 10.0);
}
BENCHMARK(BM_SolveFourQuadratics);

}  // namespace
}  // namespace helixor

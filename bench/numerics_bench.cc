// Costs of the numerical kernels the model calls on every evaluation: a
// spline look-up whose search index is warm, and a root solve on a bracket.
#include <benchmark/benchmark.h>

#include <cmath>
#include <sstream>

#include "numerics/root_finder.h"
#include "numerics/spline.h"

namespace helixor {
namespace {

constexpr int kPoints = 20;
constexpr double kNatural = 1.0e30;

struct Table {
  double x[kPoints];
  double y[kPoints];
  double y2[kPoints];
};

// A warm index: successive arguments stay in or next to the last interval,
// as the model's arguments do between evaluations.
void BM_SplntlWarmIndex(benchmark::State& state) {
  std::istringstream kb("");
  std::ostringstream con;
  Units units(kb, con, false, ".");
  Table t;
  for (int i = 0; i < kPoints; ++i) {
    t.x[i] = 800.0 + 100.0 * i;
    t.y[i] = std::sqrt(t.x[i]);
  }
  SPLINE(t.x, t.y, kPoints, kNatural, kNatural, t.y2, units, Units::kConsole);
  int index = 0;
  std::int32_t counter = 0;
  double v = 1733.0;
  double step = 7.0;
  for (auto _ : state) {
    double r;
    SPLNTL(index, t.x, t.y, t.y2, kPoints, v, r, counter, units, Units::kConsole);
    benchmark::DoNotOptimize(r);
    v += step;
    if (v > 1950.0 || v < 1650.0) step = -step;
  }
}
BENCHMARK(BM_SplntlWarmIndex);

// The same argument every time: the interval of the last call.
void BM_SplntlSameArgument(benchmark::State& state) {
  std::istringstream kb("");
  std::ostringstream con;
  Units units(kb, con, false, ".");
  Table t;
  for (int i = 0; i < kPoints; ++i) {
    t.x[i] = 800.0 + 100.0 * i;
    t.y[i] = std::sqrt(t.x[i]);
  }
  SPLINE(t.x, t.y, kPoints, kNatural, kNatural, t.y2, units, Units::kConsole);
  int index = 0;
  std::int32_t counter = 0;
  for (auto _ : state) {
    double r;
    SPLNTL(index, t.x, t.y, t.y2, kPoints, 1733.0, r, counter, units, Units::kConsole);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_SplntlSameArgument);

// A fresh index each time: the full bisection.
void BM_SplntlColdIndex(benchmark::State& state) {
  std::istringstream kb("");
  std::ostringstream con;
  Units units(kb, con, false, ".");
  Table t;
  for (int i = 0; i < kPoints; ++i) {
    t.x[i] = 800.0 + 100.0 * i;
    t.y[i] = std::sqrt(t.x[i]);
  }
  SPLINE(t.x, t.y, kPoints, kNatural, kNatural, t.y2, units, Units::kConsole);
  std::int32_t counter = 0;
  double v = 1733.0;
  for (auto _ : state) {
    int index = 0;
    double r;
    SPLNTL(index, t.x, t.y, t.y2, kPoints, v, r, counter, units, Units::kConsole);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_SplntlColdIndex);

// A smooth function solved to 1e-7 from the limits; the counter reports the
// evaluations per solve so that their cost can be told apart.
void BM_ZbrentSmooth(benchmark::State& state) {
  std::istringstream kb("");
  std::ostringstream con;
  Units units(kb, con, false, ".");
  units.attach_output(Units::kOutput, con);
  ZbrentMemory memory;
  const PrintUnits out{units, Units::kOutput, Units::kConsole, 0};
  long evaluations = 0;
  double shift = 0.0;
  const auto f = [&](double x) {
    ++evaluations;
    return std::tanh(x - 0.61 - shift) + 0.3 * (x - 0.61 - shift);
  };
  for (auto _ : state) {
    double b = 0.0;
    double slope = 0.0;
    benchmark::DoNotOptimize(ZBRENT(b, slope, 0.0, 2.0, 1.0e-7, f, "FMATCH", memory, out));
    benchmark::DoNotOptimize(b);
    shift = shift > 0.5 ? 0.0 : shift + 0.001;
  }
  state.counters["evals/solve"] = benchmark::Counter(static_cast<double>(evaluations) /
                                                     static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ZbrentSmooth);

// The function evaluations alone, for comparison with the solve.
void BM_SmoothFunctionEvaluation(benchmark::State& state) {
  double x = 0.3;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::tanh(x - 0.61) + 0.3 * (x - 0.61));
    x = x > 1.9 ? 0.3 : x + 0.01;
  }
}
BENCHMARK(BM_SmoothFunctionEvaluation);

}  // namespace
}  // namespace helixor

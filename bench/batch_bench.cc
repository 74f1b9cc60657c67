// Many lean designs in one process, as scripts/sweep.py runs them: 200
// directories, each the pitch-for-mpg example without its full-throttle
// table and blade-element check (so no drawing), through run_directories,
// one at a time and on every processor. Items are designs; the CPU time is
// the process's, all threads together, so items per CPU-second is the rate.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "driver/batch_runs.h"

namespace {

constexpr const char* kLeanPitchForMpg =
    "ADRAG 1.4 AT 6000 FT, 60 HP, NB=2, PITCH FOR MPG\n"
    "CONTROL\n"
    "IOPT= 3\n"
    "NPAYOFF= 3\n"
    "NOPERF= .T.\n"
    "NOCHECK= .T.\n"
    "DESVAR\n"
    "ADRAG= 1.4 ALT= 6000.0 DIAM= 52.0\n"
    "PITCH= 42.0 RPMREF= 3200.0 TDMAX= 0.0\n"
    "NB= 2\n"
    "TABLES\n"
    "RPMTAB= 2000.0 2600.0 3200.0 3600.0\n"
    "HPTAB= 35.0 46.0 55.0 60.0\n"
    "SFCTAB= 0.58 0.53 0.51 0.52\n"
    "EOF\n";

constexpr int kDesigns = 200;

void many_lean_designs(benchmark::State& state) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "helixor_batch_bench";
  std::vector<std::string> directories;
  for (int i = 0; i < kDesigns; ++i) {
    const std::filesystem::path d = root / std::to_string(i);
    std::filesystem::create_directories(d);
    std::ofstream(d / "INPUT") << kLeanPitchForMpg;
    directories.push_back(d.string());
  }
  const int jobs = state.range(0) > 0 ? static_cast<int>(state.range(0))
                                      : static_cast<int>(std::thread::hardware_concurrency());
  int status = 0;
  for (auto _ : state) {
    std::ostringstream out;
    status = helixor::run_directories(directories, jobs, out);
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations() * kDesigns);
  state.counters["jobs"] = jobs;
  state.counters["status"] = status;
  std::filesystem::remove_all(root);
}

}  // namespace

// 0: one job per processor.
BENCHMARK(many_lean_designs)
    ->Arg(1)
    ->Arg(0)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The drawings one at a time, in-process: PERFORMANCE.PDF of a 40-speed
// full-throttle table and BLADE.PDF of a 60 in, nine-station blade, each
// written to a scratch directory. The fonts are set up once per process,
// so every iteration after the first costs only the drawing itself.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "drawing/blade_pdf.h"
#include "drawing/performance_pdf.h"

namespace {

// Both benchmarks use this one directory and delete it when they finish, so each calls here again.
// An existing directory is no error.
std::filesystem::path scratch() {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / "helixor_drawing_bench";
  std::filesystem::create_directories(dir);
  return dir;
}

// Builds a made-up table by simple formulas. The 40 rows run from 0 to 156 mph and from 2300 to
// 2768 rpm, which stays inside the 2000 to 2800 range set above the loop.
helixor::PerformanceChart chart() {
  helixor::PerformanceChart c;
  c.title = "BENCH";
  c.date = "12/20/26";
  c.altitude_ft = 7500.0;
  c.rpm_low = 2000.0;
  c.rpm_high = 2800.0;
  c.has_weight = true;
  for (int i = 0; i < 40; ++i) {
    helixor::PerformanceRow r;
    r.speed_mph = 4.0 * i;
    r.engine_rpm = 2300.0 + 12.0 * i;
    r.propeller_rpm = r.engine_rpm;
    r.advance_ratio = 0.02 * i;
    // The sine peaks near row 31, at an advance ratio of about 0.62, so the curve both rises and
    // falls.
    r.efficiency = 0.8 * std::sin(0.05 * i);
    r.thrust_lb = 400.0 - 5.0 * i;
    // Drag grows from 20 lb to about 49 lb while thrust falls from 400 lb to 205 lb, so the excess
    // stays positive in every row.
    r.drag_lb = 0.12 * r.speed_mph * r.speed_mph * 0.01 + 20.0;
    r.excess_lb = r.thrust_lb - r.drag_lb;
    r.tip_mach = 0.6 + 0.002 * i;
    r.ideal_efficiency = 0.95;
    // The row at zero speed has no climb rate.
    r.has_climb = i > 0;
    r.climb_fpm = 900.0 - 10.0 * i;
    c.rows.push_back(r);
    c.efficiency_curve.push_back({r.advance_ratio, r.efficiency});
  }
  c.design_speed_mph = 140.0;
  c.design_engine_rpm = 2700.0;
  c.design_thrust_lb = 250.0;
  c.design_advance_ratio = 0.7;
  c.design_efficiency = 0.8;
  return c;
}

helixor::BladeDrawing blade() {
  // kXC holds fractions of the chord, kYU and kYL fractions of the thickness; the lower surface is
  // flat from 0.3 chord aft.
  constexpr double kXC[13] = {0.0, 0.025, 0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0};
  constexpr double kYU[13] = {0.295, 0.549, 0.6625, 0.8055, 0.957,  0.995, 0.983,
                              0.928, 0.829, 0.6835, 0.521,  0.3375, 0.16};
  constexpr double kYL[13] = {0.295, 0.1281, 0.0811, 0.0384, 0.0085, 0, 0, 0, 0, 0, 0, 0, 0};
  constexpr double kSTA[9] = {0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0};
  constexpr double kCHORD[9] = {4.5, 4.5, 5.0, 5.18, 5.03, 4.63, 3.94, 2.97, 1.8};
  helixor::BladeDrawing d;
  d.title = "BENCH";
  d.date = "12/20/26";
  d.diameter = 60.0;
  d.pitch = 60.0;
  d.blades = 2;
  d.rpm = 2700.0;
  d.merit_label = "CAFE SCORE";
  d.merit_value = 1000.0;
  for (int i = 0; i < 9; ++i) {
    helixor::StationFigures st;
    st.fraction = kSTA[i];
    // 30.0 is half the diameter set above, and the 60.0 in the angle below is the pitch; change
    // them together.
    st.radius = 30.0 * kSTA[i];
    st.chord = kCHORD[i];
    // Angle of the pitch helix at this radius: about 58 degrees at 6 in and 17.7 at the 30 in tip.
    st.chord_angle_deg =
        std::atan(60.0 / (2.0 * 3.141592653589793 * st.radius)) * 57.29577951308232;
    // The cap takes effect at the three widest stations, 0.4 to 0.6; a 5.0 in chord would
    // otherwise give 1.25.
    st.thickness = std::min(1.2, 0.25 * st.chord);
    for (int k = 0; k < 13; ++k) {
      st.x[k] = kXC[k] * st.chord;
      st.yu[k] = kYU[k] * st.thickness;
      st.yl[k] = kYL[k] * st.thickness;
    }
    st.le_radius = 0.13 * st.thickness;
    // Matches the last ordinates of the section, 0.16 above and 0 below.
    st.te_thickness = 0.16 * st.thickness;
    d.stations.push_back(st);
  }
  return d;
}

void BM_PerformancePdf(benchmark::State& state) {
  const std::filesystem::path dir = scratch();
  // Built before the loop, so that only the writing is timed.
  const helixor::PerformanceChart c = chart();
  const std::string path = (dir / "PERFORMANCE.PDF").string();
  for (auto _ : state) {
    helixor::WriteResult result = helixor::write_performance_pdf(c, path);
    benchmark::DoNotOptimize(result);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PerformancePdf)->Unit(benchmark::kMillisecond);

void BM_BladePdf(benchmark::State& state) {
  const std::filesystem::path dir = scratch();
  const helixor::BladeDrawing d = blade();
  const std::string path = (dir / "BLADE.PDF").string();
  for (auto _ : state) {
    helixor::WriteResult result = helixor::write_blade_pdf(d, path);
    benchmark::DoNotOptimize(result);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BladePdf)->Unit(benchmark::kMillisecond);

}  // namespace

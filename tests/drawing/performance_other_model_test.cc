// PERFORMANCE.PDF with the other blade model's full-throttle curve: its
// thrust and rpm curves are named in the legends of the thrust and rpm
// pages only when there is one figure per row.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "blade_fixture.h"
#include "drawing/performance_files.h"

namespace helixor {
namespace {

using testing_fixture::fresh_directory;
using testing_fixture::have_tool;
using testing_fixture::run_output;

// The smallest chart with a curve to draw: a static row and a top speed row where thrust equals
// drag, 150 lb each, so the excess is zero. The design point repeats the top speed row. Weight is
// left at its default.
PerformanceChart two_rows() {
  PerformanceChart c;
  c.title = "OTHER MODEL CURVE";
  c.date = "12/20/26";
  c.altitude_ft = 5000.0;
  c.rpm_low = 800.0;
  c.rpm_high = 2700.0;
  PerformanceRow rest;
  rest.engine_rpm = 1900.0;
  rest.propeller_rpm = 1900.0;
  rest.thrust_lb = 230.0;
  rest.excess_lb = 230.0;
  rest.tip_mach = 0.52;
  PerformanceRow fast = rest;
  fast.speed_mph = 120.0;
  fast.engine_rpm = 2600.0;
  fast.propeller_rpm = 2600.0;
  fast.advance_ratio = 0.8;
  fast.efficiency = 0.8;
  fast.thrust_lb = 150.0;
  fast.drag_lb = 150.0;
  fast.excess_lb = 0.0;
  fast.ideal_efficiency = 0.9;
  fast.top_speed = true;
  c.rows = {rest, fast};
  c.efficiency_curve = {{0.0, 0.0}, {0.8, 0.8}};
  c.design_speed_mph = 120.0;
  c.design_engine_rpm = 2600.0;
  c.design_thrust_lb = 150.0;
  c.design_advance_ratio = 0.8;
  c.design_efficiency = 0.8;
  return c;
}

// The model's name is set in each case, so only the number of figures decides whether the curves
// appear. With two rows, two figures must be named in both legends; no figures or a single one
// must leave the legends without them, and the PDF must still be written.
TEST(PerformancePdfTest, TheOtherModelsCurvesAreNamedWhereGiven) {
  if (!have_tool("pdftotext")) GTEST_SKIP() << "poppler-utils missing";
  const auto dir = fresh_directory();
  struct Case {
    const char* what;
    std::vector<double> rpm;
    std::vector<double> thrust;
    // Whether both legends should name the curve.
    bool shown;
  };
  const Case cases[] = {
      {"one figure per row", {2300.0, 2750.0}, {400.0, 140.0}, true},
      {"none", {}, {}, false},
      {"fewer figures than rows", {2300.0}, {400.0}, false},
  };
  for (const Case& c : cases) {
    // Adds the case's name to a failure, as the checks below are the same lines for each case.
    SCOPED_TRACE(c.what);
    PerformanceChart chart = two_rows();
    chart.other_model = "CHART MODEL";
    chart.other_engine_rpm = c.rpm;
    chart.other_thrust_lb = c.thrust;
    const PerformanceFilesResult result = write_performance_files(chart, dir.string());
    ASSERT_EQ(result.pdf.status, WriteStatus::kWritten) << result.pdf.message;
    const std::string pdf = (dir / kPerformancePdfName).string();
    // Page 1 holds the thrust plot and page 2 the rpm plot.
    const std::string thrust_page = run_output("pdftotext -layout -f 1 -l 1 '" + pdf + "' -");
    const std::string rpm_page = run_output("pdftotext -layout -f 2 -l 2 '" + pdf + "' -");
    // Comparing found with expected tests both directions, so a legend entry for a curve that
    // should be dropped fails as well.
    EXPECT_EQ(thrust_page.find("THRUST BY THE CHART MODEL (DASHED)") != std::string::npos, c.shown);
    EXPECT_EQ(rpm_page.find("ENGINE RPM BY THE CHART MODEL (DASHED)") != std::string::npos,
              c.shown);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace helixor

// PERFORMANCE.CSV and PERFORMANCE.PDF from a small chart: the CSV read back,
// the PDF's pages and texts through pdftotext, one page rendered through
// pdftoppm with its axes found where the frame puts them, the ticks, and
// files that cannot be written.
#include "drawing/performance_files.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "blade_fixture.h"
#include "test_files.h"
#include "text_boxes.h"

namespace helixor {
namespace {

using testing::read_file;

using testing_fixture::fresh_directory;
using testing_fixture::have_tool;
using testing_fixture::run_output;

// Three rows of a trainer with induced drag: the static point, a row behind
// the drag curve, and the top speed held at the top of the rpm range.
PerformanceChart sample_chart(bool weight = true) {
  // Each row below starts as a copy of an earlier one, so a field not assigned again keeps the
  // copied value. Changing `rest` therefore changes the other three rows too, unless they override
  // that field.
  PerformanceChart c;
  c.title = "TWO-SEAT TRAINER";
  c.date = "12/20/26";
  c.altitude_ft = 5000.0;
  c.rpm_low = 800.0;
  c.rpm_high = 2700.0;
  // The `weight` argument sets this flag and, through `rest`, the drag split and climb flags of
  // the rows. The drag and climb figures stay in the rows when it is false, so the tests can tell
  // that the flags decide what is shown, not the numbers.
  c.has_weight = weight;
  PerformanceRow rest;
  rest.engine_rpm = 1905.94;
  rest.propeller_rpm = 1905.94;
  rest.thrust_lb = 234.66;
  rest.excess_lb = 234.66;
  rest.tip_mach = 0.5231;
  rest.hp_available = 100.0;
  rest.hp_required = 100.0;
  rest.power_coefficient = 0.0512;
  rest.has_drag_split = weight;
  rest.thrust_capped = true;
  rest.has_climb = weight;
  PerformanceRow slow = rest;
  slow.speed_mph = 40.0;
  slow.advance_ratio = 0.2;
  slow.efficiency = 0.4627;
  slow.thrust_lb = 276.04;
  slow.drag_lb = 315.11;
  // The figures in a row must agree with each other. Here the drag is 15.11 + 300.0 = 315.11, and
  // the excess is 276.04 - 315.11 = -39.07. Keep both sums true when editing a row.
  slow.excess_lb = -39.07;
  slow.ideal_efficiency = 0.6658;
  slow.has_climb = false;
  slow.below_min_speed = true;
  // Has to be cleared by hand because `rest` is capped; `fast` and `top` keep the copied true.
  slow.thrust_capped = false;
  slow.parasite_drag_lb = 15.11;
  slow.induced_drag_lb = 300.0;
  PerformanceRow fast = rest;
  fast.speed_mph = 90.0;
  fast.advance_ratio = 0.55;
  fast.efficiency = 0.7421;
  fast.thrust_lb = 227.68;
  fast.drag_lb = 130.84;
  fast.excess_lb = 96.84;
  fast.ideal_efficiency = 0.9004;
  // Climb is given to two decimals so that the CSV test can see it rounded to one, as 464.9.
  fast.climb_fpm = 464.85;
  fast.parasite_drag_lb = 76.42;
  fast.induced_drag_lb = 54.42;
  PerformanceRow top = fast;
  top.speed_mph = 128.33;
  top.engine_rpm = 2700.0;
  top.propeller_rpm = 2700.0;
  top.advance_ratio = 0.79;
  top.thrust_lb = 174.37;
  top.drag_lb = 174.37;
  top.excess_lb = 0.0;
  top.climb_fpm = 0.0;
  top.rpm_limit = RpmLimit::kTop;
  top.hp_available = 104.5;
  top.hp_required = 98.125;
  // Seven decimals, one more than the CSV test expects in the file, so the rounding to 0.040123 is
  // exercised.
  top.power_coefficient = 0.0401234;
  top.parasite_drag_lb = 120.0;
  top.induced_drag_lb = 54.37;
  top.top_speed = true;
  c.rows = {rest, slow, fast, top};
  // Gives 21 points from advance ratio 0 to 1. The sine's argument runs from 0 to 2 radians, short
  // of pi, so the curve peaks near 0.85 and ends at about 0.77 without ever being held at zero.
  for (int i = 0; i <= 20; ++i) {
    const double j = 0.05 * i;
    c.efficiency_curve.push_back({j, std::max(0.0, 0.85 * std::sin(j * 2.0))});
  }
  c.design_speed_mph = 113.91;
  c.design_engine_rpm = 2450.0;
  c.design_thrust_lb = 151.46;
  c.design_advance_ratio = 0.7116;
  c.design_efficiency = 0.8035;
  return c;
}

// Splits each line at its commas and keeps empty fields, so "a,,b" gives three fields and a
// trailing comma gives a last empty one. There is no handling of quotes: a field holding a comma
// would be cut in two. The newline at the end of the text adds no row.
std::vector<std::vector<std::string>> csv_rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
      const std::size_t comma = line.find(',', start);
      // For the last field `comma` is npos, and the huge count that results makes substr stop at
      // the end of the line.
      fields.push_back(line.substr(start, comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    rows.push_back(fields);
  }
  return rows;
}

// Writes the chart to disk and parses the file again, then compares it in two ways: against the
// chart's own numbers within the rounding of the print, and against exact strings where the format
// itself matters.
TEST(PerformanceCsvTest, OneHeaderAndOneRowPerSpeedReadBack) {
  const auto dir = fresh_directory();
  const PerformanceChart chart = sample_chart();
  const PerformanceFilesResult result = write_performance_files(chart, dir.string());
  ASSERT_EQ(result.csv.status, WriteStatus::kWritten) << result.csv.message;
  const auto rows = csv_rows(read_file(dir / kPerformanceCsvName));
  // Must stop the test on failure, since the loop and the fixed indices below rely on there being
  // five rows.
  ASSERT_EQ(rows.size(), 1 + chart.rows.size());
  // The columns bear RESULT.JSON's names for the same figures.
  const std::vector<std::string> header = {"speed_mph",
                                           "engine_rpm",
                                           "propeller_rpm",
                                           "advance_ratio",
                                           "efficiency",
                                           "ideal_efficiency",
                                           "thrust_lb",
                                           "drag_lb",
                                           "parasite_drag_lb",
                                           "induced_drag_lb",
                                           "excess_thrust_lb",
                                           "hp_available",
                                           "hp_required",
                                           "power_coefficient",
                                           "tip_mach_number",
                                           "climb_ft_per_min",
                                           "rpm_clamp",
                                           "thrust_capped",
                                           "below_min_level_flight_speed",
                                           "above_ideal_efficiency",
                                           "top_speed"};
  ASSERT_EQ(rows[0], header);
  // Finds a cell by column name, so the checks do not depend on column positions. The name must be
  // in `header`: a miss would give header.size() as the index, one past the end of the row.
  auto at = [&header](const std::vector<std::string>& row, std::string_view name) {
    const auto column = std::find(header.begin(), header.end(), name) - header.begin();
    return row[static_cast<std::size_t>(column)];
  };
  for (std::size_t i = 0; i < chart.rows.size(); ++i) {
    const PerformanceRow& r = chart.rows[i];
    const auto& f = rows[i + 1];
    ASSERT_EQ(f.size(), header.size()) << i;
    // Each tolerance is half a unit of the last decimal expected in that column: 0.005 for two
    // decimals, 0.0005 for three. For the power coefficient of the last row, 0.0401234 against
    // 0.040123 is off by 0.0000004, within 0.0000005.
    EXPECT_NEAR(std::stod(at(f, "speed_mph")), r.speed_mph, 0.005);
    EXPECT_NEAR(std::stod(at(f, "engine_rpm")), r.engine_rpm, 0.005);
    EXPECT_NEAR(std::stod(at(f, "thrust_lb")), r.thrust_lb, 0.005);
    EXPECT_NEAR(std::stod(at(f, "excess_thrust_lb")), r.excess_lb, 0.005);
    EXPECT_NEAR(std::stod(at(f, "ideal_efficiency")), r.ideal_efficiency, 0.00005);
    EXPECT_NEAR(std::stod(at(f, "hp_available")), r.hp_available, 0.0005);
    EXPECT_NEAR(std::stod(at(f, "hp_required")), r.hp_required, 0.0005);
    EXPECT_NEAR(std::stod(at(f, "power_coefficient")), r.power_coefficient, 0.0000005);
    // A figure that does not apply is an empty cell, not a zero. The last row shows the
    // difference: its climb is 0.0 with has_climb set, so its cell must hold something.
    EXPECT_EQ(at(f, "climb_ft_per_min").empty(), !r.has_climb) << i;
    EXPECT_EQ(at(f, "parasite_drag_lb").empty(), !r.has_drag_split) << i;
    EXPECT_EQ(at(f, "induced_drag_lb").empty(), !r.has_drag_split) << i;
    EXPECT_EQ(at(f, "thrust_capped"), r.thrust_capped ? "1" : "0");
    EXPECT_EQ(at(f, "below_min_level_flight_speed"), r.below_min_speed ? "1" : "0");
    EXPECT_EQ(at(f, "top_speed"), r.top_speed ? "1" : "0");
  }
  // Row 0 is the header, so rows[4] is `top` and rows[1] is `rest`, whose rpm_limit is left at its
  // default.
  EXPECT_EQ(at(rows[4], "rpm_clamp"), "top_of_rpmtab");
  EXPECT_EQ(at(rows[1], "rpm_clamp"), "none");
  EXPECT_EQ(at(rows[3], "climb_ft_per_min"), "464.9");
  EXPECT_EQ(at(rows[2], "climb_ft_per_min"), "");  // behind the drag curve: no climb rate
  EXPECT_EQ(at(rows[3], "induced_drag_lb"), "54.42");
  EXPECT_EQ(at(rows[4], "hp_required"), "98.125");
  EXPECT_EQ(at(rows[4], "power_coefficient"), "0.040123");
  // Without WEIGHT no induced drag is counted: the split is left empty.
  const auto plain = csv_rows(performance_csv_text(sample_chart(/*weight=*/false)));
  // plain[3] is the 90 mph row, which still carries a parasite drag of 76.42; the cell is empty
  // because has_drag_split is false.
  EXPECT_EQ(at(plain[3], "parasite_drag_lb"), "");
}

// Writes the chart with and without weight to the same directory, so the second pass also replaces
// the PDF of the first. The page count is checked in the result message and in what pdfinfo
// reports, then each page's text is matched to the plot it should show.
TEST(PerformancePdfTest, PagesAndTextsThroughPdftotext) {
  if (!have_tool("pdftotext") || !have_tool("pdfinfo")) GTEST_SKIP() << "poppler-utils missing";
  const auto dir = fresh_directory();
  for (bool weight : {true, false}) {
    const PerformanceChart chart = sample_chart(weight);
    const PerformanceFilesResult result = write_performance_files(chart, dir.string());
    ASSERT_EQ(result.pdf.status, WriteStatus::kWritten) << result.pdf.message;
    const int pages = weight ? 4 : 3;
    EXPECT_EQ(result.pdf.message,
              (dir / kPerformancePdfName).string() + " (" + std::to_string(pages) + " PAGES)");
    const std::string pdf = (dir / kPerformancePdfName).string();
    const std::string info = run_output("pdfinfo '" + pdf + "'");
    const std::size_t at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos);
    // Skips the six characters of "Pages:"; atoi passes over the blanks that follow.
    EXPECT_EQ(std::atoi(info.c_str() + at + 6), pages);
    const std::vector<PerformancePlot> plots = performance_plots(chart);
    for (int page = 1; page <= pages; ++page) {
      const std::string text = run_output("pdftotext -layout -f " + std::to_string(page) + " -l " +
                                          std::to_string(page) + " '" + pdf + "' -");
      // Plots are in page order, so plots[page - 1] belongs to this page. The altitude is expected
      // as a whole number, 5000 and not 5000.0.
      EXPECT_NE(text.find(plot_heading(plots[page - 1]) + " AT 5000 FT"), std::string::npos)
          << page << text;
      EXPECT_NE(text.find("TWO-SEAT TRAINER"), std::string::npos) << page;
      EXPECT_NE(text.find("12/20/26"), std::string::npos) << page;
      // Only the efficiency page has the advance ratio along its horizontal axis; the others run
      // over airspeed.
      const bool efficiency = plots[page - 1] == PerformancePlot::kEfficiency;
      EXPECT_NE(text.find(efficiency ? "ADVANCE RATIO" : "AIRSPEED, MPH"), std::string::npos);
      // The rate of climb page labels the design speed, where the other pages label a design
      // point.
      EXPECT_NE(text.find(plots[page - 1] == PerformancePlot::kRateOfClimb ? "DESIGN SPEED"
                                                                           : "DESIGN POINT"),
                std::string::npos)
          << page;
    }
    const std::string first = run_output("pdftotext -layout -f 1 -l 1 '" + pdf + "' -");
    EXPECT_NE(first.find("FORCE, LB"), std::string::npos);
    EXPECT_NE(first.find("140"), std::string::npos);  // a tick of the 0..280 lb axis
  }
}

// The first page rendered at 72 dpi: the longest black horizontal run lies on
// the frame's bottom edge from its left end (less the bottom tick of the
// vertical axis) to its right end, the longest black vertical run on its
// left edge from top to bottom.
TEST(PerformancePdfTest, RenderedPageHasItsAxesWhereTheFrameIs) {
  if (!have_tool("pdftoppm")) GTEST_SKIP() << "poppler-utils missing";
  const auto dir = fresh_directory();
  ASSERT_EQ(write_performance_files(sample_chart(), dir.string()).pdf.status,
            WriteStatus::kWritten);
  const int dpi = 72;
  const std::string prefix = (dir / "page1").string();
  // With -singlefile, pdftoppm adds ".png" to the prefix and no page number, which is the name
  // opened next.
  ASSERT_EQ(std::system(("pdftoppm -png -singlefile -r 72 -f 1 -l 1 '" +
                         (dir / kPerformancePdfName).string() + "' '" + prefix + "'")
                            .c_str()),
            0);
  cairo_surface_t* png = cairo_image_surface_create_from_png((prefix + ".png").c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  const int w = cairo_image_surface_get_width(png);
  const int h = cairo_image_surface_get_height(png);
  EXPECT_EQ(w, static_cast<int>(std::lround(kPerformancePageWidthIn * dpi)));
  const unsigned char* data = cairo_image_surface_get_data(png);
  const int stride = cairo_image_surface_get_stride(png);
  // Reads one 32-bit pixel in the machine's byte order; memcpy avoids an unaligned or aliased
  // read. Rows are found through the stride because cairo may pad them. All three colour channels
  // must be below 100, so a strongly coloured curve is not taken for an axis.
  auto dark = [&](int x, int y) {
    std::uint32_t p;
    std::memcpy(&p, data + y * stride + 4 * x, 4);
    return ((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100 && (p & 0xFF) < 100;
  };
  int best_row = -1, best_row_len = 0, row_start = 0;
  for (int y = 0; y < h; ++y) {
    int run = 0;
    for (int x = 0; x < w; ++x) {
      run = dark(x, y) ? run + 1 : 0;
      // The strict comparison keeps the first of several equally long runs.
      if (run > best_row_len) {
        best_row_len = run;
        best_row = y;
        // A run of 5 pixels ending at x = 12 began at 12 - 5 + 1 = 8.
        row_start = x - run + 1;
      }
    }
  }
  // The same search by columns; only the position and the length are needed here.
  int best_col = -1, best_col_len = 0;
  for (int x = 0; x < w; ++x) {
    int run = 0;
    for (int y = 0; y < h; ++y) {
      run = dark(x, y) ? run + 1 : 0;
      if (run > best_col_len) {
        best_col_len = run;
        best_col = x;
      }
    }
  }
  // Frees the pixels that `data` points to, so `dark` must not be called after this.
  cairo_surface_destroy(png);
  EXPECT_NEAR(best_row, kPlotBottomIn * dpi, 1.5);
  // The tick is 0.08 in long, 5.76 pixels at this resolution.
  const double tick = 0.08 * dpi;
  // The run may start anywhere from the tick's outer end to the frame's edge, so the expected
  // value is the middle of the tick and the tolerance is half a tick plus 1.5 pixels.
  EXPECT_NEAR(row_start, (kPlotLeftIn - 0.5 * 0.08) * dpi, 0.5 * tick + 1.5);
  // Allows the frame's width alone or with the whole tick added, and 3 pixels more either way.
  EXPECT_NEAR(best_row_len, (kPlotRightIn - kPlotLeftIn) * dpi + 0.5 * tick, 0.5 * tick + 3.0);
  EXPECT_NEAR(best_col, kPlotLeftIn * dpi, 1.5);
  EXPECT_NEAR(best_col_len, (kPlotBottomIn - kPlotTopIn) * dpi, 3.0);
}

// Checks the rounding of an axis range outwards to whole steps: 760 to 2800 with a step of 500
// becomes 500 to 3000, five intervals. A range of no width, 5 to 5, must still give a usable axis,
// from 5 to 6 in steps of 0.1.
TEST(PerformancePdfTest, TicksAreWholeStepsOfOneTwoOrFive) {
  struct Case {
    double low, high, step, tick_low, tick_high;
  };
  const Case cases[] = {
      {0.0, 128.33, 20.0, 0.0, 140.0},
      {0.0, 1.0, 0.1, 0.0, 1.0},
      {760.0, 2800.0, 500.0, 500.0, 3000.0},
      {-50.0, 511.0, 100.0, -100.0, 600.0},
      {5.0, 5.0, 0.1, 5.0, 6.0},
  };
  for (const Case& c : cases) {
    const AxisTicks t = nice_ticks(c.low, c.high);
    EXPECT_DOUBLE_EQ(t.step, c.step) << c.low << " " << c.high;
    EXPECT_NEAR(t.low, c.tick_low, 1e-9) << c.low << " " << c.high;
    EXPECT_NEAR(t.high, c.tick_high, 1e-9) << c.low << " " << c.high;
    // Counts the steps along the axis; 0 to 140 by 20 gives 7.
    const double intervals = (t.high - t.low) / t.step;
    EXPECT_GE(intervals, 1.0);
    EXPECT_LE(intervals, 11.0);
  }
}

TEST(PerformanceFilesTest, UnwritableOrUnfitFiguresLeaveNoFile) {
  const auto dir = fresh_directory();
  // A directory that does not exist: both files reported, nothing left.
  const auto missing = dir / "no" / "such";
  // Two levels of the path are absent, so the write can succeed only if it creates directories,
  // which it must not.
  const PerformanceFilesResult r = write_performance_files(sample_chart(), missing.string());
  EXPECT_EQ(r.pdf.status, WriteStatus::kNotWritten);
  EXPECT_EQ(r.csv.status, WriteStatus::kNotWritten);
  // Failures get a line each, the PDF's first.
  const std::vector<std::string> lines = summary_lines(r);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("PERFORMANCE.PDF NOT WRITTEN"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("PERFORMANCE.CSV NOT WRITTEN"), std::string::npos) << lines[1];

  // A non-finite figure: rejected before anything is written, an old file
  // stays as it was.
  {
    // The stream lives in a block of its own so that it is flushed and closed before the next
    // write looks at the directory.
    std::ofstream old(dir / kPerformanceCsvName);
    old << "old\n";
  }
  PerformanceChart bad = sample_chart();
  // One bad figure in one row is enough to refuse both files.
  bad.rows[2].thrust_lb = std::nan("");
  const PerformanceFilesResult rejected = write_performance_files(bad, dir.string());
  EXPECT_EQ(rejected.csv.status, WriteStatus::kNotWritten);
  EXPECT_EQ(rejected.pdf.status, WriteStatus::kNotWritten);
  EXPECT_EQ(read_file(dir / kPerformanceCsvName), "old\n");
  // The directory started empty and the first attempt went elsewhere, so a PDF here could come
  // only from the rejected chart.
  EXPECT_FALSE(std::filesystem::exists(dir / kPerformancePdfName));
  EXPECT_TRUE(testing::temporary_files(dir).empty());

  // The same directory with a sound chart: the refusal must not stand in the way of a later write.
  // Success is summed up in one line for both files.
  const PerformanceFilesResult ok = write_performance_files(sample_chart(), dir.string());
  const std::vector<std::string> written = summary_lines(ok);
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].rfind("PERFORMANCE FILES WRITTEN: ", 0), 0u) << written[0];
}

}  // namespace
}  // namespace helixor

namespace helixor {
namespace {

// The design point's label never lands on the legend, even when the point
// lies in the frame's top-right corner beneath it; no two text lines of a
// page overlap.
TEST(PerformancePdfTest, DesignPointLabelClearOfTheLegend) {
  // Runs the usual chart and one whose design point is pushed to the top right, and asks for no
  // overlapping text on any page of either.
  if (!have_tool("pdftotext")) GTEST_SKIP() << "poppler-utils missing";
  PerformanceChart corner = sample_chart();
  // Takes the highest speed and rpm of the chart, 128.33 mph and 2700, with the static thrust of
  // 234.66 lb. The efficiency of 0.95 lies above the curve's peak of about 0.85.
  corner.design_speed_mph = corner.rows.back().speed_mph;
  corner.design_engine_rpm = corner.rpm_high;
  corner.design_thrust_lb = corner.rows.front().thrust_lb;
  corner.design_advance_ratio = corner.rows.back().advance_ratio;
  corner.design_efficiency = 0.95;
  for (const PerformanceChart& chart : {sample_chart(), corner}) {
    const std::filesystem::path dir = fresh_directory();
    const std::filesystem::path path = dir / "PERFORMANCE.PDF";
    ASSERT_EQ(write_performance_pdf(chart, path.string()).status, WriteStatus::kWritten);
    const std::vector<std::string> overlaps = testing_fixture::overlapping_lines(path);
    // The overlaps are already held as strings, so the directory can go before the check.
    std::filesystem::remove_all(dir);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(overlaps.empty()) << overlaps.size() << " overlaps, first " << overlaps.front();
  }
}

}  // namespace
}  // namespace helixor

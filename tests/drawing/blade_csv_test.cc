/*
 * Writes the sample design's station and section tables to disk, reads them back as text and
 * compares each field with the figure it came from. The printed report is the yardstick for most
 * columns: a figure is rounded as the report rounds it, and the field must agree within the
 * combined rounding of both. The failure tests then check the message and what is left in the
 * directory, both for a path that cannot be written and for a design that is refused.
 */
#include "drawing/blade_csv.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "blade_fixture.h"
#include "support/fields.h"
#include "test_files.h"

namespace helixor {
namespace {

using testing::read_file;

using testing_fixture::fresh_directory;
using testing_fixture::parse_number;
using testing_fixture::sample_design;
using testing_fixture::split;

// The value as the report prints it (general format, width 15, 4
// significant digits), read back, with the half unit of its last digit.
struct Printed {
  double value;
  double half_unit;
};
// Pads are trimmed first because parse_number fails on a field that is not wholly a number. The
// half unit follows from the leading digit's power of ten: 57.858 prints as 57.86, magnitude 1, so
// half a unit is 0.5 * 10^-2 = 0.005. The value must not be zero, whose logarithm is infinite.
Printed as_report_prints(double value) {
  const std::string field = format_g(value, 15, 4);
  const std::size_t first = field.find_first_not_of(' ');
  const double printed = parse_number(field.substr(first, field.find_last_not_of(' ') - first + 1));
  const double magnitude = std::floor(std::log10(std::fabs(printed)));
  return {printed, 0.5 * std::pow(10.0, magnitude - 3)};
}

// Every figure in the file reads back as the number the report prints, to
// the report's last digit (and the file's own 4 or 3 decimals).
void expect_as_report(const std::string& csv_field, double figure, int decimals) {
  // Zero has no leading digit to take a tolerance from, so it is compared exactly before
  // as_report_prints is reached.
  if (figure == 0.0) {
    EXPECT_EQ(parse_number(csv_field), 0.0);
    return;
  }
  // Both sides are rounded, so their half units add. An angle of 57.858 with 3 decimals is held to
  // 57.86 within 0.005 + 0.0005, and its difference of 0.002 passes.
  const Printed report = as_report_prints(figure);
  EXPECT_NEAR(parse_number(csv_field), report.value,
              report.half_unit + 0.5 * std::pow(10.0, -decimals))
      << "report prints " << format_g(figure, 15, 4);
}

TEST(BladeCsv, EachFileIsOneTableThatParsesBackToTheReportsNumbers) {
  const BladeDrawing design = sample_design();
  const std::filesystem::path dir = fresh_directory();
  const std::filesystem::path stations = dir / "BLADE_STATIONS.CSV";
  const std::filesystem::path sections = dir / "BLADE_SECTIONS.CSV";
  const WriteResult written[] = {write_stations_csv(design, stations.string()),
                                 write_sections_csv(design, sections.string())};
  for (const WriteResult& result : written) {
    ASSERT_EQ(result.status, WriteStatus::kWritten) << result.message;
  }
  EXPECT_EQ(written[0].message, stations.string());

  const std::vector<std::string> lines = split(read_file(stations), '\n');
  const std::vector<std::string> points = split(read_file(sections), '\n');
  const std::size_t n = design.stations.size();
  // split yields no empty part after a final newline, so the counts are exact: 9 stations give 10
  // lines here and 1 + 117 in the sections file. They are asserted because the loops index by
  // them.
  ASSERT_EQ(lines.size(), 1 + n);
  ASSERT_EQ(points.size(), 1 + 13 * n);
  EXPECT_EQ(lines[0],
            "station,fraction,radius_in,chord_in,chord_angle_deg,thickness_in,le_height_in,"
            "te_height_in,blank_depth_in,blank_width_in,le_radius_in,te_thickness_in");
  EXPECT_EQ(points[0], "station,point,x_in,yu_in,yl_in");

  for (std::size_t i = 0; i < n; ++i) {
    SCOPED_TRACE("station " + std::to_string(i + 1));
    const StationFigures& st = design.stations[i];
    const std::vector<std::string> row = split(lines[1 + i], ',');
    ASSERT_EQ(row.size(), 12u);
    EXPECT_EQ(row[0], std::to_string(i + 1));
    expect_as_report(row[1], st.fraction, 4);
    expect_as_report(row[2], st.radius, 4);
    expect_as_report(row[3], st.chord, 4);
    expect_as_report(row[4], st.chord_angle_deg, 3);
    expect_as_report(row[5], st.thickness, 4);
    const CarverFigures carver = carver_figures(st);
    // The carver figures are compared with the computed value itself, not the report's 4 digits,
    // so the allowance is just half a unit of the fourth decimal.
    EXPECT_NEAR(parse_number(row[6]), carver.le_height, 0.5e-4);
    EXPECT_NEAR(parse_number(row[7]), carver.te_height, 0.5e-4);
    EXPECT_NEAR(parse_number(row[8]), carver.depth, 0.5e-4);
    EXPECT_NEAR(parse_number(row[9]), carver.width, 0.5e-4);
    expect_as_report(row[10], st.le_radius, 4);
    expect_as_report(row[11], st.te_thickness, 4);
    for (int k = 0; k < 13; ++k) {
      // Points run station by station after the header: the first point of station 2 (i = 1, k =
      // 0) is at index 14.
      const std::vector<std::string> point = split(points[1 + 13 * i + k], ',');
      ASSERT_EQ(point.size(), 5u);
      EXPECT_EQ(point[0], std::to_string(i + 1));
      EXPECT_EQ(point[1], std::to_string(k + 1));
      expect_as_report(point[2], st.x[k], 4);
      expect_as_report(point[3], st.yu[k], 4);
      expect_as_report(point[4], st.yl[k], 4);
    }
  }
}

TEST(BladeCsv, UnwritablePathIsReportedAndLeavesNoFile) {
  const std::filesystem::path dir = fresh_directory();
  const std::filesystem::path path = dir / "missing" / "BLADE_STATIONS.CSV";
  const WriteResult result = write_stations_csv(sample_design(), path.string());
  EXPECT_EQ(result.status, WriteStatus::kNotWritten);
  EXPECT_EQ(result.message, "*** " + path.string() + " NOT WRITTEN: CANNOT WRITE THE FILE");
  // The absent subdirectory must not be created, nor a partial file left beside it.
  EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST(BladeCsv, RejectedFiguresKeepTheFileThatWasThere) {
  const std::filesystem::path path = fresh_directory() / "BLADE_SECTIONS.CSV";
  // The unnamed stream closes at the end of this statement, so the old text is on disk before the
  // writer runs.
  std::ofstream(path) << "earlier design\n";
  BladeDrawing design = sample_design();
  // Index 3 is station 4 in the message. The sections table has no chord column, so this also
  // shows that a bad figure the file would not print still stops it.
  design.stations[3].chord = NAN;
  const WriteResult result = write_sections_csv(design, path.string());
  EXPECT_EQ(result.status, WriteStatus::kNotWritten);
  EXPECT_EQ(result.message,
            "*** " + path.string() + " NOT WRITTEN: STATION 4 HAS A VALUE THAT IS NOT A NUMBER");
  EXPECT_EQ(read_file(path), "earlier design\n");
  EXPECT_TRUE(testing::temporary_files(path.parent_path()).empty());
}

}  // namespace
}  // namespace helixor

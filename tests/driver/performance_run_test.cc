// The full-throttle performance table as the program writes it: a table of
// runs over the examples, each with its table on OUTPUT and the console and
// its CSV read back against the printed rows and its PDF's pages; a run with
// NOPERF against the same run without it; files that cannot be written; and
// the miles-per-gallon optimum that induced drag gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "driver/program_runner.h"
#include "test_files.h"

namespace helixor {
namespace {

using testing::read_file;

using testing::ProgramRunner;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> split(const std::string& line, char by) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = line.find(by, start);
    fields.push_back(line.substr(start, at - start));
    if (at == std::string::npos) return fields;
    start = at + 1;
  }
}

// The fields of a CSV row by the names of the header's columns.
class Columns {
 public:
  explicit Columns(const std::string& header) : names_(split(header, ',')) {}
  const std::string& text(const std::vector<std::string>& row, std::string_view name) const {
    for (std::size_t i = 0; i < names_.size() && i < row.size(); ++i) {
      if (names_[i] == name) return row[i];
    }
    ADD_FAILURE() << "no column " << name;
    static const std::string none;
    return none;
  }
  double number(const std::vector<std::string>& row, std::string_view name) const {
    const std::string& field = text(row, name);
    return field.empty() ? std::nan("") : std::stod(field);
  }

 private:
  std::vector<std::string> names_;
};

std::vector<double> numbers(const std::string& line) {
  std::vector<double> values;
  std::istringstream in(line);
  for (double v; in >> v;) values.push_back(v);
  return values;
}

// The rows of the printed table: the lines between the column headings and
// the marks' key.
std::vector<std::string> printed_rows(const std::vector<std::string>& output) {
  std::vector<std::string> rows;
  bool in_table = false;
  for (const std::string& line : output) {
    if (line.rfind("     MPH     RPM", 0) == 0) {
      in_table = true;
      continue;
    }
    if (line.rfind(" MARKS:", 0) == 0) break;
    if (in_table && !line.empty()) rows.push_back(line);
  }
  return rows;
}

std::string printed_value(const std::string& output, const std::string& label) {
  const std::size_t at = output.find(label);
  if (at == std::string::npos) return "";
  return output.substr(at + label.size(), 13);
}

struct Example {
  const char* name;
  std::string input;
  int pages;  // 4 with WEIGHT (the climb plot)
};

std::string example_input(const std::string& name) {
  return read_file(std::string(HELIXOR_EXAMPLES) + "/" + name + "/INPUT");
}

class PerformanceRun : public ::testing::TestWithParam<Example> {};

TEST_P(PerformanceRun, TableOnOutputAndConsoleAndInItsFiles) {
  const Example& e = GetParam();
  ProgramRunner program(std::string("perf_") + e.name);
  program.write_file("INPUT", e.input);
  ASSERT_EQ(program.run(), 0) << e.name << program.file("console.txt");
  const std::string output = program.file("OUTPUT");
  const std::string console = program.file("console.txt");
  // The table follows the final design's payoff line, before the run's end.
  const std::size_t payoff = output.rfind("\n PAYOFF=");
  const std::size_t table = output.find("\n FULL-THROTTLE PERFORMANCE AT");
  ASSERT_NE(table, std::string::npos) << e.name;
  EXPECT_LT(payoff, table) << e.name;
  EXPECT_LT(table, output.find("\nELAPSED TIME=")) << e.name;
  EXPECT_NE(console.find("\nFULL-THROTTLE PERFORMANCE AT"), std::string::npos) << e.name;
  EXPECT_NE(console.find("PERFORMANCE FILES WRITTEN: PERFORMANCE.PDF (" + std::to_string(e.pages) +
                         " PAGES), PERFORMANCE.CSV"),
            std::string::npos)
      << e.name;

  // The CSV holds the printed rows, figure for figure at the printed digits
  // (each rounded once: half a unit of the table's last digit and half one
  // of the file's).
  constexpr double kOneDecimal = 0.05 + 0.005 + 1e-9;
  constexpr double kThreeDecimals = 0.0005 + 0.00005 + 1e-9;
  const std::vector<std::string> rows = printed_rows(lines_of(output));
  const std::vector<std::string> csv = lines_of(program.file("PERFORMANCE.CSV"));
  ASSERT_EQ(csv.size(), rows.size() + 1) << e.name;
  EXPECT_EQ(csv[0].rfind("speed_mph,engine_rpm,", 0), 0u);
  const Columns col(csv[0]);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::vector<std::string> f = split(csv[i + 1], ',');
    const std::vector<double> p = numbers(rows[i]);
    ASSERT_GE(p.size(), 8u) << rows[i];
    const std::string at = std::string(e.name) + " row " + std::to_string(i);
    EXPECT_NEAR(col.number(f, "speed_mph"), p[0], kOneDecimal) << at;
    EXPECT_NEAR(col.number(f, "engine_rpm"), p[1], kOneDecimal) << at;
    EXPECT_NEAR(col.number(f, "efficiency"), p[2], kThreeDecimals) << at;
    EXPECT_NEAR(col.number(f, "ideal_efficiency"), p[3], kThreeDecimals) << at;
    EXPECT_NEAR(col.number(f, "thrust_lb"), p[4], kOneDecimal) << at;
    EXPECT_NEAR(col.number(f, "drag_lb"), p[5], kOneDecimal) << at;
    EXPECT_NEAR(col.number(f, "excess_thrust_lb"), p[6], kOneDecimal) << at;
    EXPECT_NEAR(col.number(f, "tip_mach_number"), p[7], kThreeDecimals) << at;
    EXPECT_EQ(col.text(f, "rpm_clamp") == "top_of_rpmtab",
              rows[i].find('T', 70) != std::string::npos)
        << at;
    EXPECT_EQ(col.text(f, "top_speed") == "1", rows[i].find('V', 70) != std::string::npos) << at;
  }
  // Rows are marked outside the model's range exactly where the efficiency
  // exceeds the momentum-theory ideal.
  for (std::size_t i = 1; i < csv.size(); ++i) {
    const std::vector<std::string> f = split(csv[i], ',');
    if (col.number(f, "speed_mph") == 0.0) continue;
    const double eta = col.number(f, "efficiency");
    const double ideal = col.number(f, "ideal_efficiency");
    if (std::abs(eta - ideal) > 1e-4) {
      EXPECT_EQ(col.text(f, "above_ideal_efficiency") == "1", eta > ideal) << e.name << " " << i;
    }
  }
  // The final design itself stays below the ideal efficiency for its thrust,
  // speed, density and disk, by the report's printed figures.
  const std::string design = output.substr(output.rfind("\n PROPELLER DESIGN"));
  const double thrust = std::stod(printed_value(design, "THRUST, POUNDS ="));
  const double v = std::stod(printed_value(design, "VELOCITY, MPH  =")) * 1.46666666666667;
  const double rho = std::stod(printed_value(design, "DENSITY, SLUGS ="));
  const double d = std::stod(printed_value(design, "DIAMETER, INCHES     =")) / 12.0;
  const double area = 0.25 * 3.141592653589793 * d * d;
  const double ideal = 2.0 / (1.0 + std::sqrt(1.0 + thrust / (0.5 * rho * v * v * area)));
  EXPECT_LT(std::stod(printed_value(design, "EFFICIENCY, ETA      =")), ideal) << e.name;

  // The last row is the top speed, where thrust and drag balance.
  const std::vector<std::string> last = split(csv.back(), ',');
  EXPECT_EQ(col.text(last, "top_speed"), "1") << e.name;
  EXPECT_NEAR(col.number(last, "excess_thrust_lb"), 0.0, 0.01) << e.name;

  const std::string pdf = (program.dir() / "PERFORMANCE.PDF").string();
  const std::string info = [&] {
    std::string text;
    if (FILE* pipe = popen(("pdfinfo '" + pdf + "' 2>/dev/null").c_str(), "r")) {
      char buffer[256];
      while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
      pclose(pipe);
    }
    return text;
  }();
  if (!info.empty()) {
    const std::size_t at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(std::atoi(info.c_str() + at + 6), e.pages) << e.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, PerformanceRun,
    ::testing::Values(Example{"default_analysis", example_input("default-analysis"), 3},
                      Example{"pitch_for_mpg", example_input("pitch-for-mpg"), 3},
                      Example{"tourer_four_variables", example_input("tourer-four-variables"), 3},
                      Example{"cafe_three_variables", example_input("cafe-three-variables"), 3},
                      Example{"geared_static_analysis", example_input("geared-static-analysis"), 3},
                      Example{"geared_short_strip", example_input("geared-short-strip"), 3},
                      Example{"speed_four_variables", example_input("speed-four-variables"), 3},
                      Example{"induced_drag_analysis", example_input("induced-drag-analysis"), 4}),
    [](const ::testing::TestParamInfo<Example>& param_info) {
      return std::string(param_info.param.name);
    });

// Optimised for speed or the CAFE score, the final design uses the whole
// power (its HPREQ row is active): it is a full-throttle level-flight point,
// so the table's top speed, with its rpm and thrust, is the design's own:
// to the top-speed search's 0.01 mph, which moves the rpm by about 8 rpm and
// the thrust by about 1.5 lb per mph.
TEST(PerformanceDesignPointTest, FullThrottleDesignIsTheTopSpeed) {
  for (const char* name :
       {"speed-four-variables", "cafe-three-variables", "tourer-four-variables"}) {
    ProgramRunner program(std::string("perf_top_") + name);
    program.write_file("INPUT", example_input(name));
    ASSERT_EQ(program.run(), 0) << name;
    const std::string output = program.file("OUTPUT");
    const std::string design = output.substr(output.find(">>>> OPTIMIZED DESIGN:"));
    const std::string hpreq = design.substr(design.find("\n   HPREQ     1"), 40);
    ASSERT_LT(std::abs(std::stod(hpreq.substr(16))), 1.0) << name << hpreq;  // active
    const std::vector<std::string> csv = lines_of(program.file("PERFORMANCE.CSV"));
    const Columns col(csv.front());
    const std::vector<std::string> last = split(csv.back(), ',');
    ASSERT_EQ(col.text(last, "top_speed"), "1") << name;
    EXPECT_NEAR(col.number(last, "speed_mph"), std::stod(printed_value(design, "VELOCITY, MPH  =")),
                0.01)
        << name;
    EXPECT_NEAR(col.number(last, "engine_rpm"),
                std::stod(printed_value(design, "ENGINE RPM     =")), 0.1)
        << name;
    EXPECT_NEAR(col.number(last, "thrust_lb"), std::stod(printed_value(design, "THRUST, POUNDS =")),
                0.03)
        << name;
  }
}

// The date, the time and the elapsed time differ from run to run.
bool varies(const std::string& line) {
  return line.rfind(" @ ", 0) == 0 || line.rfind("ELAPSED TIME=", 0) == 0;
}

TEST(PerformanceNoperfTest, DiffersOnlyByItsEchoTheTableAndTheFiles) {
  const std::string input = example_input("induced-drag-analysis");
  ProgramRunner with("perf_with");
  with.write_file("INPUT", input);
  ASSERT_EQ(with.run(), 0);
  std::string noperf_input = input;
  noperf_input.insert(noperf_input.find("CONTROL\n") + 8, "NOPERF= .T.\n");
  ProgramRunner without("perf_without");
  without.write_file("INPUT", noperf_input);
  ASSERT_EQ(without.run(), 0);

  std::vector<std::string> a = lines_of(with.file("OUTPUT"));
  std::vector<std::string> b = lines_of(without.file("OUTPUT"));
  // Without NOPERF: drop the table, from its two empty lines to the empty
  // line after its last remark. With it: drop the echoed record.
  const auto start =
      std::find(a.begin(), a.end(), " FULL-THROTTLE PERFORMANCE AT   5000. FT DENSITY ALTITUDE");
  ASSERT_NE(start, a.end());
  const auto end = std::find_if(
      start, a.end(), [](const std::string& l) { return l.rfind("ELAPSED TIME=", 0) == 0; });
  a.erase(start - 2, end);
  const auto echo = std::find(b.begin(), b.end(), " NOPERF= .T.");
  ASSERT_NE(echo, b.end());
  b.erase(echo);
  // The answer after the design names no full-throttle figures and no
  // performance files without the table; with it, it went with the table.
  const auto answer = std::find(b.begin(), b.end(), " THE ANSWER: THE ANALYSED DESIGN");
  ASSERT_NE(answer, b.end());
  EXPECT_NE(std::find(answer, b.end(), "   TOP SPEED     NOT COMPUTED (NOPERF)"), b.end());
  EXPECT_NE(std::find(answer, b.end(), "   FILES         OUTPUT, BLADE_LOADS.CSV, RESULT.JSON"),
            b.end());
  b.erase(answer - 1, std::find_if(answer, b.end(), [](const std::string& l) {
            return l.rfind("ELAPSED TIME=", 0) == 0;
          }));
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (varies(a[i]) && varies(b[i])) continue;
    EXPECT_EQ(a[i], b[i]) << "line " << i + 1;
  }
  EXPECT_EQ(without.file("console.txt").find("FULL-THROTTLE"), std::string::npos);
  EXPECT_EQ(without.file("console.txt").find("PERFORMANCE FILES"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(without.dir() / "PERFORMANCE.CSV"));
  EXPECT_FALSE(std::filesystem::exists(without.dir() / "PERFORMANCE.PDF"));
  EXPECT_TRUE(std::filesystem::exists(with.dir() / "PERFORMANCE.CSV"));
}

// A file that cannot take its name is reported on the console; the run
// still ends normally, the other file is written and nothing partial stays.
TEST(PerformanceFilesRunTest, UnwritableFileIsReported) {
  ProgramRunner program("perf_unwritable");
  program.write_file("INPUT", example_input("induced-drag-analysis"));
  std::filesystem::create_directories(program.dir() / "PERFORMANCE.CSV" / "occupied");
  ASSERT_EQ(program.run(), 0);
  const std::string console = program.file("console.txt");
  EXPECT_NE(console.find("*** PERFORMANCE.CSV NOT WRITTEN: CANNOT REPLACE THE FILE"),
            std::string::npos)
      << console;
  EXPECT_NE(console.find("PERFORMANCE FILES WRITTEN: PERFORMANCE.PDF (4 PAGES)"),
            std::string::npos);
  EXPECT_TRUE(testing::temporary_files(program.dir()).empty());
}

// With induced drag the fuel per mile has a minimum inside the limits: rpm
// freed for miles per gallon ends inside the rpm table, with no note of a
// limit reached, and runs at a little more or a little less rpm give fewer
// miles per gallon. Without the weight the same run goes to its lowest rpm.
TEST(InducedDragOptimumTest, MilesPerGallonHasARealOptimum) {
  const std::string base = example_input("induced-drag-analysis");
  auto run_with = [&](const std::string& name, const std::string& edit_from,
                      const std::string& edit_to, std::string* output) {
    std::string input = base;
    input.replace(input.find(edit_from), edit_from.size(), edit_to);
    ProgramRunner program(name);
    program.write_file("INPUT", input);
    EXPECT_EQ(program.run(), 0) << name;
    *output = program.file("OUTPUT");
  };
  std::string optimised;
  run_with("perf_mpg_opt", "NPAYOFF= 3", "NPAYOFF= 3 IOPT= 4", &optimised);
  const std::size_t final_design = optimised.find(">>>> OPTIMIZED DESIGN:");
  ASSERT_NE(final_design, std::string::npos);
  const std::string final_part = optimised.substr(final_design);
  const double rpm = std::stod(printed_value(final_part, "ENGINE RPM     ="));
  const double mpg = std::stod(printed_value(final_part, "MILES/GALLON   ="));
  EXPECT_GT(rpm, 800.0 + 50.0);
  EXPECT_LT(rpm, 2700.0 - 50.0);
  EXPECT_EQ(final_part.find("ended at"), std::string::npos) << final_part;
  EXPECT_EQ(final_part.find("HAS NO SOLUTION"), std::string::npos);
  EXPECT_GT(mpg, 25.2);  // better than the starting design's 25.16

  for (double factor : {0.95, 1.05}) {
    std::string analysed;
    char rpm_text[32];
    std::snprintf(rpm_text, sizeof rpm_text, "RPMREF= %.2f", rpm * factor);
    run_with("perf_mpg_near", "RPMREF= 2450.0", rpm_text, &analysed);
    EXPECT_LT(std::stod(printed_value(analysed, "MILES/GALLON   =")), mpg) << factor;
  }

  std::string light;
  {
    std::string input = base;
    input.replace(input.find("NPAYOFF= 3"), 10, "NPAYOFF= 3 IOPT= 4");
    input.replace(input.find("WEIGHT= 1650.0 SPAN= 33.0 EOSW= 0.75"), 36, "EOSW= 0.75");
    ProgramRunner program("perf_mpg_light");
    program.write_file("INPUT", input);
    EXPECT_EQ(program.run(), 0);
    light = program.file("OUTPUT");
  }
  const std::string light_final = light.substr(light.find(">>>> OPTIMIZED DESIGN:"));
  EXPECT_NEAR(std::stod(printed_value(light_final, "ENGINE RPM     =")), 800.0, 1.0);
}

}  // namespace
}  // namespace helixor

// Acceptance runs of the bundled examples: the executable in a scratch
// directory with standard input at its end, checked for the sections of
// OUTPUT in their order, the independently computed reference figures, the
// feasibility of the optimised design and its merit against the initial one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/program_runner.h"
#include "support/fields.h"
#include "test_files.h"

namespace helixor {
namespace {

using testing::json_number;
using testing::json_string;
using testing::json_strings;
using testing::read_file;

using testing::ProgramRunner;

// Index of the first line at or after from that starts with prefix, or -1.
int find_line(const std::vector<std::string>& lines, const std::string& prefix, int from = 0) {
  for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i) {
    if (lines[static_cast<std::size_t>(i)].rfind(prefix, 0) == 0) return i;
  }
  return -1;
}

// True when expected stands in lines as a consecutive block.
bool contains_block(const std::vector<std::string>& lines,
                    const std::vector<std::string>& expected) {
  if (expected.empty()) return true;
  for (std::size_t i = 0; i + expected.size() <= lines.size(); ++i) {
    if (std::equal(expected.begin(), expected.end(), lines.begin() + static_cast<long>(i))) {
      return true;
    }
  }
  return false;
}

// Console lines lose their carriage-control character.
std::vector<std::string> as_console(const std::vector<std::string>& lines) {
  std::vector<std::string> result;
  for (const auto& line : lines) result.push_back(line.empty() ? line : line.substr(1));
  return result;
}

// The value of a report label in the right-hand column, e.g. "CAFE SCORE     =".
double right_value(const std::string& line, const std::string& label) {
  std::size_t at = line.find(label);
  return std::strtod(line.c_str() + at + label.size(), nullptr);
}

struct Example {
  const char* name;
  bool optimised;
  bool coordinates;
  const char* merit_label;  // the report figure the merit function maximises
};

class ExampleRun : public ::testing::TestWithParam<Example> {};

TEST_P(ExampleRun, WritesEverySectionInOrder) {
  const Example& example = GetParam();
  ProgramRunner program(std::string("example_") + example.name);
  program.write_file("INPUT",
                     read_file(std::string(HELIXOR_EXAMPLES) + "/" + example.name + "/INPUT"));
  ASSERT_EQ(program.run(), 0) << program.file("console.txt");
  auto out = program.lines("OUTPUT");
  std::string console = program.file("console.txt");
  EXPECT_EQ(console.find("C H E C K   C O D E"), std::string::npos);

  // The sections of OUTPUT in the order they are written.
  std::vector<std::string> order = {" COMPUTED AF= ", " THICKNESS RATIO AT 75% STATION =",
                                    "             HELIXOR (TM) AIRCRAFT CRUISE PROGRAM"};
  if (example.optimised) {
    order.insert(order.end(), {" >>>> INITIAL DESIGN:", " PROPELLER DESIGN", "  STA FRACTION",
                               " @ ", " >>>> OPTIMIZED DESIGN:", " VARIABLE   INITIALLY"});
  }
  order.insert(order.end(), {" PROPELLER DESIGN", "  STA FRACTION"});
  if (example.coordinates) {
    order.insert(order.end(), {" BLADE AIRFOIL COORDINATES", " NOTE: Blade chord angle"});
  }
  order.insert(order.end(), {" SYSTEM CONSTRAINT VALUES:", " PAYOFF=",
                             " STATIC CONDITION AT FULL THROTTLE", "ELAPSED TIME="});
  int at = 0;
  for (const auto& section : order) {
    int found = find_line(out, section, at);
    ASSERT_GE(found, 0) << example.name << ": section '" << section << "' missing after line "
                        << at;
    at = found + 1;
  }
  if (!example.coordinates) {
    EXPECT_EQ(find_line(out, " BLADE AIRFOIL COORDINATES"), -1) << example.name;
  }

  // The final constraint values are satisfied within their printed digits.
  int table = find_line(out, "    NAME  TYPE     ACTIVE");
  ASSERT_GE(table, 0);
  for (int i = table + 2;
       i < static_cast<int>(out.size()) && !out[static_cast<std::size_t>(i)].empty(); ++i) {
    const std::string& row = out[static_cast<std::size_t>(i)];
    double g = std::strtod(row.c_str() + 14, nullptr);
    EXPECT_GE(g, -0.5e-3 * std::max(1.0, std::abs(g))) << example.name << ": " << row;
  }

  // The optimised design is no worse than the initial one.
  if (example.optimised) {
    int initial = find_line(out, " >>>> INITIAL DESIGN:");
    int final_design = find_line(out, " >>>> OPTIMIZED DESIGN:");
    std::string label = example.merit_label;
    int initial_row = -1;
    int final_row = -1;
    for (int i = initial; i < static_cast<int>(out.size()); ++i) {
      if (out[static_cast<std::size_t>(i)].find(label) == std::string::npos) continue;
      if (i < final_design && initial_row < 0) initial_row = i;
      if (i > final_design) {
        final_row = i;
        break;
      }
    }
    ASSERT_GE(initial_row, 0);
    ASSERT_GE(final_row, 0);
    double before = right_value(out[static_cast<std::size_t>(initial_row)], label);
    double after = right_value(out[static_cast<std::size_t>(final_row)], label);
    EXPECT_GE(after, before * (1.0 - 1e-6)) << example.name << " " << label;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ExampleRun,
    ::testing::Values(Example{"default-analysis", false, false, "CAFE SCORE     ="},
                      Example{"pitch-for-mpg", true, false, "MILES/GALLON   ="},
                      Example{"cafe-three-variables", true, false, "CAFE SCORE     ="},
                      Example{"speed-four-variables", true, false, "VELOCITY, MPH  ="},
                      Example{"tourer-four-variables", true, true, "CAFE SCORE     ="},
                      Example{"geared-static-analysis", false, false, "VELOCITY, MPH  ="},
                      Example{"geared-short-strip", true, false, "VELOCITY, MPH  ="}),
    [](const ::testing::TestParamInfo<Example>& param_info) {
      std::string name = param_info.param.name;
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

// The first design evaluation agrees with the independently computed
// figures, line for line at the printed digits.
class ReferenceRun : public ::testing::TestWithParam<const char*> {};

TEST_P(ReferenceRun, FirstEvaluationMatchesReference) {
  std::string name = GetParam();
  std::string reference =
      read_file(std::string(HELIXOR_TEST_DATA) + "/examples/" + name + "/reference.json");
  ASSERT_FALSE(reference.empty());
  ProgramRunner program("reference_" + name);
  program.write_file("INPUT", read_file(std::string(HELIXOR_EXAMPLES) + "/" + name + "/INPUT"));
  ASSERT_EQ(program.run(), 0);
  auto out = program.lines("OUTPUT");
  auto console = program.lines("console.txt");
  bool initial = reference.find("\"PRFLAG\": 1") != std::string::npos;

  EXPECT_TRUE(contains_block(out, json_strings(reference, "input_preparation_lines_on_OUTPUT")));
  auto report = json_strings(reference, "report_lines_block_1_and_station_table");
  ASSERT_FALSE(report.empty());
  EXPECT_TRUE(contains_block(out, report)) << name;
  // The initial design's constraint table and payoff line go to the
  // console only; a final design's go to both.
  auto constraints = json_strings(reference, "constraint_lines");
  ASSERT_EQ(constraints.size(), 2u);
  std::string payoff = json_string(reference, "payoff_line");
  ASSERT_FALSE(payoff.empty());
  EXPECT_TRUE(contains_block(console, as_console(constraints))) << name;
  EXPECT_TRUE(contains_block(console, {payoff.substr(1)})) << name;
  if (!initial) {
    EXPECT_TRUE(contains_block(out, constraints)) << name;
    EXPECT_TRUE(contains_block(out, {payoff})) << name;
  }
  // The static condition's figures at the printed digits.
  if (reference.find("\"static_condition\"") != std::string::npos) {
    const std::string statics = reference.substr(reference.find("\"static_condition\""));
    auto figure = [&statics](const std::string& key) { return json_number(statics, key); };
    auto line = [](std::string_view left, double a, std::string_view right, double b) {
      return std::string(left) + format_g(a, 13, 6) + std::string(right) + format_g(b, 13, 6);
    };
    EXPECT_TRUE(contains_block(out, {" STATIC CONDITION AT FULL THROTTLE", "",
                                     line(" ALTITUDE, FEET       =", figure("ALTS"),
                                          "        THRUST, POUNDS =", figure("TSTAT")),
                                     line(" ENGINE RPM           =", figure("RPMS"),
                                          "        PROPELLER RPM  =", figure("PROP_RPMS")),
                                     line(" HORSEPOWER           =", figure("HPS"),
                                          "        TIP MACH NUMBER=", figure("TIPMS")),
                                     ""}))
        << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, ReferenceRun,
                         ::testing::Values("default-analysis", "pitch-for-mpg",
                                           "geared-static-analysis"),
                         [](const ::testing::TestParamInfo<const char*>& param_info) {
                           std::string name = param_info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
}  // namespace helixor

// Whole runs that design with the blade-element model (MODEL= 2): the
// optimiser respects every constraint row, the full-throttle table's top
// speed is the design speed where the power row holds the design, the check
// compares with the chart, and RESULT.JSON names the model. MODEL= 1 is the
// chart run as it was; any other code is an input error.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "driver/program_runner.h"
#include "test_files.h"

namespace helixor {
namespace {

std::string example_input(const std::string& name) {
  return testing::read_file(std::filesystem::path(HELIXOR_EXAMPLES) / name / "INPUT");
}

// The example with a MODEL line added to its CONTROL group.
std::string with_model(const std::string& input, const std::string& model) {
  const std::string control = "\nCONTROL\n";
  std::string text = input;
  const std::size_t at = text.find(control);
  if (at == std::string::npos) {
    const std::size_t title_end = text.find('\n') + 1;
    text.insert(title_end, "CONTROL\nMODEL= " + model + "\n");
  } else {
    text.insert(at + control.size(), "MODEL= " + model + "\n");
  }
  return text;
}

// OUTPUT without the lines that carry the date, the time and the elapsed
// time.
std::string timeless(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (line.rfind(" @ ", 0) == 0 || line.rfind("ELAPSED TIME=", 0) == 0) continue;
    if (line.rfind(" MODEL= 1", 0) == 0) continue;  // the echo of the input itself
    text += line + "\n";
  }
  return text;
}

TEST(BladeElementRun, OptimisationsRespectEveryRowAndReachTheirTopSpeed) {
  for (const char* example : {"speed-four-variables", "tourer-four-variables",
                              "cafe-three-variables", "geared-short-strip"}) {
    SCOPED_TRACE(example);
    testing::ProgramRunner program("blade_element_run");
    program.write_file("INPUT", with_model(example_input(example), "2"));
    ASSERT_EQ(program.run(), 0) << program.file("console.txt");
    const nlohmann::json result = nlohmann::json::parse(program.file("RESULT.JSON"));
    EXPECT_EQ(result["model"], "blade_element");
    EXPECT_EQ(result["optimiser"]["code"], 0);
    const nlohmann::json& design = result["final_design"];
    bool power_row_active = false;
    for (const nlohmann::json& row : design["constraints"]) {
      // Satisfied within the optimiser's accuracy: a millionth of a
      // printed unit.
      EXPECT_GE(row["g"].get<double>(), -1e-6) << row["name"];
      if (row["name"] == "HPREQ" && row["active"].get<bool>()) power_row_active = true;
    }
    ASSERT_TRUE(power_row_active);
    // At full power the design point is the top speed.
    const double speed = design["performance"]["velocity_mph"].get<double>();
    const double top = design["full_throttle_performance"]["top_speed_mph"].get<double>();
    EXPECT_NEAR(top, speed, 1e-4 * speed);
    // The check gives the other model's opinion: the chart's.
    const nlohmann::json& check = design["blade_element_check"];
    EXPECT_EQ(check["model"], "chart");
    const std::string output = program.file("OUTPUT");
    EXPECT_NE(output.find("THIS RUN DESIGNS WITH THE BLADE-ELEMENT MODEL"), std::string::npos);
    // The run's own figures are the blade-element column of the check.
    EXPECT_NE(output.find(" COMPRESS LOSS FACTOR =  1.00000"), std::string::npos);
  }
}

TEST(BladeElementRun, ModelCodeOneIsTheChartRunAndOthersAreInputErrors) {
  const std::string input = example_input("speed-four-variables");
  testing::ProgramRunner plain("model_plain");
  plain.write_file("INPUT", input);
  ASSERT_EQ(plain.run(), 0);
  testing::ProgramRunner chart("model_chart");
  chart.write_file("INPUT", with_model(input, "1"));
  ASSERT_EQ(chart.run(), 0);
  EXPECT_EQ(timeless(chart.lines("OUTPUT")), timeless(plain.lines("OUTPUT")));
  EXPECT_EQ(nlohmann::json::parse(chart.file("RESULT.JSON"))["model"], "chart");

  for (const char* code : {"0", "3"}) {
    testing::ProgramRunner wrong("model_wrong");
    wrong.write_file("INPUT", with_model(input, code));
    EXPECT_EQ(wrong.run(), 2) << code;
    const std::string output = wrong.file("OUTPUT");
    EXPECT_NE(output.find("***ERROR...MODEL="), std::string::npos) << output;
    EXPECT_NE(output.find("  1 INPUT ERRORS"), std::string::npos) << output;
  }
}

}  // namespace
}  // namespace helixor

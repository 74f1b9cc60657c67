// Whole runs of the strength check: the "BLADE STRENGTH" block of OUTPUT,
// the console and RESULT.JSON say the same of every station, and a blade
// that fails names what to raise among the design's notes.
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

// The rows of the station table of the block: radius, margin (NaN for an
// unstressed station) and the verdict.
struct BlockRow {
  double radius = 0.0;
  double margin = NAN;
  bool passes = false;
};

std::vector<BlockRow> block_rows(const std::vector<std::string>& lines) {
  std::vector<BlockRow> rows;
  std::size_t i = 0;
  while (i < lines.size() && lines[i].find("RADIUS THICKNESS  GOVERNING") == std::string::npos) ++i;
  for (i += 3; i < lines.size() && !lines[i].empty(); ++i) {
    const std::string& line = lines[i];
    BlockRow row;
    row.radius = std::stod(line.substr(0, 7));
    row.passes = line.find("PASS") != std::string::npos;
    if (line.find("UNSTRESSED") == std::string::npos) row.margin = std::stod(line.substr(56, 9));
    rows.push_back(row);
  }
  return rows;
}

std::string example_input(const std::string& name) {
  return testing::read_file(std::filesystem::path(HELIXOR_EXAMPLES) / name / "INPUT");
}

constexpr const char* kThinBlade =
    "ANALYSIS OF A THIN BLADE WITHOUT A SHOP KIT\n"
    "DESVAR\n"
    "RPMREF= 2600.0\n"
    "BLADE\n"
    "TOC= 0.05 0.05 0.05 0.05 0.05 0.05 0.05 0.05 0.05\n"
    "EOF\n";

TEST(StrengthRun, BlockConsoleAndResultAgreeAndAFailureNamesWhatToRaise) {
  struct Case {
    const char* what;
    std::string input;
    bool fails;
    const char* raise;  // the input the note names, when it fails
  };
  const Case cases[] = {
      {"the default analysis passes", example_input("default-analysis"), false, ""},
      {"the tourer's TDMAX caps its root", example_input("tourer-four-variables"), true, "TDMAX"},
      {"a thin blade without TDMAX", kThinBlade, true, "TOC(1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ProgramRunner program("strength_run");
    program.write_file("INPUT", c.input);
    ASSERT_EQ(program.run(), 0) << program.file("console.txt");
    const std::string output = program.file("OUTPUT");
    const std::string console = program.file("console.txt");
    ASSERT_NE(output.find("\n BLADE STRENGTH\n"), std::string::npos);
    EXPECT_NE(console.find("\nBLADE STRENGTH\n"), std::string::npos);
    // Printed after the final design's check.
    EXPECT_LT(output.rfind("BLADE-ELEMENT CHECK"), output.rfind(" BLADE STRENGTH"));

    const nlohmann::json result = nlohmann::json::parse(program.file("RESULT.JSON"));
    const nlohmann::json& strength = result["final_design"]["blade_strength"];
    ASSERT_TRUE(strength.is_object());
    const std::vector<BlockRow> rows = block_rows(program.lines("OUTPUT"));
    ASSERT_EQ(rows.size(), strength["stations"].size());
    int failing = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const nlohmann::json& st = strength["stations"][i];
      EXPECT_NEAR(rows[i].radius, st["radius_in"].get<double>(), 0.005) << i;
      EXPECT_EQ(rows[i].passes, st["passes"].get<bool>()) << i;
      if (std::isnan(rows[i].margin)) {
        EXPECT_TRUE(st["margin"].is_null()) << i;
      } else {
        EXPECT_NEAR(rows[i].margin, st["margin"].get<double>(), 0.005) << i;
        // A station passes exactly when its margin is not negative.
        EXPECT_EQ(st["passes"].get<bool>(), st["margin"].get<double>() >= 0.0) << i;
      }
      if (!rows[i].passes) ++failing;
    }
    EXPECT_EQ(strength["failing_stations"].get<int>(), failing);
    EXPECT_EQ(strength["passes"].get<bool>(), !c.fails);
    EXPECT_EQ(failing > 0, c.fails);

    // The note joins the design's notes in OUTPUT, on the console and in
    // RESULT.JSON, naming what to raise.
    std::string notes;
    for (const auto& note : result["notes"]) notes += note["text"].get<std::string>() + "\n";
    const bool noted = notes.find("FAILS THE STRENGTH CHECK") != std::string::npos;
    EXPECT_EQ(noted, c.fails) << notes;
    if (c.fails) {
      EXPECT_NE(notes.find(std::string("RAISE ") + c.raise + " TO AT LEAST"), std::string::npos)
          << notes;
      EXPECT_NE(console.find("*** WARNING: THE BLADE FAILS THE STRENGTH CHECK"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace helixor

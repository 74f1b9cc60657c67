// The answer block at the end of a run, and the lines of a run that
// calibrates its drag area, checked on whole runs of the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "driver/program_runner.h"

namespace helixor {
namespace {

using nlohmann::json;
using testing::ProgramRunner;

std::string example_input(const std::string& name) {
  std::ifstream in(std::string(HELIXOR_EXAMPLES) + "/" + name + "/INPUT");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool has_line(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The lines of the answer block on OUTPUT, from its heading to the empty
// line that ends it.
std::vector<std::string> answer_block(const std::vector<std::string>& lines) {
  auto start = std::find_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind(" THE ANSWER: ", 0) == 0; });
  if (start == lines.end()) return {};
  auto end = std::find(start + 2, lines.end(), "");
  return {start, end};
}

std::string field(const std::vector<std::string>& block, const std::string& label) {
  for (const std::string& line : block) {
    if (line.rfind("   " + label + " ", 0) == 0) return line.substr(17);
  }
  return "";
}

struct AnswerCase {
  const char* what;
  std::string input;
  int status;
  const char* heading;  // empty: no answer at all
  const char* top_speed;
  const char* best_climb;
};

TEST(AnswerBlock, EndsEveryRunThatReportsADesignAndNoOther) {
  const AnswerCase cases[] = {
      {"analysis", example_input("default-analysis"), 0, " THE ANSWER: THE ANALYSED DESIGN",
       "113.27 MPH AT FULL THROTTLE, 2800.0 ENGINE RPM (RPM-LIMITED)",
       "NOT KNOWN: GIVE WEIGHT FOR THE RATES OF CLIMB"},
      {"optimised", example_input("pitch-for-mpg"), 0, " THE ANSWER: THE OPTIMIZED DESIGN", "", ""},
      {"analysis with a weight", example_input("induced-drag-analysis"), 0,
       " THE ANSWER: THE ANALYSED DESIGN",
       "128.33 MPH AT FULL THROTTLE, 2700.0 ENGINE RPM (RPM-LIMITED)",
       "465. FT/MIN AT 90.0 MPH AT 5000. FT"},
      {"analysis that saves its inputs",
       "SAVED\nCONTROL\nNPAYOFF= 1\nDESVAR\nRPMREF= 2600.0\nSAVE\nEOF\n", 0,
       " THE ANSWER: THE ANALYSED DESIGN",
       "113.27 MPH AT FULL THROTTLE, 2800.0 ENGINE RPM (RPM-LIMITED)", ""},
      {"input errors", "ERRORS\nDESVAR\nRPMREF= 2600. DIAM= -5.\nEOF\n", 2, "", "", ""},
      {"title only, keyboard ended", "ONLY A TITLE\n", 2, "", "", ""},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRunner program("answer");
    program.write_file("INPUT", c.input);
    ASSERT_EQ(program.run("", "--batch"), c.status);
    const std::vector<std::string> output = program.lines("OUTPUT");
    const std::vector<std::string> block = answer_block(output);
    const json r = json::parse(program.file("RESULT.JSON"));
    if (std::string(c.heading).empty()) {
      EXPECT_TRUE(block.empty());
      EXPECT_TRUE(r["summary"].is_null());
      EXPECT_EQ(program.file("console.txt").find("THE ANSWER"), std::string::npos);
      continue;
    }
    ASSERT_FALSE(block.empty());
    EXPECT_EQ(block.front(), c.heading);
    // The block ends OUTPUT's report and the console's screen text.
    const auto at = std::find(output.begin(), output.end(), block.front());
    const auto after = at + static_cast<std::ptrdiff_t>(block.size());
    ASSERT_NE(after, output.end());
    ASSERT_NE(after + 1, output.end());
    EXPECT_EQ(after[1].rfind("ELAPSED TIME=", 0), 0u);
    EXPECT_NE(program.file("console.txt").find(block.front().substr(1)), std::string::npos);
    if (*c.top_speed) {
      EXPECT_EQ(field(block, "TOP SPEED"), c.top_speed);
    }
    if (*c.best_climb) {
      EXPECT_EQ(field(block, "BEST CLIMB"), c.best_climb);
    }

    // Its figures are the final design's and its table's, as RESULT.JSON
    // holds them elsewhere.
    const json& s = r["summary"];
    const json& d = r["final_design"];
    EXPECT_EQ(s["blades"], d["geometry"]["blades"]);
    EXPECT_EQ(s["diameter_in"], d["geometry"]["diameter_in"]);
    EXPECT_EQ(s["pitch_in"], d["geometry"]["pitch_in"]);
    EXPECT_EQ(s["velocity_mph"], d["performance"]["velocity_mph"]);
    EXPECT_EQ(s["engine_rpm"], d["performance"]["engine_rpm"]);
    EXPECT_EQ(s["static"]["engine_rpm"], d["static_condition"]["engine_rpm"]);
    EXPECT_EQ(s["static"]["thrust_lb"], d["static_condition"]["thrust_lb"]);
    EXPECT_EQ(s["top_speed_mph"], r["final_design"]["full_throttle_performance"]["top_speed_mph"]);
    EXPECT_EQ(s["design"], r["outcome"]);
    // Notes and warnings: those after the design and under the table.
    int marked = 0;
    for (const std::string& line : output) {
      if (line.rfind(" *** NOTE: ", 0) == 0 || line.rfind(" *** WARNING: ", 0) == 0) ++marked;
    }
    EXPECT_EQ(s["notes"].get<int>() + s["warnings"].get<int>(), marked);
    // The files it names are there.
    for (const json& name : s["files"]) {
      EXPECT_TRUE(std::filesystem::exists(program.dir() / name.get<std::string>())) << name;
    }
    const bool saves = c.input.find("\nSAVE\n") != std::string::npos;
    EXPECT_EQ(std::find(s["files"].begin(), s["files"].end(), "INPUT.SAVED") != s["files"].end(),
              saves);
    EXPECT_EQ(s["files"].front(), "OUTPUT");
    EXPECT_EQ(s["files"].back(), "RESULT.JSON");
  }
}

// The default aircraft flown at 110 mph at 2600 rpm.
const char* const kCalibration =
    "CALIBRATION\nCONTROL\nNPAYOFF= 1\nDESVAR\nRPMREF= 2600.0  VELREF= 110.\nEOF\n";

TEST(CalibrationRun, SaysWhichDragAreaEachFigureUsesAndReportsNoViolation) {
  ProgramRunner program("calibration");
  program.write_file("INPUT", kCalibration);
  ASSERT_EQ(program.run("", "--batch"), 0);
  const std::vector<std::string> output = program.lines("OUTPUT");
  const std::string text = program.file("OUTPUT");
  EXPECT_EQ(text.find("violates the constraint VELREF"), std::string::npos);
  EXPECT_TRUE(
      has_line(output, " MEASURED AGAINST PREDICTED: VELREF = 110.000 MPH MEASURED, 105.179 MPH"));
  EXPECT_TRUE(has_line(output,
                       "     PREDICTED WITH ADRAG OF INPUT (-4.4%). THE VELREF ROW OF THE "
                       "CONSTRAINT"));
  EXPECT_TRUE(has_line(output,
                       " THE STATIC CONDITION ABOVE HOLDS FOR EITHER DRAG AREA: AT REST "
                       "THE DRAG"));
  // Two tables, each headed by its drag area: the input's, then the
  // calibrated one.
  const auto given = std::find(output.begin(), output.end(),
                               " (WITH THE DRAG AREA OF INPUT, ADRAG = 1.75000 SQ FT)");
  const auto calibrated =
      std::find(output.begin(), output.end(),
                " (WITH THE CALIBRATED DRAG AREA, ADRAG FOR VELREF = 1.25848 SQ FT)");
  ASSERT_NE(given, output.end());
  ASSERT_NE(calibrated, output.end());
  EXPECT_LT(given, calibrated);
  const json r = json::parse(program.file("RESULT.JSON"));
  EXPECT_EQ(r["summary"]["performance_drag_area_sq_ft"],
            r["final_design"]["drag_calibration"]["drag_area_sq_ft"]);
  EXPECT_EQ(r["summary"]["drag_area_sq_ft"], 1.75);

  // The calibrated table is the table of the same propeller analysed with
  // the calibrated drag area: a second run with that ADRAG and no VELREF
  // flies level at VELREF and gives the same table, the same CSV and the
  // same full-throttle record.
  const double adrag = r["final_design"]["drag_calibration"]["drag_area_sq_ft"].get<double>();
  char line[80];
  std::snprintf(line, sizeof line, "ADRAG= %.17g\n", adrag);
  ProgramRunner direct("calibration_direct");
  direct.write_file("INPUT", std::string("DIRECT\nCONTROL\nNPAYOFF= 1\nDESVAR\nRPMREF= 2600.0\n") +
                                 line + "EOF\n");
  ASSERT_EQ(direct.run("", "--batch"), 0);
  const json d = json::parse(direct.file("RESULT.JSON"));
  EXPECT_NEAR(d["final_design"]["performance"]["velocity_mph"].get<double>(), 110.0, 1e-6);
  const json& a = r["final_design"]["full_throttle_performance"];
  const json& b = d["final_design"]["full_throttle_performance"];
  EXPECT_NEAR(a["top_speed_mph"].get<double>(), b["top_speed_mph"].get<double>(), 1e-6);
  ASSERT_EQ(a["rows"].size(), b["rows"].size());
  for (std::size_t i = 0; i < a["rows"].size(); ++i) {
    EXPECT_NEAR(a["rows"][i]["drag_lb"].get<double>(), b["rows"][i]["drag_lb"].get<double>(), 1e-6)
        << i;
  }
  EXPECT_EQ(program.file("PERFORMANCE.CSV"), direct.file("PERFORMANCE.CSV"));
  // Less drag than the input's: a higher top speed than the input's table.
  EXPECT_GT(a["top_speed_mph"].get<double>(), 113.27);
  EXPECT_EQ(r["summary"]["top_speed_mph"], a["top_speed_mph"]);
}

// The note on a diameter that moved far from its start gives the final
// design's size factor, 1.005 - 30^-XS with XS = (D - 0.2 D0) / (D0 - 0.2 D0)
// for the default blade's root at 0.2 of the radius, and the one it would
// have from its own diameter (XS = 1).
TEST(SizeFactorNote, GivesBothFactors) {
  ProgramRunner program("size_factor");
  program.write_file("INPUT", example_input("cafe-three-variables"));
  ASSERT_EQ(program.run("", "--batch"), 0);
  const json r = json::parse(program.file("RESULT.JSON"));
  const double D = r["summary"]["diameter_in"].get<double>();
  const double start = 52.0;
  const double XS = (D - 0.2 * start) / (start - 0.2 * start);
  char here[16];
  char own[16];
  std::snprintf(here, sizeof here, "%.4f", 1.005 - std::pow(30.0, -XS));
  std::snprintf(own, sizeof own, "%.4f", 1.005 - 1.0 / 30.0);
  std::string notes;
  for (const json& note : r["notes"]) notes += note["text"].get<std::string>() + " ";
  std::string words;  // the note's lines joined, their indents folded
  for (std::size_t i = 0; i < notes.size(); ++i) {
    if (notes[i] == ' ' && !words.empty() && words.back() == ' ') continue;
    words += notes[i];
  }
  EXPECT_NE(words.find(std::string("Its size factor here is ") + here +
                       "; analysed from its own diameter it would be " + own + "."),
            std::string::npos)
      << words;
  EXPECT_STREQ(own, "0.9717");
}

// Inputs typed at the keyboard are kept in INPUT.TYPED whatever the run
// comes to, and the last console line says so; the file run as INPUT gives
// the same design.
TEST(TypedInputs, AreKeptAndReproduceTheDesign) {
  struct Case {
    const char* what;
    const char* keys;  // free command mode after its pause
    int status;
  };
  const Case cases[] = {
      {"a design", "4\n\nDESVAR\nRPMREF= 2600. DIAM= 60.\nRUN\n", 0},
      {"input errors", "4\n\nDESVAR\nRPMREF= 2600. DIAM= 500.\nRUN\n", 2},
      {"keyboard ended", "4\n\nDESVAR\nDIAM= 61.\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRunner program("typed");
    program.write_file("INPUT", "TYPED AT THE KEYBOARD\n");
    ASSERT_EQ(program.run(c.keys), c.status);
    const std::vector<std::string> console = program.lines("console.txt");
    ASSERT_FALSE(console.empty());
    EXPECT_EQ(console.back(),
              "*** THE INPUTS OF THIS RUN, AS TYPED, ARE SAVED IN INPUT.TYPED: COPY IT TO INPUT "
              "TO RUN THEM AGAIN ***");
    const json r = json::parse(program.file("RESULT.JSON"));
    bool listed = false;
    for (const json& f : r["files"]) listed = listed || f["name"] == "INPUT.TYPED";
    EXPECT_TRUE(listed);
    const std::string typed = program.file("INPUT.TYPED");
    EXPECT_EQ(typed.rfind("TYPED AT THE KEYBOARD\nCONTROL\n", 0), 0u);
    if (c.status != 0) continue;
    ProgramRunner again("typed_again");
    again.write_file("INPUT", typed);
    ASSERT_EQ(again.run("", "--batch"), 0);
    const json a = json::parse(again.file("RESULT.JSON"));
    EXPECT_EQ(a["summary"]["velocity_mph"], r["summary"]["velocity_mph"]);
    EXPECT_EQ(a["final_design"]["geometry"], r["final_design"]["geometry"]);
    EXPECT_EQ(a["final_design"]["performance"], r["final_design"]["performance"]);
  }
}

// An INPUT of the original inputs typed nowhere keeps no INPUT.TYPED.
TEST(TypedInputs, NoneForAnInputFileRun) {
  ProgramRunner program("untyped");
  program.write_file("INPUT", example_input("default-analysis"));
  ASSERT_EQ(program.run(), 0);
  EXPECT_FALSE(std::filesystem::exists(program.dir() / "INPUT.TYPED"));
  EXPECT_EQ(program.file("console.txt").find("INPUT.TYPED"), std::string::npos);
}

}  // namespace
}  // namespace helixor

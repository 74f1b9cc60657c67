// The console's order at the end of a run: the final design's report,
// constraint table, payoff line and static block, then its notes and its
// full-throttle table, and only then the pause and the closing note, ahead
// of the closing screens.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/program_runner.h"

namespace helixor {
namespace {

using testing::ProgramRunner;

std::string example_input(const std::string& name) {
  std::ifstream in(std::string(HELIXOR_EXAMPLES) + "/" + name + "/INPUT", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct ConsoleCase {
  const char* example;
  const char* design_start;  // where the final design starts on the console
  const char* note;          // a note of the final design ("" for none)
  const char* closing_note;
};

class ConsoleOrder : public ::testing::TestWithParam<ConsoleCase> {};

TEST_P(ConsoleOrder, NotesAndTableComeBeforeThePauseAndTheClosingNote) {
  const ConsoleCase& c = GetParam();
  ProgramRunner program(std::string("console_order_") + c.example);
  program.write_file("INPUT", example_input(c.example));
  ASSERT_EQ(program.run(), 0) << program.file("console.txt");
  const std::string console = program.file("console.txt");
  const std::string pause = "Press Enter to Continue.";
  std::vector<std::string> sections = {
      "SYSTEM CONSTRAINT VALUES:", "\nPAYOFF=", "STATIC CONDITION AT FULL THROTTLE"};
  if (*c.note != '\0') sections.push_back(c.note);
  sections.push_back("FULL-THROTTLE PERFORMANCE AT");
  sections.push_back("\nTOP SPEED");
  sections.push_back(pause);
  sections.push_back(c.closing_note);
  sections.push_back("HELIXOR has finished this run.");
  const std::size_t start = console.find(c.design_start);
  ASSERT_NE(start, std::string::npos) << console;
  std::size_t at = start;
  for (const std::string& section : sections) {
    const std::size_t found = console.find(section, at);
    ASSERT_NE(found, std::string::npos) << "missing after " << at << ": " << section << "\n"
                                        << console.substr(start);
    at = found + section.size();
  }
  // No screen break from the static block to the end of the table, and the
  // closing note is written once.
  const std::size_t statics = console.find("STATIC CONDITION AT FULL THROTTLE", start);
  const std::size_t table_end = console.find("MARKS:", statics);
  ASSERT_NE(table_end, std::string::npos);
  EXPECT_GT(console.find(pause, statics), table_end) << console.substr(start);
  EXPECT_EQ(console.find(c.closing_note), console.rfind(c.closing_note));
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ConsoleOrder,
    ::testing::Values(ConsoleCase{"cafe-three-variables", ">>>> OPTIMIZED DESIGN:",
                                  "*** NOTE: RPM ended at its upper limit",
                                  "The optimisation is finished."},
                      ConsoleCase{"induced-drag-analysis", "PROPELLER DESIGN", "",
                                  "The analysis of the design is finished."}),
    [](const ::testing::TestParamInfo<ConsoleCase>& info) {
      std::string name = info.param.example;
      for (char& ch : name) {
        if (ch == '-') ch = '_';
      }
      return name;
    });

}  // namespace
}  // namespace helixor

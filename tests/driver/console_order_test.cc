// The console at the end of a run: the final design's report, constraint
// table, payoff line and static block, then its notes and its full-throttle
// table, and only then the pause and the closing note, ahead of the closing
// screens; and those screens, which must name every group of INPUT and every
// file the run writes, and fit a terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "driver/program_runner.h"
#include "input/schema.h"
#include "state/design_state.h"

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
    [](const ::testing::TestParamInfo<ConsoleCase>& param_info) {
      std::string name = param_info.param.example;
      for (char& ch : name) {
        if (ch == '-') ch = '_';
      }
      return name;
    });

bool has_word(const std::string& text, const std::string& word) {
  auto word_char = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.';
  };
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    // A file name may end a sentence: a full stop after it still ends it.
    const bool ends = end == text.size() || !word_char(text[end]) ||
                      (text[end] == '.' && (end + 1 == text.size() || !word_char(text[end + 1])));
    if ((at == 0 || !word_char(text[at - 1])) && ends) return true;
  }
  return false;
}

// A run that writes every file (the tourer example has the shop kit and the
// full-throttle table): its closing screens name every group the schema
// declares and every file the run left beside INPUT, and each screen fits a
// 24-line, 80-column terminal with its pause prompt.
TEST(ClosingScreens, NameEveryGroupAndEveryFileAndFitTheTerminal) {
  ProgramRunner program("closing_screens");
  program.write_file("INPUT", example_input("tourer-four-variables"));
  ASSERT_EQ(program.run(), 0) << program.file("console.txt");
  const std::string console = program.file("console.txt");
  const std::size_t first = console.find("HELIXOR has finished this run.");
  const std::size_t last = console.find("qualified before it flies.");
  ASSERT_NE(first, std::string::npos) << console;
  ASSERT_NE(last, std::string::npos) << console;
  const std::string screens = console.substr(first, console.find('\n', last) - first);

  std::vector<std::vector<std::string>> pages(1);
  std::istringstream in(screens);
  for (std::string line; std::getline(in, line);) {
    if (line == "Press Enter to Continue.") {
      pages.emplace_back();
    } else {
      pages.back().push_back(line);
    }
  }
  EXPECT_EQ(pages.size(), 6u) << screens;
  for (const std::vector<std::string>& page : pages) {
    EXPECT_LE(page.size(), 23u) << page.front();
    for (const std::string& line : page) EXPECT_LE(line.size(), 79u) << line;
  }

  DesignState state;
  Schema schema;
  ASSERT_TRUE(declare_program_inputs(schema, state));
  ASSERT_EQ(schema.groups().size(), 6u);
  for (const Group& group : schema.groups()) {
    const std::string name(group.name.trimmed());
    EXPECT_TRUE(has_word(screens, name)) << name;
  }
  const std::set<std::string> not_written = {"INPUT", "keyboard.txt", "console.txt", "stderr.txt"};
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(program.dir())) {
    const std::string name = entry.path().filename().string();
    if (not_written.contains(name)) continue;
    ++files;
    EXPECT_TRUE(has_word(screens, name)) << name;
  }
  // OUTPUT, RESULT.JSON, the five shop files, the two performance files and
  // the blade-element loads; the directory's lock file.
  EXPECT_EQ(files, 11);
  // The sections of the report they explain.
  for (const char* section :
       {"STATIC CONDITION AT FULL THROTTLE", "full-throttle table", "notes"}) {
    EXPECT_NE(screens.find(section), std::string::npos) << section;
  }
}

}  // namespace
}  // namespace helixor

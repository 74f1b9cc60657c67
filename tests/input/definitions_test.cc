#include "input/definitions.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "input/copyright.h"

namespace helixor {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTitle = "TEST DEFINITIONS                ";
constexpr std::string_view kProgram = "TEST PROGRAM                                    ";

// clang-format off
constexpr std::array<std::string_view, 6> kSmallTable = {
    "ALPHA   First line of alpha",
    "        second line of alpha",
    "BETA    Only line of beta",
    "GAMMA   First of gamma",
    "        second of gamma",
    "        third of gamma",
};
// clang-format on

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string padded(std::string_view text, std::size_t width) {
  std::string s(text);
  s.resize(width, ' ');
  return s;
}

// A working directory of its own, a scripted keyboard and a captured console.
class DefinitionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "helixor-defs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    units_ = std::make_unique<Units>(keyboard_, console_, false, dir_.string());
  }
  void TearDown() override {
    units_.reset();
    fs::remove_all(dir_);
  }
  std::vector<std::string> file_lines() {
    units_->close(Units::kDefinitions);
    std::ifstream in(dir_ / "INPUT.DEF");
    std::stringstream text;
    text << in.rdbuf();
    return split_lines(text.str());
  }
  void write(DefinitionKind kind, std::string_view name) {
    DEFPRNT(*units_, writer_, kind, name, kTitle, kProgram, kSmallTable);
  }

  fs::path dir_;
  std::istringstream keyboard_{std::string(50, '\n')};
  std::ostringstream console_;
  std::unique_ptr<Units> units_;
  DefinitionsWriter writer_;
};

TEST(FindDefinitionTest, LooksUpTheEightCharacterNameField) {
  struct Case {
    std::string_view name;
    int first;
    int lines;
  };
  const Case
      cases[] =
          {
              {"ALPHA", 1, 2},     {"BETA", 3, 1}, {"GAMMA", 4, 3}, {"GAMMA   ", 4, 3},
              {"DELTA", 0, 0},     {"ALPH", 0, 0}, {"", 0, 0},      {"        ", 0, 0},
              {"ALPHABETA", 0, 0},  // longer than the name field: no entry possible
              {"alpha", 0, 0},      // names are compared exactly
          };
  for (const Case& c : cases) {
    DefinitionEntry entry = find_definition(kSmallTable, c.name);
    EXPECT_EQ(entry.first, c.first) << "name '" << c.name << "'";
    EXPECT_EQ(entry.lines, c.lines) << "name '" << c.name << "'";
  }
}

TEST_F(DefinitionsTest, ConsoleDefinitionIsIndentedAfterAnEmptyLine) {
  writer_.unit = Units::kConsole;
  writer_.line_counter = 40;
  write(DefinitionKind::kGroupHeader, "GAMMA");  // any kind: a variable definition
  // The first of the two indenting blanks is the control character.
  EXPECT_EQ(console_.str(), "\n " + padded("GAMMA   First of gamma", 76) + "\n " +
                                padded("        second of gamma", 76) + "\n " +
                                padded("        third of gamma", 76));
  EXPECT_EQ(writer_.line_counter, 4);
  EXPECT_EQ(writer_.missing, 0);
}

TEST_F(DefinitionsTest, MissingDefinitionWritesTheWarningAndCounts) {
  writer_.unit = Units::kConsole;
  write(DefinitionKind::kVariable, "NOSUCH");
  write(DefinitionKind::kVariable, "ALSONOT");
  EXPECT_EQ(console_.str(),
            "** WARNING.. Name NOSUCH definition missing.\n"
            "** WARNING.. Name ALSONOT definition missing.");
  EXPECT_EQ(writer_.missing, 2);
}

// An entry of 25 lines at the console: 20 lines (the empty line and 19 text
// lines), the pause, then the remaining 6.
TEST_F(DefinitionsTest, ConsolePausesEveryTwentyLines) {
  std::vector<std::string> storage = {"LONG    line 1"};
  for (int k = 2; k <= 25; ++k) storage.push_back("        line " + std::to_string(k));
  std::vector<std::string_view> table(storage.begin(), storage.end());
  writer_.unit = Units::kConsole;
  DEFPRNT(*units_, writer_, DefinitionKind::kVariable, "LONG", kTitle, kProgram, table);
  std::vector<std::string> shown = split_lines(console_.str());
  ASSERT_EQ(shown.size(), 27u);  // empty line, 25 lines, the pause prompt
  EXPECT_EQ(shown[19], " " + padded("        line 19", 76));
  EXPECT_EQ(shown[20], "Press Enter to Continue.");
  EXPECT_EQ(shown[21], " " + padded("        line 20", 76));
  EXPECT_EQ(writer_.line_counter, 6);
}

// The definitions file: the title page, a header and definitions with the
// page breaks of a 63-line page.
TEST_F(DefinitionsTest, FileHasTitlePageHeadersAndPageBreaks) {
  ASSERT_TRUE(begin_definitions_file(*units_, writer_));
  write(DefinitionKind::kTitlePage, "");
  EXPECT_EQ(writer_.line_counter, 2);
  write(DefinitionKind::kGroupHeader, "FIRST");
  write(DefinitionKind::kVariable, "ALPHA");
  EXPECT_EQ(writer_.line_counter, 8);
  // Below line 48 a definition that would cross line 63 starts a new page.
  writer_.line_counter = 60;
  write(DefinitionKind::kVariable, "GAMMA");
  EXPECT_EQ(writer_.line_counter, 5);
  // Below line 48 one that fits stays: 49 + 1 + 1 = 51.
  writer_.line_counter = 49;
  write(DefinitionKind::kVariable, "BETA");
  EXPECT_EQ(writer_.line_counter, 51);
  // A header whose three lines pass line 56 starts a new page.
  writer_.line_counter = 54;
  write(DefinitionKind::kGroupHeader, "SECOND");
  EXPECT_EQ(writer_.line_counter, 1);
  // At line 48 (not beyond it) a definition never moves to a new page.
  writer_.line_counter = 48;
  write(DefinitionKind::kVariable, "GAMMA");
  EXPECT_EQ(writer_.line_counter, 52);
  finish_definitions_file(*units_, writer_, Units::kConsole);

  std::vector<std::string> lines = file_lines();
  const std::string blank = " ";
  std::vector<std::string> expected(11, blank);
  expected.push_back(std::string(16, ' ') + std::string(kTitle));
  for (int k = 0; k < 39; ++k) expected.push_back(blank);
  std::ostringstream banner_console;
  std::ostringstream banner;
  {
    std::istringstream kb;
    Units banner_units(kb, banner_console, false, dir_.string());
    banner_units.attach_output(Units::kOutput, banner);
    COPYRT(banner_units, Units::kOutput, kProgram);
  }
  for (const std::string& line : split_lines(banner.str())) expected.push_back(line);
  expected.push_back("\f" + std::string(16, ' ') + std::string(kTitle));
  expected.push_back(blank);
  auto add_header = [&](std::string_view name) {
    expected.push_back(blank);
    expected.push_back("  " + std::string(76, '-'));
    expected.push_back("  " + std::string(name));
  };
  auto add_entry = [&](int first, int count) {
    for (int k = 0; k < count; ++k) expected.push_back("  " + padded(kSmallTable[first + k], 76));
  };
  add_header("FIRST");
  expected.push_back(blank);
  add_entry(0, 2);
  expected.push_back("\f");
  expected.push_back(blank);
  add_entry(3, 3);
  expected.push_back(blank);
  add_entry(2, 1);
  expected.push_back("\f");
  add_header("SECOND");
  expected.push_back(blank);
  add_entry(3, 3);
  EXPECT_EQ(lines, expected);
  EXPECT_FALSE(writer_.IDEFON);
  EXPECT_EQ(writer_.unit, Units::kConsole);
}

// A definition that starts at or above line 48 is split where it crosses
// line 63: the form feed comes between its lines.
TEST_F(DefinitionsTest, FileSplitsALongDefinitionAtThePageEnd) {
  ASSERT_TRUE(begin_definitions_file(*units_, writer_));
  writer_.line_counter = 20;
  // 20 + empty line = 21, text lines 22..24: fits.
  write(DefinitionKind::kVariable, "GAMMA");
  writer_.line_counter = 61;
  // 61 > 48 and 61 + 3 + 1 > 63: new page first.
  write(DefinitionKind::kVariable, "GAMMA");
  EXPECT_EQ(writer_.line_counter, 5);
  writer_.line_counter = 47;
  std::vector<std::string> storage = {"LONG    line 1"};
  for (int k = 2; k <= 18; ++k) storage.push_back("        line " + std::to_string(k));
  std::vector<std::string_view> table(storage.begin(), storage.end());
  // 47 is not beyond 48: empty line 48, text lines 49..63, then the form
  // feed, and the last two lines on the new page at 2 and 3.
  DEFPRNT(*units_, writer_, DefinitionKind::kVariable, "LONG", kTitle, kProgram, table);
  EXPECT_EQ(writer_.line_counter, 3);
  finish_definitions_file(*units_, writer_, Units::kConsole);
  std::vector<std::string> lines = file_lines();
  ASSERT_EQ(lines.size(), 4u + 5u + 20u);
  EXPECT_EQ(lines[4], "\f");
  EXPECT_EQ(lines[9], " ");
  EXPECT_EQ(lines[24], "  " + padded("        line 15", 76));
  EXPECT_EQ(lines[25], "\f");
  EXPECT_EQ(lines[26], "  " + padded("        line 16", 76));
}

TEST_F(DefinitionsTest, FinishReportsDoneAndTheMissingCount) {
  ASSERT_TRUE(begin_definitions_file(*units_, writer_));
  write(DefinitionKind::kVariable, "NOSUCH");
  finish_definitions_file(*units_, writer_, Units::kConsole);
  EXPECT_EQ(console_.str(),
            "\nDONE: definitions written to file INPUT.DEF\n\n"
            "** WARNING..  1 name definition(s) missing.\n"
            "Press Enter to Continue.\n");
  EXPECT_EQ(file_lines(),
            std::vector<std::string>{" ** WARNING.. Name NOSUCH definition missing."});

  // A second file starts from its beginning with the counts at 0.
  console_.str("");
  ASSERT_TRUE(begin_definitions_file(*units_, writer_));
  EXPECT_EQ(writer_.missing, 0);
  write(DefinitionKind::kVariable, "BETA");
  finish_definitions_file(*units_, writer_, Units::kConsole);
  EXPECT_EQ(console_.str(),
            "\nDONE: definitions written to file INPUT.DEF\nPress Enter to Continue.\n");
  EXPECT_EQ(file_lines().size(), 2u);
}

TEST_F(DefinitionsTest, UnwritableFileIsReportedNotClaimed) {
  fs::create_directory(dir_ / "INPUT.DEF");  // a directory cannot be opened as the file
  EXPECT_FALSE(begin_definitions_file(*units_, writer_));
  EXPECT_FALSE(writer_.IDEFON);
}

TEST(CopyrightTest, BannerIsEmptyLineTitleNoticeAndTwoEmptyLines) {
  std::istringstream kb;
  std::ostringstream console;
  std::ostringstream out;
  Units units(kb, console, false);
  units.attach_output(Units::kOutput, out);
  COPYRT(units, Units::kOutput, "HELIXOR (TM) AIRCRAFT CRUISE PROGRAM");
  std::vector<std::string> lines = split_lines(out.str());
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines.front(), " ");
  EXPECT_EQ(lines[1], std::string(13, ' ') + "HELIXOR (TM) AIRCRAFT CRUISE PROGRAM");
  EXPECT_EQ(lines[lines.size() - 2], " ");
  EXPECT_EQ(lines.back(), " ");
  for (std::size_t k = 2; k + 2 < lines.size(); ++k) {
    EXPECT_EQ(lines[k][0], ' ') << "notice line " << k << " keeps a blank control character";
  }
}

}  // namespace
}  // namespace helixor

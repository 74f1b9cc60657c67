#include "input/menus.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "input/schema.h"
#include "state/design_state.h"

namespace helixor {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

int count_of(const std::string& text, std::string_view piece) {
  int n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
    ++n;
  }
  return n;
}

// One scripted session of the program's input: INPUT after its title line,
// the keys typed at the keyboard, the console and OUTPUT captured, the files
// in a directory of its own.
class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "helixor-menus-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    commander_.reset();
    units_.reset();
    fs::remove_all(dir_);
  }

  void start(const std::string& input, const std::string& keys) {
    keyboard_.clear();
    keyboard_.str(keys);
    input_.clear();
    input_.str(input);
    out_.str("");
    units_ = std::make_unique<Units>(keyboard_, console_, false, dir_.string());
    units_->attach_input(Units::kInput, input_);
    units_->attach_output(Units::kOutput, out_);
    commander_ = std::make_unique<Commander>(*units_, s_.io);
  }

  SchemaOutcome run(const std::string& input, const std::string& keys) {
    start(input, keys);
    return DEMOIN(s_, *commander_, nerr_);
  }

  std::string console() const { return console_.str(); }
  std::vector<std::string> output() const { return split_lines(out_.str()); }

  fs::path dir_;
  DesignState s_;
  std::istringstream keyboard_;
  std::istringstream input_;
  std::ostringstream console_;
  std::ostringstream out_;
  std::unique_ptr<Units> units_;
  std::unique_ptr<Commander> commander_;
  std::int32_t nerr_ = 0;
  MenuModes modes_{kProgramDefinitions};
};

// ---- The prompts on their own ----

TEST_F(SessionTest, MainMenuAnswers) {
  struct Case {
    const char* keys;
    ModeStep step;
    int errors;  // invalid answers reported before the accepted one
  };
  const Case cases[] = {
      {"0\n", ModeStep::kQuit, 0},
      {"1\n", ModeStep::kRun, 0},
      {"1 and the rest\n", ModeStep::kRun, 0},
      {"9\nx\n\n 1\n0\n", ModeStep::kQuit, 4},  // only the first character counts
      {"", ModeStep::kQuit, 0},                  // keyboard input has ended
      {"7\n", ModeStep::kQuit, 1},               // ... after an invalid answer
  };
  for (const Case& c : cases) {
    console_.str("");
    start("", c.keys);
    std::int32_t MODE = 3;
    EXPECT_EQ(modes_.main_menu(*commander_, MODE), c.step) << c.keys;
    EXPECT_EQ(MODE, 0) << c.keys;
    EXPECT_EQ(count_of(console(), "** Error.. Enter a valid number from 0 to 5 **"), c.errors)
        << c.keys;
    EXPECT_EQ(count_of(console(), "INPUT COMMANDER MAIN MENU"), 1) << c.keys;
  }
}

TEST_F(SessionTest, MainMenuScreen) {
  start("", "0\n");
  std::int32_t MODE = 0;
  modes_.main_menu(*commander_, MODE);
  EXPECT_EQ(console(),
            "\n"
            "INPUT COMMANDER MAIN MENU\n"
            "\n"
            "Enter one of the following options: \n"
            "\n"
            "0 - Exit this run immediately\n"
            "1 - Run current/default input data now\n"
            "2 - Sequential data definition and input\n"
            "3 - User choice menu with data definition and input\n"
            "4 - Poweruser command/variable direct input mode\n"
            "5 - Write input data definitions to file INPUT.DEF\n"
            "\n"
            "> \n");
}

TEST_F(SessionTest, KeyboardEndAtTheMainMenuQuitsWithAMessage) {
  start("", "");
  std::int32_t MODE = 0;
  EXPECT_EQ(modes_.main_menu(*commander_, MODE), ModeStep::kQuit);
  EXPECT_NE(console().find("Keyboard input has ended"), std::string::npos);
}

TEST_F(SessionTest, GroupPromptAcceptsOnlyAGroupNumber) {
  start("", "4\n-1\nTWO\n\n2\n");
  commander_->NGROUPS = 3;
  commander_->CHOICE = 1;
  std::int32_t MODE = 0;
  EXPECT_EQ(modes_.group_prompt(*commander_, MODE), ModeStep::kPass);
  EXPECT_EQ(MODE, 2);
  EXPECT_EQ(commander_->CHOICE, 2);
  EXPECT_TRUE(commander_->MENUPASS);
  EXPECT_EQ(count_of(console(), "** Error.. Enter a number from 0 to   3 **\n> "), 4);
  EXPECT_NE(console().find("\nEnter a group number to select the group\n"
                           "or Enter 0 to return to the main menu:\n\n> "),
            std::string::npos);
}

TEST_F(SessionTest, GroupPromptOutcomes) {
  struct Case {
    const char* keys;
    ModeStep step;
  };
  const Case cases[] = {
      {"0\n", ModeStep::kMainMenu},
      {"3\n", ModeStep::kPass},
      {" +1 \n", ModeStep::kPass},
      {"", ModeStep::kQuit},
      {"5\n", ModeStep::kQuit},  // refused, then the keyboard ends
  };
  for (const Case& c : cases) {
    start("", c.keys);
    commander_->NGROUPS = 3;
    std::int32_t MODE = 0;
    EXPECT_EQ(modes_.group_prompt(*commander_, MODE), c.step) << c.keys;
  }
}

TEST_F(SessionTest, VariablePromptPicksAVariableOrLeavesTheGroup) {
  start("", "8\n7\n");
  commander_->CHOICE = 2;
  commander_->ITEMNO = 7;  // the variable menu listed seven names
  commander_->OUNIT = Units::kOutput;
  std::int32_t MODE = 2;
  EXPECT_EQ(modes_.variable_prompt(*commander_, MODE), ModeStep::kPass);
  EXPECT_TRUE(commander_->JUSTREAD);
  EXPECT_EQ(commander_->PICK, 7);
  EXPECT_EQ(count_of(console(), "** Error.. Enter a number from 0 to   7 **"), 1);

  start("", "0\n");
  commander_->CHOICE = 2;
  commander_->ITEMNO = 7;
  commander_->OUNIT = Units::kOutput;
  MODE = 2;
  EXPECT_EQ(modes_.variable_prompt(*commander_, MODE), ModeStep::kPass);
  EXPECT_EQ(commander_->CHOICE, 1);  // back to the group menu
  EXPECT_EQ(MODE, 0);
  EXPECT_EQ(output(), (std::vector<std::string>{" END", " "}));
}

TEST(ReadNumberTest, TakesOneSignedInteger) {
  struct Case {
    const char* record;
    Answer answer;
    std::int32_t value;
  };
  const Case cases[] = {
      {"3\n", Answer::kNumber, 3},     {"  12  \n", Answer::kNumber, 12},
      {"+2\n", Answer::kNumber, 2},    {"-4\n", Answer::kNumber, -4},
      {"\n", Answer::kInvalid, 0},     {"2 3\n", Answer::kInvalid, 0},
      {"2.\n", Answer::kInvalid, 0},   {"X\n", Answer::kInvalid, 0},
      {"99999999999\n", Answer::kInvalid, 0}, {"", Answer::kEnded, 0},
  };
  for (const Case& c : cases) {
    std::istringstream kb(c.record);
    std::ostringstream console;
    Units units(kb, console, false);
    std::int32_t value = 0;
    EXPECT_EQ(read_number(units, value), c.answer) << c.record;
    EXPECT_EQ(value, c.value) << c.record;
  }
}

}  // namespace
}  // namespace helixor

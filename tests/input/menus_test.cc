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
      {"1 and the rest\n", ModeStep::kEnded, 1},
      {" 1 \n", ModeStep::kRun, 0},
      {"9\nx\n\n 3x\n0\n", ModeStep::kQuit, 4},  // the whole answer counts
      {"10\n1x\n1.5\n-1\n0\n", ModeStep::kQuit, 4},
      {"", ModeStep::kEnded, 0},     // keyboard input has ended: not the user's quit
      {"7\n", ModeStep::kEnded, 1},  // ... after an invalid answer
  };
  for (const Case& c : cases) {
    console_.str("");
    start("", c.keys);
    std::int32_t MODE = 3;
    EXPECT_EQ(modes_.main_menu(*commander_, MODE), c.step) << c.keys;
    EXPECT_EQ(MODE, 0) << c.keys;
    EXPECT_EQ(count_of(console(), "** Error.. Enter a valid number from 0 to 6 **"), c.errors)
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
            "6 - Save the current inputs to file INPUT.SAVED (an INPUT to run again)\n"
            "\n"
            "> \n");
}

TEST_F(SessionTest, KeyboardEndAtTheMainMenuIsNotAQuit) {
  start("", "");
  std::int32_t MODE = 0;
  EXPECT_EQ(modes_.main_menu(*commander_, MODE), ModeStep::kEnded);
}

TEST_F(SessionTest, GroupPromptAcceptsOnlyAGroupNumber) {
  start("", "4\n-1\nTWO\n\n2\n");
  commander_->walk.see(3);
  commander_->set_pass(Pass::kChooseGroup);
  std::int32_t MODE = 0;
  EXPECT_EQ(modes_.group_prompt(*commander_, MODE), ModeStep::kPass);
  EXPECT_EQ(MODE, 2);
  EXPECT_EQ(commander_->pass(), Pass::kVariableMenu);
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
      {"0\n", ModeStep::kMainMenu}, {"3\n", ModeStep::kPass},  {" +1 \n", ModeStep::kPass},
      {"", ModeStep::kEnded},       {"5\n", ModeStep::kEnded},  // refused, then the keyboard ends
  };
  for (const Case& c : cases) {
    start("", c.keys);
    commander_->walk.see(3);
    std::int32_t MODE = 0;
    EXPECT_EQ(modes_.group_prompt(*commander_, MODE), c.step) << c.keys;
  }
}

TEST_F(SessionTest, VariablePromptPicksAVariableOrLeavesTheGroup) {
  start("", "8\n7\n");
  commander_->set_pass(Pass::kVariableMenu);
  modes_.choice.ITEMNO = 7;  // the variable menu listed seven names
  commander_->files.set_output(Units::kOutput);
  std::int32_t MODE = 2;
  EXPECT_EQ(modes_.variable_prompt(*commander_, MODE), ModeStep::kPass);
  EXPECT_EQ(commander_->pass(), Pass::kVariableEntry);
  EXPECT_EQ(modes_.choice.PICK, 7);
  EXPECT_EQ(count_of(console(), "** Error.. Enter a number from 0 to   7 **"), 1);

  start("", "0\n");
  commander_->set_pass(Pass::kVariableMenu);
  modes_.choice.ITEMNO = 7;
  commander_->files.set_output(Units::kOutput);
  MODE = 2;
  EXPECT_EQ(modes_.variable_prompt(*commander_, MODE), ModeStep::kPass);
  EXPECT_EQ(commander_->pass(), Pass::kChooseGroup);  // back to the group menu
  EXPECT_EQ(MODE, 0);
  EXPECT_EQ(output(), (std::vector<std::string>{" END", " "}));
}

// ---- Whole sessions through the program's schema ----

TEST_F(SessionTest, TitleOnlyInputShowsTheMenuAndOptionOneRunsWithTheDefaults) {
  EXPECT_EQ(run("", "1\n"), SchemaOutcome::kRun);
  EXPECT_EQ(nerr_, 0);
  EXPECT_EQ(count_of(console(), "INPUT COMMANDER MAIN MENU"), 1);
  EXPECT_EQ(s_.prop.DIAM, 52.0);
  EXPECT_EQ(s_.engine.NRPM, 8);
  EXPECT_EQ(s_.prop.NNB, 0);
  EXPECT_TRUE(output().empty());
}

TEST_F(SessionTest, OptionZeroQuits) {
  EXPECT_EQ(run("", "0\n"), SchemaOutcome::kQuit);
  EXPECT_EQ(count_of(console(), "INPUT COMMANDER MAIN MENU"), 1);
}

TEST_F(SessionTest, InvalidAnswersAreAskedAgainWithoutTheMenu) {
  EXPECT_EQ(run("", "7\nA\n\n1\n"), SchemaOutcome::kRun);
  EXPECT_EQ(count_of(console(), "** Error.. Enter a valid number from 0 to 6 **\n> \n"), 3);
  EXPECT_EQ(count_of(console(), "INPUT COMMANDER MAIN MENU"), 1);
  EXPECT_EQ(nerr_, 0);  // menu answers are not input errors
}

// The walk: CONTROL entered (Enter = N) with a lone semicolon for the vector
// IOPT and an empty entry for the scalar NPAYOFF, DESVAR entered, TABLES
// and SHOP skipped; then option 1.
TEST_F(SessionTest, SequentialModeWalksEveryGroup) {
  const std::string keys =
      "2\n"
      "\n;\n\n\n\n\n\n\n"             // CONTROL: enter; IOPT ; NPAYOFF .. MODEL empty
      "\n\n\n\n"                      // UNITS .. PROPUNIT empty
      "N\n2.5\n\n60\n3 ;\n\n\n0.1\n"  // DESVAR: ADRAG .. TDMAX
      "\n\n\n\n\n"                    // DESVAR: GEAR .. ALTS empty
      "\n\n0.7\n"                     // WEIGHT, SPAN empty, EOSW
      "55\n\n"                        // VSTALL, MUROLL empty
      "Y\nY\nY\nY\n"                  // LIMITS, TABLES, BLADE and SHOP skipped
      "1\n";
  EXPECT_EQ(run("", keys), SchemaOutcome::kRun);
  EXPECT_EQ(s_.run.NIOPT, 0);
  EXPECT_EQ(s_.run.NPAYOFF, 0);
  EXPECT_EQ(s_.prop.ADRAG, 2.5);
  EXPECT_EQ(s_.atmos.ALT, 8500.0);
  EXPECT_EQ(s_.prop.DIAM, 60.0);
  EXPECT_EQ(s_.prop.NB, 3);
  EXPECT_EQ(s_.prop.NNB, 1);
  EXPECT_EQ(s_.prop.PITCH, 42.0);
  EXPECT_EQ(s_.airfoil.TDMAX, 0.1);
  EXPECT_EQ(s_.airframe.WEIGHT, 0.0);
  EXPECT_EQ(s_.airframe.EOSW, 0.7);
  EXPECT_EQ(s_.takeoff.VSTALL, 55.0);
  EXPECT_EQ(s_.takeoff.MUROLL, 0.04);
  EXPECT_EQ(s_.counts.NHP, 8);
  EXPECT_EQ(output(), (std::vector<std::string>{
                          " END",        "    CONTROL         ",
                          " IOPT= ",     " ;",
                          " NPAYOFF= ",  "",
                          " NOSTAT= ",   "",
                          " TURBO= ",    "",
                          " NOPERF= ",   "",
                          " NOCHECK= ",  "",
                          " MODEL= ",    "",
                          " UNITS= ",    "",
                          " ALTUNIT= ",  "",
                          " VELUNIT= ",  "",
                          " PROPUNIT= ", "",
                          " END",        "    DESVAR          ",
                          " ADRAG= ",    " 2.5",
                          " ALT= ",      "",
                          " DIAM= ",     " 60",
                          " NB= ",       " 3 ;",
                          " PITCH= ",    "",
                          " RPMREF= ",   "",
                          " TDMAX= ",    " 0.1",
                          " GEAR= ",     "",
                          " ALTCRT= ",   "",
                          " VELREF= ",   "",
                          " TPMACH= ",   "",
                          " ALTS= ",     "",
                          " WEIGHT= ",   "",
                          " SPAN= ",     "",
                          " EOSW= ",     " 0.7",
                          " VSTALL= ",   " 55",
                          " MUROLL= ",   "",
                          " END",        "    LIMITS          ",
                          " END",        "    TABLES          ",
                          " END",        "    BLADE           ",
                          " END",        "    SHOP            ",
                          " END",        " ",
                      }));
  // Each variable is shown with its definition, its values, the type hint
  // and the prompt; vectors with their size line.
  EXPECT_EQ(count_of(console(),
                     "SKIP THIS GROUP OF INPUT DATA: Y/N/0 ?\n"
                     "(Y=skip, N=Enter, 0=exit to Main Menu) > "),
            6);
  EXPECT_NE(console().find("\n DIAM    Initial propeller diameter, inches"), std::string::npos);
  EXPECT_NE(console().find("\n  IOPT              (    4)              INTEGER"),
            std::string::npos);
  EXPECT_NE(console().find("Enter integer numeric data.\n"
                           "Enter a semicolon to skip or terminate input.\n"
                           "IOPT takes up to 4 values: the entry ends when it has 4, or earlier "
                           "at a semicolon (;).\n\nIOPT= \n"),
            std::string::npos);
  EXPECT_NE(console().find("Enter decimal numeric data.\n"
                           "Enter a semicolon to skip or terminate input.\n"
                           "DIAM takes 1 value: the entry ends with it.\n\nDIAM= \n"),
            std::string::npos);
  EXPECT_EQ(count_of(console(), "INPUT COMMANDER MAIN MENU"), 2);
}

TEST_F(SessionTest, SequentialLoneSemicolonKeepsAVectorAndItsCount) {
  const std::string keys = "2\nY\nY\nY\nN\n;\n;\n;\n;\n;\nY\nY\n1\n";
  EXPECT_EQ(run("", keys), SchemaOutcome::kRun);
  EXPECT_EQ(s_.counts.NHP, 8);
  EXPECT_EQ(s_.engine.NRPM, 8);
  EXPECT_EQ(s_.counts.NSFC, 8);
  EXPECT_EQ(s_.engine.HPTAB(8), 103.0);
}

// At a variable's prompt the entry ends when the variable is full, so the
// next line answers the menu again; a semicolon ends it earlier.
TEST_F(SessionTest, EntryAtAPromptEndsWhenTheVariableIsFull) {
  struct Case {
    const char* what;
    const char* keys;  // user choice: group, item, the entry, then 0, 0, 1
    std::int32_t count;
    std::int32_t first;
    std::int32_t last;
  };
  const Case cases[] = {
      // DESVAR (2), NB (4): one value ends the entry; the 0 after it
      // leaves the group instead of becoming a second blade count.
      {"NB, 1 value", "3\n2\n4\n2\n0\n0\n1\n", 1, 2, 2},
      // CONTROL (1), IOPT (1): four values over two lines.
      {"IOPT, 4 values over two lines", "3\n1\n1\n1 2\n3 4\n0\n0\n1\n", 4, 1, 4},
      {"IOPT, ended early", "3\n1\n1\n2 3 ;\n0\n0\n1\n", 2, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s_ = DesignState{};
    console_.str("");
    EXPECT_EQ(run("", c.keys), SchemaOutcome::kRun);
    EXPECT_EQ(console().find("TOTAL DIMENSION"), std::string::npos);
    EXPECT_EQ(nerr_, 0);
    if (std::string(c.what).rfind("NB", 0) == 0) {
      EXPECT_EQ(s_.prop.NNB, c.count);
      EXPECT_EQ(s_.prop.NB, c.first);
      EXPECT_NE(console().find("NB takes 1 value: the entry ends with it."), std::string::npos);
    } else {
      EXPECT_EQ(s_.run.NIOPT, c.count);
      EXPECT_EQ(s_.run.IOPT(1), c.first);
      EXPECT_EQ(s_.run.IOPT(c.count), c.last);
      EXPECT_NE(console().find("IOPT takes up to 4 values: the entry ends when it has 4, or "
                               "earlier at a semicolon (;)."),
                std::string::npos);
    }
  }
}

// Option 6 saves what is current; the typed entries are kept in INPUT.TYPED
// at the end of the input as well; either file read as INPUT gives the
// same values.
TEST_F(SessionTest, SavedAndTypedInputsReadBackAsTheSameValues) {
  EXPECT_EQ(run(" DESVAR\n RPMREF= 2450. ;\n", "3\n2\n3\n61.5\n0\n0\n6\n\n1\n"),
            SchemaOutcome::kRun);
  EXPECT_NE(console().find("THE CURRENT INPUTS ARE SAVED IN THE FILE INPUT.SAVED"),
            std::string::npos);
  std::ifstream saved_file(dir_ / "INPUT.SAVED");
  std::stringstream saved;
  saved << saved_file.rdbuf();
  std::ifstream typed_file(dir_ / "INPUT.TYPED");
  std::stringstream typed;
  typed << typed_file.rdbuf();
  EXPECT_EQ(saved.str(), typed.str());
  EXPECT_NE(saved.str().find("\nDIAM= 61.5\n"), std::string::npos);
  ASSERT_TRUE(commander_->typed_save.has_value());
  EXPECT_TRUE(commander_->typed_save->written);

  const DesignState first = s_;
  s_ = DesignState{};
  const std::string text = saved.str();
  EXPECT_EQ(run(text.substr(text.find('\n') + 1), ""), SchemaOutcome::kRun);
  EXPECT_EQ(nerr_, 0);
  EXPECT_EQ(s_.prop.DIAM, 61.5);
  EXPECT_EQ(s_.prop.RPMREF, 2450.0);
  EXPECT_EQ(s_.engine.NRPM, first.engine.NRPM);
  for (int i = 1; i <= 20; ++i) EXPECT_EQ(s_.engine.HPTAB(i), first.engine.HPTAB(i)) << i;
  for (int i = 1; i <= 17; ++i) EXPECT_EQ(s_.prop.CHORD(i), first.prop.CHORD(i)) << i;
  // Nothing typed this time: no INPUT.TYPED is kept for it.
  EXPECT_FALSE(commander_->typed_save.has_value());
}

TEST_F(SessionTest, ZeroAtTheFirstSkipPromptEndsTheWalk) {
  EXPECT_EQ(run("", "2\n0\n0\n"), SchemaOutcome::kQuit);
  EXPECT_EQ(count_of(console(), "SKIP THIS GROUP OF INPUT DATA"), 1);
  EXPECT_EQ(count_of(console(), "INPUT COMMANDER MAIN MENU"), 2);
  EXPECT_EQ(output(), (std::vector<std::string>{" END", "    CONTROL         ", " END", " "}));
}

TEST_F(SessionTest, IdefInTheInputFileStartsTheWalk) {
  EXPECT_EQ(run(" IDEF\n", "0\n0\n"), SchemaOutcome::kQuit);
  EXPECT_EQ(count_of(console(), "SKIP THIS GROUP OF INPUT DATA"), 1);
}

// User-choice mode: group 7 of 6 is refused, DESVAR is chosen, DIAM (item
// 3) is entered, then 0 leaves the group and 0 the group menu.
TEST_F(SessionTest, UserChoiceModeSelectsGroupAndVariable) {
  EXPECT_EQ(run("", "3\n7\n2\n3\n61.5\n0\n0\n1\n"), SchemaOutcome::kRun);
  EXPECT_EQ(s_.prop.DIAM, 61.5);
  const std::string shown = console();
  EXPECT_NE(
      shown.find("SELECTABLE INPUT AND DEFINITION MODE\n\n"
                 "Enter the GROUP NUMBER to select the input group:\n\n"
                 " 1 CONTROL           2 DESVAR            3 LIMITS            4 TABLES          \n"
                 " 5 BLADE             6 SHOP            \n"),
      std::string::npos);
  EXPECT_NE(shown.find("** Error.. Enter a number from 0 to   6 **\n> \n"), std::string::npos);
  EXPECT_EQ(count_of(shown,
                     "   DESVAR              MENU:           \n\n"
                     " 1 ADRAG             2 ALT               3 DIAM              4 NB"
                     "              \n"
                     " 5 PITCH             6 RPMREF            7 TDMAX             8 GEAR"
                     "            \n"
                     " 9 ALTCRT           10 VELREF           11 TPMACH           12 ALTS"
                     "            \n"
                     "13 WEIGHT           14 SPAN             15 EOSW             16 VSTALL"
                     "          \n"
                     "17 MUROLL          \n"
                     "Enter a number to select a variable\n"
                     "or Enter 0 to exit this input group:\n\n> \n"),
            2);  // listed again after the entry
  EXPECT_NE(shown.find("\n DIAM    Initial propeller diameter, inches"), std::string::npos);
  EXPECT_EQ(count_of(shown, "SELECTABLE INPUT AND DEFINITION MODE"), 2);
  EXPECT_EQ(output(),
            (std::vector<std::string>{"    DESVAR          ", " DIAM= ", " 61.5", " END", " "}));
}

TEST_F(SessionTest, UserChoiceErrorsForVariablesUseTheirCount) {
  EXPECT_EQ(run("", "3\n1\n12\n0\n0\n0\n"), SchemaOutcome::kQuit);
  EXPECT_NE(console().find("** Error.. Enter a number from 0 to  11 **"), std::string::npos);
}

// Free command mode: the basic definitions, the pause, the group menu; then
// a group name, a variable entry, VALU, HELP and RUN as typed.
TEST_F(SessionTest, CommandModeTakesInputFileLanguage) {
  EXPECT_EQ(run("", "4\n\nDESVAR\nDIAM= 70\nVALU\nHELP\n\n\nRUN\n"), SchemaOutcome::kRun);
  EXPECT_EQ(s_.prop.DIAM, 70.0);
  EXPECT_EQ(nerr_, 0);
  const std::string shown = console();
  EXPECT_NE(shown.find("INTERACTIVE COMMAND/VARIABLE INPUT MODE - BASIC DEFINITIONS\n"),
            std::string::npos);
  EXPECT_NE(shown.find("NOTE: All commands and names must be in CAPS.\nPress Enter to Continue.\n"),
            std::string::npos);
  EXPECT_NE(shown.find("Ready for keyboard input (CAPS):"), std::string::npos);
  EXPECT_NE(shown.find("   DESVAR              MENU:"), std::string::npos);
  EXPECT_NE(shown.find("  DIAM            =         70.00000000000000"), std::string::npos);
  EXPECT_NE(shown.find("HELP:"), std::string::npos);
  EXPECT_EQ(output(), (std::vector<std::string>{" DESVAR", " DIAM= 70", " VALU", " HELP", " RUN"}));
}

// INPUT.DEF written twice in one run: each time from its beginning, equal to
// the golden copy.
TEST_F(SessionTest, OptionFiveWritesTheDefinitionsFileTwice) {
  EXPECT_EQ(run("", "5\n\n5\n\n0\n"), SchemaOutcome::kQuit);
  EXPECT_EQ(count_of(console(),
                     "\nDONE: definitions written to file INPUT.DEF\n"
                     "Press Enter to Continue.\n"),
            2);
  EXPECT_EQ(console().find("WARNING"), std::string::npos);
  std::ifstream golden(fs::path(HELIXOR_TEST_DATA) / "input/INPUT.DEF.golden");
  std::ifstream written(dir_ / "INPUT.DEF");
  std::stringstream g;
  std::stringstream w;
  g << golden.rdbuf();
  w << written.rdbuf();
  EXPECT_EQ(split_lines(w.str()), split_lines(g.str()));
  EXPECT_FALSE(commander_->defs.IDEFON);
}

// Writing the file visits every group but leaves none current: VALU in the
// command mode that follows asks for a group name.
TEST_F(SessionTest, DefinitionsFileLeavesNoGroupCurrent) {
  EXPECT_EQ(run("", "5\n\n4\n\nVALU\nRUN\n"), SchemaOutcome::kRun);
  EXPECT_EQ(commander_->group.CURGRP(), 0);
  EXPECT_NE(console().find("> Enter CONTROL NAME..."), std::string::npos);
  EXPECT_EQ(nerr_, 0);  // keyboard errors are not counted for the run
}

TEST_F(SessionTest, UncreatableDefinitionsFileIsReported) {
  fs::create_directory(dir_ / "INPUT.DEF");
  EXPECT_EQ(run("", "5\n\n0\n"), SchemaOutcome::kQuit);
  EXPECT_NE(console().find("*** ERROR.. the file INPUT.DEF cannot be created"), std::string::npos);
  EXPECT_EQ(console().find("DONE:"), std::string::npos);
  EXPECT_EQ(count_of(console(), "INPUT COMMANDER MAIN MENU"), 2);
}

// When keyboard input ends for good no prompt repeats: the commander quits
// and OUTPUT keeps every entry made.
TEST_F(SessionTest, KeyboardEndQuitsFromEveryMode) {
  const char* scripts[] = {
      "",               // at the main menu
      "9\n",            // after an invalid answer
      "2\n\n;\n",       // inside the walk
      "3\n",            // at the group prompt
      "3\n2\n",         // at the variable prompt
      "3\n2\n3\n",      // at the entry of a picked variable
      "4\n\nDESVAR\n",  // in command mode
      "5\n",            // at the pause after INPUT.DEF
  };
  for (const char* keys : scripts) {
    console_.str("");
    s_ = DesignState();
    EXPECT_EQ(run("", keys), SchemaOutcome::kEnded) << keys;
    EXPECT_TRUE(units_->keyboard_ended()) << keys;
  }
}

TEST_F(SessionTest, KeyboardEndInTheWalkKeepsTheTranscript) {
  EXPECT_EQ(run("", "2\n\n1 2 ;\n"), SchemaOutcome::kEnded);
  EXPECT_EQ(s_.run.NIOPT, 2);
  std::vector<std::string> lines = output();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[2], " IOPT= ");
  EXPECT_EQ(lines[3], " 1 2 ;");
}

TEST(ReadNumberTest, TakesOneSignedInteger) {
  struct Case {
    const char* record;
    Answer answer;
    std::int32_t value;
  };
  const Case cases[] = {
      {"3\n", Answer::kNumber, 3},
      {"  12  \n", Answer::kNumber, 12},
      {"+2\n", Answer::kNumber, 2},
      {"-4\n", Answer::kNumber, -4},
      {"\n", Answer::kInvalid, 0},
      {"2 3\n", Answer::kInvalid, 0},
      {"2.\n", Answer::kInvalid, 0},
      {"X\n", Answer::kInvalid, 0},
      {"99999999999\n", Answer::kInvalid, 0},
      {"", Answer::kEnded, 0},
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

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "input/commander.h"
#include "input_fixture.h"

namespace helixor {
namespace {

using testing_input::run_input;
using testing_input::TestVariables;

// A front end that records what the commander asks of it.
class RecordingModes : public Modes {
 public:
  std::vector<ModeStep> answers;  // main-menu answers, in order (then kQuit)
  int menus = 0;
  ModeStep main_menu(Commander& c, std::int32_t& MODE) override {
    MODE = 0;
    ModeStep step = menus < static_cast<int>(answers.size())
                        ? answers[static_cast<std::size_t>(menus)]
                        : ModeStep::kQuit;
    ++menus;
    if (step == ModeStep::kPass) c.start_listing(Listing::kMenu);
    return step;
  }
};

TEST(ReadxExits, HowTheInputEnds) {
  struct Case {
    const char* input;
    InputOutcome outcome;
    int menus;  // times the main menu was shown
  };
  const Case cases[] = {
      {"ONE\nN= 1\nRUN\nN= 2\n", InputOutcome::kRun, 0},
      {"ONE\nN= 1 EOF\n", InputOutcome::kRun, 0},
      {"ONE\nMAIN\n", InputOutcome::kRun, 0},
      {"ONE\nDA= 1 2", InputOutcome::kRun, 0},  // the last list runs into the end
      {"ONE\nDA= 1 2;\n", InputOutcome::kQuit, 1},
      {"ONE\n", InputOutcome::kQuit, 1},
      {"ONE\nEND\n", InputOutcome::kQuit, 1},
      {"", InputOutcome::kQuit, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    TestVariables t;
    RecordingModes modes;
    auto r = run_input(t, c.input, "", &modes);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(modes.menus, c.menus);
  }
}

TEST(ReadxExits, RunExitHandsBackTheFileErrors) {
  TestVariables t;
  auto r = run_input(t, "ONE\nN= 1x\nD= .\nEOF\n");
  EXPECT_EQ(r.outcome, InputOutcome::kRun);
  EXPECT_EQ(r.NERR, 2);
}

TEST(ReadxExits, MenuRunAfterTheFileUsesItsValues) {
  TestVariables t;
  RecordingModes modes;
  modes.answers = {ModeStep::kRun};
  auto r = run_input(t, "ONE\nN= 4\n", "", &modes);
  EXPECT_EQ(r.outcome, InputOutcome::kRun);
  EXPECT_EQ(r.NERR, 0);
  EXPECT_EQ(t.N, 4);
}

TEST(ReadxExits, EndOfKeyboardInputLeavesInsteadOfAskingAgain) {
  // The front end keeps choosing the command mode; once the keyboard has
  // ended the commander must leave rather than loop, and say that it was
  // the keyboard's end, not the user's quit.
  TestVariables t;
  RecordingModes modes;
  modes.answers = std::vector<ModeStep>(1000, ModeStep::kPass);
  auto r = run_input(t, "ONE\n", "N= 5\n", &modes);
  EXPECT_EQ(r.outcome, InputOutcome::kEnded);
  EXPECT_EQ(t.N, 5);
  EXPECT_LT(modes.menus, 3);
}

TEST(ReadxExits, KeyboardEntriesAreEchoedAndTheirErrorsDropped) {
  TestVariables t;
  RecordingModes modes;
  modes.answers = {ModeStep::kPass};
  auto r = run_input(t, "ONE\nN= 1x;\n", "ONE\nD= 3.x\nD= 4.\nRUN\n", &modes);
  EXPECT_EQ(r.outcome, InputOutcome::kRun);
  EXPECT_EQ(r.NERR, 1);  // the file's error only
  EXPECT_EQ(t.D, 4.0);
  EXPECT_NE(r.output.find(" ONE\n D= 3.x\n D= 4.\n RUN\n"), std::string::npos) << r.output;
  // At the console a group name lists the group's variables.
  EXPECT_NE(r.console.find("   ONE                 MENU:           \n\n   N    "),
            std::string::npos)
      << r.console;
}

TEST(ReadxExits, IdefWalksEveryGroupAndEndsInTheMainMenu) {
  TestVariables t;
  RecordingModes modes;
  auto r = run_input(t, "ONE\nIDEF\n", "", &modes);
  EXPECT_EQ(r.outcome, InputOutcome::kQuit);
  EXPECT_EQ(modes.menus, 1);
  EXPECT_NE(r.output.find(" IDEF\n END\n \n"), std::string::npos) << r.output;
}

TEST(ReadxExits, ReadSwitchesToAnotherUnit) {
  {
    std::ofstream f(::testing::TempDir() + "fort.7");
    f << "N= 3\nEOF\n";
  }
  TestVariables t;
  auto r = run_input(t, "ONE\nREAD= 7\nN= 1\n");
  EXPECT_EQ(r.outcome, InputOutcome::kRun);
  EXPECT_EQ(t.N, 3);
}

// Definitions passes: one pass per group, until no group has the index.
class DefinitionsModes : public Modes {
 public:
  std::vector<std::string> written;
  int menus = 0;
  ModeStep main_menu(Commander& c, std::int32_t&) override {
    if (++menus > 1) return ModeStep::kQuit;
    c.set_pass(Pass::kDefinitions);
    c.walk.start_definitions();
    return ModeStep::kPass;
  }
  ReadcOutcome readc_mode(Commander& c, const Group& g, std::int32_t& MODE) override {
    if (g.number != c.walk.DEFGROUP()) return ReadcOutcome::kNext;
    MODE = g.number;
    written.emplace_back(g.name.trimmed());
    return ReadcOutcome::kDispatch;
  }
  OfferOutcome nmtch_mode(Commander&, Variable& v) override {
    written.emplace_back(v.NAME.trimmed());
    return OfferOutcome::kSkip;
  }
  void finish_definitions(Commander&) override { written.emplace_back("done"); }
};

TEST(ReadxDefinitions, EveryGroupAndVariableInOrder) {
  TestVariables t;
  DefinitionsModes modes;
  auto r = run_input(t, "", "", &modes);
  EXPECT_EQ(r.outcome, InputOutcome::kQuit);
  const std::vector<std::string> want = {"ONE", "N",  "IV", "R",  "RA",    "L",   "LA",
                                         "C",   "CA", "D",  "DA", "TWO",   "DM",  "IM",
                                         "LM",  "RM", "CM", "N",  "EMPTY", "done"};
  EXPECT_EQ(modes.written, want);
  EXPECT_EQ(modes.menus, 2);
}

}  // namespace
}  // namespace helixor

namespace helixor {
namespace {

TEST(ReadxExits, UnreadableInputIsReportedAndEndsTheFile) {
  std::istringstream kb("");
  std::ostringstream con;
  std::ostringstream out;
  std::istringstream in("ONE\nREAD=8\n");
  std::istringstream bad("N= 1\n");
  bad.setstate(std::ios::badbit);
  Units units(kb, con, /*terminal=*/false, ::testing::TempDir());
  units.attach_output(2, out);
  units.attach_input(1, in);
  units.attach_input(8, bad);
  TestVariables t;
  IoControl io;
  Commander c(units, io);
  std::int32_t NERR = -1;
  // The file ends as if at its end; without a front end the main menu's
  // place is taken by the run.
  EXPECT_EQ(c.run(t.schema, NERR), InputOutcome::kRun);
  EXPECT_EQ(
      out.str(),
      " ONE\n READ=8\n \n \n *** INPUT FILE ERROR: UNIT  8  FILE BAD, MISSING OR CLOSED\n \n");
  EXPECT_EQ(t.N, 7);
  units.close_all();
}

}  // namespace
}  // namespace helixor

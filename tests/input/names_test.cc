/*
 * Runs short input decks through run_input and checks how the command reader finds names, sets
 * variables, handles control variables and prints its listings. Each test builds a fresh
 * TestVariables, passes it with the INPUT text and sometimes keyboard text, then looks at the
 * values left in it and at the result's error count, output text or console text. Records go to
 * output as they are read, with one blank in front, so the expected texts hold both the echo and
 * the diagnostics. Layout is compared exactly in many places, so a change of one blank in a
 * message or listing fails here.
 */
#include "input/names.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "input/commander.h"
#include "input_fixture.h"
#include "support/fields.h"

namespace helixor {
namespace {

using testing_input::run_input;
using testing_input::TestVariables;

// Diagnostics and listings print names in a fixed field of 16, so "QRST" must be expected with 12
// blanks after it. resize would also cut a longer name to 16.
std::string name16(std::string name) {
  name.resize(16, ' ');
  return name;
}

// Concatenates texts (avoids chains of operator+ on temporaries).
std::string join(std::initializer_list<std::string_view> parts) {
  std::string out;
  // The views may point into temporaries such as the result of name16, which live only to the end
  // of the calling expression. Copying the characters into out makes the result independent of
  // them.
  for (std::string_view p : parts) out.append(p);
  return out;
}

// The search resumes one character after the last hit, so overlapping matches count too: "aa" is
// found twice in "aaa", at 0 and at 1.
int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The word has 20 letters. The first 16, A to P, are reported as one unknown name, and scanning
// goes on at QRST as if it were another, so one word gives two errors. The second marker stands 16
// columns further right, and the value 1 adds no error.
TEST(NameScan, NamesAreCutAt16Characters) {
  TestVariables t;
  auto r = run_input(t, "ONE\nABCDEFGHIJKLMNOPQRST= 1\nEOF\n");
  EXPECT_EQ(r.NERR, 2);
  EXPECT_EQ(r.output, join({" ONE\n"
                            " ABCDEFGHIJKLMNOPQRST= 1\n"
                            " ^\n"
                            " ***Error.. ABCDEFGHIJKLMNOP...misspelled or not a group input\n"
                            " \n"
                            " ________________^\n"
                            " ***Error.. ",
                            name16("QRST"),
                            "...misspelled or not a group input\n"
                            " \n"
                            " EOF\n"}));
}

// The comment sign ends the name without a blank before it, and 60 is dropped with the comment. D
// still waits for its value and takes 61 from the next record.
TEST(NameScan, CommentRightAfterAName) {
  TestVariables t;
  auto r = run_input(t, "ONE\nD!60\n 61.\nEOF\n");
  EXPECT_EQ(r.NERR, 0);
  EXPECT_EQ(t.D, 61.0);
}

TEST(NameScan, CommentRecordsAndBlankRecordsAreSkipped) {
  TestVariables t;
  auto r = run_input(t, "! a comment\n\nONE ! the first group\nN= 3\nEOF\n");
  EXPECT_EQ(r.NERR, 0);
  EXPECT_EQ(t.N, 3);
}

// N keeps its preset 7, and the message gains an extra line about capitals that the other unknown
// names here don't get.
TEST(NameScan, LowerCaseNamesAreNotRecognised) {
  TestVariables t;
  auto r = run_input(t, "ONE\nn= 5\nEOF\n");
  EXPECT_EQ(r.NERR, 1);
  EXPECT_EQ(t.N, 7);
  EXPECT_EQ(r.output, join({" ONE\n"
                            " n= 5\n"
                            " ^\n"
                            " ***Error.. ",
                            name16("n"),
                            "...misspelled or not a group input\n"
                            " Names and commands are in capitals: write N, not n.\n"
                            " \n"
                            " EOF\n"}));
}

TEST(NameScan, WithoutAGroupTheUserIsAskedForAControlName) {
  TestVariables t;
  auto r = run_input(t, "N= 5 6\nEOF\n");
  EXPECT_EQ(r.NERR, 1);
  // The record holds a name and two values but causes one prompt and one error, so the rest of it
  // is skipped.
  EXPECT_EQ(count_of(r.output, "0> Enter CONTROL NAME...\n"), 1);
  EXPECT_EQ(t.N, 7);
}

// IV belongs to ONE, so it is unknown while TWO is current. The prompt for a control name must
// stay away, because a group has been chosen.
TEST(NameScan, VariablesAreRecognisedOnlyInTheirGroup) {
  TestVariables t;
  auto r = run_input(t, "TWO\nIV= 1\nN= 9\nEOF\n");
  EXPECT_EQ(r.NERR, 1);
  EXPECT_EQ(count_of(r.output, join({"***Error.. ", name16("IV")})), 1);
  EXPECT_EQ(t.N2, 9);  // the N of the current group
  EXPECT_EQ(t.N, 7);
  EXPECT_EQ(count_of(r.output, "CONTROL NAME"), 0);
}

TEST(NameScan, EndLeavesNoGroupCurrent) {
  TestVariables t;
  // The first END comes when no group is current and is not an error; the single error counted
  // below comes from the last N.
  auto r = run_input(t, "END\nONE\nEND N= 1\nN= 2\nEOF\n");
  EXPECT_EQ(r.NERR, 1);
  EXPECT_EQ(t.N, 7);  // END ignores the rest of its record; then N has no group
  EXPECT_EQ(count_of(r.output, "0> Enter CONTROL NAME..."), 1);
}

// With no variables to compare against, the search for X must still finish, report one error and
// let the run reach EOF.
TEST(NameScan, AGroupWithoutVariablesDoesNotLoop) {
  TestVariables t;
  auto r = run_input(t, "EMPTY\nX= 1\nEOF\n");
  EXPECT_EQ(r.outcome, InputOutcome::kRun);
  EXPECT_EQ(r.NERR, 1);
}

TEST(ControlVariables, ValuesAndChecks) {
  struct Case {
    const char* input;
    int nerr;
    const char* message;  // expected on OUTPUT, "" for none
  };
  // The units in use are 1 for INPUT and 2 for OUTPUT and ECHO, which is why writing to 1 and
  // reading from 2 are refused. The values 100 and 0 lie just outside the unit range 1 to 99.
  // After a refused value the printed units are unchanged.
  const Case cases[] = {
      {"LRECRD=200\n", 1, " *** Error.. LRECRD= 200 exceeds 127 character max\n \n"},
      {"LRECRD 0\n", 1, " *** Error.. LRECRD=   0 is below 1 character min\n \n"},
      {"WRITE=1\n", 1,
       " \n *** ERROR.. illegal to write on input file\n"
       " INPCMDR active file units: INPUT= 1   OUTPUT= 2   ECHO= 2\n \n"},
      {"ECHO=1\n", 1, " *** ERROR.. illegal to write on input file\n"},
      {"ECHO=100\n", 1,
       " \n *** ERROR.. ECHO= 100 is not a unit number from 1 to 99\n"
       " INPCMDR active file units: INPUT= 1   OUTPUT= 2   ECHO= 2\n \n"},
      {"READ=0\n", 1, " *** ERROR.. READ=   0 is not a unit number from 1 to 99\n"},
      {"READ=2\n", 1, " *** ERROR.. illegal to read from an output file\n"},
      {"NPRINT=3\n", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    TestVariables t;
    IoControl io;
    auto r = run_input(t, join({c.input, "EOF\n"}), "", nullptr, &io);
    EXPECT_EQ(r.outcome, InputOutcome::kRun);
    EXPECT_EQ(r.NERR, c.nerr);
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    // This is the one row that is accepted, so it also checks that the value arrived in the
    // caller's IoControl. The string_view makes the comparison go by text; two plain pointers
    // would compare addresses.
    if (std::string_view(c.input) == "NPRINT=3\n") {
      EXPECT_EQ(io.NPRINT, 3);
    }
  }
}

TEST(ControlVariables, RecordLengthCutsLaterRecords) {
  TestVariables t;
  auto r = run_input(t, "LRECRD 12\nONE\nDA= 1 2 3 4 5\nEOF\n");
  EXPECT_EQ(r.NERR, 0);
  EXPECT_EQ(t.NDA, 4);  // " DA= 1 2 3 4" is 12 characters
}

// READ=5 switches the source at once, so N= 1 on INPUT is never reached and the typed N= 2 wins.
TEST(ControlVariables, ReadFromTheKeyboard) {
  TestVariables t;
  auto r = run_input(t, "ONE\nREAD=5\nN= 1\n", "N= 2\nD= x\nRUN\n");
  EXPECT_EQ(r.outcome, InputOutcome::kRun);
  EXPECT_EQ(t.N, 2);     // the rest of INPUT is not read
  EXPECT_EQ(r.NERR, 0);  // keyboard errors are not counted
  EXPECT_EQ(count_of(r.console, "Ready for keyboard input (CAPS):"), 1);
  // Diagnostics go to the console, with the record shown above the marker.
  EXPECT_NE(r.console.find("D= x\n___^\n***ERROR.. UNRECOGNIZED CHARACTER x"), std::string::npos)
      << r.console;
  EXPECT_NE(r.output.find(" N= 2\n D= x\n RUN\n"), std::string::npos) << r.output;
}

TEST(ControlVariables, WriteMovesTheEchoFromTheNextRecord) {
  TestVariables t;
  const std::string file = ::testing::TempDir() + "fort.9";
  // Clears a file left by an earlier run, so the text read back below can only come from this one.
  std::remove(file.c_str());
  auto r = run_input(t, "WRITE=9\nONE\nN= 1\nEOF\n");
  // The WRITE record itself is still echoed to the old unit; the move takes effect with the record
  // after it.
  EXPECT_EQ(r.output, " WRITE=9\n");
  std::ifstream in(file);
  std::stringstream written;
  written << in.rdbuf();
  EXPECT_EQ(written.str(), " ONE\n N= 1\n EOF\n");
  EXPECT_EQ(t.N, 1);
}

// ---- Listings ----

void fill(TestVariables& t) {
  // The N-prefixed members say how many elements are in use, and the listing prints that many.
  // With NDA at 3 and DA[1] not set here, the second value shows as zero.
  t.NRA = 1;
  t.RA[0] = 0.1f;
  t.NLA = 2;
  t.LA[1] = true;
  t.NDA = 3;
  t.DA[0] = 1.0 / 3.0;
  t.DA[2] = 1.0e20;
  t.NJCA = 1;
  t.NCA[0] = 1;
  // Copies four characters and no terminator; the listing shows them as one element, ABCD.
  std::memcpy(t.CA, "ABCD", 4);
  t.NIV = 5;
  t.NJIM = 2;
  t.NIM[0] = 2;
  t.NIM[1] = 1;
  t.IM[0] = -5;
  t.IM[2] = 123456;
}

// Covers the layout per type: reals with 7 digits, doubles with 16, and character values starting
// on a line of their own. 1.0e20 is too large for 16 digits in fixed form, so it appears as
// 0.1000000000000000E+21. IV shows five values because fill raised its count to 5.
TEST(Listings, ValuListsEveryTypeAtTheConsole) {
  TestVariables t;
  fill(t);
  auto r = run_input(t, "ONE\nVALU\nN= 9\n", "RUN\n");
  EXPECT_EQ(t.N, 7);  // after VALU the input is typed
  EXPECT_EQ(r.console,
            "  N               =         7\n"
            "  IV              =         1         2         3         0         0\n"
            "  R               =   1.500000    \n"
            "  RA              =  0.1000000    \n"
            "  L               =         F\n"
            "  LA              =         F         T\n"
            "  C               =\n"
            "OLD     \n"
            "  CA              =\n"
            "ABCD\n"
            "  D               =         2.500000000000000    \n"
            "  DA              =        0.3333333333333333             0.000000000000000    \n"
            "                           0.1000000000000000E+21\n"
            "                END\n"
            "\n"
            "Ready for keyboard input (CAPS):\n"
            "\n");
}

TEST(Listings, ContinuationLinesAndColumns) {
  TestVariables t;
  t.NDA = 5;
  // Five values at two to a line give lines of 2, 2 and 1, which exercises both a full and a
  // partly filled continuation line.
  for (int k = 0; k < 5; ++k) t.DA[k] = k + 1;
  t.NJIM = 2;
  t.NIM[0] = 2;
  t.NIM[1] = 0;
  auto r = run_input(t, "ONE\nVALU\n", "TWO\nVALU\nRUN\n");
  // Two 64-bit values to a line, continuation lines indented by 20 blanks
  // (the console drops the carriage-control blank).
  const std::string g1 = format_g(1.0, 30, 16), g2 = format_g(2.0, 30, 16),
                    g3 = format_g(3.0, 30, 16), g4 = format_g(4.0, 30, 16),
                    g5 = format_g(5.0, 30, 16);
  EXPECT_NE(r.console.find(join({"  DA              =", g1, g2, "\n", std::string(19, ' '), g3, g4,
                                 "\n", std::string(19, ' '), g5, "\n"})),
            std::string::npos)
      << r.console;
  // One listing per column; an empty column lists its name alone.
  EXPECT_NE(r.console.find("  IM              =         0         0\n"
                           "  IM              =\n"),
            std::string::npos)
      << r.console;
}

// Arrays show their two dimensions, while the scalar N leaves that column blank but keeps the type
// aligned.
TEST(Listings, SizeLines) {
  TestVariables t;
  auto r = run_input(t, "TWO\nSIZE\n", "RUN\n");
  EXPECT_EQ(r.console,
            "\n"
            "          VARIABLE  DIMENSIONS           TYPE\n"
            "\n"
            "  DM                (    3,    2)        DOUBLE PRECISION\n"
            "  IM                (    2,    3)        INTEGER         \n"
            "  LM                (    2,    2)        LOGICAL         \n"
            "  RM                (    2,    2)        REAL            \n"
            "  CM                (    2,    2)        CHARACTER       \n"
            "  N                                      INTEGER         \n"
            "                END\n"
            "\n"
            "Ready for keyboard input (CAPS):\n"
            "\n");
}

// Names run four to a line, so the six variables of TWO break after RM. The group names come
// first, then the current group with its own menu.
TEST(Listings, MenuListsGroupsAndTheCurrentGroup) {
  TestVariables t;
  auto r = run_input(t, "TWO\nMENU\n", "RUN\n");
  EXPECT_EQ(r.console,
            " MENU:\n"
            "\n"
            "   ONE                 TWO                 EMPTY           \n"
            "   TWO                 MENU:           \n"
            "\n"
            "   DM                  IM                  LM                  RM              \n"
            "   CM                  N               \n"
            "\n"
            "Ready for keyboard input (CAPS):\n"
            "\n");
}

TEST(Listings, DumpVisitsEveryGroupAndRestoresTheCurrentOne) {
  TestVariables t;
  // The three empty typed lines answer the three pauses. One pause more would swallow N= 4 and
  // leave N2 unset.
  auto r = run_input(t, "TWO\nDUMP\n", "\n\n\nN= 4\nRUN\n");
  EXPECT_EQ(count_of(r.console, "LISTING OF ALL INPUT BY GROUP"), 1);
  EXPECT_EQ(count_of(r.console, "Press Enter to Continue."), 3);
  // The line break in front of the blanks anchors the pattern, so an END after 15 blanks is not
  // also counted as one after 16.
  EXPECT_EQ(count_of(r.console, "\n               END\n"), 2);
  EXPECT_EQ(count_of(r.console, "\n                END\n"), 1);
  EXPECT_NE(r.console.find("   TWO             \n\n  N    "), std::string::npos) << r.console;
  EXPECT_EQ(t.N2, 4);  // TWO is current again after the listing
}

// Without a group the command is refused, its trailing 1 2 is skipped and reading stays on INPUT,
// as the echoed EOF shows. A successful VALU or SIZE would have moved on to the keyboard.
TEST(Listings, ValuAndSizeNeedAGroup) {
  for (const char* command : {"VALU", "SIZE"}) {
    TestVariables t;
    auto r = run_input(t, join({command, " 1 2\nEOF\n"}));
    EXPECT_EQ(r.NERR, 1) << command;
    EXPECT_EQ(r.output, join({" ", command, " 1 2\n0> Enter CONTROL NAME...\n EOF\n"}));
  }
}

TEST(Listings, HelpPages) {
  TestVariables t;
  // The two typed empty lines answer the two pauses. The help text goes to output, and reading
  // then continues on INPUT, so EOF is echoed right after the last page.
  auto r = run_input(t, "HELP\nEOF\n", "\n\n");
  EXPECT_EQ(count_of(r.console, "Press Enter to Continue."), 2);
  EXPECT_NE(r.output.find(" \n HELP:\n \n RESERVED NAMES: DUMP ECHO END EOF HELP IDEF LRECRD MAIN\n"
                          "                 MENU NPRINT READ RUN SAVE SIZE VALU WRITE\n"),
            std::string::npos);
  EXPECT_NE(r.output.find(" CHARACTER DATA: \"INPUT\"\n"), std::string::npos);
  EXPECT_NE(r.output.find(" SPACE CHARACTERS: , : ; =\n \n List dimension sizes: SIZE\n"),
            std::string::npos);
  EXPECT_NE(r.output.find(" Special debugging flag: NPRINT\n"
                          " Save the current inputs as an INPUT file: SAVE (file INPUT.SAVED)\n \n"
                          " Current allowable input record length: 127 characters\n"
                          " INPCMDR active file units: INPUT= 1   OUTPUT= 2   ECHO= 2\n \n EOF\n"),
            std::string::npos)
      << r.output;
}

}  // namespace
}  // namespace helixor

/*
 * Runs short INPUT records through run_input and checks the values they leave in a TestVariables,
 * the number of errors counted and the exact text printed. The table kCases pairs a record with
 * its expected diagnostics and a check of the stored values, and one loop puts the record between
 * its group name and EOF, runs it and compares. The small string helpers build the expected text
 * in the layout of the printed output. The later tests cover input the loop does not build, such
 * as lists over several records or an over-long record.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "input/commander.h"
#include "input_fixture.h"

namespace helixor {
namespace {

using testing_input::run_input;
using testing_input::TestVariables;

// The marker line of a diagnostic: the caret under `col` of the echoed record.
std::string marker(int col) {
  // col must be at least 1, as front() and back() of an empty string are undefined. The echo puts
  // a blank before the record, so character k of a record stands at column k + 1: in "D= 1E3" the
  // E is the fifth character, and marker(6) gives " ____^".
  std::string m(static_cast<std::size_t>(col), '_');
  m.front() = ' ';
  m.back() = '^';
  return m;
}

// One diagnostic as it follows the echoed record on OUTPUT.
// A diagnostic: the marker, the message and, when given, the plain-words
// line under it.
std::string diag(int col, const std::string& message, const std::string& plain = "") {
  std::string d = marker(col);
  d += "\n ";
  d += message;
  if (!plain.empty()) d += "\n " + plain;
  // A line holding a single blank closes the diagnostic, so two diagnostics of one record can be
  // joined with + and compared as one string.
  d += "\n \n";
  return d;
}

// Diagnostics print a variable's name in a field of 16 characters: D becomes D and 15 blanks. A
// longer name would be cut to 16.
std::string name16(std::string name) {
  name.resize(16, ' ');
  return name;
}

// Text variables are compared at their full length, padding blanks included, so the caller gives
// the length. Elements of a text array follow each other directly: 12 characters of CA are three
// elements of 4.
std::string text(const char* p, int n) { return std::string(p, static_cast<std::size_t>(n)); }

struct ParseCase {
  const char* what;
  const char* group;
  const char* record;  // one INPUT record after the group name
  // The text expected between the echo of the record and the echo of EOF, in printing order; empty
  // when nothing is reported.
  std::string diagnostics;
  // Counts errors alone: a ***WARNING appears in the diagnostics but leaves this at 0.
  int nerr;
  // Gets the variables as the record left them. Where a record stores nothing, the check looks for
  // the initial value, such as 7 for N or 2.5 for D.
  std::function<void(const TestVariables&)> check;
};

// clang-format off
const ParseCase kCases[] = {
  {"integer from a real rounds", "ONE", "N= 2.6", "", 0,
   [](const TestVariables& t) { EXPECT_EQ(t.N, 3); }},
  {"real from an integer keeps its value", "ONE", "D= 8500", "", 0,
   [](const TestVariables& t) { EXPECT_EQ(t.D, 8500.0); }},
  {"exponent needs a point first", "ONE", "D= 1E3",
   diag(6, "***ERROR.. " + name16("D") + "...ILLEGAL OPERATION E AT COLUMN  6 ABOVE"), 1,
   [](const TestVariables& t) { EXPECT_EQ(t.D, 3.0); }},
  {"point then exponent", "ONE", "D= 1.E3", "", 0,
   [](const TestVariables& t) { EXPECT_EQ(t.D, 1000.0); }},
  {"three exponent digits", "ONE", "D= 1.5E123",
   diag(11, "***ERROR.. " + name16("D") + "...BLANK OR ILLEGAL CHARACTER 3 AT COLUMN 11 IN A NUMBER ABOVE"), 1,
   [](const TestVariables& t) { EXPECT_EQ(t.D, 2.5); }},
  {"leading points, signed exponents", "ONE", "RA= .5 -.5 1.5+2 1.5E-1", "", 0,
   [](const TestVariables& t) {
     EXPECT_EQ(t.NRA, 4);
     EXPECT_EQ(t.RA[0], 0.5f);
     EXPECT_EQ(t.RA[1], -0.5f);
     // 1.5+2 has no E: the sign alone begins the exponent, so the value is 1.5 times 100.
     EXPECT_EQ(t.RA[2], 150.0f);
     EXPECT_EQ(t.RA[3], 0.15f);  // read as a 32-bit real, not rounded twice
   }},
  {"exponent forms", "ONE", "DA= 1.5E+2 1.5E2 1.5+2 .25E-1", "", 0,
   [](const TestVariables& t) {
     EXPECT_EQ(t.NDA, 4);
     EXPECT_EQ(t.DA[0], 150.0);
     EXPECT_EQ(t.DA[1], 150.0);
     EXPECT_EQ(t.DA[2], 150.0);
     EXPECT_EQ(t.DA[3], 0.025);
   }},
  {"a point alone at the end of the record", "ONE", "R= .",
   diag(6, "**ERROR.. " + name16("R") + "...EXTRA DECIMAL POINT   AT COLUMN  6 ABOVE"), 1,
   [](const TestVariables& t) { EXPECT_EQ(t.R, 1.5f); }},
  {"a name with no values empties a vector", "ONE", "IV= N= 4", "", 0,
   [](const TestVariables& t) {
     // Naming the list sets its count to 0, though the elements keep their contents: IV[0] is
     // still the initial 1. The letter N ends the empty list and begins the next name.
     EXPECT_EQ(t.NIV, 0);
     EXPECT_EQ(t.IV[0], 1);
     EXPECT_EQ(t.N, 4);
   }},
  {"a repeat past the end stops at the declared length", "ONE", "DA= 21*1.0",
   diag(12, "***ERROR.. " + name16("DA") + "...TOTAL DIMENSION   20 EXCEEDED.  "), 1,
   [](const TestVariables& t) {
     // Of the 21 copies asked for, the 20 that fit stay stored, and the error is reported once,
     // with its caret one column past the end of the record.
     EXPECT_EQ(t.NDA, 20);
     EXPECT_EQ(t.DA[19], 1.0);
   }},
  {"semicolon ends the list and the record", "ONE", "D= 60 ; N= 9", "", 0,
   [](const TestVariables& t) {
     EXPECT_EQ(t.D, 60.0);
     EXPECT_EQ(t.N, 7);
   }},
  {"comment right after a value", "ONE", "D= 5!N= 9", "", 0,
   [](const TestVariables& t) {
     EXPECT_EQ(t.D, 5.0);
     EXPECT_EQ(t.N, 7);
   }},
  {"lower case in a value list", "ONE", "IV= 7 8 x 9",
   diag(10, "***ERROR.. UNRECOGNIZED CHARACTER x AT COLUMN 10 ABOVE. ASCII CODE= 78 (HEX)",
        "Names and commands are in capitals: write X, not x."), 1,
   [](const TestVariables& t) {
     // The bad letter is stepped over and takes no place in the list, so 9 becomes the third value
     // and not the fourth.
     EXPECT_EQ(t.NIV, 3);
     EXPECT_EQ(t.IV[2], 9);
   }},
  // One error per letter, as ever; the plain line once, under the first.
  {"a lower-case word in a value list", "ONE", "IV= 7 ab 9",
   diag(8, "***ERROR.. UNRECOGNIZED CHARACTER a AT COLUMN  8 ABOVE. ASCII CODE= 61 (HEX)",
        "Names and commands are in capitals: write AB, not ab.") +
   diag(9, "***ERROR.. UNRECOGNIZED CHARACTER b AT COLUMN  9 ABOVE. ASCII CODE= 62 (HEX)"), 2,
   [](const TestVariables& t) {
     EXPECT_EQ(t.NIV, 2);
     EXPECT_EQ(t.IV[1], 9);
   }},
  {"a decimal comma splits a scalar in two", "ONE", "D= 60,5",
   diag(8, "***ERROR.. " + name16("D") + "...TOTAL DIMENSION    1 EXCEEDED. 5",
        "A decimal point is required: write 60.5, not 60,5."), 1,
   [](const TestVariables& t) { EXPECT_EQ(t.D, 60.0); }},
  {"a comma between two whole values is no decimal comma", "ONE", "D= 60, 5",
   diag(9, "***ERROR.. " + name16("D") + "...TOTAL DIMENSION    1 EXCEEDED. 5"), 1,
   [](const TestVariables& t) { EXPECT_EQ(t.D, 60.0); }},
  {"lower case inside quotes", "ONE", "C= \"ab c\"", "", 0,
   [](const TestVariables& t) { EXPECT_EQ(text(t.C, 8), "ab c    "); }},
  {"text without its closing quote, cut to length", "ONE", "C= \"abcdefghij", "", 0,
   [](const TestVariables& t) { EXPECT_EQ(text(t.C, 8), "abcdefgh"); }},
  {"quote for an integer", "ONE", "N= \"5\"",
   diag(5, "***ERROR.. " + name16("N") + "...ILLEGAL OPERATION \" AT COLUMN  5 ABOVE"), 1,
   [](const TestVariables& t) { EXPECT_EQ(t.N, 5); }},
  {"quote inside a 64-bit number", "ONE", "D= 5\"",
   diag(6, "***ERROR.. " + name16("D") + "...BLANK OR ILLEGAL CHARACTER \" AT COLUMN  6 IN A NUMBER ABOVE"), 1,
   [](const TestVariables& t) { EXPECT_EQ(t.D, 2.5); }},
  {"logical values", "ONE", "LA= .T. .F. .T.", "", 0,
   [](const TestVariables& t) {
     EXPECT_EQ(t.NLA, 3);
     EXPECT_TRUE(t.LA[0]);
     EXPECT_FALSE(t.LA[1]);
     EXPECT_TRUE(t.LA[2]);
   }},
  // The skip after the error ends at the next letter, which begins a name.
  {"logical spelt out", "ONE", "L= .FALSE.",
   diag(7, "***ERROR.. " + name16("L") + "...MISSPELLED LOGICAL VALUE A") +
   diag(8, "***Error.. " + name16("LSE") + "...misspelled or not a group input"), 2,
   [](const TestVariables& t) { EXPECT_FALSE(t.L); }},
  {"logical for an integer", "ONE", "N= .T.",
   diag(6, "***ERROR.. " + name16("N") + "...blank or illegal character T AT COLUMN  6 IN A NUMBER ABOVE") +
   diag(8, "**ERROR.. " + name16("N") + "...EXTRA DECIMAL POINT   AT COLUMN  8 ABOVE"), 2,
   [](const TestVariables& t) { EXPECT_EQ(t.N, 7); }},
  {"repeats and repeat groups", "ONE", "DA= 3*0. 2*(1 2) 1*6", "", 0,
   [](const TestVariables& t) {
     // 3*0. gives three zeros, 2*(1 2) gives the pair twice and 1*6 a single 6: 3 + 4 + 1 = 8
     // values.
     const double want[] = {0, 0, 0, 1, 2, 1, 2, 6};
     EXPECT_EQ(t.NDA, 8);
     for (int k = 0; k < 8; ++k) EXPECT_EQ(t.DA[k], want[k]) << k;
   }},
  // A count of 0 or below is taken back; the rest of the record is ignored.
  {"negative repeat count", "ONE", "DA= 1. -3*70. 4.",
   diag(11, "***ERROR.. " + name16("DA") + "...REPEAT COUNT -3 BEFORE * AT COLUMN 11 MUST BE 1 OR MORE"), 1,
   [](const TestVariables& t) {
     EXPECT_EQ(t.NDA, 1);
     EXPECT_EQ(t.DA[0], 1.0);
   }},
  {"zero repeat count", "ONE", "DA= 0*5",
   diag(7, "***ERROR.. " + name16("DA") + "...REPEAT COUNT 0 BEFORE * AT COLUMN  7 MUST BE 1 OR MORE"), 1,
   [](const TestVariables& t) { EXPECT_EQ(t.NDA, 0); }},
  {"repeated texts", "ONE", "CA= \"AB\" 2*\"XYZW1\"", "", 0,
   [](const TestVariables& t) {
     EXPECT_EQ(t.NCA[0], 3);
     // An element of CA holds 4 characters: AB is filled up with two blanks and XYZW1 loses its 1.
     EXPECT_EQ(text(t.CA, 12), "AB  XYZWXYZW");
   }},
  {"repeat across columns", "TWO", "IM= 3**7", "", 0,
   [](const TestVariables& t) {
     EXPECT_EQ(t.NJIM, 3);
     for (int j = 0; j < 3; ++j) {
       // The two rows of a column lie next to each other in memory, so the first row of column j,
       // counted from 0, is at j * 2. 3**7 writes elements 0, 2 and 4.
       EXPECT_EQ(t.IM[j * 2], 7) << j;
       EXPECT_EQ(t.NIM[j], 1) << j;
     }
   }},
  {"logical repeat across columns", "TWO", "LM= 2**.T.", "", 0,
   [](const TestVariables& t) {
     EXPECT_TRUE(t.LM[0]);
     EXPECT_TRUE(t.LM[2]);
     EXPECT_FALSE(t.LM[1]);
     EXPECT_EQ(t.NJLM, 2);
   }},
  // The column filled by the repeat stays counted after the subscript.
  {"text matrix: a repeat across columns, then a subscript", "TWO", "CM= 2**\"XY\" (2,1) \"ZZZZ\"", "", 0,
   [](const TestVariables& t) {
     // Elements are 3 characters wide and stored column by column: (1,1) is XY, (2,1) is ZZZ, cut
     // from ZZZZ, and (1,2) is the second XY.
     EXPECT_EQ(text(t.CM, 9), "XY ZZZXY ");
     EXPECT_EQ(t.NCM[0], 2);
     EXPECT_EQ(t.NCM[1], 1);
     EXPECT_EQ(t.NJCM, 2);
   }},
  {"a closing parenthesis after a completed repeat is taken with it", "ONE", "DA= 3*5)", "", 0,
   [](const TestVariables& t) {
     EXPECT_EQ(t.NDA, 3);
     EXPECT_EQ(t.DA[2], 5.0);
   }},
  {"repeats do not nest", "ONE", "DA= 2*(1*3)",
   diag(10, "***ERROR.. " + name16("DA") + "...ILLEGAL OPERATION * AT COLUMN 10 ABOVE"), 1,
   [](const TestVariables& t) {
     // The second * is refused, but the values on both sides of it stay in the group, so (1 3) is
     // what gets copied twice.
     const double want[] = {1, 3, 1, 3};
     EXPECT_EQ(t.NDA, 4);
     for (int k = 0; k < 4; ++k) EXPECT_EQ(t.DA[k], want[k]) << k;
   }},
  {"an asterisk right after a completed repeat", "ONE", "DA= 2*5*3",
   diag(9, "***ERROR.. " + name16("DA") + "...ILLEGAL OPERATION * AT COLUMN  9 ABOVE"), 1,
   [](const TestVariables& t) {
     EXPECT_EQ(t.NDA, 3);
     EXPECT_EQ(t.DA[1], 5.0);
     EXPECT_EQ(t.DA[2], 3.0);
   }},
  {"a parenthesis opened inside a repeat group", "ONE", "DA= 2*(1 (3) 7)",
   diag(11, "***ERROR.. " + name16("DA") + "...CLOSING PARENTHESIS MISSING ABOVE") +
   diag(16, "***ERROR.. " + name16("DA") + "...ILLEGAL OPERATION ) AT COLUMN 16 ABOVE"), 2,
   [](const TestVariables& t) {
     // The inner parenthesis ends the group early: 1 is copied twice, and (3) is no value but a
     // subscript, which puts 7 in the third element. The last ) then has no group to close and
     // gives the second error.
     EXPECT_EQ(t.NDA, 3);
     EXPECT_EQ(t.DA[1], 1.0);
     EXPECT_EQ(t.DA[2], 7.0);
   }},
  {"across columns needs two dimensions", "ONE", "DA= 2**3",
   diag(8, "***ERROR.. " + name16("DA") + "...ILLEGAL OPERATION * AT COLUMN  8 ABOVE"), 1,
   [](const TestVariables& t) {
     EXPECT_EQ(t.NDA, 2);
     EXPECT_EQ(t.DA[1], 3.0);
   }},
  {"subscript before the equals sign", "ONE", "DA(5)= 90.", "", 0,
   [](const TestVariables& t) {
     EXPECT_EQ(t.DA[4], 90.0);
     // The count follows the position reached and not the number of values: one value at subscript
     // 5 makes it 5.
     EXPECT_EQ(t.NDA, 5);
   }},
  {"subscript inside the list", "ONE", "DA= 10. 36. (7) 95.2", "", 0,
   [](const TestVariables& t) {
     EXPECT_EQ(t.DA[1], 36.0);
     EXPECT_EQ(t.DA[6], 95.2);
     EXPECT_EQ(t.NDA, 7);
   }},
  {"two subscripts", "TWO", "DM(2,2)= 4. 5.", "", 0,
   [](const TestVariables& t) {
     // With 3 rows to a column, row 2 of column 2 is at (2 - 1) * 3 + (2 - 1) = 4, and the next
     // value takes row 3 at 5.
     EXPECT_EQ(t.DM[4], 4.0);
     EXPECT_EQ(t.DM[5], 5.0);
     // The first column was passed over and counts no rows, though NJDM includes it in the columns
     // in use.
     EXPECT_EQ(t.NDM[0], 0);
     EXPECT_EQ(t.NDM[1], 3);
     EXPECT_EQ(t.NJDM, 2);
   }},
  {"too many subscripts", "ONE", "DA(1,2)= 5",
   diag(8, "**ERROR.. " + name16("DA") + "...PARENTHESIS MISSING OR TOO MANY SUBSCRIPTS )"), 1,
   [](const TestVariables& t) { EXPECT_EQ(t.NDA, 0); }},
  {"too many subscripts, lower-case family", "TWO", "IM(1,2,3)= 5",
   diag(10, "**ERROR.. " + name16("IM") + "...parenthesis missing or too many subscripts )"), 1,
   [](const TestVariables& t) { EXPECT_EQ(t.NIM[0], 0); }},
  {"second subscript expected", "TWO", "IM(1)= 3",
   diag(6, "***ERROR.. " + name16("IM") + "...SECOND SUBCRIPT EXPECTED"), 1,
   [](const TestVariables& t) { EXPECT_EQ(t.IM[0], 0); }},
  {"column beyond the declared columns", "TWO", "IM(1,4)= 3",
   diag(8, "***ERROR.. " + name16("IM") + "...COLUMN DIMENSION   3 EXCEEDED. )"), 1,
   [](const TestVariables& t) { EXPECT_EQ(t.NJIM, 1); }},
  {"real subscript", "ONE", "DA(2.5)= 1",
   diag(5, "***ERROR.. " + name16("DA") + "...SUBSCRIPTS 2 MUST BE INTEGERS"), 1,
   [](const TestVariables& t) { EXPECT_EQ(t.NDA, 0); }},
  {"subscript below 1 never stores", "ONE", "DA(-1)= 5",
   diag(7, "***ERROR.. " + name16("DA") + "...SUBSCRIPT OUT OF RANGE )"), 1,
   [](const TestVariables& t) { EXPECT_EQ(t.NDA, 0); }},
  {"subscript past the end", "ONE", "DA(25)= 1",
   diag(10, "***ERROR.. " + name16("DA") + "...TOTAL DIMENSION   20 EXCEEDED. 1"), 1,
   [](const TestVariables& t) { EXPECT_EQ(t.NDA, 0); }},
  {"column below 1", "TWO", "IM(1,0)= 1",
   diag(8, "***ERROR.. " + name16("IM") + "...SUBSCRIPT OUT OF RANGE )"), 1,
   [](const TestVariables& t) { EXPECT_EQ(t.NJIM, 1); }},
  {"rows wrap into the next column with a warning", "TWO", "IM= 1 2 3",
   diag(10, "***WARNING.. " + name16("IM") + "...ROW DIMENSION   2 EXCEEDED. 3"), 0,
   [](const TestVariables& t) {
     // IM has 2 rows, so the third value goes to row 1 of column 2. It is kept with a warning,
     // whereas a value past the end of a whole vector is dropped with an error.
     EXPECT_EQ(t.IM[2], 3);
     EXPECT_EQ(t.NIM[0], 2);
     EXPECT_EQ(t.NIM[1], 1);
     EXPECT_EQ(t.NJIM, 2);
   }},
  {"one value too many for a vector", "ONE", "IV= 1 2 3 4 5 6",
   diag(16, "***ERROR.. " + name16("IV") + "...TOTAL DIMENSION    5 EXCEEDED. 6"), 1,
   [](const TestVariables& t) {
     EXPECT_EQ(t.NIV, 5);
     EXPECT_EQ(t.IV[4], 5);
   }},
  {"repeat count missing", "ONE", "DA= *5",
   diag(6, "***ERROR.. " + name16("DA") + "...REPEAT COUNT MISSING BEFORE * AT COLUMN  6 ABOVE"), 1,
   [](const TestVariables& t) {
     EXPECT_EQ(t.NDA, 1);
     EXPECT_EQ(t.DA[0], 5.0);
   }},
  {"slash", "ONE", "DA= 1 / 2",
   diag(8, "***ERROR.. " + name16("DA") + "...ILLEGAL OPERATION / AT COLUMN  8 ABOVE"), 1,
   [](const TestVariables& t) { EXPECT_EQ(t.NDA, 2); }},
  {"closing parenthesis missing", "ONE", "DA= 2*(1 2;",
   diag(12, "***ERROR.. " + name16("DA") + "...CLOSING PARENTHESIS MISSING ABOVE"), 1,
   [](const TestVariables& t) {
     // The semicolon ends the record inside the group. The error is reported, yet the group is
     // still repeated, giving 1 2 1 2.
     EXPECT_EQ(t.NDA, 4);
     EXPECT_EQ(t.DA[2], 1.0);
     EXPECT_EQ(t.DA[3], 2.0);
   }},
  {"closing parenthesis without an opening one", "ONE", "DA= 1 )",
   diag(8, "***ERROR.. " + name16("DA") + "...ILLEGAL OPERATION ) AT COLUMN  8 ABOVE"), 1,
   [](const TestVariables& t) { EXPECT_EQ(t.NDA, 1); }},
  {"number longer than 24 characters", "ONE", "D= 1234567890123456789012345",
   diag(29, "***ERROR.. " + name16("D") + "...ILLEGAL OPERATION 5 AT COLUMN 29 ABOVE"), 1,
   [](const TestVariables& t) { EXPECT_EQ(t.D, 2.5); }},
  {"integer out of range", "ONE", "N= 99999999999",
   diag(5, "***ERROR.. " + name16("N") + "...NUMBER OUT OF RANGE AT COLUMN  5 ABOVE"), 1,
   [](const TestVariables& t) { EXPECT_EQ(t.N, 7); }},
  {"32-bit real out of range", "ONE", "R= 9.E99",
   diag(5, "***ERROR.. " + name16("R") + "...NUMBER OUT OF RANGE AT COLUMN  5 ABOVE"), 1,
   [](const TestVariables& t) { EXPECT_EQ(t.R, 1.5f); }},
  {"a sign alone", "ONE", "N= - 4",
   diag(6, "***ERROR.. " + name16("N") + "...blank or illegal character   AT COLUMN  6 IN A NUMBER ABOVE"), 1,
   [](const TestVariables& t) { EXPECT_EQ(t.N, 4); }},
  {"an error skips the rest of the record", "ONE", "IV= 4 5(2.5) 6",
   diag(10, "***ERROR.. " + name16("IV") + "...SUBSCRIPTS 2 MUST BE INTEGERS"), 1,
   [](const TestVariables& t) {
     // The 5 is ended by the parenthesis and stored before the subscript is refused, so two values
     // stay and the 6 is not stored.
     EXPECT_EQ(t.NIV, 2);
     EXPECT_EQ(t.IV[1], 5);
   }},
  {"a repeated copy wraps into the next column", "TWO", "RM= 0.1 2*0.3",
   diag(15, "***WARNING.. " + name16("RM") + "...ROW DIMENSION   2 EXCEEDED.  "), 0,
   [](const TestVariables& t) {
     EXPECT_EQ(t.RM[0], 0.1f);
     EXPECT_EQ(t.RM[1], 0.3f);
     EXPECT_EQ(t.RM[2], 0.3f);
     EXPECT_EQ(t.NRM[0], 2);
     EXPECT_EQ(t.NRM[1], 1);
   }},
};
// clang-format on

TEST(ValueParser, RecordsStoreValuesAndReportErrors) {
  for (const ParseCase& pc : kCases) {
    SCOPED_TRACE(pc.what);
    // A new set for each case: checks for an initial value depend on nothing being left over from
    // the case before.
    TestVariables t;
    const std::string input = std::string(pc.group) + "\n" + pc.record + "\nEOF\n";
    auto r = run_input(t, input);
    EXPECT_EQ(r.outcome, InputOutcome::kRun);
    EXPECT_EQ(r.NERR, pc.nerr);
    // The output echoes each input line after one blank, with the record's diagnostics directly
    // under it. Comparing the whole text also catches a diagnostic that was not expected.
    std::string want = " ";
    want += pc.group;
    want += "\n ";
    want += pc.record;
    want += "\n";
    want += pc.diagnostics;
    want += " EOF\n";
    EXPECT_EQ(r.output, want);
    pc.check(t);
  }
}

// The end of a record does not end a list: 56.3 and 69.5 become the third and fourth values of DA.
TEST(ValueParser, ListsContinueOverRecords) {
  TestVariables t;
  auto r = run_input(t, "ONE\nDA= 10 36\n56.3 69.5\nN= 4\nEOF\n");
  EXPECT_EQ(r.NERR, 0);
  EXPECT_EQ(t.NDA, 4);
  EXPECT_EQ(t.DA[3], 69.5);
  EXPECT_EQ(t.N, 4);  // a record starting with a letter ends the list
}

TEST(ValueParser, ScalarsAreReadAcrossRecordsUntilFull) {
  TestVariables t;
  auto r = run_input(t, "ONE\nD=\n 60.\nEOF\n");
  EXPECT_EQ(r.NERR, 0);
  EXPECT_EQ(t.D, 60.0);
}

// The input stops without EOF and without a line end after the 2, yet the 2 is stored and the
// outcome is the same as for input closed by EOF.
TEST(ValueParser, InputEndingInsideAListEndsTheList) {
  TestVariables t;
  auto r = run_input(t, "ONE\nDA= 1 2");
  EXPECT_EQ(r.outcome, InputOutcome::kRun);
  EXPECT_EQ(t.NDA, 2);
}

TEST(ValueParser, ErrorsOfTheLastRecordAreCounted) {
  // The run exit comes before another record is read.
  TestVariables t;
  auto r = run_input(t, "ONE\nN= 1x RUN\n");
  EXPECT_EQ(r.outcome, InputOutcome::kRun);
  EXPECT_EQ(r.NERR, 1);
}

TEST(ValueParser, LongRecordsAreCutAt127Characters) {
  TestVariables t;
  // DA= and the blanks take 123 characters, so 1 stands at 124, 2 at 126 and 3 at 128, just past
  // the limit. Losing the last three values does not count as an error.
  std::string record = "DA=" + std::string(120, ' ') + "1 2 3 4 5";  // 1 and 2 fit
  auto r = run_input(t, "ONE\n" + record + "\nEOF\n");
  EXPECT_EQ(r.NERR, 0);
  EXPECT_EQ(t.NDA, 2);
}

}  // namespace
}  // namespace helixor

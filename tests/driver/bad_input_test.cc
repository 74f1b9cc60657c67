// A catalogue of bad inputs, each run as the real program: the program's
// message, the errors counted where they count, the exit status, OUTPUT
// complete up to the end of the run, and no figure that is not a number.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "driver/program_runner.h"

namespace helixor {
namespace {

using testing::ProgramRunner;

// Added to most cases because a missing RPMREF is an input error of its own, as
// reference_rpm_missing shows: without it the expected counts would rise by one. It also leaves
// the reader in the group DESVAR, so a case can go straight on with a value of that group: kRpm
// followed by "GEAR= 0." needs no group name between them.
constexpr const char* kRpm = "DESVAR\nRPMREF= 2600.\n";
// Looked for on the console in both directions: it must be there when the status is 0 and OUTPUT
// holds " PAYOFF=", and must be absent otherwise.
constexpr std::string_view kClosingScreen = "HELIXOR has finished this run.";
// The leading blank belongs to the line as OUTPUT prints it. Cases wrap this in std::string
// because a string_view does not convert to BadInput's message by itself.
constexpr std::string_view kKeyboardEnded =
    " *** KEYBOARD INPUT ENDED IN THE INPUT COMMANDER: THE RUN WAS NOT STARTED ***";

// Chooses the text that message is looked up in: kOutput is the file OUTPUT, kConsole the captured
// console.txt. The two print the same kind of line differently: OUTPUT puts a blank before the
// stars and the console does not, so a message has to be written for the place it names.
enum class Where { kOutput, kConsole };

// How the run ends, as OUTPUT shows it.
enum class Ending {
  kElapsed,  // the closing sequence: the last line of OUTPUT is the elapsed time
  kStopped,  // an error stop: OUTPUT ends after the stop's message
};

// An aggregate filled by position, so the order of the fields is part of the table below: a field
// put in the middle shifts the values of the cases. The fields from ending on have defaults, so a
// plain case stops after errors. A case that needs a later field must spell out those before it;
// enormous_diameter_with_coordinates gives the ending, an empty keyboard and a null setup to reach
// its check.
struct BadInput {
  // Becomes the last part of the GoogleTest name, so it must be unique in the catalogue and hold
  // letters, digits and underscores alone; GoogleTest rejects a blank or a hyphen.
  const char* name;
  // The whole content of INPUT, line ends included, since several cases test just those. A
  // std::string carries its length, so the zero bytes that binary_file may produce do not cut it
  // short.
  std::string input;
  // The exit status: 2 for a run that failed, with or without counted errors (title_only counts
  // none). A status of 0 does not mean that a design was reported: the_users_quit ends with 0 and
  // no design evaluated.
  int status;
  Where where;
  // Matched as one unbroken piece of text, so the blanks between columns, the number format and
  // line ends inside it all count. It should be specific: an empty message would be found in
  // whatever the run printed.
  std::string message;  // must appear in the text that where names
  // The program's own count, which can be higher than the number of mistakes one sees: the single
  // lower-case name in lower_case_name counts 5. A 0 also fits runs that fail without counting,
  // such as missing_input. With -1 the test skips both count checks, so the case's message has to
  // show that errors were counted at all.
  int errors;           // the count of the INPUT ERRORS line; 0: no such line; -1: any count
  // The default suits input errors too: a run that ends on the INPUT ERRORS line still closes with
  // its elapsed time.
  Ending ending = Ending::kElapsed;
  // What the run reads as typed keys. With the empty default, a run that turns to the keyboard for
  // more finds its end at once, which is how title_only comes to its message.
  std::string keyboard = "";
  // Prepares the run's directory after INPUT is written (links, folders).
  std::function<void(const ProgramRunner&)> setup = nullptr;
  // Further checks of the directory after the run.
  std::function<void(const ProgramRunner&)> check = nullptr;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// BadInput. Without it a failing case would be described by the raw bytes of the struct instead of
// its name.
void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

// The records of an INPUT file, one after another. (Built by appending:
// chains of operator+ on literals trip a false restrict warning of g++ 12.)
std::string records(std::initializer_list<std::string_view> parts) {
  // Nothing is put between the parts, so each record brings its own line end: {"T\n", kRpm, "GEAR=
  // 0.\nEOF\n"} gives the five records T, DESVAR, RPMREF= 2600., GEAR= 0. and EOF. The parts are
  // views; a temporary such as std::string(72, ' ') in the list lives until the call has returned,
  // which is long enough for the copy made here.
  std::string text;
  for (std::string_view part : parts) text.append(part);
  return text;
}

// The record must include its line end, or the copies run together into one long record. A count
// of 0 or less gives an empty text. too_many_errors asks for 150 copies so that the input goes on
// well past the 100 errors at which reading stops; the total expected there is 101.
std::string repeated(std::string_view record, int times) {
  std::string text;
  for (int k = 0; k < times; ++k) text.append(record);
  return text;
}

// Bytes without any structure, yet the same in each run of the test, so that a failure can be
// repeated. The C++ standard fixes the sequence of mt19937 for a given seed, while the library's
// distributions may differ between implementations; that is why the bytes are taken from the
// generator directly.
std::string binary_file() {
  std::mt19937 generator(20261220);
  std::string bytes(20000, '\0');
  // The generator gives 32 bits a call, of which the low eight are kept. Line ends and zero bytes
  // can turn up among them, so the records the reader sees depend on the seed; the case therefore
  // leaves the number of errors open with -1.
  for (char& c : bytes) c = static_cast<char>(generator() & 0xff);
  return bytes;
}

// Rebuilds the program's closing error line with the count right-aligned in three columns: 1 gives
// " ***  1 INPUT ERRORS: RUN TERMINATED ***" and 101 gives " ***101 INPUT ERRORS: RUN TERMINATED
// ***". The line has no end of line; the caller adds it where it wants to match up to there.
std::string error_line(int errors) {
  std::string count = std::to_string(errors);
  // The min keeps the unsigned subtraction from wrapping around: a count of four digits gets 3 - 3
  // = 0 blanks, where 3 - 4 would ask for a string of enormous length.
  return " ***" + std::string(3 - std::min<std::size_t>(3, count.size()), ' ') + count +
         " INPUT ERRORS: RUN TERMINATED ***";
}

// The words a non-finite figure is printed as.
bool shows_non_finite(const std::string& text) {
  // The search distinguishes capitals and looks inside words. The blank after the lower-case "inf"
  // keeps words like "information" from being taken for a figure; the other three match within
  // longer words as well, so new wording on OUTPUT must not contain them.
  for (const char* word : {"NaN", "Inf", "nan", "inf "}) {
    if (text.find(word) != std::string::npos) return true;
  }
  return false;
}

// A setup step, needed because the test writes INPUT for all cases, even those about its absence.
// Removing a file that is not there is no error for std::filesystem::remove, so the order of its
// callers does not matter.
void no_input_file(const ProgramRunner& p) { std::filesystem::remove(p.dir() / "INPUT"); }

// Carries the parameter and no state: what a run leaves behind belongs to the ProgramRunner local
// to the test body. The class name ties TEST_P to the instantiation of the catalogue and must be
// the same in both.
class BadInputRun : public ::testing::TestWithParam<BadInput> {};

// Writes INPUT, lets the case alter the directory, runs the program once and then reads back
// OUTPUT, the console and the error stream. After the case's own message and count come rules that
// hold for the whole catalogue: no non-finite figure, whole lines to the end, the right ending,
// and closing screens exactly when a design was reported. A new case gets these rules without
// asking for them.
TEST_P(BadInputRun, IsReportedAndEndsCleanly) {
  const BadInput& c = GetParam();
  ProgramRunner program("bad_input");
  // Must come before setup, which may remove INPUT or put a link in its place; written afterwards,
  // the file would undo that.
  program.write_file("INPUT", c.input);
  // An empty std::function tests as false, and calling one would throw, so the default nullptr has
  // to be skipped here.
  if (c.setup) c.setup(program);
  // EXPECT and not ASSERT: with a wrong status the test goes on, and the message check below then
  // prints OUTPUT and the console, which tell why.
  EXPECT_EQ(program.run(c.keyboard), c.status);
  const std::string output = program.file("OUTPUT");
  const std::string console = program.file("console.txt");
  // Both branches are const strings of the same type, so the reference binds to one of them and
  // nothing is copied.
  const std::string& text = c.where == Where::kOutput ? output : console;
  // The printed texts are cut to 4000 characters because some inputs run to two million and OUTPUT
  // may be long as well; the search itself covers the whole text.
  EXPECT_NE(text.find(c.message), std::string::npos) << "missing '" << c.message << "'\nOUTPUT:\n"
                                                     << output.substr(0, 4000) << "\nCONSOLE:\n"
                                                     << console.substr(0, 4000);

  // The count, where errors were counted, and nothing counted otherwise.
  if (c.errors > 0) {
    // The padding makes the number exact: with one error expected, " ***  1" does not match a line
    // that says " *** 11". The added line end requires the line to stop after the stars.
    EXPECT_NE(output.find(error_line(c.errors) + "\n"), std::string::npos)
        << output.substr(0, 4000);
    // The leading blank is dropped because the console prints the line without it. No line end is
    // asked for here.
    EXPECT_NE(console.find(error_line(c.errors).substr(1)), std::string::npos);
  } else if (c.errors == 0) {
    // Looks for the fixed tail of the line, so a count of any size is caught. The -1 cases come to
    // neither branch.
    EXPECT_EQ(output.find(" INPUT ERRORS: RUN TERMINATED ***"), std::string::npos);
  }
  // A failed input never shows up as a non-finite figure.
  EXPECT_FALSE(shows_non_finite(output));
  // OUTPUT is complete: whole lines, closed as the run ended.
  ASSERT_FALSE(output.empty());
  // Calling back() is valid because the ASSERT above has ruled out an empty OUTPUT. A last
  // character other than a line end means that the file was cut off in the middle of a line.
  EXPECT_EQ(output.back(), '\n');
  // Starts one character before the final line end, so as to find the end of the line before. For
  // "A\nB\n", of size 4, the search goes back from index 2 and finds index 1, and the last line is
  // "B\n".
  const std::size_t last = output.rfind('\n', output.size() - 2);
  // When OUTPUT is a single line there is no earlier line end and the search gives npos; the last
  // line then starts at 0. Its own line end stays on, which does no harm to a comparison of its
  // beginning.
  const std::string last_line = output.substr(last == std::string::npos ? 0 : last + 1);
  if (c.ending == Ending::kElapsed) {
    // rfind with position 0 can match at the very start alone, so this asks whether the line
    // begins with the words. The time after them differs from run to run and is not compared.
    EXPECT_EQ(last_line.rfind("ELAPSED TIME=", 0), 0u) << last_line;
  } else {
    // After an error stop the elapsed time must be missing from the whole of OUTPUT, not just from
    // its last line.
    EXPECT_EQ(output.find("ELAPSED TIME="), std::string::npos);
  }
  // The closing screens follow a reported design only.
  const bool reported = c.status == 0 && output.find(" PAYOFF=") != std::string::npos;
  // Compares two truth values, so it fails both for a closing screen without a design and for a
  // design without its closing screen. The exit status is not enough to decide: after
  // the_users_quit it is 0, but no " PAYOFF=" was printed and the screen must be absent. The
  // failure message shows the end of the console, where the screen would stand; the size test
  // keeps the subtraction from wrapping on a short text.
  EXPECT_EQ(console.find(kClosingScreen) != std::string::npos, reported)
      << console.substr(console.size() > 2000 ? console.size() - 2000 : 0);

  // The text of the error stream, not to be confused with the expected count c.errors.
  const std::string errors = program.file("stderr.txt");
  // The words with which the undefined-behaviour sanitizer reports a finding. By default it lets
  // the program carry on, so the exit status alone could hide it. In a build without sanitizers
  // this check and the next have little to find.
  EXPECT_EQ(errors.find("runtime error"), std::string::npos);
  // Part of the names that the other sanitizers print at the head of a report, such as
  // AddressSanitizer.
  EXPECT_EQ(errors.find("Sanitizer"), std::string::npos);
  // Comes last, while the runner still exists, so that the case can look at what the run left in
  // its directory. A failed EXPECT inside the case's lambda counts against this test.
  if (c.check) c.check(program);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Catalogue, BadInputRun, ::testing::Values(
    // ---- Errors of the input language ----
    BadInput{"unknown_name", records({"T\nCONTROL\nFOO= 1\n", kRpm, "EOF\n"}), 2, Where::kOutput,
             " ***Error.. FOO             ...misspelled or not a group input", 1},
    BadInput{"misspelled_command", records({"T\nCONTROL\nRUNN\n", kRpm, "EOF\n"}), 2, Where::kOutput,
             " ***Error.. RUNN            ...misspelled or not a group input", 1},
    BadInput{"value_of_wrong_type", records({"T\nCONTROL\nNPAYOFF= ABC\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, "NPAYOFF", 1},
    BadInput{"too_many_values", records({"T\nCONTROL\nIOPT= 1 2 3 4 1 NPAYOFF= 1\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, "...TOTAL DIMENSION    4 EXCEEDED.", 1},
    BadInput{"repeat_without_count", records({"T\nTABLES\nHPTAB= *5\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, "REPEAT COUNT MISSING BEFORE *", 2},
    BadInput{"negative_repeat_count", records({"T\nTABLES\nHPTAB= -3*70.\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, "...REPEAT COUNT -3 BEFORE * AT COLUMN 11 MUST BE 1 OR MORE", 2},
    BadInput{"zero_repeat_count", records({"T\nTABLES\nHPTAB= 8*50. 0*70.\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, "...REPEAT COUNT 0 BEFORE * AT COLUMN 16 MUST BE 1 OR MORE", 1},
    BadInput{"subscript_past_the_end", records({"T\nTABLES\nHPTAB(25)= 1\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, "...TOTAL DIMENSION   20 EXCEEDED.", 1},
    BadInput{"unbalanced_parenthesis", records({"T\nTABLES\nHPTAB= (1 2\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, "PARENTHESIS MISSING OR TOO MANY SUBSCRIPTS", 2},
    BadInput{"option_flag_seven", records({"T\nCONTROL\nIOPT= 7 NPAYOFF= 1\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, " ERROR...   IOPT=  7 IS AN INVALID OPTION FLAG", 1},
    // Freed variables need a merit: the message says which to choose.
    BadInput{"freed_variables_without_merit", records({"T\nCONTROL\nIOPT= 2 3\n", kRpm, "EOF\n"}), 2,
             Where::kOutput,
             " ***ERROR...NPAYOFF=  0 IS AN INVALID MERIT FUNCTION WITH DESIGN VARIABLES\n"
             "     Freed variables (IOPT) need a merit to maximise: NPAYOFF= 1 (CAFE score),\n"
             "     2 (speed) or 3 (miles per gallon), in the group CONTROL.", 1},
    // Plain words under the messages that puzzle most; the counts stay.
    BadInput{"lower_case_name", records({"T\nDESVAR\nRPMREF= 2600.\ndiam= 60.\nEOF\n"}), 2,
             Where::kOutput,
             " ***ERROR.. UNRECOGNIZED CHARACTER d AT COLUMN  2 ABOVE. ASCII CODE= 64 (HEX)\n"
             " Names and commands are in capitals: write DIAM, not diam.\n \n", 5},
    BadInput{"decimal_comma", records({"T\nDESVAR\nRPMREF= 2600. DIAM= 60,5\nEOF\n"}), 2,
             Where::kOutput,
             "...TOTAL DIMENSION    1 EXCEEDED. 5\n"
             " A decimal point is required: write 60.5, not 60,5.\n \n", 1},
    BadInput{"design_variable_twice", records({"T\nCONTROL\nIOPT= 1 1 2 NPAYOFF= 1\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, " ***ERROR...IOPT(2)= 1 FREES THE SAME DESIGN VARIABLE AS IOPT(1)", 1},
    BadInput{"design_variable_outside_limits",
             "T\nCONTROL\nIOPT= 2 NPAYOFF= 1\nDESVAR\nDIAM= 90. RPMREF= 2600.\nEOF\n", 2, Where::kOutput,
             " ***ERROR...   DIAM=  90.0000     OUTSIDE LIMITS: XL=  40.0000     XU=  80.0000", 1},
    BadInput{"pitch_start_below_its_limit",
             "T\nCONTROL\nIOPT= 3 NPAYOFF= 1\nDESVAR\nPITCH= 25. RPMREF= 2600.\nEOF\n", 2, Where::kOutput,
             " ***ERROR...  PITCH=  25.0000     OUTSIDE LIMITS: XL=  30.0000     XU=  120.000", 1},
    BadInput{"rpm_start_above_the_rpm_table", "T\nCONTROL\nIOPT= 4 NPAYOFF= 1\nDESVAR\nRPMREF= 3000.\nEOF\n",
             2, Where::kOutput,
             " ***ERROR... RPMREF=  3000.00     OUTSIDE LIMITS: XL=  800.000     XU=  2800.00", 1},
    BadInput{"free_diameter_outside_its_physical_range",
             "T\nCONTROL\nIOPT= 2 NPAYOFF= 1\nDESVAR\nDIAM= 1. RPMREF= 2600.\nEOF\n", 2, Where::kOutput,
             " ***ERROR...   DIAM=  1.00000     OUTSIDE ITS RANGE: 12 TO 240 IN", 1},

    // ---- The engine tables ----
    BadInput{"tables_of_different_lengths", records({"T\nTABLES\nRPMTAB= 1000 2000 3000\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, " ***ERROR: # OF HPTAB VALUES NE RPMTAB: HPTAB HAS  8, RPMTAB HAS  3", 2},
    BadInput{"empty_power_table", records({"T\nTABLES\nHPTAB=\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, " ***ERROR: # OF HPTAB VALUES NE RPMTAB: HPTAB HAS  0, RPMTAB HAS  8", 1},
    BadInput{"short_fuel_table", records({"T\nTABLES\nSFCTAB= .5 .5\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, " ***ERROR: # OF SFCTAB VALUES NE RPMTAB: SFCTAB HAS  2, RPMTAB HAS  8", 1},
    BadInput{"zero_fuel_consumption", records({"T\nTABLES\nSFCTAB(3)= 0.\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, " ***ERROR...SFCTAB( 3)=  0.00000     MUST BE POSITIVE", 1},
    BadInput{"negative_power", records({"T\nTABLES\nHPTAB(2)= -5.\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, " ***ERROR...HPTAB( 2)= -5.00000     MUST NOT BE NEGATIVE", 1},
    BadInput{"reference_rpm_beyond_the_engine_table", "T\nDESVAR\nRPMREF= 4000.\nEOF\n", 2, Where::kOutput,
             " ***ERROR... RPMREF=  4000.00     OUTSIDE THE ENGINE TABLE: RPMTAB FROM 800 TO 2800", 1},
    BadInput{"reference_rpm_below_the_engine_table", "T\nDESVAR\nRPMREF= 500.\nEOF\n", 2, Where::kOutput,
             " ***ERROR... RPMREF=  500.000     OUTSIDE THE ENGINE TABLE: RPMTAB FROM 800 TO 2800", 1},

    // ---- The inputs of the gearbox, the static condition, the limits and the blade ----
    BadInput{"velocity_table_without_factors", records({"T\nTABLES\nVELTAB= 0 100 200\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, " ***ERROR: # OF HPVTAB VALUES NE VELTAB: HPVTAB HAS  0, VELTAB HAS  3", 1},
    BadInput{"velocity_table_not_ascending",
             records({"T\nTABLES\nVELTAB= 0 100 100 HPVTAB= 1 1 1\n", kRpm, "EOF\n"}), 2, Where::kOutput,
             " ***ERROR...VELTAB NOT STRICTLY ASCENDING: VELTAB( 2)=  100.000     VELTAB( 3)=  100.000", 1},
    BadInput{"blade_chords_missing", records({"T\nBLADE\nSTA= .25 .5 .75 1.\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, " ***ERROR: # OF CHORD VALUES NE STA: CHORD HAS  9, STA HAS  4", 2},
    BadInput{"blade_stations_not_ascending",
             records({"T\nBLADE\nSTA= .25 .5 .5 1. CHORD= 5 5 4 2 TOC= .2 .2 .2 .1\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, " ***ERROR...STA( 3)= 0.500000     NOT ABOVE STA( 2)= 0.500000", 1},
    BadInput{"blade_not_ending_at_the_tip",
             records({"T\nBLADE\nSTA= .25 .5 .75 .9 CHORD= 5 5 4 2 TOC= .2 .2 .2 .1\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, " ***ERROR...STA( 4)= 0.900000     THE LAST STATION MUST BE 1.0", 1},
    BadInput{"blade_station_at_the_centre",
             records({"T\nBLADE\nSTA= 0 .5 .75 1. CHORD= 5 5 4 2 TOC= .2 .2 .2 .1\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, " ***ERROR...STA( 1)=  0.00000     MUST BE POSITIVE", 1},
    BadInput{"blade_chord_zero",
             records({"T\nBLADE\nSTA= .25 .5 .75 1. CHORD= 5 0 0 2 TOC= .2 .2 .2 .1\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, " ***ERROR...CHORD( 2)=  0.00000     MUST BE POSITIVE", 1},
    BadInput{"blade_thickness_zero",
             records({"T\nBLADE\nSTA= .25 .5 .75 1. CHORD= 5 5 4 2 TOC= .2 .2 0 .1\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, " ***ERROR...TOC( 3)=  0.00000     MUST BE POSITIVE", 1},
    BadInput{"one_blade_station", records({"T\nBLADE\nSTA= 1. CHORD= 5 TOC= .2\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, " ***ERROR...STA NEEDS AT LEAST 2 STATIONS, HAS  1", 1},
    BadInput{"gear_zero", records({"T\n", kRpm, "GEAR= 0.\nEOF\n"}), 2, Where::kOutput,
             " ***ERROR...   GEAR=  0.00000     OUTSIDE ITS RANGE: 0.2 TO 10", 1},
    BadInput{"gear_just_above_zero", records({"T\n", kRpm, "GEAR= 1.E-9\nEOF\n"}), 2, Where::kOutput,
             " ***ERROR...   GEAR= 0.100000E-08 OUTSIDE ITS RANGE: 0.2 TO 10", 1},
    BadInput{"gear_enormous", records({"T\n", kRpm, "GEAR= 1.E9\nEOF\n"}), 2, Where::kOutput,
             " ***ERROR...   GEAR= 0.100000E+10 OUTSIDE ITS RANGE: 0.2 TO 10", 1},
    BadInput{"negative_velocity_factor",
             records({"T\nTABLES\nVELTAB= 0 100 200 HPVTAB= 1 -.5 1\n", kRpm, "EOF\n"}), 2, Where::kOutput,
             " ***ERROR...HPVTAB( 2)=-0.500000     MUST NOT BE NEGATIVE", 1},
    BadInput{"weight_enormous", records({"T\n", kRpm, "WEIGHT= 1.E9 SPAN= 30.\nEOF\n"}), 2, Where::kOutput,
             " ***ERROR... WEIGHT= 0.100000E+10 OUTSIDE ITS RANGE: 100 TO 10000 LB (0 = NOT GIVEN)", 1},
    BadInput{"span_tiny", records({"T\n", kRpm, "WEIGHT= 1650. SPAN= 1.E-9\nEOF\n"}), 2, Where::kOutput,
             " ***ERROR...   SPAN= 0.100000E-08 OUTSIDE ITS RANGE: 5 TO 100 FT (0 = NOT GIVEN)", 1},
    BadInput{"span_efficiency_tiny", records({"T\n", kRpm, "WEIGHT= 1650. SPAN= 30. EOSW= 1.E-9\nEOF\n"}), 2,
             Where::kOutput, " ***ERROR...   EOSW= 0.100000E-08 OUTSIDE ITS RANGE: 0.3 TO 1", 1},
    BadInput{"blade_chord_enormous",
             records({"T\nBLADE\nSTA= .25 .5 1. CHORD= 3*1.E6 TOC= .2 .2 .1\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, " ***ERROR...CHORD( 1)= 0.100000E+07 OUTSIDE ITS RANGE: 0.1 TO 48 IN", 1},
    BadInput{"blade_thickness_tiny",
             records({"T\nBLADE\nSTA= .25 .5 1. CHORD= 5 4 2 TOC= 3*1.E-9\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, " ***ERROR...TOC( 1)= 0.100000E-08 OUTSIDE ITS RANGE: 0.02 TO 1", 1},
    BadInput{"critical_altitude_without_turbo", records({"T\n", kRpm, "ALTCRT= 8000.\nEOF\n"}), 2,
             Where::kOutput, " ***ERROR... ALTCRT=  8000.00     NEEDS TURBO=.T. (A TURBOCHARGED ENGINE)", 1},
    BadInput{"critical_altitude_negative",
             records({"T\nCONTROL\nTURBO= .T.\n", kRpm, "ALTCRT= -10.\nEOF\n"}), 2, Where::kOutput,
             " ***ERROR... ALTCRT= -10.0000     MUST NOT BE NEGATIVE", 1},
    BadInput{"static_altitude_beyond_the_atmosphere", records({"T\n", kRpm, "ALTS= 200000.\nEOF\n"}), 2,
             Where::kOutput, " ***ERROR...   ALTS=  200000.     LIES BEYOND THE STANDARD ATMOSPHERE", 1},
    BadInput{"negative_reference_speed", records({"T\n", kRpm, "VELREF= -5.\nEOF\n"}), 2, Where::kOutput,
             " ***ERROR... VELREF= -5.00000     MUST NOT BE NEGATIVE (0 = OFF)", 1},
    BadInput{"negative_tip_mach_limit", records({"T\n", kRpm, "TPMACH= -0.1\nEOF\n"}), 2, Where::kOutput,
             " ***ERROR... TPMACH=-0.100000     MUST NOT BE NEGATIVE (0 = OFF)", 1},
    BadInput{"negative_static_thrust", records({"T\nLIMITS\nTHRRQD= -1.\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, " ***ERROR... THRRQD= -1.00000     MUST NOT BE NEGATIVE (0 = OFF)", 1},
    BadInput{"zero_blade_activity_limit", records({"T\nLIMITS\nAFBMAX= 0.\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, " ***ERROR... AFBMAX=  0.00000     MUST BE POSITIVE", 1},
    BadInput{"diameter_limits_crossed",
             records({"T\nCONTROL\nIOPT= 2 NPAYOFF= 1\nLIMITS\nDIAMLO= 70. DIAMHI= 60.\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, " ***ERROR... DIAMLO=  70.0000     MUST BE BELOW DIAMHI=  60.0000", 1},
    BadInput{"pitch_limit_zero", records({"T\nCONTROL\nIOPT= 3 NPAYOFF= 1\nLIMITS\nPITCHLO= 0.\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, " ***ERROR...PITCHLO=  0.00000     MUST BE POSITIVE", 1},
    BadInput{"activity_limit_beyond_its_range",
             records({"T\nCONTROL\nIOPT= 1 NPAYOFF= 1\nLIMITS\nAFTOTHI= 9000.\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, " ***ERROR...AFTOTHI=  9000.00     OUTSIDE ITS RANGE: 20 TO 5000", 1},
    BadInput{"diameter_limit_beyond_its_range",
             records({"T\nCONTROL\nIOPT= 2 NPAYOFF= 1\nLIMITS\nDIAMHI= 300.\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, " ***ERROR... DIAMHI=  300.000     OUTSIDE ITS RANGE: 12 TO 240 IN", 1},
    BadInput{"rpm_table_not_ascending",
             records({"T\nTABLES\nRPMTAB= 800 1300 1300 2000 2200 2400 2600 2800\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, "RPMTAB NOT STRICTLY ASCENDING", 1},
    BadInput{"reference_rpm_missing", "T\nCONTROL\nNPAYOFF= 1\nEOF\n", 2, Where::kOutput,
             " ***ERROR... RPMREF=  0.00000     MUST BE POSITIVE", 1},
    BadInput{"reference_rpm_missing_with_rpm_free", "T\nCONTROL\nIOPT= 4 NPAYOFF= 1\nEOF\n", 2,
             Where::kOutput, " ***ERROR... RPMREF=  0.00000     MUST BE POSITIVE", 1},

    // ---- Physical ranges ----
    BadInput{"negative_diameter", records({"T\n", kRpm, "DIAM= -52.\nEOF\n"}), 2, Where::kOutput,
             " ***ERROR...   DIAM= -52.0000     OUTSIDE ITS RANGE: 12 TO 240 IN", 1},
    BadInput{"zero_diameter", records({"T\n", kRpm, "DIAM= 0.\nEOF\n"}), 2, Where::kOutput,
             "DIAM=  0.00000     OUTSIDE ITS RANGE", 1},
    BadInput{"one_inch_diameter", records({"T\n", kRpm, "DIAM= 1.\nEOF\n"}), 2, Where::kOutput,
             " ***ERROR...   DIAM=  1.00000     OUTSIDE ITS RANGE: 12 TO 240 IN", 1},
    BadInput{"enormous_diameter_with_coordinates", records({"T\n", kRpm, "DIAM= 1.E5 TDMAX= .015\nEOF\n"}), 2,
             Where::kOutput, " ***ERROR...   DIAM=  100000.     OUTSIDE ITS RANGE: 12 TO 240 IN", 1,
             Ending::kElapsed, "", nullptr,
             [](const ProgramRunner& p) { EXPECT_FALSE(std::filesystem::exists(p.dir() / "BLADE.PDF")); }},
    BadInput{"pitch_beyond_range", records({"T\n", kRpm, "PITCH= 1000.\nEOF\n"}), 2, Where::kOutput,
             " ***ERROR...  PITCH=  1000.00     OUTSIDE ITS RANGE: 6 TO 240 IN", 1},
    BadInput{"zero_drag_area", records({"T\n", kRpm, "ADRAG= 0.\nEOF\n"}), 2, Where::kOutput,
             " ***ERROR...  ADRAG=  0.00000     OUTSIDE ITS RANGE: 0.1 TO 50 SQ FT", 1},
    BadInput{"enormous_drag_area", records({"T\n", kRpm, "ADRAG= 500.\nEOF\n"}), 2, Where::kOutput,
             " ***ERROR...  ADRAG=  500.000     OUTSIDE ITS RANGE: 0.1 TO 50 SQ FT", 1},
    BadInput{"altitude_beyond_the_atmosphere", records({"T\n", kRpm, "ALT= 200000.\nEOF\n"}), 2,
             Where::kOutput, " ***ERROR...    ALT=  200000.     OUTSIDE ITS RANGE: -5000 TO 36000 FT", 1},
    BadInput{"pitch_too_fine_for_level_flight", records({"T\n", kRpm, "PITCH= 6.\nEOF\n"}), 0, Where::kOutput,
             " *** WARNING: THE LEVEL-FLIGHT POINT (THRUST = DRAG) WAS NOT FOUND.", 0},
    BadInput{"blade_count_chosen_by_the_program", records({"T\n", kRpm, "NB= 0\nEOF\n"}), 0, Where::kOutput,
             " PAYOFF=", 0},
    BadInput{"blade_count_huge", records({"T\n", kRpm, "NB= 2147483647\nEOF\n"}), 2, Where::kOutput,
             " ***ERROR...     NB=  2147483647 OUTSIDE ITS RANGE: 1 TO 8 BLADES (0 LETS THE PROGRAM CHOOSE)", 1},
    BadInput{"blade_count_negative", records({"T\n", kRpm, "NB= -2\nEOF\n"}), 2, Where::kOutput,
             "NB=          -2 OUTSIDE ITS RANGE", 1},

    // ---- How the input ends ----
    BadInput{"title_only", "JUST A TITLE\n", 2, Where::kOutput, std::string(kKeyboardEnded), 0},
    BadInput{"errors_then_keyboard_end", "T\nCONTROL\nFOO= 1\nEND\n", 2, Where::kOutput,
             " ***Error.. FOO             ...misspelled or not a group input", 1},
    BadInput{"the_users_quit", "JUST A TITLE\n", 0, Where::kOutput,
             " *** RUN ENDED IN THE INPUT COMMANDER AT THE USER'S REQUEST: NO DESIGN EVALUATED ***", 0,
             Ending::kElapsed, "0\n"},
    BadInput{"main_menu_reads_the_whole_answer", "JUST A TITLE\n", 0, Where::kConsole,
             "\n** Error.. Enter a valid number from 0 to 6 **\n> \n** Error.. Enter a valid number from 0 to 6 **\n"
             "> \n** Error.. Enter a valid number from 0 to 6 **\n> \n", 0, Ending::kElapsed, "10\n1x\n1.5\n0\n"},
    BadInput{"read_from_a_directory", "T\nREAD= 7\n", 2, Where::kOutput,
             " *** INPUT FILE ERROR: UNIT  7  FILE BAD, MISSING OR CLOSED", 0, Ending::kElapsed, "",
             [](const ProgramRunner& p) { std::filesystem::create_directories(p.dir() / "fort.7"); }},
    BadInput{"read_from_a_missing_unit", "T\nREAD= 8\n", 2, Where::kOutput,
             " *** INPUT FILE ERROR: UNIT  8  FILE BAD, MISSING OR CLOSED", 0, Ending::kElapsed, "", nullptr,
             [](const ProgramRunner& p) { EXPECT_FALSE(std::filesystem::exists(p.dir() / "fort.8")); }},
    BadInput{"read_from_a_unit_that_ends_early", "T\nREAD= 9\n", 2, Where::kOutput,
             std::string(kKeyboardEnded), 0, Ending::kElapsed, "",
             [](const ProgramRunner& p) { p.write_file("fort.9", "CONTROL\nNPAYOFF= 1;\n"); }},
    BadInput{"missing_input", "", 2, Where::kOutput, " *** INPUT FILE NOT ASSIGNED ***", 0, Ending::kElapsed, "",
             no_input_file,
             [](const ProgramRunner& p) { EXPECT_FALSE(std::filesystem::exists(p.dir() / "INPUT")); }},
    BadInput{"input_a_dangling_link", "", 2, Where::kOutput, " *** INPUT FILE NOT ASSIGNED ***", 0,
             Ending::kElapsed, "",
             [](const ProgramRunner& p) {
               // The test has already written an INPUT, and a symbolic link cannot be created
               // under a name that is taken: create_symlink would throw.
               no_input_file(p);
               // The target is deliberately never created. The check of this case then looks for
               // it, because a program that opened INPUT for writing would create the target
               // through the link.
               std::filesystem::create_symlink(p.dir() / "nowhere", p.dir() / "INPUT");
             },
             [](const ProgramRunner& p) { EXPECT_FALSE(std::filesystem::exists(p.dir() / "nowhere")); }},
    BadInput{"empty_file", "", 2, Where::kOutput, " *** INPUT FILE NOT ASSIGNED ***", 0},

    // ---- Line ends and record lengths ----
    BadInput{"carriage_returns_as_line_ends", "CR TITLE\rDESVAR\rRPMREF= 2600.\rEOF\r", 0, Where::kOutput,
             records({" CR TITLE", std::string(72, ' '), "\n DESVAR\n RPMREF= 2600.\n EOF\n"}), 0},
    BadInput{"carriage_returns_with_errors", "CR TITLE\rDESVAR\rFOO= 1\rRPMREF= 2600.\rEOF\r", 2,
             Where::kOutput, " ***Error.. FOO", 1},
    BadInput{"crlf_line_ends", "CRLF TITLE\r\nDESVAR\r\nRPMREF= 2600.\r\nEOF\r\n", 0, Where::kOutput,
             records({" CRLF TITLE", std::string(70, ' '), "\n DESVAR\n RPMREF= 2600.\n EOF\n"}), 0},
    BadInput{"value_beyond_the_record_length",
             records({"T\nDESVAR\n", std::string(120, ' '), "RPMREF= 2600.\nEOF\n"}), 2, Where::kOutput,
             " *** WARNING.. CHARACTERS BEYOND THE RECORD LENGTH (LRECRD=127) IGNORED IN THE RECORD ABOVE", 1},
    BadInput{"value_beyond_a_shorter_record_length",
             "T\nLRECRD= 20\nDESVAR\nADRAG= 1.75         RPMREF= 2600.\nEOF\n", 2, Where::kOutput,
             " *** WARNING.. CHARACTERS BEYOND THE RECORD LENGTH (LRECRD= 20) IGNORED IN THE RECORD ABOVE", 1},
    BadInput{"too_many_errors", records({"T\nCONTROL\n", repeated("FOO= 1\n", 150), kRpm, "EOF\n"}), 2,
             Where::kOutput, " *** TOO MANY INPUT ERRORS (100): READING OF INPUT STOPPED ***", 101},
    BadInput{"binary_file", binary_file(), 2, Where::kOutput, " INPUT ERRORS: RUN TERMINATED ***", -1},
    BadInput{"one_enormous_line", records({std::string(2000000, 'T'), "\n"}), 2, Where::kOutput,
             " *** INPUT ERROR: A RECORD OF INPUT IS LONGER THAN 65536 CHARACTERS: READING STOPPED", 1},
    BadInput{"no_line_end_at_all", std::string(100000, 'x'), 2, Where::kOutput,
             " *** INPUT ERROR: A RECORD OF INPUT IS LONGER THAN 65536 CHARACTERS: READING STOPPED", 1},
    BadInput{"enormous_record_after_the_title",
             records({"T\nDESVAR\n", std::string(200000, '1'), "\nRPMREF= 2600.\nEOF\n"}), 2, Where::kOutput,
             " *** INPUT ERROR: A RECORD OF INPUT IS LONGER THAN 65536 CHARACTERS: READING STOPPED", 2},
    BadInput{"enormous_keyboard_record", "JUST A TITLE\n", 2, Where::kConsole,
             "\n*** INPUT ERROR: A RECORD OF THE KEYBOARD IS LONGER THAN 65536 CHARACTERS: READING STOPPED", 0,
             Ending::kElapsed, std::string(100000, '1')}),
    [](const ::testing::TestParamInfo<BadInput>& param_info) { return std::string(param_info.param.name); });
// clang-format on

// Runs whose outcome the user must be able to read from OUTPUT: what it
// holds, what it must not hold, and the exit status.
struct ProgramCase {
  // Serves as the GoogleTest name, with the same limits on its characters as in BadInput, and also
  // opens the failure messages.
  const char* name;
  // The complete INPUT. These runs get no typed keys, so each input has to carry the run to its
  // end by itself.
  std::string input;
  int status;
  // Searched for one by one, so their order in the list says nothing about their order on OUTPUT.
  // An entry that begins with " ***" is also required on the console; headings and figures are
  // not.
  std::vector<std::string> on_output;   // each must appear on OUTPUT
  // Searched for in the part before the full-throttle table alone. The entries pair with other
  // cases: 620.000 is the activity factor from which the free case starts, so its absence in the
  // fixed case shows that the given 137.994 was left as it was.
  std::vector<std::string> not_output;  // none may appear on OUTPUT
};

// Like BadInputRun it has no state of its own; it is a second suite because its cases list several
// texts to find and to miss, where a BadInput has one message and an error count.
class ProgramRun : public ::testing::TestWithParam<ProgramCase> {};

// Runs the input once and reads the outcome as a user would: the expected texts on OUTPUT, the
// unwanted ones missing from the design's part, the closing line present, and the starred messages
// repeated on the console. Most of these inputs are valid, so notes and warnings matter here as
// much as errors.
TEST_P(ProgramRun, OutputSaysWhatHappened) {
  const ProgramCase& c = GetParam();
  ProgramRunner program("program_run");
  program.write_file("INPUT", c.input);
  // A wrong status does not end the test; the searches below still run and print OUTPUT.
  EXPECT_EQ(program.run(), c.status) << c.name;
  const std::string output = program.file("OUTPUT");
  const std::string console = program.file("console.txt");
  for (const std::string& text : c.on_output) {
    // Prints OUTPUT in full, unlike the catalogue's test, since the inputs of these cases are
    // short.
    EXPECT_NE(output.find(text), std::string::npos)
        << c.name << ": missing '" << text << "'\nOUTPUT:\n"
        << output;
  }
  // The design's own notes stand before the full-throttle table, whose
  // remarks about the table are no notes on the design.
  const std::string design = output.substr(0, output.find("\n FULL-THROTTLE PERFORMANCE AT"));
  // A run that stopped on input errors has no full-throttle table: the find above gives npos,
  // substr then takes the whole text, and the unwanted entries are looked for in all of OUTPUT.
  for (const std::string& text : c.not_output) {
    EXPECT_EQ(design.find(text), std::string::npos) << c.name << ": unexpected '" << text << "'";
  }
  // Whatever the outcome, OUTPUT closes as every run does, and every line
  // OUTPUT says about the outcome is on the console as well.
  EXPECT_NE(output.find("\nELAPSED TIME="), std::string::npos) << c.name;
  // A second pass over the same list, this time against the console.
  for (const std::string& text : c.on_output) {
    // Picks out messages by their opening stars. Entries such as " PROPELLER DESIGN" or " PAYOFF="
    // begin differently and are passed over, so the console is free to show the report in another
    // form.
    if (text.rfind(" ***", 0) == 0) {
      // The first blank is cut off, as the console prints these messages without it; the rest must
      // agree to the letter.
      EXPECT_NE(console.find(text.substr(1)), std::string::npos) << c.name << ": " << text;
    }
  }
}

// The lines that open every note, none of which a sound design shows.
const std::vector<std::string> kEveryNote = {" *** NOTE: ", " *** WARNING: "};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Runs, ProgramRun, ::testing::Values(
    // An 80 in blade with the initial chords: two blades of about 69.
    ProgramCase{"fixed_activity_factor_below_its_limit_stands",
                "T\nDESVAR\nDIAM= 80. RPMREF= 2600.\nEOF\n", 0,
                {" TOTAL ACTIVITY FACTOR=  137.994"}, {"620.000"}},
    ProgramCase{"free_activity_factor_below_its_limit_starts_mid_range",
                "T\nCONTROL\nIOPT= 1 NPAYOFF= 1\nDESVAR\nDIAM= 80. RPMREF= 2600.\nEOF\n", 0,
                {" TOTAL ACTIVITY FACTOR=  620.000", " AFTOT      620.000"}, {}},
    ProgramCase{"reference_rpm_missing_is_one_input_error",
                "T\nCONTROL\nNPAYOFF= 1\nEOF\n", 2,
                {" ***ERROR... RPMREF=  0.00000     MUST BE POSITIVE: GIVE THE ENGINE RPM TO START FROM",
                 " ***  1 INPUT ERRORS: RUN TERMINATED ***"}, {" PROPELLER DESIGN"}},
    ProgramCase{"reference_rpm_missing_with_rpm_free_is_one_input_error",
                "T\nCONTROL\nIOPT= 4 NPAYOFF= 1\nEOF\n", 2,
                {" ***ERROR... RPMREF=  0.00000     MUST BE POSITIVE: GIVE THE ENGINE RPM TO START FROM",
                 " ***  1 INPUT ERRORS: RUN TERMINATED ***"}, {"OUTSIDE LIMITS", " PROPELLER DESIGN"}},
    ProgramCase{"free_start_outside_its_limits_is_an_input_error",
                "T\nCONTROL\nIOPT= 2 3 NPAYOFF= 1\nDESVAR\nDIAM= 90. RPMREF= 2600.\nEOF\n", 2,
                {" ***ERROR...   DIAM=  90.0000     OUTSIDE LIMITS: XL=  40.0000     XU=  80.0000",
                 " ***  1 INPUT ERRORS: RUN TERMINATED ***"}, {" PROPELLER DESIGN"}},
    ProgramCase{"fixed_start_outside_the_limits_is_analysed",
                "T\nDESVAR\nDIAM= 84. PITCH= 44. RPMREF= 2000.\nEOF\n", 0,
                {" DIAMETER, INCHES     =  84.0000"}, {"OUTSIDE LIMITS", "INPUT ERRORS"}},
    ProgramCase{"mpg_optimum_limited_by_the_smallest_propeller_and_rpm",
                "T\nCONTROL\nIOPT= 2 4 NPAYOFF= 3\nDESVAR\nRPMREF= 2600.\nEOF\n", 0,
                {" *** NOTE: DIAM ended at its lower limit, 40.0000 in:",
                 " *** NOTE: RPM ended at its lower limit, 800.000 rpm:",
                 " *** NOTE: The final diameter, 40.0000 in, differs from the starting DIAM,"}, {}},
    ProgramCase{"analysis_short_of_power",
                "T\nDESVAR\nRPMREF= 2600.\nTABLES\nHPTAB= 5 8 10 12 14 16 17 18\nEOF\n", 0,
                {" *** WARNING: The engine cannot hold this level-flight point at RPMREF="},
                {"violates the constraint"}},
    ProgramCase{"analysis_beyond_the_blade_activity_limit",
                "T\nDESVAR\nDIAM= 36. NB= 2 RPMREF= 2600.\nEOF\n", 0,
                {" *** WARNING: The design violates the constraint AFBMAX: 153.326 where it must"}, {}},
    ProgramCase{"tip_mach_above_0_85",
                "T\nDESVAR\nDIAM= 80. RPMREF= 2800.\nEOF\n", 0,
                {" *** WARNING: The helical tip Mach number is 0.920769:"}, {" *** NOTE: "}},
    ProgramCase{"converged_run_inside_its_limits_has_no_notes",
                "T\nCONTROL\nIOPT= 3 NPAYOFF= 2\nDESVAR\nRPMREF= 2600.\nEOF\n", 0,
                {" >>>> OPTIMIZED DESIGN:"}, kEveryNote},
    ProgramCase{"sound_analysis_has_no_notes", "T\nDESVAR\nRPMREF= 2600.\nEOF\n", 0,
                {" PROPELLER DESIGN"}, kEveryNote},
    // The smallest valid INPUT is an analysis at the default merit: no
    // merit quantity, and no error about it; a code the user gave that is
    // none still has its message.
    ProgramCase{"smallest_input_has_no_merit_error", "T\nDESVAR\nRPMREF= 2600.\nEOF\n", 0,
                {" PAYOFF="}, {"NPAYOFF", "ERROR"}},
    ProgramCase{"analysis_with_an_invalid_merit_code", "T\nCONTROL\nNPAYOFF= 7\nDESVAR\nRPMREF= 2600.\nEOF\n", 0,
                {" ***ERROR...NPAYOFF=           7"}, {}}),
    [](const ::testing::TestParamInfo<ProgramCase>& param_info) { return std::string(param_info.param.name); });
// clang-format on

}  // namespace
}  // namespace helixor

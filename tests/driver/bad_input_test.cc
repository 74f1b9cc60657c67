// A catalogue of bad inputs, each run as the real program with standard input
// at its end: the program's message, the error counted where it counts, no
// crash, OUTPUT complete up to the end of the run, and the exit status.
#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "driver/program_runner.h"

namespace helixor {
namespace {

using testing::ProgramRunner;

constexpr const char* kRpm = "DESVAR\nRPMREF= 2600.\n";

enum class Where { kOutput, kConsole };

struct BadInput {
  const char* name;
  std::string input;
  int status;
  Where where;
  std::string message;     // must appear in the text that where names
  bool run_ends_normally;  // OUTPUT closes with the elapsed time
};

// The records of an INPUT file, one after another. (Built by appending:
// chains of operator+ on literals trip a false restrict warning of g++ 12.)
std::string records(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text.append(part);
  return text;
}

std::string binary_file() {
  std::mt19937 generator(20261220);
  std::string bytes(20000, '\0');
  for (char& c : bytes) c = static_cast<char>(generator() & 0xff);
  return bytes;
}

class BadInputRun : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputRun, IsReportedAndEndsCleanly) {
  const BadInput& c = GetParam();
  ProgramRunner program("bad_input");
  program.write_file("INPUT", c.input);
  EXPECT_EQ(program.run(), c.status) << c.name;
  std::string output = program.file("OUTPUT");
  std::string console = program.file("console.txt");
  const std::string& text = c.where == Where::kOutput ? output : console;
  EXPECT_NE(text.find(c.message), std::string::npos)
      << c.name << ": missing '" << c.message << "'\nOUTPUT:\n"
      << output;
  // A failed input never shows up as a non-finite figure.
  EXPECT_EQ(output.find("NaN"), std::string::npos) << c.name;
  EXPECT_EQ(output.find("Inf"), std::string::npos) << c.name;
  if (c.run_ends_normally) {
    EXPECT_NE(output.find("\nELAPSED TIME="), std::string::npos) << c.name;
  }
  if (c.status == 2 && c.input.size() > 1) {
    EXPECT_NE(output.find(" INPUT ERRORS: RUN TERMINATED ***"), std::string::npos) << c.name;
  }
  EXPECT_EQ(program.file("stderr.txt").find("runtime error"), std::string::npos) << c.name;
  EXPECT_EQ(program.file("stderr.txt").find("Sanitizer"), std::string::npos) << c.name;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Catalogue, BadInputRun, ::testing::Values(
    BadInput{"unknown_name", records({"T\nCONTROL\nFOO= 1\n", kRpm, "EOF\n"}), 2, Where::kOutput,
             " ***Error.. FOO             ...misspelled or not a group input", true},
    BadInput{"misspelled_command", records({"T\nCONTROL\nRUNN\n", kRpm, "EOF\n"}), 2, Where::kOutput,
             " ***Error.. RUNN            ...misspelled or not a group input", true},
    BadInput{"value_of_wrong_type", records({"T\nCONTROL\nNPAYOFF= ABC\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, " ***  1 INPUT ERRORS: RUN TERMINATED ***", true},
    BadInput{"too_many_values", records({"T\nCONTROL\nIOPT= 1 2 3 4 1 NPAYOFF= 1\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, "...TOTAL DIMENSION    4 EXCEEDED.", true},
    BadInput{"repeat_without_count", records({"T\nTABLES\nHPTAB= *5\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, "REPEAT COUNT MISSING BEFORE *", true},
    BadInput{"subscript_past_the_end", records({"T\nTABLES\nHPTAB(25)= 1\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, "...TOTAL DIMENSION   20 EXCEEDED.", true},
    BadInput{"unbalanced_parenthesis", records({"T\nTABLES\nHPTAB= (1 2\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, "PARENTHESIS MISSING OR TOO MANY SUBSCRIPTS", true},
    BadInput{"option_flag_seven", records({"T\nCONTROL\nIOPT= 7 NPAYOFF= 1\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, " ERROR...   IOPT=  7 IS AN INVALID OPTION FLAG", true},
    BadInput{"design_variable_outside_limits",
             "T\nCONTROL\nIOPT= 2 NPAYOFF= 1\nDESVAR\nDIAM= 90. RPMREF= 2600.\nEOF\n", 2, Where::kOutput,
             " ***ERROR...   DIAM=  90.0000     OUTSIDE LIMITS: XL=  40.0000     XU=  80.0000", true},
    BadInput{"pitch_start_below_its_limit",
             "T\nCONTROL\nIOPT= 3 NPAYOFF= 1\nDESVAR\nPITCH= 25. RPMREF= 2600.\nEOF\n", 2, Where::kOutput,
             " ***ERROR...  PITCH=  25.0000     OUTSIDE LIMITS: XL=  30.0000     XU=  120.000", true},
    BadInput{"rpm_start_above_the_rpm_table", "T\nCONTROL\nIOPT= 4 NPAYOFF= 1\nDESVAR\nRPMREF= 3000.\nEOF\n",
             2, Where::kOutput,
             " ***ERROR... RPMREF=  3000.00     OUTSIDE LIMITS: XL=  800.000     XU=  2800.00", true},
    BadInput{"tables_of_different_lengths", records({"T\nTABLES\nRPMTAB= 1000 2000 3000\n", kRpm, "EOF\n"}), 0,
             Where::kConsole, "***ERROR: # OF HPTAB VALUES NE RPMTAB", true},
    BadInput{"rpm_table_not_ascending",
             records({"T\nTABLES\nRPMTAB= 800 1300 1300 2000 2200 2400 2600 2800\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, " INPUT ERRORS: RUN TERMINATED ***", true},
    BadInput{"reference_rpm_missing", "T\nCONTROL\nNPAYOFF= 1\nEOF\n", 2, Where::kOutput,
             " ***ERROR... RPMREF=  0.00000     MUST BE POSITIVE", true},
    BadInput{"reference_rpm_missing_with_rpm_free", "T\nCONTROL\nIOPT= 4 NPAYOFF= 1\nEOF\n", 2,
             Where::kOutput, " ***ERROR... RPMREF=  0.00000     MUST BE POSITIVE", true},
    BadInput{"negative_diameter", records({"T\n", kRpm, "DIAM= -52.\nEOF\n"}), 2, Where::kOutput,
             "DIAM=", true},
    BadInput{"zero_diameter", records({"T\n", kRpm, "DIAM= 0.\nEOF\n"}), 2, Where::kOutput,
             "DIAM=", true},
    BadInput{"zero_drag_area", records({"T\n", kRpm, "ADRAG= 0.\nEOF\n"}), 2, Where::kOutput,
             "ADRAG=", true},
    BadInput{"altitude_beyond_the_atmosphere", records({"T\n", kRpm, "ALT= 200000.\nEOF\n"}), 2,
             Where::kOutput, "ALT=", true},
    BadInput{"merit_code_out_of_range", records({"T\nCONTROL\nIOPT= 3 NPAYOFF= 4\n", kRpm, "EOF\n"}), 2,
             Where::kOutput, "NPAYOFF=", true},
    BadInput{"title_only", "JUST A TITLE\n", 0, Where::kConsole, "INPUT COMMANDER MAIN MENU", true},
    BadInput{"binary_file", binary_file(), 2, Where::kOutput, " INPUT ERRORS: RUN TERMINATED ***", true},
    BadInput{"one_enormous_line", records({std::string(2000000, 'T'), "\n"}), 0, Where::kOutput,
             records({" ", std::string(80, 'T'), "\n"}), true},
    BadInput{"enormous_record_after_the_title",
             records({"T\nDESVAR\n", std::string(200000, '1'), "\nRPMREF= 2600.\nEOF\n"}), 2, Where::kOutput,
             " INPUT ERRORS: RUN TERMINATED ***", true},
    BadInput{"empty_file", "", 2, Where::kOutput, " *** INPUT FILE NOT ASSIGNED ***", true}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });
// clang-format on

// Runs whose outcome the user must be able to read from OUTPUT: what it
// holds, what it must not hold, and the exit status.
struct ProgramCase {
  const char* name;
  std::string input;
  int status;
  std::vector<std::string> on_output;   // each must appear on OUTPUT
  std::vector<std::string> not_output;  // none may appear on OUTPUT
};

class ProgramRun : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(ProgramRun, OutputSaysWhatHappened) {
  const ProgramCase& c = GetParam();
  ProgramRunner program("program_run");
  program.write_file("INPUT", c.input);
  EXPECT_EQ(program.run(), c.status) << c.name;
  const std::string output = program.file("OUTPUT");
  const std::string console = program.file("console.txt");
  for (const std::string& text : c.on_output) {
    EXPECT_NE(output.find(text), std::string::npos)
        << c.name << ": missing '" << text << "'\nOUTPUT:\n"
        << output;
  }
  for (const std::string& text : c.not_output) {
    EXPECT_EQ(output.find(text), std::string::npos) << c.name << ": unexpected '" << text << "'";
  }
  // Whatever the outcome, OUTPUT closes as every run does, and every line
  // OUTPUT says about the outcome is on the console as well.
  EXPECT_NE(output.find("\nELAPSED TIME="), std::string::npos) << c.name;
  for (const std::string& text : c.on_output) {
    if (text.rfind(" ***", 0) == 0) {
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
                {" PROPELLER DESIGN"}, kEveryNote}),
    [](const ::testing::TestParamInfo<ProgramCase>& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
}  // namespace helixor

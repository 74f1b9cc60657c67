// Runs of the program with the inputs beyond the original twelve: the static
// condition and its constraints driving an optimisation, the drag-area
// calibration, the gearbox, the turbocharger, the user's own blade, and the
// promise that an INPUT of the original inputs prints what it printed before
// apart from the static blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/program_runner.h"
#include "support/fields.h"
#include "test_files.h"

namespace helixor {
namespace {

using testing::read_file;

using testing::ProgramRunner;

std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool starts_with(const std::string& line, const std::string& prefix) {
  return line.rfind(prefix, 0) == 0;
}

// The OUTPUT of one run, read by its sections.
struct Output {
  std::vector<std::string> lines;

  // The first line at or after `from` that starts with prefix, or -1.
  int find(const std::string& prefix, int from = 0) const {
    for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i) {
      if (starts_with(lines[static_cast<std::size_t>(i)], prefix)) return i;
    }
    return -1;
  }
  // Where the reported (last) design starts.
  int final_design() const {
    const int optimised = find(" >>>> OPTIMIZED DESIGN:");
    return optimised >= 0 ? optimised : 0;
  }
  // The number after `label` on the first line at or after `from` that has it.
  double value(const std::string& label, int from) const {
    for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i) {
      const std::string& line = lines[static_cast<std::size_t>(i)];
      const std::size_t at = line.find(label);
      if (at != std::string::npos) return std::strtod(line.c_str() + at + label.size(), nullptr);
    }
    ADD_FAILURE() << "no " << label;
    return NAN;
  }
  double design(const std::string& label) const { return value(label, final_design()); }
  double statics(const std::string& label) const {
    return value(label, find(" STATIC CONDITION AT FULL THROTTLE", final_design()));
  }
  // The constraint value of row `name` of the final design; NaN without it.
  double constraint(const std::string& name) const {
    const int table = find("    NAME  TYPE     ACTIVE", final_design());
    for (int i = table + 2; table >= 0 && i < static_cast<int>(lines.size()); ++i) {
      const std::string& row = lines[static_cast<std::size_t>(i)];
      if (row.empty()) break;
      if (row.substr(0, 8) == std::string(8 - name.size(), ' ') + name) {
        return std::strtod(row.c_str() + 14, nullptr);
      }
    }
    return NAN;
  }
};

Output run_program(const std::string& input, int expected_status = 0) {
  ProgramRunner program("full_input");
  program.write_file("INPUT", input);
  EXPECT_EQ(program.run(), expected_status) << input << program.file("console.txt");
  return Output{split(program.file("OUTPUT"))};
}

// The three-variable CAFE design of the default aircraft, with the records
// given added.
std::string cafe_design(const std::string& records) {
  return "CAFE DESIGN\nCONTROL\nIOPT= 2 3 4 NPAYOFF= 1\nDESVAR\nRPMREF= 2600.\n" + records +
         "EOF\n";
}

// Each static or speed limit, set beyond what the unconstrained optimum
// reaches, ends the optimisation with its row at the limit (within the
// row's printed scale, 0.1%) and satisfied.
TEST(FullInputRun, EachLimitDrivesTheOptimisation) {
  const Output free = run_program(cafe_design(""));
  struct Case {
    const char* what;
    std::string records;
    const char* row;
    double limit;
    double unconstrained;  // the figure of the optimum without the limit
    double constrained;    // and with it
  };
  const double free_thrust = free.statics("THRUST, POUNDS =");
  const double free_rpm = free.statics("ENGINE RPM           =");
  const double free_hp = free.statics("HORSEPOWER           =");
  const double free_mach = free.design("TIP MACH NUMBER      =");
  const double free_speed = free.design("VELOCITY, MPH  =");
  const Output thrust = run_program(cafe_design("LIMITS\nTHRRQD= 230.\n"));
  const Output rpm = run_program(cafe_design("LIMITS\nRPMRRQ= 1900.\n"));
  const Output hp = run_program(cafe_design("LIMITS\nHPRRQD= 60.\n"));
  const Output mach = run_program(cafe_design("DESVAR\nTPMACH= 0.7\n"));
  const Output speed = run_program(cafe_design("DESVAR\nVELREF= 180.\n"));
  const Case cases[] = {
      {"static thrust", "", "THRRQD", 230.0, free_thrust, thrust.statics("THRUST, POUNDS =")},
      {"static rpm", "", "RPMRRQ", 1900.0, free_rpm, rpm.statics("ENGINE RPM           =")},
      {"static power", "", "HPRRQD", 60.0, free_hp, hp.statics("HORSEPOWER           =")},
      {"tip Mach", "", "TPMACH", 0.7, free_mach, mach.design("TIP MACH NUMBER      =")},
      {"speed held", "", "VELREF", 180.0, free_speed, speed.design("VELOCITY, MPH  =")},
  };
  const Output* runs[] = {&thrust, &rpm, &hp, &mach, &speed};
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    const double g = runs[k]->constraint(c.row);
    EXPECT_FALSE(std::isnan(g)) << c.what;
    EXPECT_NEAR(g, 0.0, 1.0) << c.what;  // at the limit: the row is active
    EXPECT_NEAR(c.constrained, c.limit, 1e-3 * c.limit) << c.what;
    EXPECT_GT(std::abs(c.unconstrained - c.limit), 0.03 * c.limit) << c.what;
    if (std::string(c.row) != "VELREF") {
      EXPECT_GT(g, -0.5) << c.what;  // satisfied within the printed digits
    }
  }
  // Without a limit there is no row.
  EXPECT_TRUE(std::isnan(free.constraint("THRRQD")));
  // NOSTAT leaves the row out, and the optimum is the free one.
  const Output nostat = run_program(cafe_design("CONTROL\nNOSTAT= .T.\nLIMITS\nTHRRQD= 230.\n"));
  EXPECT_TRUE(std::isnan(nostat.constraint("THRRQD")));
  EXPECT_EQ(nostat.design("VELOCITY, MPH  ="), free_speed);
  EXPECT_EQ(nostat.statics("THRUST, POUNDS ="), free_thrust);
}

// The propeller's rpm is what matters: an engine turning twice as fast
// through a 2:1 gearbox gives the same propeller and the same performance.
TEST(FullInputRun, GearboxWithDoubledRpmGivesTheSamePropeller) {
  const Output direct = run_program(cafe_design(""));
  const Output geared = run_program(
      "CAFE DESIGN\nCONTROL\nIOPT= 2 3 4 NPAYOFF= 1\nDESVAR\nRPMREF= 5200. GEAR= 2.\n"
      "TABLES\nRPMTAB= 1600 2600 3400 4000 4400 4800 5200 5600\nEOF\n");
  for (const char* label :
       {"DIAMETER, INCHES     =", "PITCH, INCHES        =", "VELOCITY, MPH  =", "THRUST, POUNDS =",
        "HP REQUIRED    =", "HP AVAILABLE   =", "PROPELLER RPM  =", "MILES/GALLON   ="}) {
    EXPECT_NEAR(geared.design(label), direct.design(label), 1e-5 * std::abs(direct.design(label)))
        << label;
  }
  EXPECT_NEAR(geared.design("ENGINE RPM     ="), 2.0 * direct.design("ENGINE RPM     ="), 0.02);
  EXPECT_EQ(geared.design("REDUCT FACTOR  ="), 2.0);
  EXPECT_NEAR(geared.statics("PROPELLER RPM  ="), direct.statics("PROPELLER RPM  ="), 0.01);
  EXPECT_NEAR(geared.statics("THRUST, POUNDS ="), direct.statics("THRUST, POUNDS ="), 1e-3);
}

// A turbocharged engine keeps its sea-level power up to its critical
// altitude and lapses from there; a normally aspirated one lapses from sea
// level.
TEST(FullInputRun, TurbochargedEngineKeepsItsPowerUpToTheCriticalAltitude) {
  auto analysis = [](const std::string& records) {
    return run_program("T\nDESVAR\nRPMREF= 2600. ALT= 8500.\n" + records + "EOF\n");
  };
  const double sigma = std::pow(1.0 - 6.85871E-6 * 8500.0, 4.265);
  const double sigcrt = std::pow(1.0 - 6.85871E-6 * 5000.0, 4.265);
  struct Case {
    const char* what;
    std::string records;
    double hpav;
  };
  const Case cases[] = {
      {"normally aspirated", "", 95.2 * (std::pow(sigma, 1.117) - 0.06) / 0.94},
      {"critical altitude above ALT", "ALTCRT= 10000.\nCONTROL\nTURBO= .T.\n", 95.2},
      {"critical altitude below ALT", "ALTCRT= 5000.\nCONTROL\nTURBO= .T.\n",
       95.2 * (std::pow(sigma, 1.117) - 0.06) / (std::pow(sigcrt, 1.117) - 0.06)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(format_g(analysis(c.records).design("HP AVAILABLE   ="), 13, 6),
              format_g(c.hpav, 13, 6))
        << c.what;
  }
}

// The calibration of a propeller flown today: the drag area reported for a
// measured speed flies the same propeller at that speed.
TEST(FullInputRun, CalibratedDragAreaFliesAtTheMeasuredSpeed) {
  const Output calibration = run_program("T\nDESVAR\nRPMREF= 2600. VELREF= 110.\nEOF\n");
  const double ADRAG = calibration.value(" ADRAG FOR VELREF     =", 0);
  EXPECT_NE(calibration.find(" DRAG AREA CALIBRATION AT RPMREF"), -1);
  // The equality row of the measured speed, and the efficiency warning of a
  // measured condition far below full power.
  EXPECT_FALSE(std::isnan(calibration.constraint("VELREF")));
  EXPECT_NE(calibration.find(" *** WARNING: Measured and predicted efficiencies"), -1);
  const Output flown =
      run_program("T\nDESVAR\nRPMREF= 2600. ADRAG= " + format_g(ADRAG, 13, 6) + "\nEOF\n");
  EXPECT_NEAR(flown.design("VELOCITY, MPH  ="), 110.0, 5e-4);
  EXPECT_EQ(flown.find(" DRAG AREA CALIBRATION"), -1);

  // A speed no drag area reaches at this rpm is said so.
  const Output unreachable = run_program("T\nDESVAR\nRPMREF= 2600. VELREF= 150.\nEOF\n");
  EXPECT_NE(unreachable.find(" *** DRAG AREA NOT FOUND: no drag area from 0.01 to 100 SQ FT"), -1);
}

// The initial blade given as the user's own tables reproduces the run
// without them.
TEST(FullInputRun, TheInitialBladeGivenAsInputChangesNothing) {
  const std::string design = "T\nCONTROL\nIOPT= 3 NPAYOFF= 3\nDESVAR\nRPMREF= 2600.\n";
  const Output initial = run_program(design + "EOF\n");
  const Output given = run_program(design +
                                   "BLADE\n"
                                   "STA= .2 .3 .4 .5 .6 .7 .8 .9 1.\n"
                                   "CHORD= 4.5 4.5 5. 5.18 5.03 4.63 3.94 2.97 1.8\n"
                                   "TOC= .5365 .3194 .2405 .1963 .1776 .1651 .1686 .1565 .1244\n"
                                   "EOF\n");
  // The input echo differs; everything from input preparation on must not.
  const int from_initial = initial.find(" COMPUTED AF=");
  const int from_given = given.find(" COMPUTED AF=");
  ASSERT_GE(from_initial, 0);
  ASSERT_GE(from_given, 0);
  std::vector<std::string> a(initial.lines.begin() + from_initial, initial.lines.end());
  std::vector<std::string> b(given.lines.begin() + from_given, given.lines.end());
  for (auto* lines : {&a, &b}) {
    for (std::string& line : *lines) {
      if (starts_with(line, " @ ") || starts_with(line, "ELAPSED TIME=")) line.clear();
    }
  }
  EXPECT_EQ(a, b);
}

// What an INPUT of the original inputs printed before the static condition
// existed, stripped of the date, the time and the elapsed time; the same run
// today, stripped as well and of its static blocks and of the full-throttle
// table after the final design and of the blade-element check, must match
// it.
std::vector<std::string> comparable(std::vector<std::string> lines, bool strip_static) {
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (strip_static && line == " STATIC CONDITION AT FULL THROTTLE") {
      // The block: an empty line, the heading, an empty line, three lines
      // of figures, flags each after an empty line, and a closing empty line.
      kept.pop_back();
      i += 4;
      while (i + 2 < lines.size() && lines[i + 1].empty() &&
             starts_with(lines[i + 2], " *** STATIC ")) {
        i += 2;
        while (i + 1 < lines.size() && starts_with(lines[i + 1], "     ")) ++i;
      }
      ++i;  // the closing empty line
      continue;
    }
    if (strip_static && starts_with(line, " BLADE-ELEMENT CHECK: THE BLADE IN")) {
      // The check after the static block: its figures down to the key of
      // its columns, the marks' key, each note after an empty line, and a
      // closing empty line.
      while (i + 1 < lines.size() && lines[i] != " OF THE BLADE'S SPAN.") ++i;
      if (i + 1 < lines.size() && starts_with(lines[i + 1], " T: HELD")) ++i;
      while (i + 2 < lines.size() && lines[i + 1].empty() && starts_with(lines[i + 2], " *** ")) {
        i += 2;
        while (i + 1 < lines.size() && starts_with(lines[i + 1], "     ")) ++i;
      }
      ++i;  // the closing empty line
      continue;
    }
    if (strip_static && line == " BLADE STRENGTH") {
      // The strength block after the check, down to its closing empty line.
      while (i + 1 < lines.size() && lines[i] != " are neglected.") ++i;
      ++i;
      continue;
    }
    if (strip_static && starts_with(line, " *** WARNING: THE BLADE FAILS THE STRENGTH CHECK")) {
      // Its note among the design's notes, with the empty line before it.
      kept.pop_back();
      while (i + 1 < lines.size() && starts_with(lines[i + 1], "      ")) ++i;
      continue;
    }
    if (strip_static && starts_with(line, " FULL-THROTTLE PERFORMANCE AT")) {
      // The table: two empty lines before it, everything up to the end of
      // the run.
      kept.resize(kept.size() - 2);
      while (i + 1 < lines.size() && !starts_with(lines[i + 1], "ELAPSED TIME=")) ++i;
      continue;
    }
    if (starts_with(line, " @ ") || starts_with(line, "ELAPSED TIME=")) continue;
    kept.push_back(line);
  }
  return kept;
}

TEST(FullInputRun, OriginalInputsPrintWhatTheyPrintedBeforeBesidesTheStaticBlocks) {
  for (const char* example : {"default-analysis", "tourer-four-variables"}) {
    const std::string before =
        read_file(std::string(HELIXOR_TEST_DATA) + "/examples/" + example + "/OUTPUT.golden");
    ASSERT_FALSE(before.empty()) << example;
    const Output now =
        run_program(read_file(std::string(HELIXOR_EXAMPLES) + "/" + example + "/INPUT"));
    const std::vector<std::string> expected = comparable(split(before), false);
    const std::vector<std::string> got = comparable(now.lines, true);
    for (std::size_t i = 0; i < std::min(got.size(), expected.size()); ++i) {
      ASSERT_EQ(got[i], expected[i]) << example << ": line " << i + 1 << " of the comparison";
    }
    EXPECT_EQ(got.size(), expected.size()) << example;
    EXPECT_GE(now.find(" STATIC CONDITION AT FULL THROTTLE"), 0) << example;
  }
}

}  // namespace
}  // namespace helixor

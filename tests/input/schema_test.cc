/*
 * Checks how the program's inputs are declared, read and documented. declare_program_inputs binds
 * each name in a Schema to a member of a DesignState, and the first test compares that binding
 * with a full table. The DEMOIN tests go through InputRun, which joins a text file, typed keys and
 * a scratch directory into one run, and afterwards look at the design state, the error count and
 * the console text. The last tests hold the definition table and the INPUT.DEF written from it
 * against the same declarations, so a new input has to be added to all of them.
 */
#include "input/schema.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace helixor {
namespace {

namespace fs = std::filesystem;

// The newline is stripped from each line. A path that cannot be opened gives an empty vector,
// because the first getline already fails.
std::vector<std::string> read_lines(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every input: group, name, type, dimension, storage, in declaration order.
TEST(SchemaTest, DeclaresEveryInputBoundToTheDesignState) {
  DesignState s;
  Schema schema;
  // The schema keeps pointers into s and no values of its own, so s has to stay alive and in place
  // for as long as the schema is used.
  EXPECT_TRUE(declare_program_inputs(schema, s));
  // One expected declaration. Groups are numbered from 1 in the order declared, data is the exact
  // address the input must be stored at, and count is null for a scalar.
  struct Row {
    int group;
    const char* name;
    std::int32_t type;
    std::int32_t nimax;
    bool scalar;
    const void* data;
    const std::int32_t* count;
  };
  // The order of the rows is part of the check, as they are compared by position. NB is the
  // unusual one: it has room for a single value but is not a scalar, so it carries a count, NNB,
  // that tells whether it was given.
  const Row rows[] = {
      {1, "IOPT", kTypeInteger, 4, false, s.run.IOPT.data(), &s.run.NIOPT},
      {1, "NPAYOFF", kTypeInteger, 1, true, &s.run.NPAYOFF, nullptr},
      {1, "NOSTAT", kTypeLogical, 1, true, &s.payoff.NOSTAT, nullptr},
      {1, "TURBO", kTypeLogical, 1, true, &s.payoff.TURBO, nullptr},
      {1, "NOPERF", kTypeLogical, 1, true, &s.performance.NOPERF, nullptr},
      {1, "NOCHECK", kTypeLogical, 1, true, &s.performance.NOCHECK, nullptr},
      {1, "MODEL", kTypeInteger, 1, true, &s.run.MODEL, nullptr},
      {1, "UNITS", kTypeCharacter, 1, true, s.units.UNITS.data(), nullptr},
      {1, "ALTUNIT", kTypeCharacter, 1, true, s.units.ALTUNIT.data(), nullptr},
      {1, "VELUNIT", kTypeCharacter, 1, true, s.units.VELUNIT.data(), nullptr},
      {1, "PROPUNIT", kTypeCharacter, 1, true, s.units.PROPUNIT.data(), nullptr},
      {2, "ADRAG", kTypeDouble, 1, true, &s.prop.ADRAG, nullptr},
      {2, "ALT", kTypeDouble, 1, true, &s.atmos.ALT, nullptr},
      {2, "DIAM", kTypeDouble, 1, true, &s.prop.DIAM, nullptr},
      {2, "NB", kTypeInteger, 1, false, &s.prop.NB, &s.prop.NNB},
      {2, "PITCH", kTypeDouble, 1, true, &s.prop.PITCH, nullptr},
      {2, "RPMREF", kTypeDouble, 1, true, &s.prop.RPMREF, nullptr},
      {2, "TDMAX", kTypeDouble, 1, true, &s.airfoil.TDMAX, nullptr},
      {2, "GEAR", kTypeDouble, 1, true, &s.prop.GEAR, nullptr},
      {2, "ALTCRT", kTypeDouble, 1, true, &s.prop.ALTCRT, nullptr},
      {2, "VELREF", kTypeDouble, 1, true, &s.prop.VELREF, nullptr},
      {2, "TPMACH", kTypeDouble, 1, true, &s.prop.TPMACH, nullptr},
      {2, "ALTS", kTypeDouble, 1, true, &s.statics.ALTS, nullptr},
      {2, "WEIGHT", kTypeDouble, 1, true, &s.airframe.WEIGHT, nullptr},
      {2, "SPAN", kTypeDouble, 1, true, &s.airframe.SPAN, nullptr},
      {2, "EOSW", kTypeDouble, 1, true, &s.airframe.EOSW, nullptr},
      {2, "VSTALL", kTypeDouble, 1, true, &s.takeoff.VSTALL, nullptr},
      {2, "MUROLL", kTypeDouble, 1, true, &s.takeoff.MUROLL, nullptr},
      {3, "DIAMLO", kTypeDouble, 1, true, &s.limits.diam_lower, nullptr},
      {3, "DIAMHI", kTypeDouble, 1, true, &s.limits.diam_upper, nullptr},
      {3, "PITCHLO", kTypeDouble, 1, true, &s.limits.pitch_lower, nullptr},
      {3, "PITCHHI", kTypeDouble, 1, true, &s.limits.pitch_upper, nullptr},
      {3, "AFTOTLO", kTypeDouble, 1, true, &s.limits.aftot_lower, nullptr},
      {3, "AFTOTHI", kTypeDouble, 1, true, &s.limits.aftot_upper, nullptr},
      {3, "AFBMAX", kTypeDouble, 1, true, &s.limits.AFBMAX, nullptr},
      {3, "RPMRRQ", kTypeDouble, 1, true, &s.limits.RPMRRQ, nullptr},
      {3, "THRRQD", kTypeDouble, 1, true, &s.limits.THRRQD, nullptr},
      {3, "HPRRQD", kTypeDouble, 1, true, &s.limits.HPRRQD, nullptr},
      {3, "TODMAX", kTypeDouble, 1, true, &s.takeoff.TODMAX, nullptr},
      {3, "ROCMIN", kTypeDouble, 1, true, &s.takeoff.ROCMIN, nullptr},
      {4, "HPTAB", kTypeDouble, 20, false, s.engine.HPTAB.data(), &s.counts.NHP},
      {4, "RPMTAB", kTypeDouble, 20, false, s.engine.RPMTAB.data(), &s.engine.NRPM},
      {4, "SFCTAB", kTypeDouble, 20, false, s.engine.SFCTAB.data(), &s.counts.NSFC},
      {4, "VELTAB", kTypeDouble, 30, false, s.prop.VELTAB.data(), &s.prop.NVEL},
      {4, "HPVTAB", kTypeDouble, 30, false, s.prop.HPVTAB.data(), &s.counts.NHPV},
      {5, "STA", kTypeDouble, 17, false, s.prop.STA.data(), &s.counts.NSTA},
      {5, "CHORD", kTypeDouble, 17, false, s.prop.CHORD.data(), &s.counts.NCHORD},
      {5, "TOC", kTypeDouble, 17, false, s.prop.TOC.data(), &s.counts.NTOC},
      {6, "HUBDIAM", kTypeDouble, 1, true, &s.shop.HUBDIAM, nullptr},
      {6, "HUBTHK", kTypeDouble, 1, true, &s.shop.HUBTHK, nullptr},
      {6, "BORE", kTypeDouble, 1, true, &s.shop.BORE, nullptr},
      {6, "BOLTCIR", kTypeDouble, 1, true, &s.shop.BOLTCIR, nullptr},
      {6, "NBOLT", kTypeInteger, 1, true, &s.shop.NBOLT, nullptr},
      {6, "BOLTDIA", kTypeDouble, 1, true, &s.shop.BOLTDIA, nullptr},
      {6, "LAMTHK", kTypeDouble, 1, true, &s.shop.LAMTHK, nullptr},
      {6, "WOODRHO", kTypeDouble, 1, true, &s.shop.WOODRHO, nullptr},
      {6, "WOODMOR", kTypeDouble, 1, true, &s.shop.WOODMOR, nullptr},
      {6, "WOODCMP", kTypeDouble, 1, true, &s.shop.WOODCMP, nullptr},
      {6, "SAFETY", kTypeDouble, 1, true, &s.shop.SAFETY, nullptr},
      {6, "LEFTHND", kTypeLogical, 1, true, &s.shop.LEFTHND, nullptr},
      {6, "PUSHER", kTypeLogical, 1, true, &s.shop.PUSHER, nullptr},
      {6, "STLMM", kTypeLogical, 1, true, &s.shop.STLMM, nullptr},
  };
  ASSERT_EQ(schema.groups().size(), 6u);
  EXPECT_EQ(schema.groups()[0].name.trimmed(), "CONTROL");
  EXPECT_EQ(schema.groups()[1].name.trimmed(), "DESVAR");
  EXPECT_EQ(schema.groups()[2].name.trimmed(), "LIMITS");
  EXPECT_EQ(schema.groups()[3].name.trimmed(), "TABLES");
  EXPECT_EQ(schema.groups()[4].name.trimmed(), "BLADE");
  EXPECT_EQ(schema.groups()[5].name.trimmed(), "SHOP");
  // This has to be a fatal check, because the loop below uses one index for both lists and would
  // run past the end of the shorter one.
  ASSERT_EQ(schema.variables().size(), std::size(rows));
  for (std::size_t k = 0; k < std::size(rows); ++k) {
    const Variable& v = schema.variables()[k];
    const Row& r = rows[k];
    EXPECT_EQ(v.NAME.trimmed(), r.name) << "declaration " << k + 1;
    EXPECT_EQ(v.group, r.group) << r.name;
    EXPECT_EQ(v.type(), r.type) << r.name;
    EXPECT_EQ(v.NIMAX, r.nimax) << r.name;
    EXPECT_EQ(v.NJMAX, 1) << r.name;
    EXPECT_EQ(v.scalar, r.scalar) << r.name;
    EXPECT_EQ(v.data, r.data) << r.name;
    // A null count in the table means that the variable's count pointer is not compared, so the
    // test demands nothing of it for scalars.
    if (r.count != nullptr) {
      EXPECT_EQ(v.NI, r.count) << r.name;
    }
  }
}

// A directory of its own for the files a run writes (typed inputs are
// saved there), removed with it.
struct ScratchDirectory {
  ScratchDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "helixor-schema-XXXXXX").string();
    // If no directory can be made, path stays empty, and the destructor then removes nothing.
    if (mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    // The overload taking an error code reports failure without throwing, which matters because an
    // exception leaving a destructor ends the program.
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

// Reads INPUT (after its title line) through DEMOIN with the keys typed.
struct InputRun {
  explicit InputRun(const std::string& input, const std::string& keys = "")
      : keyboard(keys), file(input), units(keyboard, console, false, scratch.path) {
    units.attach_input(Units::kInput, file);
    units.attach_output(Units::kOutput, out);
  }
  // Members are built in the order declared here, whatever the constructor's list says. scratch,
  // keyboard, file and console must therefore stay above units, which is built from them. Members
  // are destroyed in reverse order, so the directory is removed only after units is gone.
  ScratchDirectory scratch;
  // The results are left in the members: values in s, the number of input errors in nerr, and the
  // text shown and echoed in console and out.
  SchemaOutcome run() {
    Commander commander(units, s.io);
    return DEMOIN(s, commander, nerr);
  }
  std::istringstream keyboard;
  std::istringstream file;
  std::ostringstream console;
  std::ostringstream out;
  Units units;
  DesignState s;
  std::int32_t nerr = 0;
};

TEST(DemoinTest, SetsTheDiameterAndPitchLimits) {
  InputRun r(" EOF\n");
  ASSERT_EQ(r.run(), SchemaOutcome::kRun);
  // The file assigns nothing, so these four values come from DEMOIN itself and not from the input.
  EXPECT_EQ(r.s.limits.diam_lower, 40.0);
  EXPECT_EQ(r.s.limits.diam_upper, 80.0);
  EXPECT_EQ(r.s.limits.pitch_lower, 30.0);
  EXPECT_EQ(r.s.limits.pitch_upper, 120.0);
  EXPECT_EQ(r.s.limits.aftot_lower, 140.0);  // untouched
}

TEST(DemoinTest, InputFileValuesReachTheDesignState) {
  // The text mixes the accepted forms: several assignments on a line, a list that ends where the
  // next name begins, whole numbers for double variables, and a remark after an exclamation mark.
  // IOPT= 2 3 NPAYOFF= 3 thus gives IOPT two values and leaves the last 3 to NPAYOFF.
  InputRun r(
      "CONTROL\n"
      "IOPT= 2 3 NPAYOFF= 3\n"
      "DESVAR\n"
      "DIAM= 60. PITCH= 48 ALT= 8500. ! cruise\n"
      "NB= 0 ADRAG= 1.5 RPMREF= 2600 TDMAX= 0.02\n"
      "TABLES\n"
      "RPMTAB= 1000 1500 2000 2500 2700\n"
      "HPTAB= 20 45 60 75 80\n"
      "SFCTAB= 0.9 0.8 0.7 0.6\n"
      "EOF\n");
  ASSERT_EQ(r.run(), SchemaOutcome::kRun);
  EXPECT_EQ(r.nerr, 0);
  EXPECT_EQ(r.console.str().find("MAIN MENU"), std::string::npos);  // no menu after EOF
  EXPECT_EQ(r.s.run.NIOPT, 2);
  // The tables are indexed from 1 through the call operator, so IOPT(1) is the first value read.
  EXPECT_EQ(r.s.run.IOPT(1), 2);
  EXPECT_EQ(r.s.run.IOPT(2), 3);
  EXPECT_EQ(r.s.run.NPAYOFF, 3);
  EXPECT_EQ(r.s.prop.DIAM, 60.0);
  EXPECT_EQ(r.s.prop.PITCH, 48.0);
  EXPECT_EQ(r.s.prop.ADRAG, 1.5);
  EXPECT_EQ(r.s.prop.RPMREF, 2600.0);
  EXPECT_EQ(r.s.airfoil.TDMAX, 0.02);
  EXPECT_EQ(r.s.prop.NB, 0);
  EXPECT_EQ(r.s.prop.NNB, 1);  // NB=0 stores one value
  EXPECT_EQ(r.s.engine.NRPM, 5);
  EXPECT_EQ(r.s.counts.NHP, 5);
  EXPECT_EQ(r.s.counts.NSFC, 4);  // a different count is input preparation's to report
  EXPECT_EQ(r.s.engine.RPMTAB(5), 2700.0);
  EXPECT_EQ(r.s.engine.SFCTAB(4), 0.6);
}

TEST(DemoinTest, TheFullInputSetReachesTheDesignState) {
  InputRun r(
      "CONTROL\n"
      "NOSTAT= .T. TURBO= .T.\n"
      "DESVAR\n"
      "GEAR= 2.43 ALTCRT= 12000. VELREF= 150. TPMACH= 0.8 ALTS= 4000.\n"
      "LIMITS\n"
      "DIAMLO= 50 DIAMHI= 66 PITCHLO= 40 PITCHHI= 90 AFTOTLO= 150 AFTOTHI= 400\n"
      "AFBMAX= 120 RPMRRQ= 2300 THRRQD= 300 HPRRQD= 80\n"
      "TABLES\n"
      "VELTAB= 0 100 200 HPVTAB= 1.0 1.02 1.05\n"
      "BLADE\n"
      "STA= .25 .5 .75 1. CHORD= 5 6 4 2 TOC= .3 .18 .14 .1\n"
      "EOF\n");
  ASSERT_EQ(r.run(), SchemaOutcome::kRun);
  EXPECT_EQ(r.nerr, 0);
  const DesignState& s = r.s;
  EXPECT_TRUE(s.payoff.NOSTAT);
  EXPECT_TRUE(s.payoff.TURBO);
  EXPECT_EQ(s.prop.GEAR, 2.43);
  EXPECT_EQ(s.prop.ALTCRT, 12000.0);
  EXPECT_EQ(s.prop.VELREF, 150.0);
  EXPECT_EQ(s.prop.TPMACH, 0.8);
  EXPECT_EQ(s.statics.ALTS, 4000.0);
  // The limits given replace those the schema sets before reading.
  EXPECT_EQ(s.limits.diam_lower, 50.0);
  EXPECT_EQ(s.limits.diam_upper, 66.0);
  EXPECT_EQ(s.limits.pitch_lower, 40.0);
  EXPECT_EQ(s.limits.pitch_upper, 90.0);
  EXPECT_EQ(s.limits.aftot_lower, 150.0);
  EXPECT_EQ(s.limits.aftot_upper, 400.0);
  EXPECT_EQ(s.limits.AFBMAX, 120.0);
  EXPECT_EQ(s.limits.RPMRRQ, 2300.0);
  EXPECT_EQ(s.limits.THRRQD, 300.0);
  EXPECT_EQ(s.limits.HPRRQD, 80.0);
  EXPECT_EQ(s.prop.NVEL, 3);
  EXPECT_EQ(s.counts.NHPV, 3);
  EXPECT_EQ(s.prop.HPVTAB(3), 1.05);
  // Each list sets its own count to the number of values given. STA= .25 .5 .75 1. makes NSTA 4
  // and puts 0.75 in STA(3).
  EXPECT_EQ(s.counts.NSTA, 4);
  EXPECT_EQ(s.counts.NCHORD, 4);
  EXPECT_EQ(s.counts.NTOC, 4);
  EXPECT_EQ(s.prop.STA(3), 0.75);
  EXPECT_EQ(s.prop.CHORD(2), 6.0);
  EXPECT_EQ(s.prop.TOC(4), 0.1);
}

// VALU lists the new groups' inputs with their defaults.
TEST(DemoinTest, TheNewGroupsAreListed) {
  // The file lists LIMITS only. The other two groups are named and listed from the keyboard, and
  // the RUN typed last ends the input.
  InputRun r("LIMITS\nVALU\n", "BLADE\nVALU\n\nCONTROL\nVALU\n\nRUN\n");
  ASSERT_EQ(r.run(), SchemaOutcome::kRun);
  const std::string shown = r.console.str();
  // DIAMLO shows the 40 that DEMOIN sets before reading, the others what the design state starts
  // with. Each text is only the beginning of a line, so values further along in STA and TOC are
  // not checked.
  for (const char* line : {
           "  DIAMLO          =         40.00000000000000",
           "  AFTOTHI         =         1100.000000000000",
           "  HPRRQD          =         0.000000000000000",
           "  NOSTAT          =         F",
           "  STA             =        0.2000000000000000            0.3000000000000000",
           "  TOC             =        0.5365000000000000            0.3194000000000000",
       }) {
    EXPECT_NE(shown.find(line), std::string::npos) << line << "\n" << shown;
  }
}

// VALU lists the current group's variables, one listing each and in their
// order, and nothing else: every line up to its END line is a variable's or
// a continuation, and nothing stands between the group's menu and it.
TEST(DemoinTest, ValuListsOnlyTheCurrentGroupsVariables) {
  // A group to list and the names its listing must show, in order.
  struct Case {
    const char* group;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"CONTROL",
       {"IOPT", "NPAYOFF", "NOSTAT", "TURBO", "NOPERF", "NOCHECK", "MODEL", "UNITS", "ALTUNIT",
        "VELUNIT", "PROPUNIT"}},
      {"DESVAR",
       {"ADRAG", "ALT", "DIAM", "NB", "PITCH", "RPMREF", "TDMAX", "GEAR", "ALTCRT", "VELREF",
        "TPMACH", "ALTS", "WEIGHT", "SPAN", "EOSW", "VSTALL", "MUROLL"}},
  };
  for (const Case& c : cases) {
    // The file is empty, so the whole session is typed: the 4 and the empty line get past the main
    // menu, and the lines after them are read as commands.
    InputRun r("", std::string("4\n\n") + c.group + "\nVALU\nRUN\n");
    ASSERT_EQ(r.run(), SchemaOutcome::kRun) << c.group;
    // A newline is put in front so that a search starting with one can also match the very first
    // line.
    std::string shown(1, '\n');
    shown += r.console.str();
    // A listing line starts with two blanks and a menu row with three, so this search passes over
    // the menu and finds the first variable's listing.
    const std::size_t from = shown.find("\n  " + c.names.front() + " ");
    const std::size_t end = shown.find("\n                END\n", from);
    ASSERT_NE(from, std::string::npos) << c.group << "\n" << shown;
    ASSERT_NE(end, std::string::npos) << c.group << "\n" << shown;
    // Naming the group at the keyboard showed its menu; after the menu's
    // last row and its empty line the listing starts at once.
    const std::size_t last_row = shown.rfind("   " + c.names.back() + " ", from);
    ASSERT_NE(last_row, std::string::npos) << c.group << "\n" << shown;
    // The first newline after last_row ends that row, and the next character is the newline of the
    // empty line. The listing's search text begins with that same newline, so the positions are
    // equal only when nothing stands between.
    EXPECT_EQ(from, shown.find('\n', last_row) + 1) << c.group << "\n" << shown;
    std::istringstream listing(shown.substr(from + 1, end - from - 1));
    std::vector<std::string> listed;
    for (std::string line; std::getline(listing, line);) {
      // A listing line has two blanks, a name field of 16 columns and an equals sign, 19 columns
      // in all. A line that is blank that far carries on the values of the variable above it.
      if (line.rfind(std::string(19, ' '), 0) == 0) continue;  // continuation
      if (!line.empty() && line[0] != ' ') continue;           // a text value on its own line
      ASSERT_EQ(line.substr(0, 2), "  ") << c.group << ": " << line;
      ASSERT_EQ(line.substr(18, 1), "=") << c.group << ": " << line;
      std::string name = line.substr(2, 16);
      // Only the padding after the name is cut. For a blank field the search gives npos, and
      // adding 1 wraps it to 0, which leaves an empty name.
      name.erase(name.find_last_not_of(' ') + 1);
      listed.push_back(name);
    }
    EXPECT_EQ(listed, c.names) << c.group;
    // The input echo holds the commands read and nothing of the listing.
    EXPECT_EQ(r.out.str(), std::string(" ") + c.group + "\n VALU\n RUN\n") << c.group;
  }
}

// The workshop's group, last of all: every input reaches s.shop, the others
// keep their defaults.
TEST(DemoinTest, ShopValuesReachTheDesignState) {
  InputRun r(
      "SHOP\n"
      "HUBDIAM= 7.25 HUBTHK= 5 BORE= 2.125 BOLTCIR= 5.5 NBOLT= 8 BOLTDIA= 0.5\n"
      "LAMTHK= 0.625 WOODRHO= 44 WOODMOR= 15300 WOODCMP= 7440 SAFETY= 5\n"
      "LEFTHND= .T. PUSHER= .T.\n"
      "EOF\n");
  ASSERT_EQ(r.run(), SchemaOutcome::kRun);
  EXPECT_EQ(r.nerr, 0);
  const ShopInputs& shop = r.s.shop;
  EXPECT_EQ(shop.HUBDIAM, 7.25);
  EXPECT_EQ(shop.HUBTHK, 5.0);
  EXPECT_EQ(shop.BORE, 2.125);
  EXPECT_EQ(shop.BOLTCIR, 5.5);
  EXPECT_EQ(shop.NBOLT, 8);
  EXPECT_EQ(shop.BOLTDIA, 0.5);
  EXPECT_EQ(shop.LAMTHK, 0.625);
  EXPECT_EQ(shop.WOODRHO, 44.0);
  EXPECT_EQ(shop.WOODMOR, 15300.0);
  EXPECT_EQ(shop.WOODCMP, 7440.0);
  EXPECT_EQ(shop.SAFETY, 5.0);
  EXPECT_TRUE(shop.LEFTHND);
  EXPECT_TRUE(shop.PUSHER);
  // 52 is the diameter the design state starts with, so reading the workshop's inputs has not
  // touched another group.
  EXPECT_EQ(r.s.prop.DIAM, 52.0);
  // A SHOP name under another group is not recognised.
  InputRun other("DESVAR\nHUBDIAM= 7\nEOF\n");
  ASSERT_EQ(other.run(), SchemaOutcome::kRun);
  // The unknown name counts as one error and its value adds no second one. The run still goes
  // ahead, with HUBDIAM at its starting 6.5.
  EXPECT_EQ(other.nerr, 1);
  EXPECT_EQ(other.s.shop.HUBDIAM, 6.5);
}

TEST(DemoinTest, WithoutNbTheBladeCountStaysUnset) {
  InputRun r("DESVAR\nDIAM= 58\nRUN\n");
  ASSERT_EQ(r.run(), SchemaOutcome::kRun);
  // A count of 0 is how later code can tell that NB was not given, as opposed to NB= 0, which
  // stores a value and makes the count 1.
  EXPECT_EQ(r.s.prop.NNB, 0);
  EXPECT_EQ(r.s.prop.DIAM, 58.0);
}

TEST(DemoinTest, InputEndingAfterAGroupNameShowsTheMenu) {
  // The semicolon closes the value before the file ends, and neither RUN nor EOF follows, so the
  // main menu comes up and the typed 0 quits.
  InputRun r("DESVAR\nDIAM= 58 ;\n", "0\n");
  EXPECT_EQ(r.run(), SchemaOutcome::kQuit);
  EXPECT_NE(r.console.str().find("INPUT COMMANDER MAIN MENU"), std::string::npos);
  // Quitting does not undo what was already read.
  EXPECT_EQ(r.s.prop.DIAM, 58.0);
}

TEST(DemoinTest, FileErrorsAreCountedForTheRun) {
  // The value is a six followed by the letter O, which is not a number. The error is counted in
  // nerr for the caller, while the outcome stays a run.
  InputRun r("DESVAR\nDIAM= 6O\nEOF\n");
  ASSERT_EQ(r.run(), SchemaOutcome::kRun);
  EXPECT_EQ(r.nerr, 1);
}

// Every declared variable has a definition entry, every entry belongs to a
// declared variable.
TEST(SchemaTest, EveryInputHasADefinition) {
  DesignState s;
  Schema schema;
  declare_program_inputs(schema, s);
  int entries = 0;
  for (std::string_view line : kDefinitionTable) {
    EXPECT_LE(line.size(), 76u) << line;
    // A line with eight leading blanks continues the entry above it, and any other line begins a
    // new one.
    if (line.substr(0, 8) != "        ") ++entries;
  }
  // Taken with the lookups below, equal totals prove a one-to-one match: each declared name is
  // found, so an entry that is left over or doubled would make the total too large.
  EXPECT_EQ(entries, static_cast<int>(schema.variables().size()));
  for (const Variable& v : schema.variables()) {
    EXPECT_TRUE(find_definition(kDefinitionTable, v.NAME.trimmed()).found()) << v.NAME.trimmed();
  }
}

// INPUT.DEF for the program's schema, written by walking its declarations
// in order, matches the golden file line by line.
TEST(SchemaTest, DefinitionsFileMatchesTheGoldenFile) {
  std::string pattern = (fs::temp_directory_path() / "helixor-schema-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  fs::path dir = pattern;
  {
    std::istringstream kb;
    std::ostringstream console;
    Units units(kb, console, false, dir.string());
    DesignState s;
    Schema schema;
    declare_program_inputs(schema, s);
    DefinitionsWriter writer;
    // The file has to be begun before DEFINN writes to it. The same writer is passed to each call
    // up to finish_definitions_file, and the order of the calls is the order of the text: title
    // page, then each group's header followed by its variables.
    ASSERT_TRUE(begin_definitions_file(units, writer));
    DEFINN(units, writer, "", DefinitionKind::kTitlePage);
    for (const Group& g : schema.groups()) {
      DEFINN(units, writer, g.name.trimmed(), DefinitionKind::kGroupHeader);
      for (int k = 0; k < g.count; ++k) {
        // A group's variables lie together in the schema's list, starting at index first. CONTROL
        // has 11, so DESVAR starts at index 11 and its 17 variables run up to index 27.
        const Variable& v = schema.variables()[static_cast<std::size_t>(g.first + k)];
        DEFINN(units, writer, v.NAME.trimmed(), DefinitionKind::kVariable);
      }
    }
    finish_definitions_file(units, writer, Units::kConsole);
    // Each declared name must have had a definition to write, so the count of missing ones stays
    // at 0 and the console shows no warning.
    EXPECT_EQ(writer.missing, 0);
    EXPECT_EQ(console.str().find("WARNING"), std::string::npos);
  }
  std::vector<std::string> golden =
      read_lines(fs::path(HELIXOR_TEST_DATA) / "input/INPUT.DEF.golden");
  std::vector<std::string> written = read_lines(dir / "INPUT.DEF");
  // Equal lengths are required first because the loop indexes both files by the same line.
  ASSERT_EQ(written.size(), golden.size());
  for (std::size_t k = 0; k < golden.size(); ++k) {
    EXPECT_EQ(written[k], golden[k]) << "line " << k + 1;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace helixor

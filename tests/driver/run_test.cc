// The program's start-up and closing paths, run as a process.
#include "driver/run.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "driver/program_runner.h"
#include "support/interrupt.h"
#include "support/run_stop.h"
#include "support/units.h"

namespace helixor {
namespace {

using testing::ProgramRunner;

TEST(ProgramRunTest, MissingInputIsReportedAndExitsTwo) {
  ProgramRunner program("missing_input");
  EXPECT_EQ(program.run(), 2);
  std::string output = program.file("OUTPUT");
  // The message as ever, then plain words: what was not found, and where
  // examples of the file are.
  const std::string head =
      "\n *** INPUT FILE NOT ASSIGNED ***\n No file named INPUT was found in " +
      std::filesystem::canonical(program.dir()).string() + ".\n";
  EXPECT_EQ(output.substr(0, head.size()), head);
  EXPECT_NE(output.find(" Write one (a title line, then the inputs), or copy one from "),
            std::string::npos);
  EXPECT_NE(output.find("; see the README.\nELAPSED TIME="), std::string::npos);
  EXPECT_NE(output.find("ELAPSED TIME="), std::string::npos);
  EXPECT_NE(output.find(" SEC\n"), std::string::npos);
  EXPECT_NE(program.file("console.txt").find("*** INPUT FILE NOT ASSIGNED ***"), std::string::npos);
}

TEST(ProgramRunTest, EmptyInputIsReportedAndExitsTwo) {
  ProgramRunner program("empty_input");
  program.write_file("INPUT", "");
  EXPECT_EQ(program.run(), 2);
  EXPECT_NE(program.file("OUTPUT").find(" *** INPUT FILE NOT ASSIGNED ***\n The file INPUT in "),
            std::string::npos);
  EXPECT_NE(program.file("OUTPUT").find(" is empty.\n"), std::string::npos);
}

TEST(ProgramRunTest, OutputThatCannotBeCreatedExitsOne) {
  // A directory named OUTPUT blocks the file even for root, as a read-only
  // directory does for anyone else; so does one named RESULT.JSON, which
  // the run neither removes nor replaces. The console's last line ends.
  ProgramRunner program("blocked_output");
  std::filesystem::create_directories(program.dir() / "OUTPUT");
  std::filesystem::create_directories(program.dir() / "RESULT.JSON");
  program.write_file("INPUT", "TITLE\n");
  EXPECT_EQ(program.run(), 1);
  EXPECT_NE(program.file("stderr.txt").find("OUTPUT"), std::string::npos);
  const std::string console = program.file("console.txt");
  EXPECT_NE(console.find("RESULT.JSON NOT WRITTEN"), std::string::npos) << console;
  ASSERT_FALSE(console.empty());
  EXPECT_EQ(console.back(), '\n');
  EXPECT_TRUE(std::filesystem::is_directory(program.dir() / "RESULT.JSON"));
}

TEST(ProgramRunTest, OutputLostOnAFullDiskExitsOne) {
  // Files limited to 1 KB stand for a full disk: OUTPUT is cut short.
  ProgramRunner program("full_disk");
  program.write_file("INPUT", "TITLE\nDESVAR\nRPMREF= 2600.\nEOF\n");
  EXPECT_EQ(program.run("", "--batch", "trap '' XFSZ; ulimit -f 2;"), 1);
  EXPECT_NE(program.file("stderr.txt").find("writing the file OUTPUT failed"), std::string::npos);
}

TEST(ProgramRunTest, TitleIsCutOrPaddedToEightyCharacters) {
  struct Case {
    std::string title;
    std::string written;
  };
  const Case cases[] = {
      {"SHORT TITLE", " SHORT TITLE" + std::string(69, ' ')},
      {std::string(100, 'T'), " " + std::string(80, 'T')},
  };
  for (const auto& c : cases) {
    ProgramRunner program("title");
    program.write_file("INPUT", c.title + "\nDESVAR\nRPMREF= 2600.\nEOF\n");
    EXPECT_EQ(program.run(), 0);
    auto lines = program.lines("OUTPUT");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], c.written);
  }
}

}  // namespace
}  // namespace helixor

namespace helixor {
namespace {

// The shop drawings follow the final design only when it is reported with
// its airfoil coordinates.
TEST(ProgramRunTest, BladeDrawingsOnlyForAFinalDesignWithCoordinates) {
  struct Case {
    const char* name;
    const char* input;
    int status;
    bool drawings;
  };
  const Case cases[] = {
      {"analysis with coordinates", "T\nDESVAR\nRPMREF= 2600. TDMAX= .015\nEOF\n", 0, true},
      {"analysis without coordinates", "T\nDESVAR\nRPMREF= 2600.\nEOF\n", 0, false},
      {"optimised with coordinates",
       "T\nCONTROL\nIOPT= 3 NPAYOFF= 1\nDESVAR\nRPMREF= 2600. TDMAX= .015\nEOF\n", 0, true},
      {"run ended by input errors", "T\nDESVAR\nTDMAX= .015\nEOF\n", 2, false},
  };
  for (const auto& c : cases) {
    testing::ProgramRunner program("drawings");
    program.write_file("INPUT", c.input);
    EXPECT_EQ(program.run(), c.status) << c.name;
    EXPECT_EQ(std::filesystem::exists(program.dir() / "BLADE.PDF"), c.drawings) << c.name;
    for (const char* name :
         {"BLADE_STATIONS.CSV", "BLADE_SECTIONS.CSV", "BLADE_LAYERS.CSV", "BLADE.STL"}) {
      EXPECT_EQ(std::filesystem::exists(program.dir() / name), c.drawings) << c.name << name;
    }
    bool noted =
        program.file("console.txt").find("BLADE DRAWINGS WRITTEN: BLADE.PDF") != std::string::npos;
    EXPECT_EQ(noted, c.drawings) << c.name;
    if (c.drawings) {
      // The CSV's station rows carry the chords the report printed.
      std::string csv = program.file("BLADE_STATIONS.CSV");
      EXPECT_EQ(csv.rfind("station,fraction,radius_in,chord_in", 0), 0u) << c.name;
    }
  }
}

// Serves INPUT in two pieces and notes a SIGTERM as the second is read, as
// a signal arriving while the input is read would.
class InterruptingInput : public std::streambuf {
 public:
  InterruptingInput(std::string first, std::string second)
      : first_(std::move(first)), second_(std::move(second)) {
    setg(first_.data(), first_.data(), first_.data() + first_.size());
  }

 protected:
  int_type underflow() override {
    if (served_second_) return traits_type::eof();
    served_second_ = true;
    note_interrupt(SIGTERM);
    setg(second_.data(), second_.data(), second_.data() + second_.size());
    return traits_type::to_int_type(second_[0]);
  }

 private:
  std::string first_;
  std::string second_;
  bool served_second_ = false;
};

// A signal received while a run reads its input, evaluates or writes is
// acted on there, in batch use too (where no keyboard read would see it):
// the run stops with the signal's status instead of reporting an analysis.
TEST(ProgramRunTest, InterruptDuringAnAnalysisStopsTheRun) {
  testing::ProgramRunner program("interrupted_analysis");
  InterruptingInput pieces("T\nDESVAR\nRPMREF= 2600. TDMAX= .015\n", "EOF\n");
  std::istream input(&pieces);
  std::istringstream keyboard;
  std::ostringstream console;
  std::ostringstream output;
  Units units(keyboard, console, false, program.dir().string());
  units.set_batch();
  units.attach_input(Units::kInput, input);
  units.attach_output(Units::kOutput, output);
  const int status = run(units);
  note_interrupt(0);
  EXPECT_EQ(status, 143);
  EXPECT_NE(output.str().find(" *** RUN INTERRUPTED BY SIGTERM"), std::string::npos)
      << output.str();
  EXPECT_EQ(output.str().find(" PAYOFF="), std::string::npos);
  const nlohmann::json result = nlohmann::json::parse(program.file("RESULT.JSON"));
  EXPECT_EQ(result.at("exit_status"), 143);
  EXPECT_FALSE(std::filesystem::exists(program.dir() / "BLADE.PDF"));
}

// The run hands on the notes it printed, line for line, for callers that
// report the result in another form; a run without notes hands on none.
TEST(ProgramRunTest, SummaryListsTheNotesAsPrinted) {
  struct Case {
    const char* name;
    const char* input;
    std::vector<std::string> first_lines;  // of the notes, without the leading blank
  };
  const Case cases[] = {
      {"mpg optimum at its limits",
       "T\nCONTROL\nIOPT= 2 4 NPAYOFF= 3\nDESVAR\nRPMREF= 2600.\nEOF\n",
       {"*** NOTE: DIAM ended", "*** NOTE: RPM ended", "*** NOTE: The final diameter"}},
      {"sound analysis", "T\nDESVAR\nRPMREF= 2600.\nEOF\n", {}},
  };
  for (const auto& c : cases) {
    testing::ProgramRunner program("summary_notes");
    std::istringstream keyboard;
    std::ostringstream console;
    std::istringstream input(c.input);
    std::ostringstream output;
    Units units(keyboard, console, false, program.dir().string());
    units.attach_input(Units::kInput, input);
    units.attach_output(Units::kOutput, output);
    RunSummary summary;
    ASSERT_EQ(run(units, &summary), 0) << c.name;
    // The outcome of an optimisation comes with the summary, and only then.
    ASSERT_EQ(summary.optimiser.has_value(), summary.optimised) << c.name;
    if (summary.optimiser) {
      EXPECT_GT(summary.optimiser->iterations, 0) << c.name;
      EXPECT_NE(summary.optimiser->stop, SqpStop::kNotStarted) << c.name;
    }

    // Every line of the summary stands on OUTPUT with its leading blank, in
    // the same order, and the notes open where the summary says.
    const std::string text = output.str();
    std::size_t at = 0;
    std::vector<std::string> firsts;
    for (const std::string& line : summary.notes) {
      const std::size_t found = text.find("\n " + line + "\n", at);
      ASSERT_NE(found, std::string::npos) << c.name << ": " << line;
      at = found + 1;
      if (line.rfind("*** ", 0) == 0) firsts.push_back(line);
    }
    ASSERT_EQ(firsts.size(), c.first_lines.size()) << c.name;
    for (std::size_t i = 0; i < firsts.size(); ++i) {
      EXPECT_EQ(firsts[i].rfind(c.first_lines[i], 0), 0u) << c.name << ": " << firsts[i];
    }
    // Nothing of a note is left out of the summary (the remarks under the
    // full-throttle table that follows the notes are the table's own).
    std::size_t printed = 0;
    const std::string notes = text.substr(0, text.find("\n FULL-THROTTLE PERFORMANCE AT"));
    for (std::size_t p = notes.find("\n *** NOTE: "); p != std::string::npos;
         p = notes.find("\n *** NOTE: ", p + 1)) {
      ++printed;
    }
    EXPECT_EQ(printed, c.first_lines.size()) << c.name;
  }
}

// A stop deep in a run (here an interrupt noted before the optimiser's
// first evaluation) comes back to run() as its status: OUTPUT says why and
// ends with the elapsed time, RESULT.JSON records the stop, and the process
// goes on, so that the next run in it runs whole.
TEST(ProgramRunTest, StopComesBackToRunAndTheProcessGoesOn) {
  const char* const kInput = "T\nCONTROL\nIOPT= 2 4 NPAYOFF= 3\nDESVAR\nRPMREF= 2600.\nEOF\n";
  struct Case {
    int signal;
    int status;
  };
  const Case cases[] = {{SIGINT, 130}, {0, 0}};
  for (const Case& c : cases) {
    testing::ProgramRunner program("stop_value");
    std::istringstream keyboard;
    std::ostringstream console;
    std::istringstream input(kInput);
    std::ostringstream output;
    Units units(keyboard, console, false, program.dir().string());
    units.set_batch();
    units.attach_input(Units::kInput, input);
    units.attach_output(Units::kOutput, output);
    note_interrupt(c.signal);
    const int status = run(units);
    note_interrupt(0);
    EXPECT_EQ(status, c.status) << c.signal;
    const nlohmann::json result =
        nlohmann::json::parse(program.file("RESULT.JSON"), nullptr, false);
    ASSERT_FALSE(result.is_discarded()) << c.signal;
    EXPECT_EQ(result["exit_status"], c.status);
    const std::string text = output.str();
    const std::size_t closing = text.rfind("\nELAPSED TIME=");
    ASSERT_NE(closing, std::string::npos) << c.signal;
    if (c.signal != 0) {
      // The stop's line is the last before the closing one.
      const std::string why = " *** RUN INTERRUPTED BY SIGINT: OUTPUT HOLDS THE RUN UP TO HERE ***";
      ASSERT_GE(closing, why.size()) << text;
      EXPECT_EQ(text.substr(closing - why.size(), why.size()), why) << text;
      EXPECT_EQ(text.find(" >>>> INITIAL DESIGN:"), std::string::npos);
      EXPECT_EQ(result["outcome"], "stopped");
      EXPECT_EQ(result["messages"],
                nlohmann::json::array(
                    {"*** RUN INTERRUPTED BY SIGINT: OUTPUT HOLDS THE RUN UP TO HERE ***"}));
      EXPECT_NE(console.str().find("*** RUN INTERRUPTED BY SIGINT"), std::string::npos);
    } else {
      EXPECT_EQ(result["outcome"], "optimised");
      EXPECT_NE(text.find(" >>>> OPTIMIZED DESIGN:"), std::string::npos);
    }
  }
}

std::string command_output(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
    pclose(pipe);
  }
  return text;
}

// The workshop's inputs reach the files: a left-hand pusher with 1-inch
// boards on a 6-inch hub.
TEST(ProgramRunTest, ShopInputsShapeTheShopFiles) {
  ProgramRunner program("shop_inputs");
  program.write_file("INPUT",
                     "T\nDESVAR\nRPMREF= 2600. TDMAX= .015\n"
                     "SHOP\nLEFTHND= .T. PUSHER= .T. HUBDIAM= 6.0 LAMTHK= 1.0\nEOF\n");
  EXPECT_EQ(program.run(), 0);
  const std::string console = program.file("console.txt");
  EXPECT_NE(console.find("BLADE DRAWINGS WRITTEN: BLADE.PDF ("), std::string::npos) << console;
  EXPECT_NE(console.find(", BLADE_STATIONS.CSV, BLADE_SECTIONS.CSV, BLADE_LAYERS.CSV, BLADE.STL"),
            std::string::npos)
      << console;
  const std::string layers = program.file("BLADE_LAYERS.CSV");
  EXPECT_NE(layers.find("\n1,HUB CENTRE,0.0000,0.0000,1.0000,3.0000,3.0000\n"), std::string::npos)
      << layers.substr(0, 300);
  if (std::system("command -v pdftotext >/dev/null 2>&1") == 0) {
    const std::string pdf = (program.dir() / "BLADE.PDF").string();
    const std::string text = command_output("pdftotext -f 1 -l 1 '" + pdf + "' -");
    EXPECT_NE(text.find("LEFT-HAND: ANTICLOCKWISE SEEN FROM BEHIND"), std::string::npos) << text;
    EXPECT_NE(text.find("PUSHER:"), std::string::npos);
  }
}

// A hub input that makes no hub is an input error, and the run stops after
// input; a hub that reaches the root of the final design leaves out the
// files that need a hub, and the console says why.
TEST(ProgramRunTest, HubThatCannotBeMadeIsReported) {
  {
    ProgramRunner program("bore_too_wide");
    program.write_file("INPUT", "T\nDESVAR\nRPMREF= 2600. TDMAX= .015\nSHOP\nBORE= 5.\nEOF\n");
    EXPECT_EQ(program.run(), 2);
    EXPECT_NE(
        program.file("OUTPUT").find(
            " ***ERROR...   BORE=  5.00000     MUST CLEAR THE BOLT HOLES (BOLTCIR - BOLTDIA)"),
        std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(program.dir() / "BLADE.PDF"));
  }
  {
    ProgramRunner program("hub_past_the_root");
    // A 30-inch propeller: its root station stands 3 in from the centre.
    program.write_file("INPUT", "T\nDESVAR\nDIAM= 30. RPMREF= 2600. TDMAX= .015\nEOF\n");
    EXPECT_EQ(program.run(), 0);
    const std::string console = program.file("console.txt");
    for (const char* name : {"BLADE.PDF", "BLADE_LAYERS.CSV", "BLADE.STL"}) {
      EXPECT_NE(console.find(std::string(name) +
                             " NOT WRITTEN: THE HUB (RADIUS 3.250 IN) REACHES THE ROOT STATION "
                             "(RADIUS 3.000 IN)"),
                std::string::npos)
          << name << "\n"
          << console;
      EXPECT_FALSE(std::filesystem::exists(program.dir() / name)) << name;
    }
    EXPECT_TRUE(std::filesystem::exists(program.dir() / "BLADE_STATIONS.CSV"));
    EXPECT_TRUE(std::filesystem::exists(program.dir() / "BLADE_SECTIONS.CSV"));
  }
}

// Every constraint the model can load at once fits the optimiser: the run
// with all seven rows optimises instead of refusing to start.
TEST(ProgramRunTest, OptimisesWithEveryConstraintRowLoaded) {
  ProgramRunner program("seven_rows");
  program.write_file("INPUT",
                     "SEVEN ROWS\nCONTROL\nIOPT= 2 3 4  NPAYOFF= 2\nDESVAR\n"
                     "RPMREF= 2600.  VELREF= 150.  TPMACH= 0.9\n"
                     "LIMITS\nRPMRRQ= 1500.  THRRQD= 100.  HPRRQD= 30.\nEOF\n");
  ASSERT_EQ(program.run("", "--batch"), 0) << program.file("console.txt");
  const std::string output = program.file("OUTPUT");
  EXPECT_EQ(output.find("exceeds its capacities"), std::string::npos);
  EXPECT_EQ(output.find("IFAIL"), std::string::npos);

  const nlohmann::json result = nlohmann::json::parse(program.file("RESULT.JSON"));
  const nlohmann::json& optimiser = result.at("optimiser");
  EXPECT_EQ(optimiser.at("code"), 0) << optimiser.dump();
  EXPECT_GT(optimiser.at("iterations").get<int>(), 0);

  // The final design's constraint table lists all seven rows.
  const std::size_t table = output.rfind(" SYSTEM CONSTRAINT VALUES:");
  ASSERT_NE(table, std::string::npos);
  const std::string rows = output.substr(table, output.find(" PAYOFF=", table) - table);
  for (const char* row : {"VELREF", "AFBMAX", "HPREQ", "TPMACH", "HPRRQD", "THRRQD", "RPMRRQ"}) {
    EXPECT_NE(rows.find(std::string(" ") + row + " "), std::string::npos) << row << "\n" << rows;
  }
  EXPECT_NE(output.find("NC= 7  NEC= 1", table), std::string::npos);
}

}  // namespace
}  // namespace helixor

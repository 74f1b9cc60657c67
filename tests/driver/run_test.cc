// The program's start-up and closing paths, run as a process.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "driver/program_runner.h"

namespace helixor {
namespace {

using testing::ProgramRunner;

TEST(ProgramRunTest, MissingInputIsReportedAndExitsTwo) {
  ProgramRunner program("missing_input");
  EXPECT_EQ(program.run(), 2);
  std::string output = program.file("OUTPUT");
  EXPECT_EQ(output.substr(0, output.find("ELAPSED")), "\n *** INPUT FILE NOT ASSIGNED ***\n");
  EXPECT_NE(output.find("ELAPSED TIME="), std::string::npos);
  EXPECT_NE(output.find(" SEC\n"), std::string::npos);
  EXPECT_NE(program.file("console.txt").find("*** INPUT FILE NOT ASSIGNED ***"), std::string::npos);
}

TEST(ProgramRunTest, EmptyInputIsReportedAndExitsTwo) {
  ProgramRunner program("empty_input");
  program.write_file("INPUT", "");
  EXPECT_EQ(program.run(), 2);
  EXPECT_NE(program.file("OUTPUT").find(" *** INPUT FILE NOT ASSIGNED ***"), std::string::npos);
}

TEST(ProgramRunTest, OutputThatCannotBeCreatedExitsOne) {
  // A directory named OUTPUT blocks the file even for root.
  ProgramRunner program("blocked_output");
  std::filesystem::create_directories(program.dir() / "OUTPUT");
  program.write_file("INPUT", "TITLE\n");
  EXPECT_EQ(program.run(), 1);
  EXPECT_NE(program.file("stderr.txt").find("OUTPUT"), std::string::npos);
}

TEST(ProgramRunTest, OutputLostOnAFullDiskExitsOne) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  ProgramRunner program("full_disk");
  std::filesystem::create_symlink("/dev/full", program.dir() / "OUTPUT");
  program.write_file("INPUT", "TITLE\nDESVAR\nRPMREF= 2600.\nEOF\n");
  EXPECT_EQ(program.run(), 1);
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
    EXPECT_EQ(std::filesystem::exists(program.dir() / "BLADE.CSV"), c.drawings) << c.name;
    bool noted =
        program.file("console.txt").find("BLADE DRAWINGS WRITTEN: BLADE.PDF") != std::string::npos;
    EXPECT_EQ(noted, c.drawings) << c.name;
    if (c.drawings) {
      // The CSV's station rows carry the chords the report printed.
      std::string csv = program.file("BLADE.CSV");
      EXPECT_EQ(csv.rfind("station,fraction,radius_in,chord_in", 0), 0u) << c.name;
    }
  }
}

}  // namespace
}  // namespace helixor

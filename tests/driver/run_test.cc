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
  EXPECT_NE(program.file("console.txt").find("*** INPUT FILE NOT ASSIGNED ***"),
            std::string::npos);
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

#include "driver/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "driver/program_runner.h"
#include "driver/version.h"

namespace helixor {
namespace {

using testing::ProgramRunner;

struct Parsed {
  ParsedCommandLine result;
  std::string out;
  std::string err;
};

Parsed parse(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "helixor");
  std::vector<const char*> argv;
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  std::ostringstream out;
  std::ostringstream err;
  Parsed parsed;
  parsed.result = parse_command_line(static_cast<int>(argv.size()), argv.data(), out, err);
  parsed.out = out.str();
  parsed.err = err.str();
  return parsed;
}

// Every option, a directory, and the mistakes: each either runs with the
// options it names, or exits at once with 0 (help, version) or 2 (an error
// on standard error, naming what was wrong).
TEST(CommandLineTest, OptionsAndErrors) {
  const std::string dir = std::filesystem::temp_directory_path().string();
  struct Case {
    std::vector<std::string> arguments;
    CommandLineAction action;
    int status;
    bool batch;
    std::string directory;
    std::string out;  // text the standard output must hold
    std::string err;  // text standard error must hold ("" when it must be empty)
  };
  const Case cases[] = {
      {{}, CommandLineAction::kRun, 0, false, ".", "", ""},
      {{"--batch"}, CommandLineAction::kRun, 0, true, ".", "", ""},
      {{dir}, CommandLineAction::kRun, 0, false, dir, "", ""},
      {{"--batch", dir}, CommandLineAction::kRun, 0, true, dir, "", ""},
      {{dir, "--batch"}, CommandLineAction::kRun, 0, true, dir, "", ""},
      {{"--help"},
       CommandLineAction::kExit,
       0,
       false,
       ".",
       "Usage: helixor [OPTIONS] [DIR...]",
       ""},
      {{"-h"}, CommandLineAction::kExit, 0, false, ".", "--batch", ""},
      {{"--version"},
       CommandLineAction::kExit,
       0,
       false,
       ".",
       "helixor " + std::string(kProgramVersion) + "\n",
       ""},
      {{"--bogus"}, CommandLineAction::kExit, 2, false, ".", "", "--bogus"},
      {{"-x", dir}, CommandLineAction::kExit, 2, false, ".", "", "-x"},
      {{"/no/such/directory"}, CommandLineAction::kExit, 2, false, ".", "", "/no/such/directory"},
      {{dir, dir}, CommandLineAction::kExit, 2, false, ".", "", "only with --batch"},
      {{"--batch", dir, dir}, CommandLineAction::kRun, 0, true, dir, "", ""},
      {{"--batch", "-j", "4", dir}, CommandLineAction::kRun, 0, true, dir, "", ""},
      {{"--batch", "-j", "0", dir, dir}, CommandLineAction::kExit, 2, false, ".", "", "-j"},
      {{"--batch", "--jobs", "x", dir}, CommandLineAction::kExit, 2, false, ".", "", "--jobs"},
  };
  for (const Case& c : cases) {
    std::string label;
    for (const std::string& a : c.arguments) label += a + " ";
    Parsed p = parse(c.arguments);
    EXPECT_EQ(p.result.action, c.action) << label;
    if (c.action == CommandLineAction::kExit) {
      EXPECT_EQ(p.result.exit_status, c.status) << label;
    } else {
      EXPECT_EQ(p.result.options.batch, c.batch) << label;
      EXPECT_EQ(p.result.options.directory, c.directory) << label;
    }
    EXPECT_NE(p.out.find(c.out), std::string::npos) << label << "\n" << p.out;
    if (c.err.empty()) {
      EXPECT_EQ(p.err, "") << label;
    } else {
      EXPECT_NE(p.err.find(c.err), std::string::npos) << label << "\n" << p.err;
      EXPECT_EQ(p.err.rfind("helixor: ", 0), 0u) << label << "\n" << p.err;
      EXPECT_NE(p.err.find("--help"), std::string::npos) << label;
      EXPECT_EQ(p.out, "") << label;
    }
  }
}

// Several directories keep their order and their repeats (the run drops
// those); the first is the directory of a one-directory run.
TEST(CommandLineTest, SeveralDirectoriesAndJobs) {
  const std::string dir = std::filesystem::temp_directory_path().string();
  Parsed p = parse({"--batch", dir, "-j", "3", "/", dir});
  ASSERT_EQ(p.result.action, CommandLineAction::kRun) << p.err;
  EXPECT_EQ(p.result.options.directories, (std::vector<std::string>{dir, "/", dir}));
  EXPECT_EQ(p.result.options.directory, dir);
  EXPECT_EQ(p.result.options.jobs, 3);
  EXPECT_EQ(parse({"--batch", dir}).result.options.jobs, 1);
}

TEST(CommandLineTest, HelpNamesEveryOptionAndTheExitStatuses) {
  Parsed p = parse({"--help"});
  for (const char* text : {"--help", "--version", "--batch", "DIR", "--jobs", "Exit status:",
                           "  0  ", "  1  ", "  2  ", "  129, 130, 143  ", "several DIRs"}) {
    EXPECT_NE(p.out.find(text), std::string::npos) << text << "\n" << p.out;
  }
}

// Help says what INPUT looks like, in which units, and where to read on;
// the INPUT it shows runs as it stands.
TEST(CommandLineTest, HelpShowsTheInputLanguageAndARunnableExample) {
  Parsed p = parse({"--help"});
  for (const char* text : {"INPUT is a title line, then inputs by name in groups, in capitals:",
                           "examples/", "README", "Units: lengths in inches", "altitudes",
                           "in feet, speeds in mph", "EOF or\nRUN starts the run"}) {
    EXPECT_NE(p.out.find(text), std::string::npos) << text << "\n" << p.out;
  }
  // The example: the lines indented by two blanks under the form's line.
  std::istringstream lines(p.out.substr(p.out.find("in capitals:\n") + 13));
  std::string example;
  for (std::string line; std::getline(lines, line) && line.rfind("  ", 0) == 0;) {
    example += line.substr(2) + "\n";
  }
  ASSERT_EQ(example.substr(example.size() - 4), "EOF\n") << example;
  ProgramRunner program("help_example");
  program.write_file("INPUT", example);
  EXPECT_EQ(program.run("", "--batch"), 0) << example << program.file("OUTPUT");
  EXPECT_NE(program.file("OUTPUT").find(" THE ANSWER: THE ANALYSED DESIGN"), std::string::npos);
}

// The program itself: a bad option runs nothing and writes nothing; a
// directory argument runs there, not in the current directory.
TEST(CommandLineTest, ProgramHonoursTheCommandLine) {
  ProgramRunner program("command_line");
  program.write_file("INPUT", "TITLE\nDESVAR\nRPMREF= 2600.\nEOF\n");
  EXPECT_EQ(program.run("", "--bogus"), 2);
  EXPECT_NE(program.file("stderr.txt").find("--bogus"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(program.dir() / "OUTPUT"));
  EXPECT_FALSE(std::filesystem::exists(program.dir() / "RESULT.JSON"));

  std::filesystem::create_directories(program.dir() / "design");
  program.write_file("design/INPUT", "IN DIR\nDESVAR\nRPMREF= 2600.\nEOF\n");
  EXPECT_EQ(program.run("", "--batch design"), 0);
  EXPECT_FALSE(std::filesystem::exists(program.dir() / "OUTPUT"));
  EXPECT_EQ(program.file("design/OUTPUT").rfind(" IN DIR", 0), 0u);
  EXPECT_TRUE(std::filesystem::exists(program.dir() / "design" / "RESULT.JSON"));

  EXPECT_EQ(program.run("", "--version"), 0);
  EXPECT_EQ(program.file("console.txt"), "helixor " + std::string(kProgramVersion) + "\n");
}

}  // namespace
}  // namespace helixor

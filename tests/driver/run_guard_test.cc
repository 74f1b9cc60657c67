// A run among hostile surroundings, run as the real program: symbolic links
// planted where it writes, a second run in the same directory, a console
// that goes away, a closed terminal, control characters in the input and
// an input that would write without end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "driver/program_runner.h"

namespace helixor {
namespace {

using testing::ProgramRunner;
namespace fs = std::filesystem;

constexpr const char* kAnalysis = "T\nDESVAR\nRPMREF= 2600.\nEOF\n";
constexpr const char* kKept = "KEEP THIS\n";

// Every file the program writes, planted as a link to a file outside its
// own name: the file linked to is never written, whatever the link.
TEST(RunGuardTest, NoLinkIsFollowedToWriteAFile) {
  struct Case {
    const char* name;
    const char* link;  // the name planted as a link
    std::string input;
    std::string keyboard;
    int status;
  };
  const Case cases[] = {
      {"OUTPUT", "OUTPUT", kAnalysis, "", 1},
      {"INPUT.DEF from menu option 5", "INPUT.DEF", "T\n", "5\n\n0\n", 0},
      {"a fort.N unit", "fort.9", "T\nWRITE= 9\nDESVAR\nRPMREF= 2600.\nEOF\n", "", 0},
      {"a shop file", "BLADE.STL", "T\nDESVAR\nRPMREF= 2600. TDMAX= .015\nEOF\n", "", 0},
      {"RESULT.JSON", "RESULT.JSON", kAnalysis, "", 0},
      {"the old temporary name", "BLADE.STL.part", "T\nDESVAR\nRPMREF= 2600. TDMAX= .015\nEOF\n",
       "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramRunner program("links");
    program.write_file("INPUT", c.input);
    program.write_file("outside", kKept);
    fs::create_symlink(program.dir() / "outside", program.dir() / c.link);
    EXPECT_EQ(program.run(c.keyboard), c.status) << program.file("console.txt");
    EXPECT_EQ(program.file("outside"), kKept);
  }
}

// A directory held by a run is refused by a second one at once: exit 1, a
// console line, and nothing written or removed (the RESULT.JSON there is
// the first run's).
TEST(RunGuardTest, SecondRunInADirectoryRefusesAtOnce) {
  ProgramRunner program("locked");
  program.write_file("INPUT", kAnalysis);
  program.write_file("RESULT.JSON", "{\"first\": true}");
  const int held = ::open((program.dir() / "HELIXOR.LOCK").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(program.run("", "--batch"), 1);
  ::close(held);
  EXPECT_NE(program.file("console.txt")
                .find(" *** ANOTHER HELIXOR RUN IS USING THIS DIRECTORY: NOTHING WAS RUN ***\n"),
            std::string::npos);
  EXPECT_EQ(program.file("RESULT.JSON"), "{\"first\": true}");
  EXPECT_FALSE(fs::exists(program.dir() / "OUTPUT"));
  // Free again: the next run runs.
  EXPECT_EQ(program.run("", "--batch"), 0);
}

// The program with its standard output a pipe whose reader is gone: every
// console write fails, and the run still writes its files.
TEST(RunGuardTest, ConsoleThatGoesAwayLosesNoFile) {
  ProgramRunner program("pipe");
  program.write_file("INPUT", kAnalysis);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ::close(fds[0]);  // no reader at all
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(program.dir().c_str()) != 0) _exit(126);
    dup2(fds[1], STDOUT_FILENO);
    const int null = ::open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDERR_FILENO);
    execl(HELIXOR_EXECUTABLE, HELIXOR_EXECUTABLE, "--batch", static_cast<char*>(nullptr));
    _exit(127);
  }
  ::close(fds[1]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string output = program.file("OUTPUT");
  EXPECT_NE(output.find(" PAYOFF="), std::string::npos);
  EXPECT_NE(output.rfind("ELAPSED TIME="), std::string::npos);
  EXPECT_TRUE(fs::exists(program.dir() / "RESULT.JSON"));
}

// Escape sequences and other control characters of INPUT are shown in caret
// form on the console and in OUTPUT (the title heads the optimised design
// on both); a TAB stays a TAB.
TEST(RunGuardTest, ControlCharactersAreShownVisibly) {
  ProgramRunner program("controls");
  program.write_file("INPUT",
                     "\x1b]0;OWNED\x07TITLE\x1b[2J\x1b[31mRED\tTAB\x01\nCONTROL\n"
                     "IOPT= 3 NPAYOFF= 2\nDESVAR\nRPMREF= 2600.\nEOF\n");
  EXPECT_EQ(program.run("", "--batch"), 0);
  const std::string shown = "^[]0;OWNED^GTITLE^[[2J^[[31mRED\tTAB^A";
  for (const char* name : {"OUTPUT", "console.txt"}) {
    SCOPED_TRACE(name);
    const std::string text = program.file(name);
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    EXPECT_EQ(text.find('\x07'), std::string::npos);
    EXPECT_NE(text.find(shown), std::string::npos) << text.substr(0, 400);
  }
}

// An INPUT of HELP lines, inside the input bound, would copy the help
// screen into OUTPUT without end: OUTPUT stops at its bound and says so.
TEST(RunGuardTest, OutputIsBoundedInAll) {
  ProgramRunner program("flood");
  std::string input = "T\n";
  for (int k = 0; k < 60000; ++k) input += "HELP\n";
  program.write_file("INPUT", input);
  EXPECT_EQ(program.run("", "--batch"), 1);
  const std::string output = program.file("OUTPUT");
  EXPECT_LE(output.size(), 50u * 1024 * 1024 + 4096);
  const std::string stop = " *** OUTPUT HAS REACHED ITS LIMIT OF 52428800 BYTES: RUN STOPPED ***\n";
  const std::size_t at = output.rfind(stop);
  ASSERT_NE(at, std::string::npos) << output.substr(output.size() - 500);
  EXPECT_EQ(output.compare(at + stop.size(), 13, "ELAPSED TIME="), 0);
  EXPECT_NE(program.file("console.txt").find(stop.substr(1)), std::string::npos);
}

}  // namespace
}  // namespace helixor

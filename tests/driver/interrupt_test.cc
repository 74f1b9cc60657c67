// The program interrupted by a real signal while it waits for the keyboard,
// and the program fed an endless input: the record of the run is kept, the
// files are closed, and the run ends with the conventional status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "driver/program_runner.h"

namespace helixor {
namespace {

using testing::ProgramRunner;

// The program started in dir with its standard input the read end of a
// pipe that is kept open, so that it waits at its first pause or menu.
class WaitingProgram {
 public:
  explicit WaitingProgram(const std::filesystem::path& dir) {
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string console = (dir / "console.txt").string();
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(dir.c_str()) != 0) _exit(126);
      dup2(fds[0], STDIN_FILENO);
      int out = open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, STDOUT_FILENO);
      dup2(out, STDERR_FILENO);
      close(fds[0]);
      close(fds[1]);
      close(out);
      execl(HELIXOR_EXECUTABLE, HELIXOR_EXECUTABLE, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[0]);
    keyboard_ = fds[1];
  }
  ~WaitingProgram() {
    if (keyboard_ >= 0) close(keyboard_);
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  bool started() const { return pid_ > 0; }
  void send(int signal) const { kill(pid_, signal); }

  // The exit status, or -1 when the program did not exit by itself within
  // the time allowed.
  int wait_for_exit() {
    for (int k = 0; k < 1000; ++k) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  int keyboard_ = -1;
  bool reaped_ = false;
};

// Waits until the console shows text (the program is then at that wait).
bool console_shows(const ProgramRunner& program, const std::string& text) {
  for (int k = 0; k < 1000; ++k) {
    if (program.file("console.txt").find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

struct InterruptCase {
  const char* name;
  const char* input;
  const char* wait_text;  // the console shows it once the program waits
  int signal;
  int status;
  const char* kept;  // OUTPUT holds it: what was written before the wait
};

TEST(InterruptTest, ASignalAtAWaitKeepsOutputAndEndsWithItsStatus) {
  const InterruptCase cases[] = {
      {"SIGINT at the first pause of a report", "T\nDESVAR\nRPMREF= 2600.\nEOF\n",
       "Press Enter to Continue.", SIGINT, 130, "  STA FRACTION   SHAPE FACTOR"},
      {"SIGTERM at the first pause of a report", "T\nDESVAR\nRPMREF= 2600.\nEOF\n",
       "Press Enter to Continue.", SIGTERM, 143, "  STA FRACTION   SHAPE FACTOR"},
      {"SIGHUP (the terminal closed) at the first pause",
       "T\nDESVAR\nRPMREF= 2600. TDMAX= .015\nEOF\n", "Press Enter to Continue.", SIGHUP, 129,
       "  STA FRACTION   SHAPE FACTOR"},
      {"SIGINT in the main menu", "JUST A TITLE\nCONTROL\nNPAYOFF= 2;\n",
       "INPUT COMMANDER MAIN MENU", SIGINT, 130, " NPAYOFF= 2;"},
  };
  for (const InterruptCase& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramRunner program("interrupt");
    program.write_file("INPUT", c.input);
    WaitingProgram run(program.dir());
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(console_shows(program, c.wait_text));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // into the read
    run.send(c.signal);
    EXPECT_EQ(run.wait_for_exit(), c.status);

    const std::string output = program.file("OUTPUT");
    const std::string name = c.signal == SIGINT   ? "SIGINT"
                             : c.signal == SIGHUP ? "SIGHUP"
                                                  : "SIGTERM";
    const std::string line =
        " *** RUN INTERRUPTED BY " + name + ": OUTPUT HOLDS THE RUN UP TO HERE ***\n";
    EXPECT_NE(output.find(c.kept), std::string::npos) << output;
    // The note follows what was written, and the elapsed time closes OUTPUT
    // as on every path of a run.
    const std::size_t note = output.rfind(line);
    ASSERT_NE(note, std::string::npos) << output;
    EXPECT_EQ(output.compare(note + line.size(), 13, "ELAPSED TIME="), 0) << output;
    EXPECT_EQ(output.find('\n', note + line.size()), output.size() - 1) << output;
    EXPECT_NE(program.file("console.txt").find(line.substr(1)), std::string::npos);
    // No drawing is left half-written.
    for (const auto& entry : std::filesystem::directory_iterator(program.dir())) {
      EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
    }
  }
}

// An input without end (a device, a FIFO) is refused at once: INPUT must
// be a regular file, and opening one never waits for a writer. An INPUT
// bigger than the input bound ends with an input error and a bounded
// OUTPUT.
TEST(InterruptTest, InputThatIsNoRegularFileIsRefusedAtOnce) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
  };
  const Case cases[] = {
      {"a device",
       [](const std::filesystem::path& input) {
         std::filesystem::create_symlink("/dev/zero", input);
       }},
      {"a FIFO without a writer",
       [](const std::filesystem::path& input) { ASSERT_EQ(mkfifo(input.c_str(), 0600), 0); }},
      {"a directory",
       [](const std::filesystem::path& input) { std::filesystem::create_directory(input); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramRunner program("not_regular");
    c.make(program.dir() / "INPUT");
    EXPECT_EQ(program.run(), 2);
    const std::string output = program.file("OUTPUT");
    EXPECT_NE(output.find(" *** INPUT IS NOT A REGULAR FILE: NOTHING WAS READ ***\n"),
              std::string::npos)
        << output;
    EXPECT_NE(output.rfind("ELAPSED TIME="), std::string::npos);
  }
}

TEST(InterruptTest, InputPastTheInputBoundEndsWithBoundedOutput) {
  ProgramRunner program("endless");
  std::string bytes(11u * 1024 * 1024, '\0');
  std::mt19937 generator(20261220);
  for (char& b : bytes) b = static_cast<char>(generator() & 0xff);
  program.write_file("INPUT", bytes);
  EXPECT_EQ(program.run(), 2);
  const std::string output = program.file("OUTPUT");
  EXPECT_NE(output.find(" INPUT ERRORS: RUN TERMINATED ***"), std::string::npos)
      << output.substr(0, 2000);
  EXPECT_LT(output.size(), 4u * 1024 * 1024);
  EXPECT_NE(output.rfind("ELAPSED TIME="), std::string::npos);
}

}  // namespace
}  // namespace helixor

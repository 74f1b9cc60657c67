// Runs the built helixor program in a scratch directory of its own, with
// standard input at its end (or a given keyboard script), and reads back
// the files it wrote.
#ifndef HELIXOR_TESTS_DRIVER_PROGRAM_RUNNER_H_
#define HELIXOR_TESTS_DRIVER_PROGRAM_RUNNER_H_

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace helixor::testing {

class ProgramRunner {
 public:
  explicit ProgramRunner(const std::string& name) {
    dir_ = std::filesystem::temp_directory_path() /
           ("helixor_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ~ProgramRunner() { std::filesystem::remove_all(dir_); }

  const std::filesystem::path& dir() const { return dir_; }

  void write_file(const std::string& name, const std::string& content) const {
    std::ofstream out(dir_ / name, std::ios::binary);
    out << content;
  }

  // Runs helixor; the console goes to console.txt, standard error to
  // stderr.txt. Returns the exit status (-1 when it did not exit normally).
  // arguments are added to the command line as they stand (shell words);
  // prelude is shell text run before the program in the same shell.
  int run(const std::string& keyboard = "", const std::string& arguments = "",
          const std::string& prelude = "") const {
    write_file("keyboard.txt", keyboard);
    std::string command = "cd '" + dir_.string() + "' && " + prelude + " timeout 60 '" +
                          HELIXOR_EXECUTABLE + "' " + arguments +
                          " <keyboard.txt >console.txt 2>stderr.txt";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string file(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  std::vector<std::string> lines(const std::string& name) const {
    std::vector<std::string> result;
    std::istringstream in(file(name));
    std::string line;
    while (std::getline(in, line)) result.push_back(line);
    return result;
  }

 private:
  std::filesystem::path dir_;
};

}  // namespace helixor::testing

#endif  // HELIXOR_TESTS_DRIVER_PROGRAM_RUNNER_H_

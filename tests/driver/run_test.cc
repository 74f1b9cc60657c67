// End-to-end runs of the built program in a scratch directory with standard
// input at its end.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class ProgramRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           (std::string("helixor_run_") +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
            std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs helixor in the scratch directory; returns its exit status.
  int run() {
    std::string command = "cd '" + dir_.string() + "' && '" + HELIXOR_EXECUTABLE +
                          "' </dev/null >console.txt 2>stderr.txt";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string file(const std::string& name) {
    std::ifstream in(dir_ / name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  fs::path dir_;
};

TEST_F(ProgramRun, MissingInputIsReportedAndExitsTwo) {
  EXPECT_EQ(run(), 2);
  std::string output = file("OUTPUT");
  EXPECT_EQ(output.substr(0, output.find("ELAPSED")), "\n *** INPUT FILE NOT ASSIGNED ***\n");
  EXPECT_NE(output.find("ELAPSED TIME="), std::string::npos);
  EXPECT_NE(output.find(" SEC\n"), std::string::npos);
  EXPECT_NE(file("console.txt").find("*** INPUT FILE NOT ASSIGNED ***"), std::string::npos);
}

TEST_F(ProgramRun, EmptyInputIsReportedAndExitsTwo) {
  std::ofstream(dir_ / "INPUT").close();
  EXPECT_EQ(run(), 2);
  EXPECT_NE(file("OUTPUT").find(" *** INPUT FILE NOT ASSIGNED ***"), std::string::npos);
}

TEST_F(ProgramRun, OutputThatCannotBeCreatedExitsOne) {
  // A directory named OUTPUT blocks the file even for root.
  fs::create_directories(dir_ / "OUTPUT");
  std::ofstream(dir_ / "INPUT") << "TITLE\n";
  EXPECT_EQ(run(), 1);
  EXPECT_NE(file("stderr.txt").find("OUTPUT"), std::string::npos);
}

}  // namespace

// The directories of a many-directory run: each run once however it is
// named, and none started once an interrupt is pending.
#include "driver/batch_runs.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/interrupt.h"

namespace helixor {
namespace {

namespace fs = std::filesystem;

class BatchRunsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ =
        fs::temp_directory_path() /
        ("helixor-batch-runs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root_ / "a" / "inner");
    fs::create_directories(root_ / "b");
    fs::create_directory_symlink(root_ / "a", root_ / "link");
  }
  void TearDown() override {
    note_interrupt(0);
    fs::remove_all(root_);
  }
  std::string at(const std::string& name) const { return (root_ / name).string(); }
  fs::path root_;
};

TEST_F(BatchRunsTest, ADirectoryNamedTwiceCountsOnce) {
  struct Case {
    std::vector<std::string> named;
    std::vector<std::string> distinct;
  };
  const Case cases[] = {
      {{"a", "b"}, {"a", "b"}},
      {{"a", "a"}, {"a"}},
      {{"a", "a/"}, {"a"}},
      {{"b", "a/inner/..", "a"}, {"b", "a/inner/.."}},
      {{"a", "link"}, {"a"}},
      {{"link", "b", "a/."}, {"link", "b"}},
      {{"a/inner", "a"}, {"a/inner", "a"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> named;
    std::vector<std::string> expected;
    for (const std::string& n : c.named) named.push_back(at(n));
    for (const std::string& n : c.distinct) expected.push_back(at(n));
    EXPECT_EQ(distinct_directories(named), expected) << c.named.size() << " named, " << c.named[1];
  }
}

// An interrupt that came before the first run: nothing is run or written,
// every directory is reported "not run", and the status is the signal's.
TEST_F(BatchRunsTest, PendingInterruptRunsNothing) {
  for (const char* d : {"a", "b"}) std::ofstream(root_ / d / "INPUT") << "TITLE\nEOF\n";
  note_interrupt(SIGINT);
  std::ostringstream out;
  std::vector<DirectoryRun> runs;
  EXPECT_EQ(run_directories({at("a"), at("b"), at("a")}, 2, out, &runs), 130);
  ASSERT_EQ(runs.size(), 2u);
  for (const DirectoryRun& r : runs) EXPECT_FALSE(r.exit_status.has_value()) << r.directory;
  EXPECT_EQ(out.str(), "==> status <==\nnot run " + at("a") + "\nnot run " + at("b") + "\n");
  EXPECT_FALSE(fs::exists(root_ / "a" / "OUTPUT"));
}

}  // namespace
}  // namespace helixor

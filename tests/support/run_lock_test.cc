// The run's lock on its directory: one holder at a time, also within one
// process (another thread's run), and free again when the holder goes.
#include "support/run_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

namespace helixor {
namespace {

class RunLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        std::filesystem::temp_directory_path() / ("helixor_run_lock_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(RunLockTest, OneHolderAtATimeInOneProcess) {
  {
    const RunLock first(dir_.string());
    ASSERT_TRUE(first.held());
    // Another thread of the same process opens the lock file on its own.
    bool second_held = true;
    bool second_busy = false;
    std::thread other([&] {
      const RunLock second(dir_.string());
      second_held = second.held();
      second_busy = second.busy();
    });
    other.join();
    EXPECT_FALSE(second_held);
    EXPECT_TRUE(second_busy);
  }
  // Released with its holder.
  const RunLock again(dir_.string());
  EXPECT_TRUE(again.held());
}

TEST_F(RunLockTest, ALinkOrADirectoryIsNeverTheLock) {
  const std::filesystem::path outside = dir_ / "outside";
  std::filesystem::create_directories(dir_ / "run");
  std::filesystem::create_symlink(outside, dir_ / "run" / std::string(kRunLockName));
  const RunLock through_link((dir_ / "run").string());
  EXPECT_FALSE(through_link.held());
  EXPECT_FALSE(through_link.busy());
  EXPECT_FALSE(std::filesystem::exists(outside));
}

}  // namespace
}  // namespace helixor

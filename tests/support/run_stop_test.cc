#include "support/run_stop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "test_files.h"

namespace helixor {
namespace {

using testing::read_file;

// A stopped run keeps what OUTPUT held, adds the stop's message and closes
// the record with its closing line; the console shows the same message.
TEST(RunStopDeathTest, MessageGoesToTheRecordAndTheConsoleAndTheRecordIsClosed) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "run_stop_record";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  EXPECT_EXIT(
      {
        std::istringstream keyboard("");
        Units units(keyboard, std::cerr, false, dir.string());
        units.open(Units::kOutput, OpenMode::kWrite);
        units.write(Units::kOutput, " WRITTEN BEFORE THE STOP");
        units.set_stop_record(Units::kOutput, [] { return std::string("CLOSING LINE"); });
        // The stop action sees the message as the console showed it, after
        // the record was closed.
        units.set_stop_action([&](int status, const std::vector<std::string>& message) {
          units.write(Units::kOutput, "ACTION " + std::to_string(status) + " " + message.at(0));
        });
        stop_run(units, Units::kConsole, [&](int unit) {
          units.write(unit, "");
          units.write(unit, " ***ERROR...WHY THE RUN STOPPED");
        });
      },
      ::testing::ExitedWithCode(1), "\n\\*\\*\\*ERROR\\.\\.\\.WHY THE RUN STOPPED");
  EXPECT_EQ(read_file(dir / "OUTPUT"),
            " WRITTEN BEFORE THE STOP\n\n ***ERROR...WHY THE RUN STOPPED\nCLOSING LINE\n"
            "ACTION 1 ***ERROR...WHY THE RUN STOPPED\n");
  std::filesystem::remove_all(dir);
}

// Without a record (a caller that names none) the message reaches the
// console alone, and the given status is the exit status.
TEST(RunStopDeathTest, WithoutARecordOnlyTheConsole) {
  EXPECT_EXIT(
      {
        std::istringstream keyboard("");
        Units units(keyboard, std::cerr, false, ::testing::TempDir());
        stop_run(
            units, Units::kConsole, [&](int unit) { units.write(unit, " STOPPED"); },
            kExitInputErrors);
      },
      ::testing::ExitedWithCode(2), "STOPPED");
}

}  // namespace
}  // namespace helixor

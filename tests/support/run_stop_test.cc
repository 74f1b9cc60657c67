#include "support/run_stop.h"

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "stop_of.h"
#include "support/interrupt.h"

namespace helixor {
namespace {

using testing::stop_of;

class RunStopTest : public ::testing::Test {
 protected:
  RunStopTest() { units_.attach_output(Units::kOutput, output_); }

  std::istringstream keyboard_;
  std::ostringstream console_;
  std::ostringstream output_;
  Units units_{keyboard_, console_, false, ::testing::TempDir()};
};

// A stop comes back as a value: the message's records exactly as the
// message wrote them and the status, given or the default. Nothing reaches
// a unit until the driver writes it.
TEST_F(RunStopTest, StopIsHandedBackAsAValueAndWritesNothing) {
  struct Case {
    std::optional<int> status;
    std::vector<std::string> records;
    int expected_status;
  };
  const Case cases[] = {
      {std::nullopt, {"", " ***ERROR...WHY THE RUN STOPPED   "}, kExitStopped},
      {kExitInputErrors, {" STOPPED", "0SECOND LINE"}, kExitInputErrors},
  };
  for (const Case& c : cases) {
    const auto message = [&](int unit) {
      for (const std::string& line : c.records) units_.write(unit, line);
    };
    const std::optional<RunStop> stop = stop_of([&] {
      if (c.status) {
        stop_run(units_, Units::kConsole, message, *c.status);
      } else {
        stop_run(units_, Units::kConsole, message);
      }
    });
    ASSERT_TRUE(stop.has_value());
    EXPECT_EQ(stop->message, c.records);
    EXPECT_EQ(stop->status, c.expected_status);
  }
  EXPECT_EQ(console_.str(), "");
  EXPECT_EQ(output_.str(), "");
  // Writing goes on as before once the stop is taken.
  units_.write(Units::kOutput, " AFTER THE STOP");
  EXPECT_EQ(output_.str(), " AFTER THE STOP\n");
}

// Written, the stop goes to the record first, then to the console, and the
// record is closed with its closing line; the console's copy comes back as
// it was shown. Without a record the console alone has it.
TEST_F(RunStopTest, WrittenStopGoesToTheRecordThenTheConsole) {
  const RunStop stop{{"", " ***ERROR...WHY THE RUN STOPPED   "}, kExitStopped};
  struct Case {
    int record;
    std::string output;
  };
  const Case cases[] = {
      {Units::kOutput, " WRITTEN BEFORE\n\n ***ERROR...WHY THE RUN STOPPED   \nCLOSING LINE\n"},
      {0, " WRITTEN BEFORE\n"},
  };
  for (const Case& c : cases) {
    output_.str("");
    console_.str("");
    units_.write(Units::kOutput, " WRITTEN BEFORE");
    const std::vector<std::string> shown =
        write_stop(units_, c.record, Units::kConsole, stop, "CLOSING LINE");
    EXPECT_EQ(output_.str(), c.output) << c.record;
    EXPECT_NE(console_.str().find("\n***ERROR...WHY THE RUN STOPPED"), std::string::npos)
        << console_.str();
    EXPECT_EQ(shown, std::vector<std::string>{"***ERROR...WHY THE RUN STOPPED"});
  }
}

// A pending interrupt is a stop with the signal's status; none, no stop.
TEST_F(RunStopTest, PendingInterruptIsAStop) {
  note_interrupt(SIGTERM);
  const std::optional<RunStop> stop = stop_of([&] { check_interrupt(units_); });
  note_interrupt(0);
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->status, 143);
  EXPECT_EQ(stop->message,
            (std::vector<std::string>{
                "", " *** RUN INTERRUPTED BY SIGTERM: OUTPUT HOLDS THE RUN UP TO HERE ***"}));
  EXPECT_FALSE(stop_of([&] { check_interrupt(units_); }).has_value());
}

}  // namespace
}  // namespace helixor

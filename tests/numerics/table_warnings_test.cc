#include "numerics/table_warnings.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace helixor {
namespace {

const char* const kNames[4] = {"RPMTAB ", "TALPHA ", "VELTAB ", "BTTAB"};

// The four records of one warning as the file receives them.
std::string block(const std::string& name7, const std::string& count6) {
  return "\n ***WARNING... " + name7 + " ARRAY LIMITS EXTRAPOLATED" + count6 + " TIMES\n" +
         "                       TABLE LIMITS MUST BE INCLUSIVE FOR VALID RESULTS -\n" +
         "                       ACCURACY OR OPTIMIZATION PATH MAY BE INHIBITED\n";
}

// The same block on the console: control characters dropped, each record
// starting a new line.
std::string console_block(const std::string& name7, const std::string& count6) {
  return "\n\n***WARNING... " + name7 + " ARRAY LIMITS EXTRAPOLATED" + count6 + " TIMES" +
         "\n                      TABLE LIMITS MUST BE INCLUSIVE FOR VALID RESULTS -" +
         "\n                      ACCURACY OR OPTIMIZATION PATH MAY BE INHIBITED";
}

class TerrorTest : public ::testing::Test {
 protected:
  TerrorTest() { units.attach_output(Units::kOutput, out); }

  void run(int prflag, int iout = Units::kOutput, int icon = Units::kConsole) {
    TERROR(4, counters, kNames, PrintUnits{units, iout, icon, prflag});
  }
  void expect_cleared() {
    for (int k = 0; k < 4; ++k) EXPECT_EQ(counters[k], 0) << "counter " << k + 1;
  }

  std::istringstream kb{""};
  std::ostringstream con;
  std::ostringstream out;
  Units units{kb, con, /*terminal=*/false, "."};
  std::int32_t counters[4] = {0, 0, 0, 0};
};

TEST_F(TerrorTest, FinalPrintingWritesEveryNonzeroCounterOnFileThenConsole) {
  // Six digits fit the count field, a million does not; a short name is
  // padded to seven characters.
  counters[0] = 3;
  counters[2] = 1000000;
  counters[3] = 123456;
  run(2);
  EXPECT_EQ(out.str(),
            block("RPMTAB ", "     3") + block("VELTAB ", "******") + block("BTTAB  ", "123456"));
  // The console is written after the file (line endings come before records).
  EXPECT_EQ(con.str(), console_block("RPMTAB ", "     3").substr(1) +
                           console_block("VELTAB ", "******") + console_block("BTTAB  ", "123456"));
  expect_cleared();
}

TEST_F(TerrorTest, PrintFlagChoosesTheOutputs) {
  struct Case {
    int prflag;
    bool on_file, on_console;
  };
  // clang-format off
  const Case cases[] = {
      {3,  true,  true},
      {2,  true,  true},
      {1,  false, true},
      {0,  false, false},  // nothing printed, yet the counts are cleared
      {-1, false, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    out.str("");
    con.str("");
    counters[1] = 7;
    run(c.prflag);
    EXPECT_EQ(out.str().empty(), !c.on_file) << "PRFLAG " << c.prflag;
    EXPECT_EQ(con.str().empty(), !c.on_console) << "PRFLAG " << c.prflag;
    if (c.on_file) {
      EXPECT_EQ(out.str(), block("TALPHA ", "     7"));
    }
    expect_cleared();
  }
}

TEST_F(TerrorTest, ZeroCountersPrintNothing) {
  run(2);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(con.str(), "");
  expect_cleared();
}

TEST_F(TerrorTest, OneUnitForFileAndConsoleIsWrittenOnce) {
  counters[0] = 2;
  run(2, Units::kOutput, Units::kOutput);
  EXPECT_EQ(out.str(), block("RPMTAB ", "     2"));
  EXPECT_EQ(con.str(), "");
}

}  // namespace
}  // namespace helixor

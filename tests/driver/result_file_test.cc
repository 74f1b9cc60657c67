#include "driver/result_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

#include "stop_of.h"
#include "support/run_stop.h"
#include "test_files.h"

namespace helixor {
namespace {

using nlohmann::ordered_json;

// A directory of this process's own: test programs of other builds on the
// machine use the same temporary directory at the same time.
std::filesystem::path scratch(const std::string& name) {
  std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                              ("result_" + name + "_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

ordered_json read_json(const std::filesystem::path& path) {
  std::ifstream in(path);
  return ordered_json::parse(in, nullptr, /*allow_exceptions=*/false);
}

// A figure that is not a finite number has no JSON number: it is written
// null, and the file stays valid JSON. A title with bytes that are not
// UTF-8 is written, with those bytes replaced.
TEST(ResultFileTest, NonFiniteFiguresAndForeignBytesStayValidJson) {
  RunRecord record;
  record.title = "TITLE \xff\xfe END";
  PrintedDesign design;
  design.print_flag = 2;
  design.velocity = std::numeric_limits<double>::quiet_NaN();
  design.cafe_score = std::numeric_limits<double>::infinity();
  design.diameter = 62.0;
  record.final_design = design;
  const std::filesystem::path dir = scratch("non_finite");
  ASSERT_EQ(write_result_file(record, dir.string()).status, WriteStatus::kWritten);
  ordered_json r = read_json(dir / "RESULT.JSON");
  ASSERT_FALSE(r.is_discarded());
  EXPECT_TRUE(r["final_design"]["performance"]["velocity_mph"].is_null());
  EXPECT_TRUE(r["final_design"]["performance"]["cafe_score"].is_null());
  EXPECT_EQ(r["final_design"]["geometry"]["diameter_in"], 62.0);
  EXPECT_EQ(r["title"].get<std::string>().substr(0, 6), "TITLE ");
  EXPECT_TRUE(testing::temporary_files(dir).empty());
  std::filesystem::remove_all(dir);
}

// Numbers keep every bit of the double they record.
TEST(ResultFileTest, NumbersRoundTripExactly) {
  RunRecord record;
  PrintedDesign design;
  design.hp_required = 78.62664846760555;
  design.density = 0.0018976230559188151;
  record.initial_design = design;
  ordered_json r = ordered_json::parse(result_json(record).dump());
  EXPECT_EQ(r["initial_design"]["performance"]["hp_required"].get<double>(), design.hp_required);
  EXPECT_EQ(r["initial_design"]["performance"]["density_slug_per_ft3"].get<double>(),
            design.density);
}

// The offset keeps its sign and its minutes, written +hh:mm.
TEST(ResultFileTest, TimestampCarriesTheLocalOffset) {
  struct Case {
    long offset_s;
    const char* expected;
  };
  for (const Case& c :
       {Case{0, "2026-12-20T14:05:09+00:00"}, Case{-12600, "2026-12-20T14:05:09-03:30"},
        Case{20700, "2026-12-20T14:05:09+05:45"}}) {
    std::tm local{};
    local.tm_year = 126;
    local.tm_mon = 11;
    local.tm_mday = 20;
    local.tm_hour = 14;
    local.tm_min = 5;
    local.tm_sec = 9;
    local.tm_gmtoff = c.offset_s;
    EXPECT_EQ(iso_timestamp(local), c.expected);
  }
}

// A note is recorded as one line of text, its console lines joined with
// single blanks, with its kind and subject; a note without one has null.
TEST(ResultFileTest, NotesAreOneStringEachWithKindAndSubject) {
  RunRecord record;
  record.notes = recorded_notes({
      DesignNote{
          NoteKind::kWarning, {"THE DESIGN VIOLATES", "  THE ROW TPMACH  ", "AT ONCE."}, "TPMACH"},
      DesignNote{NoteKind::kNote, {"ONE LINE."}, ""},
  });
  const ordered_json notes = result_json(record)["notes"];
  EXPECT_EQ(notes, ordered_json::parse(R"([
      {"kind": "warning", "text": "THE DESIGN VIOLATES THE ROW TPMACH AT ONCE.", "subject": "TPMACH"},
      {"kind": "note", "text": "ONE LINE.", "subject": null}])"));
}

// A run that has written OUTPUT and records its result, stopped at once:
// the driver writes the stop and finishes the record with it.
void stop_a_recorded_run(const std::filesystem::path& dir) {
  std::istringstream keyboard("");
  std::ostringstream console;
  Units units(keyboard, console, false, dir.string());
  units.open(Units::kOutput, OpenMode::kWrite);
  RunRecord record;
  record.title = "STOPPED";
  record.inputs = {{"DIAM", 90.0}};
  const std::optional<RunStop> stop = testing::stop_of([&] {
    stop_run(units, Units::kConsole, [&](int unit) {
      units.write(unit, "");
      units.write(unit, " ***ERROR...   DIAM=  90.0000     OUTSIDE LIMITS: XL=  40.0000    ");
      units.write(unit, "        SECOND LINE");
    });
  });
  ASSERT_TRUE(stop.has_value());
  record_stop(
      units, record, stop->status,
      write_stop(units, Units::kOutput, Units::kConsole, *stop, "ELAPSED TIME=   0.010 SEC"));
}

// A run stopped at once: RESULT.JSON holds the status, the outcome and the
// message the console showed, and the files written so far. Read back with
// nlohmann-json and with python3's json module.
TEST(ResultFileTest, StoppedRunRecordsItsMessage) {
  const std::filesystem::path dir = scratch("stopped");
  stop_a_recorded_run(dir);
  ordered_json r = read_json(dir / "RESULT.JSON");
  ASSERT_FALSE(r.is_discarded());
  EXPECT_EQ(r["exit_status"], 1);
  EXPECT_EQ(r["outcome"], "stopped");
  EXPECT_EQ(r["messages"], ordered_json::array({"***ERROR...   DIAM=  90.0000     OUTSIDE LIMITS: "
                                                "XL=  40.0000",
                                                "       SECOND LINE"}));
  EXPECT_EQ(r["title"], "STOPPED");
  EXPECT_EQ(r["inputs"]["DIAM"], 90.0);
  EXPECT_TRUE(r["final_design"].is_null());
  EXPECT_EQ(r["files"], ordered_json::parse(R"([{"name": "OUTPUT", "written": true}])"));

  const std::string check =
      "python3 -c \"import json, sys; r = json.load(open(sys.argv[1])); "
      "sys.exit(0 if (r['exit_status'], r['outcome'], len(r['messages'])) == (1, 'stopped', 2) "
      "else 1)\" '" +
      (dir / "RESULT.JSON").string() + "'";
  EXPECT_EQ(std::system(check.c_str()), 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace helixor

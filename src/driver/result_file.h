// RESULT.JSON: the machine-readable record of a run, written beside OUTPUT
// at the end of every run (and, where it can be, of a run stopped at once).
//
// The run fills a RunRecord as it goes; write_result_file turns it into
// JSON and writes it atomically. The key scheme (snake_case, units in the
// key where they help, numbers at full precision, null for a figure that is
// not a finite number) is described in the README.
#ifndef HELIXOR_DRIVER_RESULT_FILE_H_
#define HELIXOR_DRIVER_RESULT_FILE_H_

#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/blade_figures.h"
#include "model/blade_element_figures.h"
#include "model/blade_strength.h"
#include "model/design_notes.h"
#include "model/performance_table.h"
#include "model/printed_design.h"
#include "optimiser/sqp.h"
#include "state/design_state.h"
#include "support/unit_factors.h"
#include "support/units.h"

namespace helixor {

// Version of the RESULT.JSON layout; raised when a key changes meaning or
// goes away (new keys do not raise it).
inline constexpr int kResultFormatVersion = 2;

inline constexpr std::string_view kResultFileName = "RESULT.JSON";

// How the run ended.
enum class RunOutcome {
  kNotStarted,      // the run ended before its input was read
  kInputMissing,    // INPUT missing or empty
  kInputErrors,     // input errors were counted; nothing was evaluated
  kQuit,            // the user quit in the input commander; nothing was evaluated
  kNoRunRequested,  // batch: INPUT ended without asking for the run; nothing was evaluated
  kAnalysed,        // the starting design was evaluated and reported
  kOptimised,       // the optimiser ran; its final design was reported
  kStopped,         // the run was stopped at once by an error
};

// The snake_case name of an outcome, as RESULT.JSON writes it.
std::string_view outcome_name(RunOutcome outcome);

// A file the run wrote or tried to write.
struct RecordedFile {
  std::string name;
  bool written = true;
  std::string message;  // why it was not written
};

// A note or warning after the final design: its kind, its whole text on one
// line, and the name of the input, design variable or constraint row it is
// about (empty when it names none).
struct RecordedNote {
  NoteKind kind = NoteKind::kNote;
  std::string text;
  std::string subject;
};

// The notes as RESULT.JSON records them: each note's lines joined with
// single blanks.
std::vector<RecordedNote> recorded_notes(const std::vector<DesignNote>& notes);

// A local time in ISO 8601 with its offset from UTC, 2026-12-20T14:05:00+01:00.
std::string iso_timestamp(const std::tm& local);

struct RunRecord {
  int exit_status = 0;
  RunOutcome outcome = RunOutcome::kNotStarted;
  int input_errors = 0;
  std::vector<std::string> messages;  // the input-error line or the stop message
  std::string title;                  // without its trailing blanks
  std::string date;
  std::string time;
  std::string timestamp;  // the same moment in ISO 8601 with the local offset
  nlohmann::ordered_json inputs = nlohmann::ordered_json::object();  // the inputs as read, by name
  std::optional<PrintedDesign> initial_design;
  std::optional<PrintedDesign> final_design;
  std::optional<SqpResult> optimiser;
  std::optional<PerformanceReport> performance;          // the final design's full-throttle table
  std::optional<BladeElementCheck> blade_element_check;  // the final design's, unless NOCHECK
  std::optional<TakeoffReport> takeoff;                  // the final design's take-off
  std::optional<BladeStrength> blade_strength;           // the final design's strength check
  int model_evaluations = 0;
  std::string model = "chart";                      // the blade model the run designs with
  std::vector<RecordedNote> notes;                  // notes and warnings after the final design
  std::optional<ConstructionVerdict> construction;  // of the reported design
  std::vector<RecordedFile> files;
  std::optional<double> elapsed_seconds;
  nlohmann::ordered_json summary;  // the answer of a reported design (null without one)
  unit::UnitChoice units;          // the unit system of the inputs (and of the figures)
};

// Keeps the printed designs of a run in its record: the first initial
// design (print flag 1) and the last final one (print flag 2).
class DesignCapture final : public DesignObserver {
 public:
  explicit DesignCapture(RunRecord& record) : record_(record) {}
  void design_printed(const PrintedDesign& design) override;

 private:
  RunRecord& record_;
};

// The program's inputs as the state holds them, by name: a number for a
// scalar, an array of the values in use for a list or table.
nlohmann::ordered_json read_inputs(DesignState& s);

// The record as JSON.
nlohmann::ordered_json result_json(const RunRecord& record);

// Writes RESULT.JSON into directory through a temporary file, so that the
// file is either the complete new record or not there at all.
WriteResult write_result_file(const RunRecord& record, const std::string& directory);

// Puts the files written through the units (OUTPUT marked not written when
// writing it failed) before those already in the record, and writes
// RESULT.JSON into the units' directory; a file that cannot be written is
// reported on the console.
void finish_record(Units& units, RunRecord& record);

// Finishes the record of a run stopped at once (support/run_stop.h): the
// stop's status, outcome kStopped and its message as the console showed
// it, then RESULT.JSON as finish_record writes it.
void record_stop(Units& units, RunRecord& record, int status, std::vector<std::string> message);

}  // namespace helixor

#endif  // HELIXOR_DRIVER_RESULT_FILE_H_

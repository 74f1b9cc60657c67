#include "driver/run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "drawing/blade_drawing.h"
#include "drawing/performance_files.h"
#include "driver/answer.h"
#include "driver/blade_files.h"
#include "driver/finite_report.h"
#include "driver/performance_chart.h"
#include "driver/result_file.h"
#include "input/commander.h"
#include "input/copyright.h"
#include "input/input_units.h"
#include "input/schema.h"
#include "model/blade_element_check.h"
#include "model/design_notes.h"
#include "model/design_strength.h"
#include "model/input_errors.h"
#include "model/input_prep.h"
#include "model/model.h"
#include "model/objective.h"
#include "model/performance.h"
#include "model/strip_performance.h"
#include "optimiser/sqp.h"
#include "state/design_state.h"
#include "support/fields.h"
#include "support/file_commit.h"
#include "support/interrupt.h"
#include "support/precision.h"
#include "support/routing.h"
#include "support/run_lock.h"
#include "support/run_stop.h"

namespace helixor {
namespace {

constexpr std::string_view kProgramTitle = "HELIXOR (TM) AIRCRAFT CRUISE PROGRAM";

// The local time of day, with its hundredths of a second.
struct LocalTime {
  std::tm tm{};
  int hundredths = 0;
};

LocalTime local_time() {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  LocalTime local;
  localtime_r(&t, &local.tm);
  auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
  local.hundredths = static_cast<int>(millis.count() % 1000 / 10);
  return local;
}

// The elapsed time of the run comes from a monotonic clock, so that a run
// across midnight (or a change of the system time) measures truly.
using RunClock = std::chrono::steady_clock;

// The date as MM/DD/YY and the time of day as HH:MM:SS.hh; returns the same
// moment in ISO 8601 with the local offset.
std::string stamp_run(RunLabel& label) {
  LocalTime now = local_time();
  char date[16];
  char time[16];
  std::strftime(date, sizeof date, "%m/%d/%y", &now.tm);
  std::snprintf(time, sizeof time, "%02d:%02d:%02d.%02d", now.tm.tm_hour, now.tm.tm_min,
                now.tm.tm_sec, now.hundredths);
  label.DATSTR = std::string(date).substr(0, 8);
  label.TIMSTR = std::string(time).substr(0, 11);
  return iso_timestamp(now.tm);
}

// Seconds since the start reading of the clock.
double elapsed_seconds(RunClock::time_point start_clock) {
  return std::chrono::duration<double>(RunClock::now() - start_clock).count();
}

// The line that closes OUTPUT on every path of the run, a stop included.
std::string elapsed_time_line(double seconds) {
  return Line("ELAPSED TIME=").f(seconds, 8, 3).a(" SEC").str();
}

std::string fixed_length(std::string_view text, std::size_t length) {
  std::string s(text.substr(0, length));
  s.resize(length, ' ');
  return s;
}

// The six closing screens: what the run produced and how to use it. Lines
// are separated by newlines; each is written as one console record. Each
// screen fits a 24-line terminal with the pause prompt.
constexpr std::string_view kClosingScreens[6] = {
    " HELIXOR has finished this run.\n \n"
    " The full record of the run is in the file OUTPUT in this directory:\n"
    " the input echo, the initial and the final design with their constraint\n"
    " tables and static conditions, the notes on the final design and its\n"
    " full-throttle performance table. RESULT.JSON holds the same figures\n"
    " for scripts.\n \n"
    " PERFORMANCE.CSV holds the full-throttle table and PERFORMANCE.PDF its\n"
    " plots. With TDMAX given, the shop kit of the final design follows:\n"
    " BLADE.PDF (the shop drawing), BLADE_STATIONS.CSV, BLADE_SECTIONS.CSV,\n"
    " BLADE_LAYERS.CSV (the boards of the blank) and BLADE.STL (the solid).\n"
    " BLADE_LOADS.CSV holds the blade-element model's loads along the blade\n"
    " at the design point and at rest (NOCHECK leaves out the check and it).\n"
    " The files written are named at the end of the run. HELIXOR.LOCK keeps\n"
    " a second run out of this directory while a run is in it.",
    " READING THE DESIGN REPORT\n \n"
    " PROPELLER DESIGN gives the geometry: blades, diameter, pitch, activity\n"
    " factors. PERFORMANCE gives the level-flight point where thrust equals\n"
    " drag: velocity, power required and available, fuel flow and mileage.\n \n"
    " STATIC CONDITION AT FULL THROTTLE gives the propeller on the ground at\n"
    " ALTS: the engine and propeller rpm, the horsepower it takes, the static\n"
    " thrust and the tip Mach number. A flag says when the rpm is held at an\n"
    " end of RPMTAB or the thrust at what momentum theory allows.\n \n"
    " BLADE-ELEMENT CHECK analyses the same blade in 40 elements beside the\n"
    " chart model, with a note when the two differ enough to matter.",
    " THE CONSTRAINT TABLE AND THE NOTES\n \n"
    " Each row is satisfied when its value is zero or positive (equalities at\n"
    " zero). HPREQ keeps the power required within the power available;\n"
    " AFBMAX keeps each blade's activity factor within its limit. VELREF,\n"
    " TPMACH and the static rows HPRRQD, THRRQD and RPMRRQ join when given.\n \n"
    " The notes after the final design say what to know before trusting it:\n"
    " a variable that ended at a limit, a constraint not met, an optimisation\n"
    " that did not converge, a high tip Mach number, no level flight.",
    " THE BLADE STATIONS AND THE TABLE AT FULL THROTTLE\n \n"
    " The station table lists the chord and the chord angle at each fraction\n"
    " of the radius. With TDMAX given, the airfoil coordinates of every\n"
    " station follow, in inches, ready to lay out templates.\n \n"
    " The full-throttle table follows the final design from rest to its top\n"
    " speed at ALT: engine rpm, efficiency, thrust, drag, excess thrust, tip\n"
    " Mach number and, with WEIGHT, the rate of climb; its marks are keyed\n"
    " under it, with the static points, the top speed and the best climb.\n"
    " NOPERF leaves it out.",
    " CHANGING THE DESIGN\n \n"
    " Edit INPUT: a title line, then the groups CONTROL (the run), DESVAR\n"
    " (the design, the aircraft and the static condition), LIMITS (the design\n"
    " variables' limits and the static limits), TABLES (the engine), BLADE\n"
    " (your own blade) and SHOP (the hub, the blank and the wood). Or run\n"
    " HELIXOR with an INPUT holding only a title to use the menus.\n"
    " Free variables with IOPT: 1 activity factor, 2 diameter, 3 pitch, 4 rpm.",
    " HELIXOR propeller design program.\n \n"
    " Check every design against the engine and airframe makers' limits\n"
    " before you cut wood. BLADE STRENGTH checks the blade's clear wood under\n"
    " its air and centrifugal loads only: not fatigue, vibration, the hub or\n"
    " the glue joints. Have the design and the blank checked by someone\n"
    " qualified before it flies.",
};

void closing_screens(Units& units, int console) {
  for (int screen = 0; screen < 6; ++screen) {
    units.clear_screen();
    std::string_view text = kClosingScreens[screen];
    while (!text.empty()) {
      std::size_t end = text.find('\n');
      units.write(console, text.substr(0, end));
      text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    if (screen < 5) units.pause();
  }
}

// The propeller model as the optimiser's problem, and the observer the run
// installs: the role the optimiser announces for an evaluation becomes the
// design state's print flag for it.
class PropellerProblem final : public NlpProblem, public EvaluationObserver {
 public:
  explicit PropellerProblem(Model& model) : model_(model) {}

  // The first design and its check are evaluated as an analysis is, with
  // the model's usual search tolerances, so they are no start values for
  // the iteration, whose evaluations solve the searches finely.
  bool check_values_start_the_iteration() const override { return false; }

  void evaluating(EvaluationRole role) override { print_flag_ = static_cast<int>(role); }

  void evaluate(int& M, int& NEC, int& N, double& F, std::span<double> G, std::span<const double> X,
                std::span<const bool> ACTIVE) override {
    const int print_flag = print_flag_;
    check_interrupt(model_.units);
    // A design is printed only when every figure of it is a number.
    if (print_flag > 0 && !report_is_finite(model_, print_flag, X, ACTIVE)) {
      stop_non_finite(model_);
    }
    model_.s.io.PRFLAG = print_flag_of(print_flag);
    model_.memory.fine_roots = evaluations_ >= 2;
    evaluations_ = evaluations_ + 1;
    NLFUNC(model_, M, NEC, N, F, G, X, ACTIVE);
  }

 private:
  Model& model_;
  int print_flag_ = 0;
  int evaluations_ = 0;
};

// The optimiser of the run, with its work areas: room for every design
// variable and every constraint row the model can load.
using PropellerSolver = SqpSolver<OptimiserArrays::kNMAX - 1, OptimiserArrays::kMMAX>;

// Optimises the freed design variables from the starting design; the model
// prints the initial and the final design as the optimiser's print flag says.
// Leaves the best point found and its values in the design state. Returns
// the optimiser's outcome: how it ended and why, and its counters.
SqpResult optimise(Model& model, PropellerSolver& solver) {
  // The freed variables move in the unit box.
  static constexpr std::array<double, OptimiserArrays::kNMAX> kLower{};
  static constexpr std::array<double, OptimiserArrays::kNMAX> kUpper = {1.0, 1.0, 1.0,
                                                                        1.0, 1.0, 1.0};
  DesignState& s = model.s;
  OptimiserArrays& o = s.opt;
  SqpSettings settings;
  settings.accuracy = std::sqrt(kMachinePrecision);
  settings.max_iterations = s.settings.MAXIT;
  settings.print_level = s.settings.IPT;
  settings.full_matrix = s.dv.NXX <= 20;
  settings.console = s.io.ICON;
  PropellerProblem problem(model);
  settings.observer = &problem;
  const SqpResult result = solver.solve(model.units, problem, o.X.v, kLower, kUpper, settings);
  o.F = solver.F();
  std::copy_n(solver.G().begin(), OptimiserArrays::kMMAX, o.G.v);
  return result;
}

enum class InputResult {
  kPrepared,  // the inputs are read and prepared
  kQuit,      // the user quit in the input commander
  kEnded,     // keyboard input ended in the input commander: no run asked for
};

// Reads the inputs through the program's schema, then prepares them.
InputResult prepare_inputs(Model& model, Commander& commander, std::int32_t& errors,
                           RunRecord& record) {
  DesignState defaults = model.s;
  set_input_defaults(defaults);
  SchemaOutcome outcome = DEMOIN(model.s, commander, errors);
  record.inputs = read_inputs(model.s);
  // The files of inputs the commander wrote, each named once (the last
  // save of a name tells).
  std::vector<SaveResult> saves = commander.saves;
  if (commander.typed_save) saves.push_back(*commander.typed_save);
  for (const SaveResult& saved : saves) {
    std::erase_if(record.files, [&](const RecordedFile& f) { return f.name == saved.name; });
    record.files.push_back({saved.name, saved.written, saved.written ? "" : saved.reason});
  }
  if (outcome == SchemaOutcome::kQuit) return InputResult::kQuit;
  if (outcome == SchemaOutcome::kEnded) return InputResult::kEnded;
  // The physics works in US units: an SI run's inputs are converted first.
  for (const std::string& message : choose_units(model.s)) input_error(model, message, errors);
  for (const std::string& line : convert_inputs_to_us(model.s, defaults)) {
    model.units.write(model.s.io.IOUT, line);
  }
  record.units = model.s.units.choice;
  PPINP(model, errors);
  model.select_blade_model();
  if (model.designs_with_blade_element()) record.model = "blade_element";
  return InputResult::kPrepared;
}

// Writes a message line, after an empty line, to OUTPUT and the console.
void report_on_both(Units& units, const IoControl& io, std::string_view message) {
  Routing(units, io).lines({"", message});
}

// The plain words under the missing-INPUT message: what was not found and
// where examples of the file are.
std::vector<std::string> missing_input_lines(const std::string& directory, bool opened) {
  std::error_code error;
  const std::filesystem::path here =
      std::filesystem::absolute(directory.empty() ? "." : directory, error);
  std::string where = error ? directory : here.lexically_normal().string();
  if (where.size() > 1 && where.back() == '/') where.pop_back();
  std::string examples = "the examples/ folder of HELIXOR";
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const std::filesystem::path folder = program.parent_path() / "../../examples";
    if (std::filesystem::is_directory(folder, error)) {
      examples = std::filesystem::weakly_canonical(folder, error).string();
    }
  }
  return {opened ? " The file INPUT in " + where + " is empty."
                 : " No file named INPUT was found in " + where + ".",
          " Write one (a title line, then the inputs), or copy one from " + examples +
              "; see the README."};
}

// The line that ends a run whose inputs had errors.
std::string input_errors_line(std::int32_t errors) {
  return Line(" ***").i(errors, 3).a(" INPUT ERRORS: RUN TERMINATED ***").str();
}

// What the run came to, for the closing.
struct RunEnd {
  int status = kExitOk;
  bool reported = false;  // a design was evaluated and reported
};

// The commander was left without a run: by the user's own quit (status 0),
// or because keyboard input ended, which is never a choice. In batch mode
// the keyboard is ended from the start, so INPUT did not ask for the run;
// at a keyboard its input ended in the menus. Either way a script must see
// that nothing was run.
RunEnd end_without_run(Units& units, const IoControl& io, RunRecord& record, InputResult input) {
  std::string message;
  if (input == InputResult::kQuit) {
    message =
        " *** RUN ENDED IN THE INPUT COMMANDER AT THE USER'S REQUEST: NO DESIGN EVALUATED ***";
    report_on_both(units, io, message);
    record.outcome = RunOutcome::kQuit;  // the user's choice: no message to record
    return RunEnd{kExitOk, false};
  }
  message = units.batch()
                ? " *** INPUT ENDED WITHOUT RUN OR EOF: NOTHING WAS RUN ***"
                : " *** KEYBOARD INPUT ENDED IN THE INPUT COMMANDER: THE RUN WAS NOT STARTED ***";
  report_on_both(units, io, message);
  record.outcome = RunOutcome::kNoRunRequested;
  record.messages = {message.substr(1)};
  return RunEnd{kExitInputErrors, false};
}

// The run's record starts with its label; an earlier run's RESULT.JSON goes,
// so that a run that cannot write its own never leaves a stale one.
void start_record(Units& units, const DesignState& state, RunRecord& record) {
  // Only a regular file is the program's own: a directory or a link of that
  // name stays, and the record that cannot take its place says so.
  const std::string path = units.directory() + "/" + std::string(kResultFileName);
  struct stat st {};
  if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) std::remove(path.c_str());
  record.date = state.label.DATSTR;
  record.time = state.label.TIMSTR;
}

// Records a file the run wrote itself, past the units, or why it could not.
void record_file(RunRecord& record, std::string name, const WriteResult& result) {
  const bool written = result.status == WriteStatus::kWritten;
  record.files.push_back({std::move(name), written, written ? "" : result.message});
}

// The strength check's failing stations, one text each, for the
// construction verdict; none when the check was not made.
std::optional<std::vector<std::string>> strength_failures(const Model& model) {
  if (!model.memory.strength_computed) return std::nullopt;
  std::vector<std::string> failures;
  const std::vector<StationStrength>& stations = model.memory.strength.stations;
  for (std::size_t i = 0; i < stations.size(); ++i) {
    if (!stations[i].passes) {
      failures.push_back("STATION " + std::to_string(i + 1) + " FAILS THE STRENGTH CHECK");
    }
  }
  return failures;
}

// The answer of the reported design: written on OUTPUT and kept in the
// record; returns its lines for the console (without their leading blank).
std::vector<std::string> report_answer(const Model& model, RunRecord& record, bool optimised,
                                       const std::vector<DesignNote>& notes) {
  if (!record.final_design) return {};
  std::vector<std::string> files = model.units.files_written();
  for (const RecordedFile& file : record.files) {
    if (file.written) files.push_back(file.name);
  }
  files.emplace_back(kResultFileName);
  const AnswerFacts facts =
      answer_facts(model, *record.final_design, optimised, notes, std::move(files));
  std::vector<std::string> lines = answer_lines(facts);
  for (const std::string& line : lines) model.units.write(model.s.io.IOUT, line);
  record.summary = answer_json(facts);
  for (std::string& line : lines) line.erase(0, line.empty() ? 0 : 1);
  return lines;
}

// Everything between the title and the closing: input, then the evaluation
// or the optimisation of the design. Leaves the console lines about the
// drawing files in drawing_notes.
RunEnd evaluate_input(DesignState& state, PropellerSolver& solver, Units& units,
                      RunSummary& summary, std::vector<std::string>& drawing_notes,
                      RunRecord& record, Commander& commander) {
  IoControl& io = state.io;
  Model model(state, units);
  DesignCapture capture(record);
  model.observer = &capture;
  std::int32_t errors = 0;
  InputResult input = prepare_inputs(model, commander, errors, record);
  check_interrupt(units);
  if (input == InputResult::kPrepared) {
    Routing(units, io).each([&](int unit) { COPYRT(units, unit, kProgramTitle); });
  }
  units.close(io.IIN);
  record.input_errors = errors;
  if (errors > 0) {
    std::string message = input_errors_line(errors);
    report_on_both(units, io, message);
    record.outcome = RunOutcome::kInputErrors;
    record.messages = {message.substr(1)};
    return RunEnd{kExitInputErrors, false};
  }
  if (input != InputResult::kPrepared) return end_without_run(units, io, record, input);

  state.run.NRUN = 0;
  bool optimised = state.settings.MAXIT * state.run.NIOPT > 0;
  SqpResult outcome;
  if (optimised) {
    outcome = optimise(model, solver);
    record.optimiser = outcome;
    summary.optimiser = outcome;
    record.outcome = RunOutcome::kOptimised;
  } else {
    if (!report_is_finite(model, 2, state.opt.X.v, kEveryRow)) stop_non_finite(model);
    evaluate_design(model);
    record.outcome = RunOutcome::kAnalysed;
  }
  // An interrupt during the evaluation ends the run here, before anything
  // is reported as done.
  check_interrupt(units);
  // What the user should know about the design reported: limits reached,
  // constraints violated, an optimisation that did not converge.
  std::vector<DesignNote> notes = design_notes(state, optimised ? &outcome : nullptr);
  if (auto note = level_flight_note(model)) notes.push_back(*note);
  if (model.memory.strength_computed) {
    record.blade_strength = model.memory.strength;
    if (auto note = strength_note(model.memory.strength)) notes.push_back(*note);
  }
  write_design_notes(units, io, notes);
  const ConstructionVerdict verdict =
      construction_verdict(model, optimised ? &outcome : nullptr, notes, strength_failures(model));
  record.construction = verdict;
  // The full-throttle performance of that design follows its notes.
  if (model.memory.performance.computed) {
    write_full_throttle_tables(model);
    record.performance = model.memory.performance;
  }
  // Its take-off from the strip, with the table or without it.
  if (model.memory.final_takeoff.computed) {
    const TakeoffReport& takeoff = model.memory.final_takeoff;
    Routing(units, io).each([&](int unit) { write_takeoff_block(takeoff, units, unit); });
    record.takeoff = takeoff;
  }
  check_interrupt(units);
  // Only then is the design closed on the console.
  write_finished_note(model);
  // The final design, reported with its airfoil coordinates, is also drawn
  // for the workshop; what is written so far is safe on disk first.
  if (blade_drawings_due(state.airfoil.TDMAX, io.PRFLAG)) {
    units.flush_all();
    BladeFilesResult drawings = write_blade_files(blade_drawing(model, verdict), units.directory());
    check_interrupt(units);
    drawing_notes = summary_lines(drawings);
    for (std::size_t i = 0; i < drawings.files.size(); ++i) {
      record_file(record, drawings.names[i], drawings.files[i]);
    }
  }
  // Its full-throttle performance table, unless NOPERF, as data and plots.
  if (model.memory.performance.computed) {
    PerformanceFilesResult files =
        write_performance_files(performance_chart(model), units.directory());
    check_interrupt(units);
    for (std::string& note : summary_lines(files)) drawing_notes.push_back(std::move(note));
    record_file(record, "PERFORMANCE.PDF", files.pdf);
    record_file(record, "PERFORMANCE.CSV", files.csv);
  }
  // The blade-element check's loads along the blade, for a strength check.
  if (model.memory.check_computed) {
    record.blade_element_check = model.memory.check;
    const std::string path = units.directory() + "/" + kBladeLoadsCsvName;
    record_file(record, kBladeLoadsCsvName,
                write_whole_file(path, blade_loads_csv(model.memory.check)));
  }
  // Said once, after the list of files.
  if (!verdict.fit() && blade_drawings_due(state.airfoil.TDMAX, io.PRFLAG)) {
    drawing_notes.push_back(not_for_construction_line(verdict));
  }
  // The answer closes OUTPUT's report; the console shows it last.
  std::vector<std::string> answer = report_answer(model, record, optimised, notes);
  drawing_notes.insert(drawing_notes.begin(), answer.begin(), answer.end());
  summary.evaluations = state.run.NRUN;
  summary.optimised = optimised;
  for (const DesignNote& note : notes) {
    for (const std::string& line : note_lines(note)) summary.notes.push_back(line.substr(1));
  }
  record.notes = recorded_notes(notes);
  return RunEnd{kExitOk, true};
}

// The end of a run stopped at once: the stop's message on OUTPUT and the
// console, OUTPUT closed with the elapsed time, the run's record finished
// with the stop, every file closed.
int end_stopped_run(Units& units, const IoControl& io, const RunStop& stop,
                    RunClock::time_point start_clock, RunRecord& record) {
  std::vector<std::string> shown =
      write_stop(units, io.IOUT, io.ICON, stop, elapsed_time_line(elapsed_seconds(start_clock)));
  record_stop(units, record, stop.status, std::move(shown));
  units.reset_colours();
  units.close_all();
  return stop.status;
}

// The closing line of a run that ends after typed inputs: where they are
// kept (or why they could not be). On OUTPUT now, on the console last.
void close_typed_inputs(Units& units, const IoControl& io, const Commander& commander,
                        std::vector<std::string>& console_lines) {
  if (!commander.typed_save) return;
  const SaveResult& saved = *commander.typed_save;
  const std::string line = saved.written
                               ? " *** THE INPUTS OF THIS RUN, AS TYPED, ARE SAVED IN " +
                                     saved.name + ": COPY IT TO INPUT TO RUN THEM AGAIN ***"
                               : " *** THE INPUTS TYPED IN THIS RUN COULD NOT BE SAVED IN " +
                                     saved.name + ": " + saved.reason + " ***";
  units.write(io.IOUT, "");
  units.write(io.IOUT, line);
  console_lines.push_back(line.substr(1));
}

// Input and evaluation, then the closing line about typed inputs.
RunEnd input_and_evaluation(DesignState& state, PropellerSolver& solver, Units& units,
                            RunSummary& summary, std::vector<std::string>& drawing_notes,
                            RunRecord& record) {
  Commander commander(units, state.io);
  const RunEnd end =
      evaluate_input(state, solver, units, summary, drawing_notes, record, commander);
  close_typed_inputs(units, state.io, commander, drawing_notes);
  return end;
}

// The run once OUTPUT is open: the title, input and evaluation, then the
// closing. Any stop on the way comes back to run() as a RunStop.
int run_from_title(Units& units, DesignState& state, PropellerSolver& solver, RunSummary& done,
                   RunRecord& record, RunClock::time_point start_clock) {
  IoControl& io = state.io;
  bool input_opened = units.is_open(io.IIN) || units.open(io.IIN, OpenMode::kRead);
  check_interrupt(units);

  RunEnd end;
  std::vector<std::string> drawing_notes;
  std::string title;
  // A missing INPUT (also behind a dangling link) is not created.
  ReadStatus title_status = input_opened ? units.read(io.IIN, title, 80) : ReadStatus::kEnd;
  if (title_status == ReadStatus::kOk) {
    state.label.TITLE = fixed_length(title, 80);
    record.title = title.substr(0, 80);
    record.title.erase(record.title.find_last_not_of(' ') + 1);
    units.write(io.IOUT, Line(" ").a(state.label.TITLE).str());
    end = input_and_evaluation(state, solver, units, done, drawing_notes, record);
  } else if (title_status == ReadStatus::kTooLong || title_status == ReadStatus::kTooMuch) {
    const std::string limit = Units::limit_message(title_status, io.IIN);
    const std::string message = input_errors_line(1);
    report_on_both(units, io, limit);
    report_on_both(units, io, message);
    record.input_errors = 1;
    record.outcome = RunOutcome::kInputErrors;
    record.messages = {limit.substr(1), message.substr(1)};
    end = RunEnd{kExitInputErrors, false};
  } else if (!input_opened && units.last_open_not_regular()) {
    // A FIFO, a device or a directory is no INPUT: it could block the run
    // or never end.
    const std::string message = " *** INPUT IS NOT A REGULAR FILE: NOTHING WAS READ ***";
    report_on_both(units, io, message);
    record.outcome = RunOutcome::kInputMissing;
    record.messages = {message.substr(1)};
    end = RunEnd{kExitInputErrors, false};
  } else {
    // A signal during the open or the read is an interrupt, not a missing
    // INPUT.
    check_interrupt(units);
    report_on_both(units, io, " *** INPUT FILE NOT ASSIGNED ***");
    const std::vector<std::string> plain = missing_input_lines(units.directory(), input_opened);
    Routing(units, io).lines(plain);
    record.outcome = RunOutcome::kInputMissing;
    record.messages = {"*** INPUT FILE NOT ASSIGNED ***"};
    for (const std::string& line : plain) record.messages.push_back(line.substr(1));
    end = RunEnd{kExitInputErrors, false};
  }
  int status = end.status;

  // Closing: elapsed time on every path; the pause and the closing screens
  // only after a reported design (otherwise the run's last line said what
  // happened).
  const double elapsed = elapsed_seconds(start_clock);
  units.write(io.IOUT, elapsed_time_line(elapsed));
  record.elapsed_seconds = elapsed;
  if (end.reported) {
    units.pause();
    if (!units.batch()) closing_screens(units, io.ICON);
  }
  for (const std::string& note : drawing_notes) units.write(io.ICON, " " + note);
  bool output_lost = units.write_failed(io.IOUT);
  units.close(io.IOUT);
  output_lost = output_lost || units.write_failed(io.IOUT);
  if (output_lost) status = kExitStopped;

  // The record of the run, its notes and its final status.
  record.exit_status = status;
  record.model_evaluations = state.run.NRUN;
  if (output_lost) record.messages.push_back("writing the file OUTPUT failed");
  finish_record(units, record);

  units.reset_colours();
  units.close_all();
  if (output_lost) {
    std::cerr << "helixor: writing the file OUTPUT failed; its contents are incomplete.\n";
  }
  return status;
}

}  // namespace

int run(Units& units, RunSummary* summary) {
  DesignState state;
  PropellerSolver solver;
  IoControl& io = state.io;
  RunSummary own_summary;
  RunSummary& done = summary != nullptr ? *summary : own_summary;
  RunRecord record;

  // The directory is this run's for the whole run; a run already in it
  // keeps it, and this one leaves it as it found it.
  const RunLock lock(units.directory());
  if (lock.busy()) {
    units.console() << " *** ANOTHER HELIXOR RUN IS USING THIS DIRECTORY: NOTHING WAS RUN ***\n";
    units.console().flush();
    return kExitStopped;
  }

  // Start-up: colours, stamp, clock, files, title.
  units.set_colours();
  const std::string timestamp = stamp_run(state.label);
  const RunClock::time_point start_clock = RunClock::now();
  start_record(units, state, record);
  record.timestamp = timestamp;
  // Units already bound by the caller (in-process runs) are used as they are.
  if (!units.is_open(io.IOUT) && !units.open(io.IOUT, OpenMode::kWrite)) {
    units.reset_colours();
    std::cerr << "helixor: cannot create the file OUTPUT in this directory; nothing was run.\n";
    units.close_all();
    record.exit_status = kExitStopped;
    record.outcome = RunOutcome::kStopped;
    record.messages = {"cannot create the file OUTPUT"};
    finish_record(units, record);
    units.reset_colours();  // ends the console's last line
    return kExitStopped;
  }
  // A run stopped at once says why on OUTPUT and closes it as every run does.
  try {
    return run_from_title(units, state, solver, done, record, start_clock);
  } catch (const RunStop& stop) {
    return end_stopped_run(units, io, stop, start_clock, record);
  }
}

int run_program(const CommandLine& options) {
  catch_interrupts();
  bool terminal = isatty(STDOUT_FILENO) != 0;
  Units units(std::cin, std::cout, terminal, options.directory);
  if (options.batch) units.set_batch();
  return run(units);
}

}  // namespace helixor

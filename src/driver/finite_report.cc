#include "driver/finite_report.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "model/design_notes.h"
#include "model/objective.h"
#include "model/performance.h"
#include "state/design_state.h"
#include "support/fields.h"
#include "support/run_stop.h"

namespace helixor {
namespace {

bool word_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// A whole word of line equal to one of the renderings of a non-finite value.
bool line_shows_non_finite(std::string_view line) {
  static constexpr std::string_view kWords[] = {"NaN", "Infinity", "Inf"};
  for (std::string_view word : kWords) {
    for (std::size_t at = line.find(word); at != std::string_view::npos;
         at = line.find(word, at + 1)) {
      const bool starts = at == 0 || !word_char(line[at - 1]);
      const std::size_t end = at + word.size();
      const bool ends = end == line.size() || !word_char(line[end]);
      if (starts && ends) return true;
    }
  }
  return false;
}

}  // namespace

bool shows_non_finite(std::string_view text, std::string_view skip) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if ((skip.empty() || line != skip) && line_shows_non_finite(line)) return true;
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return false;
}

std::string trial_report(const Model& model, int print_flag, std::span<const double> X,
                         std::span<const bool> ACTIVE) {
  DesignState copy = model.s;
  copy.io.PRFLAG = print_flag_of(print_flag);
  // The trial's units keep everything in memory: no keyboard (its pauses go
  // straight on), the console and OUTPUT captured, and no directory in
  // which another unit could create a file.
  std::istringstream no_keyboard;
  std::ostringstream console;
  std::ostringstream output;
  Units sink(no_keyboard, console, /*terminal=*/false, "/dev/null/no-files");
  sink.end_keyboard();
  sink.attach_output(copy.io.IOUT, output);
  Model trial(copy, sink);
  trial.memory = model.memory;
  std::vector<double> G(std::max<std::size_t>(ACTIVE.size(), 16), 0.0);
  std::vector<double> x(X.begin(), X.end());
  std::int32_t M = 0;
  std::int32_t NEC = 0;
  std::int32_t N = 0;
  double F = 0.0;
  NLFUNC(trial, M, NEC, N, F, G, x, ACTIVE);
  // A final design is followed by its notes and its full-throttle table;
  // their figures are the design's too. The optimiser's own notes only
  // count its iterations, so the notes of an analysis stand in for them.
  if (copy.io.PRFLAG == PrintFlag::kFinal) {
    std::vector<DesignNote> notes = design_notes(copy, nullptr);
    if (auto note = level_flight_note(trial)) notes.push_back(*note);
    write_design_notes(sink, copy.io, notes);
    write_full_throttle_tables(trial);
  }
  sink.flush_all();
  return output.str() + "\n" + console.str();
}

bool report_is_finite(const Model& model, int print_flag, std::span<const double> X,
                      std::span<const bool> ACTIVE) {
  const std::string title = Line(" ").a(model.s.label.TITLE).str();
  return !shows_non_finite(trial_report(model, print_flag, X, ACTIVE), title);
}

void stop_non_finite(Model& model) {
  const std::string_view message =
      " *** THE DESIGN CANNOT BE REPORTED: ITS EVALUATION GIVES FIGURES THAT ARE NOT FINITE"
      " NUMBERS. RUN STOPPED ***";
  Units& units = model.units;
  stop_run(
      units, model.s.io.ICON,
      [&](int unit) {
        units.write(unit, "");
        units.write(unit, message);
      },
      kExitStopped);
}

}  // namespace helixor

/*
 * Closes a run with a short summary of the design, given both as console lines and as a JSON
 * object. The figures are first gathered from the model, the printed design and the notes into one
 * AnswerFacts, and both forms are then made from that alone, so they report the same results. The
 * text rounds each figure and puts a reason in words where a result is absent; the JSON keeps the
 * unrounded values and puts null there.
 */
#include "driver/answer.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "model/performance.h"
#include "model/report_text.h"
#include "support/fields.h"

namespace helixor {
namespace {

using json = nlohmann::ordered_json;

// The widest record of the block: 78 characters show on the console beside
// the carriage-control blank.
constexpr std::size_t kRecordWidth = 79;
// Its length also sets the column where the text after a label starts, so labelled lines and
// continuation lines stay aligned if it is changed.
constexpr std::string_view kIndent = "                 ";  // under the labels

// The number is set in a field 16 wide with the given decimals, then stripped of its padding so
// that it can stand inside a sentence.
std::string figure(double value, int decimals) {
  return trimmed(Line().f(value, 16, decimals).str());
}

// Three blanks and the label are padded to the length of kIndent. The resize would also cut a
// label too long for that column: DESIGN POINT reaches 15 characters with its blanks, so a much
// longer label needs a wider kIndent.
std::string labelled(std::string_view label, const std::string& text) {
  std::string line = "   ";
  line.append(label);
  line.resize(kIndent.size(), ' ');
  return line + text;
}

// JSON has no way to write infinity or NaN, so such a value becomes null.
json number(double value) { return std::isfinite(value) ? json(value) : json(nullptr); }

// The order of the tests matters: the table may be read only once performance is known to be
// present, and the lack of level flight is reported ahead of a top speed that was not reached.
std::string top_speed_text(const AnswerFacts& f) {
  if (!f.performance) return "NOT COMPUTED (NOPERF)";
  const FullThrottleTable& t = f.performance->table;
  if (!t.level_flight) return "NONE: THERE IS NO FULL-THROTTLE LEVEL FLIGHT";
  if (!t.has_top_speed) {
    // The last row's speed serves as the bound; an empty table gives 0.0 instead of reading a row
    // that is not there.
    return "NOT REACHED BELOW " + figure(t.rows.empty() ? 0.0 : t.rows.back().VMPH, 1) + " MPH";
  }
  std::string text = figure(t.top_speed_mph, 2) + " MPH AT FULL THROTTLE, " +
                     figure(t.top_speed_rpm, 1) + " ENGINE RPM";
  if (t.rpm_limited) text += " (RPM-LIMITED)";
  return text;
}

// Returns null without performance figures or when the index lies outside the rows, a negative one
// included. The pointer leads into the facts passed in, so it must not outlive them.
const FullThrottleRow* best_climb_row(const AnswerFacts& f) {
  if (!f.performance) return nullptr;
  const FullThrottleTable& t = f.performance->table;
  if (t.best_climb_row < 0 || t.best_climb_row >= static_cast<int>(t.rows.size())) return nullptr;
  return &t.rows[static_cast<std::size_t>(t.best_climb_row)];
}

std::string best_climb_text(const AnswerFacts& f) {
  if (!f.performance) return "NOT COMPUTED (NOPERF)";
  if (const FullThrottleRow* best = best_climb_row(f)) {
    return figure(best->climb_fpm, 0) + " FT/MIN AT " + figure(best->VMPH, 1) + " MPH AT " +
           figure(f.performance->table.altitude, 0) + " FT";
  }
  // With performance present but no row found, a missing weight is given as the reason first; only
  // with a weight given does the text say that the aircraft cannot climb.
  if (!f.weight_given) return "NOT KNOWN: GIVE WEIGHT FOR THE RATES OF CLIMB";
  return "NONE: THE AIRCRAFT CANNOT CLIMB AT FULL THROTTLE";
}

// The names after the label, as many to a line as fit.
void file_lines(const std::vector<std::string>& files, std::vector<std::string>& lines) {
  std::string line = labelled("FILES", "");
  bool first = true;
  for (std::size_t k = 0; k < files.size(); ++k) {
    const std::string name = files[k] + (k + 1 < files.size() ? "," : "");
    // The comma counts as part of the name. With 70 characters on the line, a name of 8 with its
    // comma makes 79 and fits, while one of 9 starts a new line. The first name on a line is
    // placed whatever its length, so a very long one is neither split nor dropped.
    if (!first && line.size() + 1 + name.size() > kRecordWidth) {
      lines.push_back(line);
      line = std::string(kIndent);
      first = true;
    }
    if (!first) line += ' ';
    line += name;
    first = false;
  }
  // Writes the last line, still unfinished when the loop ends; with no files it is the bare label.
  lines.push_back(line);
}

// Only a count of exactly 1 takes the singular, so 0 gives the plural, as in "0 NOTES".
std::string count_text(int count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace

// The totals of notes and warnings add those counted from the performance table, if it was
// computed, to those in the list passed in.
AnswerFacts answer_facts(const Model& model, const PrintedDesign& design, bool optimised,
                         const std::vector<DesignNote>& notes, std::vector<std::string> files) {
  AnswerFacts f;
  f.optimised = optimised;
  f.design = design;
  f.drag_area = model.s.prop.ADRAG;
  f.weight_given = model.s.airframe.WEIGHT > 0.0;
  if (model.memory.performance.computed) {
    f.performance = model.memory.performance;
    // The calibrated area is set only when positive; left unset, it makes the text and the JSON
    // fall back to the given drag area.
    if (model.memory.calibrated_ADRAG > 0.0) f.calibrated_drag_area = model.memory.calibrated_ADRAG;
    const PerformanceNoteCount table = performance_note_count(model.memory.performance);
    f.notes += table.notes;
    f.warnings += table.warnings;
  }
  for (const DesignNote& note : notes) {
    (note.kind == NoteKind::kWarning ? f.warnings : f.notes) += 1;
  }
  f.files = std::move(files);
  return f;
}

std::vector<std::string> answer_lines(const AnswerFacts& f) {
  const PrintedDesign& d = f.design;
  std::vector<std::string> lines;
  lines.push_back("");
  lines.push_back(f.optimised ? " THE ANSWER: THE OPTIMIZED DESIGN"
                              : " THE ANSWER: THE ANALYSED DESIGN");
  lines.push_back("");
  lines.push_back(labelled("PROPELLER", count_text(d.blades, "BLADE, ", "BLADES, ") +
                                            figure(d.diameter, 2) + " IN DIAMETER, " +
                                            figure(d.pitch, 2) + " IN PITCH AT 75% RADIUS"));
  lines.push_back(std::string(kIndent) + "ACTIVITY FACTOR " + figure(d.blade_activity_factor, 1) +
                  " A BLADE, " + figure(d.total_activity_factor, 1) + " IN ALL");
  lines.push_back(labelled("DESIGN POINT", figure(d.velocity, 2) + " MPH AT " +
                                               figure(d.engine_rpm, 1) + " ENGINE RPM AT " +
                                               figure(d.altitude, 0) + " FT"));
  // The comparison is exact: a factor of 1.0 leaves the line out, while 1.0001 would print it as
  // REDUCTION 1.000.
  if (d.reduction_factor != 1.0) {
    lines.push_back(std::string(kIndent) + "(" + figure(d.propeller_rpm, 1) +
                    " PROPELLER RPM, REDUCTION " + figure(d.reduction_factor, 3) + ")");
  }
  if (d.statics.computed) {
    lines.push_back(labelled("STATIC", figure(d.statics.engine_rpm, 1) + " ENGINE RPM, " +
                                           figure(d.statics.thrust, 1) + " LB THRUST AT " +
                                           figure(d.statics.altitude, 0) + " FT, FULL THROTTLE"));
  }
  lines.push_back(labelled("TOP SPEED", top_speed_text(f)));
  lines.push_back(labelled("BEST CLIMB", best_climb_text(f)));
  if (f.calibrated_drag_area) {
    lines.push_back(labelled("DRAG AREA", figure(f.drag_area, 4) +
                                              " SQ FT GIVEN (THE DESIGN POINT), " +
                                              figure(*f.calibrated_drag_area, 4)));
    lines.push_back(std::string(kIndent) + "CALIBRATED FROM VELREF (TOP SPEED AND CLIMB)");
  } else {
    lines.push_back(labelled("DRAG AREA", figure(f.drag_area, 4) + " SQ FT (ADRAG)"));
  }
  const int total = f.notes + f.warnings;
  lines.push_back(labelled("NOTES", count_text(f.notes, "NOTE", "NOTES") + " AND " +
                                        count_text(f.warnings, "WARNING", "WARNINGS") +
                                        (total > 0 ? " ABOVE: READ THEM BEFORE YOU CUT" : "")));
  file_lines(f.files, lines);
  lines.push_back("");
  return lines;
}

// The keys keep the order in which they are assigned here. Each key is written in every case, with
// null for a result that is absent, so a reader need not test whether it exists.
json answer_json(const AnswerFacts& f) {
  const PrintedDesign& d = f.design;
  json j;
  j["design"] = f.optimised ? "optimised" : "analysed";
  j["blades"] = d.blades;
  j["diameter_in"] = number(d.diameter);
  j["pitch_in"] = number(d.pitch);
  j["blade_activity_factor"] = number(d.blade_activity_factor);
  j["total_activity_factor"] = number(d.total_activity_factor);
  j["velocity_mph"] = number(d.velocity);
  j["engine_rpm"] = number(d.engine_rpm);
  j["propeller_rpm"] = number(d.propeller_rpm);
  j["altitude_ft"] = number(d.altitude);
  if (d.statics.computed) {
    j["static"] = {{"altitude_ft", number(d.statics.altitude)},
                   {"engine_rpm", number(d.statics.engine_rpm)},
                   {"thrust_lb", number(d.statics.thrust)}};
  } else {
    j["static"] = nullptr;
  }
  // The presence test must come first, since the table is reached through performance; the two top
  // speed keys are then filled or null together.
  const bool top = f.performance && f.performance->table.has_top_speed;
  j["top_speed_mph"] = top ? number(f.performance->table.top_speed_mph) : json(nullptr);
  j["top_speed_rpm_limited"] = top ? json(f.performance->table.rpm_limited) : json(nullptr);
  if (const FullThrottleRow* best = best_climb_row(f)) {
    j["best_climb"] = {{"altitude_ft", number(f.performance->table.altitude)},
                       {"climb_ft_per_min", number(best->climb_fpm)},
                       {"speed_mph", number(best->VMPH)}};
  } else {
    j["best_climb"] = nullptr;
  }
  j["drag_area_sq_ft"] = number(f.drag_area);
  // Null without performance, otherwise the calibrated area if there is one, or else the given
  // one.
  j["performance_drag_area_sq_ft"] =
      f.performance ? number(f.calibrated_drag_area.value_or(f.drag_area)) : json(nullptr);
  j["notes"] = f.notes;
  j["warnings"] = f.warnings;
  j["files"] = f.files;
  return j;
}

}  // namespace helixor

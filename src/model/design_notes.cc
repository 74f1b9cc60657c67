/*
 * Looks over a finished design and writes advice about it: variables stopped by their limits,
 * violated constraints, an optimiser that did not converge, lack of power, high tip speed and a
 * diameter far from its start. design_notes calls one helper per subject, and each appends to a
 * shared list in a fixed order. The presence of an optimiser result decides whether the state is
 * treated as an optimised design or as an analysis. make_note wraps the text to the width left by
 * its prefix, and write_design_notes later adds that prefix and sends the lines to the output
 * units.
 */
#include "model/design_notes.h"

#include <cmath>
#include <cstddef>
#include <sstream>
#include <utility>

#include "model/blade_element_model.h"
#include "model/drag_calibration.h"
#include "model/report_text.h"
#include "model/unit_notes.h"
#include "support/fields.h"
#include "support/routing.h"

namespace helixor {
namespace {

constexpr std::string_view kNotePrefix = " *** NOTE: ";
constexpr std::string_view kWarningPrefix = " *** WARNING: ";
// The longest record a note writes: 78 characters show on the console
// beside the carriage-control blank.
constexpr std::size_t kRecordWidth = 79;

std::string_view prefix_of(NoteKind kind) {
  return kind == NoteKind::kWarning ? kWarningPrefix : kNotePrefix;
}

// The value is formatted in a fixed-width field and then trimmed, so the padding does not show
// inside a sentence.
std::string constraint_figure(double value) { return trimmed(Line().g(value, 13, 4).str()); }
// Takes a fraction, not a percentage: 0.0556 gives 5.6.
std::string percent(double fraction) { return trimmed(Line().f(100.0 * fraction, 8, 1).str()); }

// Breaks a paragraph into lines that fit beside the prefix.
std::vector<std::string> wrapped(std::string_view text, NoteKind kind) {
  // The prefix takes 11 characters for a note and 14 for a warning, which leaves 68 and 65 for the
  // text.
  const std::size_t width = kRecordWidth - prefix_of(kind).size();
  std::vector<std::string> lines;
  std::istringstream words{std::string(text)};
  std::string line;
  for (std::string word; words >> word;) {
    // The added 1 is the blank that joins the word to the line. The test for an empty line lets a
    // word longer than the width stand alone, without pushing an empty line before it.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The unit carries its own leading blank, so a variable without a unit adds nothing to the text.
std::string_view unit_of(std::string_view variable) {
  if (variable == "DIAM" || variable == "PITCH") return " in";
  if (variable == "RPM") return " rpm";
  return "";
}

// A design variable that ended on a limit: the merit function would still
// improve beyond it, so the limit and not the balance of power decided it.
void variables_at_limits(const DesignState& s, std::vector<DesignNote>& notes) {
  const DesignVariables& dv = s.dv;
  std::vector<std::string> seen;  // a code given twice loads one variable twice
  for (int k = 1; k <= dv.NXX && k <= s.opt.X.size(); ++k) {
    const std::string name = trimmed(dv.name(k));
    bool repeated = false;
    for (const std::string& other : seen) repeated = repeated || other == name;
    if (repeated) continue;
    seen.push_back(name);
    const double lower = dv.lower(k);
    const double upper = dv.upper(k);
    // X holds the variable scaled to its limits, 0 at the lower and 1 at the upper. With limits 60
    // and 80, X = 0.5 gives 70.
    const double value = (upper - lower) * s.opt.X(k) + lower;
    // The tolerance is a share of the interval, so the test is equally strict for variables of
    // very different size, such as rpm and diameter.
    const double tolerance = kAtLimitFraction * (upper - lower);
    const bool at_lower = std::abs(value - lower) <= tolerance;
    const bool at_upper = std::abs(value - upper) <= tolerance;
    if (!at_lower && !at_upper) continue;
    std::string text = name + " ended at its " + (at_lower ? "lower" : "upper") + " limit, " +
                       figure(at_lower ? lower : upper) + std::string(unit_of(name)) +
                       ": the optimum lies beyond the limit, so the limit and not the balance "
                       "of power decided this variable.";
    // Added only at a lower limit, and not for AFTOT, since the sentence speaks of propeller size
    // and rpm.
    if (s.run.NPAYOFF == 3 && at_lower && name != "AFTOT") {
      text +=
          " With parasite drag alone, the MPG merit keeps rising towards the smallest "
          "propeller and the lowest rpm.";
    }
    if (name == "RPM") {
      text +=
          " The rpm limits are the ends of RPMTAB; extend the table only as far as the "
          "engine may run.";
    } else {
      text +=
          " Take the design as the best within the limit, or fix the variable (leave its "
          "code out of IOPT) at a value you choose, or choose another merit (NPAYOFF).";
    }
    notes.push_back(make_note(NoteKind::kNote, text, name));
  }
}

// Follows the sign convention of ConstraintRow::g: a positive type is an upper limit, a negative
// one a lower limit and zero an equality.
std::string_view bound_word(int type) {
  if (type > 0) return "at most";
  if (type < 0) return "at least";
  return "equal to";
}

// Keyed by the row's name; a new constraint gets the general advice at the end until it has a
// branch here.
std::string_view remedy(std::string_view row) {
  if (row == "AFBMAX") return " Give more blades (NB), or free AFTOT (IOPT 1).";
  if (row == "HPREQ") {
    return " The engine cannot turn this propeller at this point: free the diameter, pitch or "
           "rpm, or check the engine tables and ADRAG.";
  }
  if (row == "TPMACH") return " Consider a smaller diameter or a lower rpm, or free them.";
  if (row == "VELREF") return " Check the measured VELREF, ALT, ADRAG and the engine tables.";
  if (row == "TODMAX") {
    return " The strip is too short for this aircraft and engine with any propeller the "
           "limits allow (where the aircraft cannot climb at V2 the value stands for the "
           "missing climb gradient, see the TAKE-OFF block): free the diameter, pitch or rpm, "
           "widen their limits, or check VSTALL, MUROLL, WEIGHT and ALTS.";
  }
  if (row == "ROCMIN") {
    return " No propeller within the limits climbs this fast at ALTS: free the diameter, "
           "pitch or rpm, or check WEIGHT, ADRAG and the engine tables.";
  }
  return " Relax the limit or free more design variables.";
}

// Rows violated by more than one printed unit. An analysed design that
// needs more power than the engine gives has a note of its own.
void violated_constraints(const DesignState& s, bool analysed, std::vector<DesignNote>& notes) {
  for (const ConstraintRow& row : constraint_rows(s)) {
    const double g = row.g();
    // An inequality is violated only when g is negative, an equality when g is off zero in either
    // direction. The margin kViolatedBy keeps a row that misses by rounding alone from raising a
    // warning.
    const bool violated = row.type == 0 ? std::abs(g) > kViolatedBy : g < -kViolatedBy;
    // In an analysis, short_of_power reports the missing power with its own figures; without this
    // skip the same shortage would appear twice.
    if (!violated || (analysed && row.name == "HPREQ")) continue;
    // An analysis that calibrates the drag area holds no constraint: its
    // VELREF row compares the measured speed with the model's, and the
    // calibration block reports it as that comparison.
    if (analysed && row.name == "VELREF" && drag_calibration_due(s)) continue;
    std::string text = "The design violates the constraint " + std::string(row.name) + ": " +
                       figure(row.value) + " where it must be " +
                       std::string(bound_word(row.type)) + " " + figure(row.limit) +
                       " (constraint value " + constraint_figure(g) + ", satisfied at 0 or above).";
    text += remedy(row.name);
    notes.push_back(make_note(NoteKind::kWarning, text, std::string(row.name)));
  }
}

// Each phrase completes the sentence "it ..." begun in unconverged, so it starts with a verb and
// has no full stop. The switch has no default, which lets a compiler warn when a new status is
// left out.
std::string optimiser_outcome(const SqpResult& r, const DesignState& s) {
  switch (r.status) {
    case SqpStatus::kMaxIterations:
      return "reached its iteration limit (MAXIT= " + std::to_string(s.settings.MAXIT) + ")";
    case SqpStatus::kNotDescent:
      return "found no step that improves the merit function although its penalties reached "
             "their limit";
    case SqpStatus::kBfgsUnderflow:
      return "lost its curvature estimate (a pivot of the quasi-Newton matrix vanished)";
    case SqpStatus::kLineSearchFailed:
      return "needed more than MAXFUN= " + std::to_string(r.line_search_limit) +
             " evaluations in one line search. MAXFUN is the optimiser's own limit, not an "
             "input: along its last search direction it tried " +
             std::to_string(r.line_search_limit) +
             " steps without finding a better design, so it stopped there";
    case SqpStatus::kWorkAreaTooShort:
      return "could not start: a work area is too short";
    case SqpStatus::kWrongDimensions:
      return "could not start: the problem exceeds its capacities";
    case SqpStatus::kDbdUnderflow:
      return "met a vanishing curvature at a point that violates the constraints";
    case SqpStatus::kSubproblemFailed:
      return "could not solve a quadratic subproblem (code " + std::to_string(r.subproblem_code) +
             ")";
    case SqpStatus::kConverged:
      break;
  }
  return "ended";
}

void unconverged(const DesignState& s, const SqpResult& r, std::vector<DesignNote>& notes) {
  if (r.converged()) return;
  // With these two statuses the optimiser never began, so there is no last point whose measures
  // could be quoted, and the text says instead that the starting design is shown.
  const bool started =
      r.status != SqpStatus::kWorkAreaTooShort && r.status != SqpStatus::kWrongDimensions;
  std::string text = "The optimiser did not converge (IFAIL= " + std::to_string(r.code()) +
                     "): it " + optimiser_outcome(r, s) + ".";
  if (started) {
    text += " Its last point missed the tests: Kuhn-Tucker measure " + figure(r.kuhn_tucker) +
            " (to be below " + figure(r.kuhn_tucker_limit) + "), constraint violation " +
            figure(r.violation) + " (at most " + figure(r.violation_limit) +
            "). The design shown is the best point found, not an optimum. Run again starting "
            "from its values, or change the limits or the inputs.";
  } else {
    text += " Nothing was optimised: the design shown is the starting design.";
  }
  notes.push_back(make_note(NoteKind::kWarning, text));
}

void short_of_power(const DesignState& s, std::vector<DesignNote>& notes) {
  // Equal powers raise no warning, and neither does a NaN on either side.
  if (!(s.atmos.HPREQ > s.atmos.HPAV)) return;
  const std::string text =
      "The engine cannot hold this level-flight point at RPMREF= " + figure(s.prop.RPMREF) +
      ": the propeller needs " + figure(s.atmos.HPREQ) + " hp and the engine gives " +
      figure(s.atmos.HPAV) +
      " hp. The figures describe a point the aircraft cannot fly. Give a lower RPMREF, a "
      "smaller diameter or pitch, or free design variables (IOPT) so that the optimiser "
      "balances the power.";
  notes.push_back(make_note(NoteKind::kWarning, text, "RPMREF"));
}

void high_tip_mach(const DesignState& s, std::vector<DesignNote>& notes) {
  // The threshold itself already counts as high, in agreement with the words "from ... on" in the
  // text.
  if (!(s.prop.TIPM >= kHighTipMach)) return;
  const std::string text = "The helical tip Mach number is " + figure(s.prop.TIPM) + ": from " +
                           figure(kHighTipMach) +
                           " on, compressibility losses and noise rise steeply. Consider a "
                           "smaller diameter or a lower rpm.";
  notes.push_back(make_note(NoteKind::kWarning, text));
}

// The size factor of a propeller analysed from its own diameter: the
// diameter ratio of the size loss is then 1, and 1.005 - 30^-1 remains.
constexpr double kSizeFactorAtStart = 1.005 - 1.0 / 30.0;

// Four decimals are needed to tell size factors apart: the value at the starting diameter,
// 0.97167, prints as 0.9717.
std::string fixed4(double value) { return trimmed(Line().f(value, 12, 4).str()); }

// The size factor compares the diameter with the starting one: a design
// far from its start is best checked from its own diameter. The
// blade-element model has no size factor.
void diameter_moved(const DesignState& s, std::vector<DesignNote>& notes) {
  if (s.run.MODEL == kBladeElementModelCode) return;
  const double start = s.prop.DREF;
  // Also protects the division below; a zero or NaN starting diameter gives no note.
  if (!(start > 0.0)) return;
  // Relative to the start and without sign, so growth and shrinkage are treated alike: 76 in from
  // 72 in is 4/72 = 0.056.
  const double change = std::abs(s.prop.DIAM - start) / start;
  if (!(change > kDiameterMoved)) return;
  const std::string text =
      "The final diameter, " + figure(s.prop.DIAM) + " in, differs from the starting DIAM, " +
      figure(start) + " in, by " + percent(change) +
      "%. The size factor compares the diameter with the starting one, so the same propeller "
      "analysed from its own diameter shows a few per cent more power required. Its size "
      "factor here is " +
      fixed4(s.point.SF) + "; analysed from its own diameter it would be " +
      fixed4(kSizeFactorAtStart) + ". Run again with DIAM= " + figure(s.prop.DIAM) +
      " to confirm the design.";
  notes.push_back(make_note(NoteKind::kNote, text, "DIAM"));
}

}  // namespace

// The kind must be settled here, because it fixes the wrapping width. The stored lines carry no
// prefix; changing a note to a warning afterwards would make its longest lines overrun the record.
DesignNote make_note(NoteKind kind, std::string_view text, std::string subject) {
  return {kind, wrapped(text, kind), std::move(subject)};
}

// Turns every row into a figure that is at or above 0 when satisfied. For an upper limit of 100
// with scale 100, a value of 90 gives -0.1, and the sign change makes it 0.1. The absolute value
// keeps a negative scale from reversing the meaning, and a scale of zero leaves the difference
// unscaled.
double ConstraintRow::g() const {
  double G = value - limit;
  if (scale != 0.0) G = G / std::abs(scale);
  if (type > 0) G = -G;
  return G;
}

// Gathers the rows that each_constraint_row hands out one at a time, in that order; the list is
// built anew at each call.
std::vector<ConstraintRow> constraint_rows(const DesignState& s) {
  std::vector<ConstraintRow> rows;
  each_constraint_row(s, [&rows](const ConstraintRow& row) { rows.push_back(row); });
  return rows;
}

// A null optimiser means an analysis. Notes on limits, convergence and a moved diameter then make
// no sense and are left out, while the power shortage is reported only in that case.
std::vector<DesignNote> design_notes(const DesignState& s, const SqpResult* optimiser) {
  std::vector<DesignNote> notes;
  const bool analysed = optimiser == nullptr;
  // An input in the wrong unit explains whatever else looks odd: first.
  unit_mistake_notes(s, notes);
  if (!analysed) variables_at_limits(s, notes);
  violated_constraints(s, analysed, notes);
  if (!analysed) unconverged(s, *optimiser, notes);
  if (analysed) short_of_power(s, notes);
  high_tip_mach(s, notes);
  if (!analysed) diameter_moved(s, notes);
  return notes;
}

std::vector<std::string> note_lines(const DesignNote& note) {
  std::vector<std::string> lines;
  const std::string_view prefix = prefix_of(note.kind);
  for (std::size_t i = 0; i < note.lines.size(); ++i) {
    // Continuation lines start with as many blanks as the prefix has characters, so the text lines
    // up under the first line.
    std::string line = i == 0 ? std::string(prefix) : std::string(prefix.size(), ' ');
    lines.push_back(line + note.lines[i]);
  }
  return lines;
}

void write_design_notes(Units& units, const IoControl& io, const std::vector<DesignNote>& notes) {
  // The whole set goes to one unit before the next begins. The empty record ahead of each note
  // separates it from what precedes it, and an empty list writes nothing at all.
  Routing(units, io).each([&](int unit) {
    for (const DesignNote& note : notes) {
      units.write(unit, "");
      for (const std::string& line : note_lines(note)) units.write(unit, line);
    }
  });
}

}  // namespace helixor

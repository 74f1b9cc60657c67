// Notes on the reported design: what a builder should know before trusting
// its figures. After the final design of a run (or the single design of an
// analysis) the program says when a design variable ended at one of its
// limits, a constraint is violated, the optimiser stopped short of
// convergence, the engine cannot hold an analysed level-flight point, the
// tip Mach number is high, or the diameter moved so far from its start that
// the size factor deserves a second run. The notes are computed as data, so
// that the driver can both print them and hand them on.
#ifndef HELIXOR_MODEL_DESIGN_NOTES_H_
#define HELIXOR_MODEL_DESIGN_NOTES_H_

#include <string>
#include <string_view>
#include <vector>

#include "optimiser/sqp.h"
#include "state/design_state.h"
#include "support/units.h"

namespace helixor {

enum class NoteKind {
  kNote,     // the result is sound but limited: read it with this in mind
  kWarning,  // the result does not do what was asked of it
};

// One note: its kind and its text, already broken into lines that fit the
// screen beside the " *** NOTE: " or " *** WARNING: " prefix.
struct DesignNote {
  NoteKind kind = NoteKind::kNote;
  std::vector<std::string> lines;
  // The input, design variable or constraint row the note is about, by its
  // name, where it names one; empty otherwise.
  std::string subject;
};

// A constraint row as the optimiser's problem loads it: the value, its
// limit, the scale of one printed unit and the type (0 equality, 1 upper
// bound, -1 lower bound).
struct ConstraintRow {
  std::string_view name;
  double value = 0.0;
  double limit = 0.0;
  double scale = 0.0;
  int type = 0;

  // The printed constraint value: the deviation from the limit in units of
  // the scale, positive (or 0 for an equality) when satisfied.
  double g() const;
};

// Calls visit(row) for each constraint row of the current design in the
// order the problem loads them, equalities first. Allocates nothing: the
// silent evaluation loads its rows through it.
template <typename Visit>
void each_constraint_row(const DesignState& s, Visit&& visit) {
  const double gfrac = s.payoff.GFRAC;
  const bool statics = !s.payoff.NOSTAT;
  if (s.prop.VELREF > 0.0) {
    visit(ConstraintRow{"VELREF", s.point.VMPH, s.prop.VELREF, gfrac * s.prop.VELREF, 0});
  }
  visit(ConstraintRow{"AFBMAX", s.prop.AFB, s.limits.AFBMAX, gfrac * s.limits.AFBMAX, 1});
  visit(ConstraintRow{"HPREQ", s.atmos.HPREQ, s.atmos.HPAV, gfrac * s.atmos.HPAV, 1});
  if (s.prop.TPMACH > 0.0) {
    visit(ConstraintRow{"TPMACH", s.prop.TIPM, s.prop.TPMACH, gfrac * s.prop.TPMACH, 1});
  }
  if (statics && s.limits.HPRRQD > 0.0) {
    visit(ConstraintRow{"HPRRQD", s.statics.HPS, s.limits.HPRRQD, gfrac * s.limits.HPRRQD, -1});
  }
  if (statics && s.limits.THRRQD > 0.0) {
    // The static thrust: the level-flight thrust equals the drag, so a lower
    // bound on it would limit the speed instead of the take-off.
    visit(ConstraintRow{"THRRQD", s.statics.TSTAT, s.limits.THRRQD, gfrac * s.limits.THRRQD, -1});
  }
  if (statics && s.limits.RPMRRQ > 0.0) {
    visit(ConstraintRow{"RPMRRQ", s.static_rpm.RPMS, s.limits.RPMRRQ, gfrac * s.limits.RPMRRQ, -1});
  }
  const Takeoff& to = s.takeoff;
  if (to.TODMAX > 0.0) {
    visit(ConstraintRow{"TODMAX", to.distance_row, to.TODMAX, gfrac * to.TODMAX, 1});
  }
  if (to.ROCMIN > 0.0) {
    visit(ConstraintRow{"ROCMIN", to.best_climb_fpm, to.ROCMIN, gfrac * to.ROCMIN, -1});
  }
}

// The constraint rows of the current design in the order the problem loads
// them (equalities first), every row computed.
std::vector<ConstraintRow> constraint_rows(const DesignState& s);

// Tolerances of the notes.
inline constexpr double kAtLimitFraction = 1e-6;  // of a design variable's range
inline constexpr double kViolatedBy = 1.0;        // printed units (0.1% with GFRAC 0.001)
inline constexpr double kHighTipMach = 0.85;
inline constexpr double kDiameterMoved = 0.20;  // fraction of the starting diameter

// The notes on the design the state holds. optimiser is the outcome of the
// optimisation that produced it, or nullptr for a run that analysed its
// starting design without optimising.
std::vector<DesignNote> design_notes(const DesignState& s, const SqpResult* optimiser);

// A note of the kind on the text, broken into lines that fit beside its
// prefix.
DesignNote make_note(NoteKind kind, std::string_view text, std::string subject = "");

// The printed lines of a note, each with its leading blank: the first after
// the kind's prefix, the others indented beneath it.
std::vector<std::string> note_lines(const DesignNote& note);

// Writes each note, after an empty line, to OUTPUT and then to the console.
void write_design_notes(Units& units, const IoControl& io, const std::vector<DesignNote>& notes);

}  // namespace helixor

#endif  // HELIXOR_MODEL_DESIGN_NOTES_H_

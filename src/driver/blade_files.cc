/*
 * Turns a finished design into what the shop drawings need. construction_verdict gathers the
 * reasons not to build the blade, testing the optimiser's result, level flight, tip speed and
 * strength in turn, and flattens the design's notes to single texts. blade_drawing then copies the
 * state's figures into a BladeDrawing and stores that verdict in it, so the verdict must be made
 * first. not_for_construction_line joins the same reasons for the console. The model is read and
 * left unchanged throughout.
 */
#include "driver/blade_files.h"

#include "drawing/blade_figures.h"
#include "model/report.h"

namespace helixor {

namespace {

std::string tip_mach_reason(double mach, const char* where) {
  return "HELICAL TIP MACH NUMBER " + format_fixed(mach, 3) + " " + where + " (" +
         format_fixed(kConstructionTipMach, 2) + " OR MORE)";
}

}  // namespace

// The tests do not stop at the first failure: a design that did not converge and has a tip Mach
// number of 0.95 collects both reasons, in the order of the tests.
ConstructionVerdict construction_verdict(
    const Model& model, const SqpResult* optimiser, const std::vector<DesignNote>& notes,
    const std::optional<std::vector<std::string>>& strength_failures) {
  const DesignState& s = model.s;
  ConstructionVerdict verdict;
  if (optimiser != nullptr && !optimiser->converged()) {
    verdict.reasons.push_back("THE OPTIMISER DID NOT CONVERGE");
  }
  // Level flight fails where the search found no level-flight point, or
  // where the power required exceeds the power available at the design
  // point: in an analysis at all (the point shown cannot be flown), after
  // an optimisation by more than the notes' tolerance of a violated
  // constraint (an active limit meets its bound only to rounding).
  bool short_of_power = false;
  // With no optimiser, a power required even slightly above the power available fails; equal
  // powers pass.
  if (optimiser == nullptr) {
    short_of_power = s.atmos.HPREQ > s.atmos.HPAV;
  } else {
    for (const ConstraintRow& row : constraint_rows(s)) {
      // g is negative on the violated side, so a row with g = 0 sits on its limit and passes.
      if (row.name == "HPREQ" && row.g() < -kViolatedBy) short_of_power = true;
    }
  }
  if (model.memory.level_flight_missed || short_of_power) {
    verdict.reasons.push_back("THE AIRCRAFT CANNOT FLY LEVEL AT THE DESIGN POINT");
  }
  if (s.prop.TIPM >= kConstructionTipMach) {
    verdict.reasons.push_back(tip_mach_reason(s.prop.TIPM, "AT THE DESIGN POINT"));
  }
  if (!s.payoff.NOSTAT && s.statics.TIPMS >= kConstructionTipMach) {
    verdict.reasons.push_back(tip_mach_reason(s.statics.TIPMS, "AT THE STATIC CONDITION"));
  }
  // One reason for the strength check however many stations fail, so the
  // stamp stays short: the stations are named in the strength block.
  if (strength_failures) {
    const std::size_t failing = strength_failures->size();
    // An empty list means the check was made and nothing failed, so 0 is stored; with no list the
    // field is left at its default.
    verdict.strength_failing = static_cast<int>(failing);
    if (failing == 1) {
      verdict.reasons.push_back(strength_failures->front());
    } else if (failing > 1) {
      verdict.reasons.push_back("THE BLADE FAILS THE STRENGTH CHECK AT " + std::to_string(failing) +
                                " STATIONS");
    }
  }
  for (const DesignNote& note : notes) {
    std::string text = note.kind == NoteKind::kWarning ? "WARNING:" : "NOTE:";
    for (const std::string& line : note.lines) {
      std::size_t from = line.find_first_not_of(' ');
      // A blank line must be skipped here, as its npos could not serve as a start position for
      // append.
      if (from == std::string::npos) continue;
      text += ' ';
      // For "  AB " from is 2 and the last non-blank is at 3, so 3 + 1 - 2 = 2 characters are
      // taken.
      text.append(line, from, line.find_last_not_of(' ') + 1 - from);
    }
    verdict.notes.push_back(std::move(text));
  }
  return verdict;
}

std::string not_for_construction_line(const ConstructionVerdict& verdict) {
  std::string line = "*** NOT FOR CONSTRUCTION: ";
  for (std::size_t i = 0; i < verdict.reasons.size(); ++i) {
    if (i > 0) line += "; ";
    line += verdict.reasons[i];
  }
  return line;
}

BladeDrawing blade_drawing(const Model& model, const ConstructionVerdict& construction) {
  const DesignState& s = model.s;
  const PropellerData& p = s.prop;
  const AirfoilSection& af = s.airfoil;
  BladeDrawing drawing;
  std::string title = s.label.TITLE;
  while (!title.empty() && title.back() == ' ') title.pop_back();
  drawing.title = title;
  drawing.date = s.label.DATSTR;
  drawing.diameter = p.DIAM;
  drawing.pitch = p.PITCH;
  drawing.blades = p.NB;
  // GEAR is engine turns per propeller turn: 2600 engine rpm with GEAR 2 gives a propeller turning
  // at 1300.
  drawing.rpm = s.engine_state.RPM / p.GEAR;
  switch (s.run.NPAYOFF) {
    case 2:
      drawing.merit_label = "VELOCITY, MPH";
      drawing.merit_value = s.point.VMPH;
      break;
    case 3:
      drawing.merit_label = "MILES/GALLON";
      drawing.merit_value = s.fuel.MPG;
      break;
    default:
      drawing.merit_label = "CAFE SCORE";
      drawing.merit_value = model.memory.CAFE;
      break;
  }
  const ShopInputs& shop = s.shop;
  drawing.shop.hub_diameter = shop.HUBDIAM;
  drawing.shop.hub_thickness = shop.HUBTHK;
  drawing.shop.bore = shop.BORE;
  drawing.shop.bolt_circle = shop.BOLTCIR;
  drawing.shop.bolts = shop.NBOLT;
  drawing.shop.bolt_hole = shop.BOLTDIA;
  drawing.shop.lamination = shop.LAMTHK;
  drawing.shop.wood_density = shop.WOODRHO;
  drawing.shop.left_hand = shop.LEFTHND;
  drawing.shop.pusher = shop.PUSHER;
  const unit::UnitChoice& units = s.units.choice;
  // Millimetres need either STLMM or both SI units and the mm choice for the propeller; the mm
  // choice alone has no effect in US units.
  drawing.shop.stl_millimetres =
      shop.STLMM || (units.si() && units.propeller == unit::PropellerUnit::kMm);
  for (int i = 1; i <= p.NSTAT; ++i) {
    ReportedStation reported = reported_station(s, i);
    StationFigures station;
    station.fraction = p.STA(i);
    station.radius = reported.radius;
    station.chord = p.CHORD(i);
    station.chord_angle_deg = reported.chord_angle;
    station.thickness = reported.thickness;
    for (int k = 1; k <= kSectionPoints; ++k) {
      // x scales with the chord and y with the thickness: XC = 0.3 on a chord of 5 in gives 1.5
      // in. The tables count points from 1, the arrays from 0.
      station.x[static_cast<std::size_t>(k - 1)] = af.XC(k) * p.CHORD(i);
      station.yu[static_cast<std::size_t>(k - 1)] = af.YU(k) * reported.thickness;
      station.yl[static_cast<std::size_t>(k - 1)] = af.YL(k) * reported.thickness;
    }
    station.le_radius = af.RLEF * reported.thickness;
    station.te_thickness = 2.0 * af.TTEF * reported.thickness;
    drawing.stations.push_back(station);
  }
  drawing.construction = construction;
  return drawing;
}

}  // namespace helixor

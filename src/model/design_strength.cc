/*
 * Turns blade-element air loads into a strength verdict on the finished propeller, and words that
 * verdict as a note. final_design_strength settles one propeller rpm at rest and one at the design
 * speed, analyses the blade at each, has span_load_of recast the results as loads per inch, and
 * passes both cases to check_design_strength. The rpms come from the model's memory when the
 * blade-element check has filled it, and are solved for otherwise. strength_note works from the
 * resulting BladeStrength alone, so it needs no access to the model.
 */
#include "model/design_strength.h"

#include <cmath>
#include <string>

#include "model/blade_element_check.h"
#include "model/power_balance.h"
#include "model/report_text.h"
#include "support/fields.h"

namespace helixor {
namespace {

BladeAnalysis analyse_at(const BladeGeometry& blade, double airspeed_fps, double propeller_rpm,
                         double density, double sound_fps) {
  BladeCondition c;
  c.airspeed_fps = airspeed_fps;
  c.propeller_rpm = propeller_rpm;
  c.density = density;
  c.sound_speed_fps = sound_fps;
  return analyse_blade(blade, c);
}

std::string fixed(double value, int decimals) { return trimmed(format_f(value, 16, decimals)); }

// Rounded up at the last digit shown: a least value to reach.
std::string rounded_up(double value, int decimals) {
  // With 4 decimals 0.12341 becomes 1234.1, then 1235, and prints as 0.1235. Rounding to nearest
  // would print 0.1234, a value that still falls short of the need.
  const double scale = std::pow(10.0, decimals);
  return fixed(std::ceil(value * scale) / scale, decimals);
}

}  // namespace

SpanLoadStorage span_load_of(const BladeAnalysis& analysis) {
  SpanLoadStorage out;
  const auto n = static_cast<std::size_t>(analysis.elements);
  // Without elements all three vectors stay empty; element[0] below must not be read.
  if (n == 0) return out;
  out.edges.reserve(n + 1);
  out.thrust_per_in.reserve(n);
  out.torque_per_in.reserve(n);
  const ElementResult& first = analysis.element[0];
  out.edges.push_back((first.radius_ft - 0.5 * first.width_ft) * 12.0);
  for (std::size_t k = 0; k < n; ++k) {
    const ElementResult& e = analysis.element[k];
    const double width_in = e.width_ft * 12.0;
    out.edges.push_back((e.radius_ft + 0.5 * e.width_ft) * 12.0);
    // An element 0.1 ft wide at radius 1 ft spans 11.4 to 12.6 in, so 6 lb of thrust on it gives 5
    // lb/in. An unsolved or zero-width element still adds a zero, which keeps n loads against n +
    // 1 edges.
    const bool loaded = e.outcome == ElementOutcome::kSolved && width_in > 0.0;
    out.thrust_per_in.push_back(loaded ? e.thrust_lb / width_in : 0.0);
    out.torque_per_in.push_back(loaded ? e.torque_lbft / width_in : 0.0);
  }
  return out;
}

BladeStrength final_design_strength(Model& model) {
  DesignState& s = model.s;
  const BladeGeometry blade = blade_geometry(s);
  const double gear = s.prop.GEAR;
  double design_engine_rpm = 0.0;
  double static_engine_rpm = 0.0;
  if (model.memory.check_computed) {
    design_engine_rpm = model.memory.check.blade_element.full_power.engine_rpm;
    static_engine_rpm = model.memory.check.blade_element.statics.engine_rpm;
  } else {
    design_engine_rpm =
        blade_element_full_power_rpm(model, blade, s.blade.VFPS, s.atmos.SIGMA, s.prop.VSOUND)
            .engine_rpm;
    static_engine_rpm =
        blade_element_full_power_rpm(model, blade, 0.0, s.statics.SIGS, s.statics.VSOUNDS)
            .engine_rpm;
  }
  // Both sources give engine rpm, while the blade analysis and the load cases take propeller rpm:
  // 2400 at a gear ratio of 2 is 1200.
  const double static_rpm = static_engine_rpm / gear;
  const double design_rpm = design_engine_rpm / gear;
  const SpanLoadStorage rest = span_load_of(
      analyse_at(blade, 0.0, static_rpm, s.statics.SIGS * kSeaLevelDensity, s.statics.VSOUNDS));
  const SpanLoadStorage design =
      span_load_of(analyse_at(blade, s.blade.VFPS, design_rpm, s.prop.RHOAIR, s.prop.VSOUND));
  // The views refer to the vectors in rest and design, so both must outlive the check.
  const LoadCase cases[] = {
      {LoadCaseKind::kStatic, static_rpm, rest.view(blade.blades)},
      {LoadCaseKind::kDesign, design_rpm, design.view(blade.blades)},
  };
  return check_design_strength(s, cases);
}

std::optional<DesignNote> strength_note(const BladeStrength& strength) {
  if (!strength_fails(strength)) return std::nullopt;
  DesignNote note;
  note.kind = NoteKind::kWarning;
  note.lines.push_back("THE BLADE FAILS THE STRENGTH CHECK AT " + std::to_string(strength.failing) +
                       " OF " + std::to_string(strength.stations.size()) + " STATIONS");
  note.lines.emplace_back("(SEE BLADE STRENGTH): DO NOT BUILD IT AS IT STANDS.");
  if (strength.tdmax_needed > 0.0) {
    note.lines.push_back("RAISE TDMAX TO AT LEAST " + rounded_up(strength.tdmax_needed, 4) +
                         " (NOW " + fixed(strength.tdmax, 4) + ")");
  }
  for (const auto& [station, toc] : strength.toc_needed) {
    // Station numbers count from 1, the stations vector from 0.
    note.lines.push_back(
        "RAISE TOC(" + std::to_string(station) + ") TO AT LEAST " + rounded_up(toc, 3) + " (NOW " +
        fixed(strength.stations[static_cast<std::size_t>(station - 1)].station.toc, 3) + ")");
  }
  // The input the note asks to raise first is its subject.
  if (strength.tdmax_needed > 0.0) {
    note.subject = "TDMAX";
  } else if (!strength.toc_needed.empty()) {
    note.subject = "TOC";
  }
  if (strength.tdmax_needed <= 0.0 && strength.toc_needed.empty()) {
    note.lines.emplace_back("NO THICKNESS OF THIS SECTION SHAPE PASSES: A WIDER CHORD");
    note.lines.emplace_back("OR A STRONGER WOOD IS NEEDED.");
  }
  return note;
}

}  // namespace helixor

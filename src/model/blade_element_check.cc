/*
 * Analyses the designed blade element by element beside the chart model and turns the comparison
 * into report lines and CSV rows. check_blade_element reads the solved design from the state,
 * builds one BladeGeometry and uses it for the design point, the full-throttle search and the
 * static case. Its result is a plain BladeElementCheck, and the two text functions read nothing
 * else. The design point and static condition have to be solved beforehand, because their figures
 * are taken from the state as they stand.
 */
#include "model/blade_element_check.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "model/engine.h"
#include "model/input_prep.h"
#include "model/performance.h"
#include "model/power_balance.h"
#include "model/report_text.h"
#include "model/saved_values.h"
#include "model/static_condition.h"
#include "support/fields.h"

namespace helixor {
namespace {

constexpr int kLabelWidth = 23;
constexpr int kNoteWidth = 78;

// Horsepower available at full throttle at engine rpm, density ratio sigma
// and airspeed mph, from the engine model; what it changes is put back.
double hp_available(Model& model, double sigma, double rpm, double mph) {
  // The airspeed goes in through the state because HP has no argument for it. saved restores the
  // old values on leaving the scope, after HPAV is copied out, so a root search can call this
  // repeatedly.
  DesignState& s = model.s;
  SavedValues saved(s.point.VMPH, s.warnings.counters, model.memory.hp_index,
                    model.memory.hpv_index);
  s.point.VMPH = mph;
  double HPAV = 0.0;
  double THP = 0.0;
  double HPREQ = 0.0;
  HP(model, sigma, rpm, HPAV, THP, HPREQ);
  return HPAV;
}

// Takes engine rpm and divides by the gear ratio: 3600 with GEAR 2 gives a propeller rpm of 1800.
// The default settings make the element count kBladeElements, which is what
// BladeElementCheck::elements reports.
BladeAnalysis analyse_at(const DesignState& s, const BladeGeometry& blade, double airspeed_fps,
                         double engine_rpm, double density, double sound_fps) {
  BladeCondition c;
  c.airspeed_fps = airspeed_fps;
  c.propeller_rpm = engine_rpm / s.prop.GEAR;
  c.density = density;
  c.sound_speed_fps = sound_fps;
  return analyse_blade(blade, c);
}

RpmClamp clamp_of(StaticRpmEnd end) {
  switch (end) {
    case StaticRpmEnd::kTop:
      return RpmClamp::kTop;
    case StaticRpmEnd::kBottom:
      return RpmClamp::kBottom;
    case StaticRpmEnd::kInside:
      break;
  }
  return RpmClamp::kNone;
}

// Signed fraction of the reference: 0.06 against 0.05 gives 0.2. A zero reference gives 0, which
// raises no note.
double relative(double value, double reference) {
  return reference != 0.0 ? (value - reference) / reference : 0.0;
}

// ---- The text ------------------------------------------------------------

std::string_view mark(RpmClamp clamp) {
  switch (clamp) {
    case RpmClamp::kTop:
      return "T";
    case RpmClamp::kBottom:
      return "B";
    case RpmClamp::kNone:
      break;
  }
  return " ";
}

// Each figure takes 13 characters and its mark one more, which matches the two 13-character column
// titles with a blank between them.
std::string pair_line(std::string_view label, double chart, double blade_element,
                      RpmClamp chart_mark = RpmClamp::kNone,
                      RpmClamp blade_mark = RpmClamp::kNone) {
  return Line(label)
      .g(chart, 13, 6)
      .a(mark(chart_mark))
      .g(blade_element, 13, 6)
      .a(mark(blade_mark))
      .str();
}

// A line with the blade-element figure only.
std::string single_line(std::string_view label, double blade_element) {
  return Line(label).x(14).g(blade_element, 13, 6).str();
}

std::string percent(double fraction) {
  return trimmed(format_f(std::fabs(fraction) * 100.0, 8, 1));
}

std::string_view above_or_below(double fraction) { return fraction > 0.0 ? "ABOVE" : "BELOW"; }

// A note of several sentences, wrapped at kNoteWidth: the first line after
// " *** ", the others indented under it.
void add_note(std::vector<std::string>& lines, std::string_view text) {
  std::string line = " ***";
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string_view word = text.substr(at, end - at);
    // The 1 is the space before the word: a line of 70 characters takes a word of 7 to reach 78,
    // but one of 8 starts a new line. The second test keeps an overlong word from leaving a bare
    // prefix on a line of its own.
    if (line.size() + 1 + word.size() > kNoteWidth && line.size() > 5) {
      lines.push_back(line);
      line = "    ";
    }
    line += ' ';
    line += word;
    at = end + 1;
  }
  lines.push_back(line);
}

}  // namespace

BladeGeometry blade_geometry(const DesignState& s) {
  const PropellerData& p = s.prop;
  BladeGeometry b;
  b.stations = std::clamp(p.NSTAT, 0, kMaxBladeStations);
  // The activity factor is linear in the chord: the blade's chord shape
  // scaled by AFB over the shape's own activity factor gives the chords of
  // AFB. The shape, not the chords in hand, so that the figures do not
  // depend on whether a chord match has run.
  const double af = activity_factor(p, p.SHAPE);
  // A shape with activity factor 80 and an AFB of 100 gives 1.25, so a shape chord of 6 in becomes
  // 7.5 in.
  const double scale = af > 0.0 ? p.AFB / af : 1.0;
  const double tmax = s.airfoil.TDMAX * p.DIAM;
  for (std::int32_t i = 1; i <= b.stations; ++i) {
    const auto k = static_cast<std::size_t>(i - 1);
    const double chord = p.SHAPE(i) * scale;
    b.fraction[k] = p.STA(i);
    b.chord_in[k] = chord;
    double t_c = p.TOC(i);
    // The cap is applied to the thickness in inches, on the scaled chord. With TDMAX 0.02, DIAM 70
    // and a 7.5 in chord it is 1.4 in; TOC 0.25 would be 1.875 in thick, so t_c becomes 1.4 / 7.5
    // = 0.187.
    if (s.airfoil.TDMAX > 0.0 && chord > 0.0) t_c = std::min(tmax, p.TOC(i) * chord) / chord;
    b.thickness_ratio[k] = t_c;
  }
  b.diameter_in = p.DIAM;
  b.pitch_in = p.PITCH;
  b.blades = p.NB;
  b.hub_diameter_in = s.shop.HUBDIAM;
  return b;
}

BladeStations blade_stations(const BladeAnalysis& analysis, std::int32_t blades) {
  BladeStations out;
  out.count = analysis.elements;
  const double per_blade = blades > 0 ? 1.0 / blades : 0.0;
  for (std::int32_t k = 0; k < analysis.elements; ++k) {
    const ElementResult& e = analysis.element[static_cast<std::size_t>(k)];
    BladeStation& st = out.station[static_cast<std::size_t>(k)];
    st.solved = e.outcome == ElementOutcome::kSolved;
    st.radius_in = e.radius_ft * 12.0;
    st.mach = e.mach;
    // An unsolved element still gets its radius and Mach number, so it keeps its place along the
    // blade; the rest stays 0 and its width is not divided by.
    if (!st.solved) continue;
    const double width_in = e.width_ft * 12.0;
    st.alpha_deg = e.alpha_deg;
    st.cl = e.cl;
    st.cd = e.cd;
    // Element loads are those of all blades: with two blades, 4 lb over a width of 0.6 in gives 4
    // * 0.5 / 0.6 = 3.33 lb per inch of one blade.
    st.thrust_lb_per_in = e.thrust_lb * per_blade / width_in;
    st.torque_lbft_per_in = e.torque_lbft * per_blade / width_in;
  }
  return out;
}

// Finds the zero of absorbed minus available power between the first and last rpm of the table.
// Each trial costs a whole blade analysis and an engine call; the geometry is passed in so that it
// is built once.
CheckRpm blade_element_full_power_rpm(Model& model, const BladeGeometry& blade, double airspeed_fps,
                                      double sigma, double sound_fps) {
  DesignState& s = model.s;
  const double density = sigma * kSeaLevelDensity;
  const double mph = airspeed_fps / MathConstants::FPSMPH;
  const double lo = s.engine.RPMTAB(1);
  const double hi = s.engine.RPMTAB(std::clamp(s.engine.NRPM, 1, 20));
  auto residual = [&](double rpm) {
    const BladeAnalysis a = analyse_at(s, blade, airspeed_fps, rpm, density, sound_fps);
    // Positive means the propeller absorbs more than the engine gives at this rpm, negative that
    // it is too light to hold the engine there. The choice of end below depends on this sign.
    return a.power_hp() - hp_available(model, sigma, rpm, mph);
  };
  CheckRpm out;
  // Without a range there is nothing to search, as with a table of one entry. Written as a
  // negation, the test also catches a NaN limit.
  if (!(hi > lo)) {
    out.engine_rpm = hi;
    out.clamp = RpmClamp::kTop;
    return out;
  }
  ZbrentMemory root;
  double slope = 0.0;
  double b = hi;
  const PrintUnits silent{model.units, s.io.IOUT, s.io.ICON, /*PRFLAG=*/0};
  switch (ZBRENT(b, slope, lo, hi, kPowerBalanceTolerance, residual, "BLADE-ELEMENT POWER", root,
                 silent)) {
    case ZbrentStatus::kConverged:
    case ZbrentStatus::kNoConvergence:
    case ZbrentStatus::kLimitsOutOfOrder:
      // Only kNoSolution counts as held at an end of the table; the other outcomes report b
      // without a mark.
      out.engine_rpm = b;
      break;
    case ZbrentStatus::kNoSolution:
      // Too light for the engine even at the top of the table, or too heavy
      // even at its bottom.
      if (residual(hi) < 0.0) {
        // With 60 hp absorbed against 80 available at hi the residual is -20: the engine could
        // turn faster still, so the top is reported.
        out.engine_rpm = hi;
        out.clamp = RpmClamp::kTop;
      } else {
        out.engine_rpm = lo;
        out.clamp = RpmClamp::kBottom;
      }
      break;
  }
  return out;
}

namespace {

// The chart model's figures for the design the state holds, in a run that
// designs with another model: the chart at the design point, its
// full-throttle search at the design speed and its static condition. The
// state and the run's model are left as they were.
ModelFigures chart_figures(Model& model, const BladeElementCheck& c) {
  // The chart stands in for the run's model until the line near the end that puts own back; a
  // return added in between would have to restore it too.
  DesignState& s = model.s;
  BladeModel* const own = model.blade_model;
  model.blade_model = &model.chart;
  ModelFigures chart;
  {
    // F leaves its results in the state, so they are copied into chart inside this block. At its
    // closing brace saved puts the design's values back, before the full-throttle search starts.
    SavedValues saved(s.blade, s.point, s.inflow, s.warnings.counters, model.memory.chart_index);
    double thrust = 0.0;
    F(model, c.advance_ratio, c.engine_rpm, thrust);
    const double rps = s.point.RPS;
    const double dft = s.blade.DFT;
    chart.CT = s.blade.CT;
    chart.CP = s.blade.CP;
    chart.efficiency = s.point.ETA;
    chart.thrust_lb = thrust;
    // P = CP rho n^3 D^5 in horsepower, with CMPF and SF divided out. CP 0.05, density 0.002378,
    // 45 rev/s and 5 ft give 61.6 hp when both factors are 1.
    chart.power_hp = s.blade.CP * s.prop.RHOAIR * (rps * rps * rps) *
                     (dft * dft * dft * dft * dft) / 550.0 / (s.point.CMPF * s.point.SF);
  }
  const FlightAir air{s.atmos.ALT, s.atmos.SIGMA, s.prop.VSOUND};
  const FullThrottleRow full = full_throttle_point(model, air, c.speed_mph);
  chart.full_power = {full.engine_rpm, full.clamp};
  const StaticSolution statics = static_condition(model);
  chart.statics = {statics.RPMS, clamp_of(statics.end)};
  chart.static_thrust_lb = statics.TSTAT;
  model.blade_model = own;
  return chart;
}

}  // namespace

// Takes the run's own figures first, then the blade-element ones from fresh analyses, then the
// chart's if the run did not design with it. Speed, rpm and advance ratio go into c at the start
// because chart_figures reads them there.
BladeElementCheck check_blade_element(Model& model) {
  DesignState& s = model.s;
  BladeElementCheck c;
  c.designed_with_blade_element = model.designs_with_blade_element();
  const BladeGeometry blade = blade_geometry(s);
  c.speed_mph = s.point.VMPH;
  c.advance_ratio = s.advance.ADVJ;
  c.engine_rpm = s.engine_state.RPM;
  c.propeller_rpm = s.engine_state.RPM / s.prop.GEAR;
  c.density = s.prop.RHOAIR;
  c.tip_mach = s.prop.TIPM;
  c.static_altitude = s.statics.ALTS;

  // The run's own model as the design point, its full-throttle search and
  // the static condition found it.
  ModelFigures own;
  // Despite the alias, these figures belong to whichever model the run designs with; they are
  // assigned to their proper side further down.
  ModelFigures& chart = own;
  chart.CT = s.blade.CT;
  chart.CP = s.blade.CP;
  chart.efficiency = s.point.ETA;
  chart.thrust_lb = s.engine_state.THRUST;
  chart.power_hp = s.atmos.HPREQ;
  const FlightAir air{s.atmos.ALT, s.atmos.SIGMA, s.prop.VSOUND};
  const FullThrottleRow full = full_throttle_point(model, air, c.speed_mph);
  chart.full_power = {full.engine_rpm, full.clamp};
  chart.statics = {s.static_rpm.RPMS, clamp_of(s.statics.end)};
  chart.static_thrust_lb = s.statics.TSTAT;

  // The blade-element model at the same points.
  ModelFigures analysed;
  ModelFigures& be = analysed;
  // Worked out in both kinds of run: the stalled shares, the counts without a root and the station
  // loads come from design and rest even when blade_element is filled from own.
  const BladeAnalysis design =
      analyse_at(s, blade, s.blade.VFPS, c.engine_rpm, c.density, s.prop.VSOUND);
  be.CT = design.CT;
  be.CP = design.CP;
  be.has_efficiency = design.has_efficiency;
  be.efficiency = design.efficiency;
  be.thrust_lb = design.thrust_lb;
  be.power_hp = design.power_hp();
  be.full_power =
      blade_element_full_power_rpm(model, blade, s.blade.VFPS, s.atmos.SIGMA, s.prop.VSOUND);
  be.statics = blade_element_full_power_rpm(model, blade, 0.0, s.statics.SIGS, s.statics.VSOUNDS);
  // The search returns only the rpm, so the blade is analysed once more there, in the same air,
  // for the static thrust and loads.
  const BladeAnalysis rest = analyse_at(s, blade, 0.0, be.statics.engine_rpm,
                                        s.statics.SIGS * kSeaLevelDensity, s.statics.VSOUNDS);
  be.static_thrust_lb = rest.thrust_lb;
  if (c.designed_with_blade_element) {
    // The run's own figures are the blade-element model's; the chart is
    // the other opinion.
    c.blade_element = own;
    c.chart = chart_figures(model, c);
  } else {
    c.chart = own;
    c.blade_element = analysed;
  }

  c.stalled_fraction = design.stalled_fraction;
  c.stalled_fraction_static = rest.stalled_fraction;
  c.elements_without_root = design.elements_without_root;
  c.elements_without_root_static = rest.elements_without_root;
  c.design_stations = blade_stations(design, blade.blades);
  c.static_stations = blade_stations(rest, blade.blades);
  // The other model against the run's own.
  const ModelFigures& mine = c.designed_with_blade_element ? c.blade_element : c.chart;
  const ModelFigures& other = c.designed_with_blade_element ? c.chart : c.blade_element;
  // Positive means the other model gives the higher figure; the notes choose ABOVE or BELOW by
  // this sign.
  c.cp_difference = relative(other.CP, mine.CP);
  c.full_power_rpm_difference = relative(other.full_power.engine_rpm, mine.full_power.engine_rpm);
  c.static_rpm_difference = relative(other.statics.engine_rpm, mine.statics.engine_rpm);
  return c;
}

std::vector<std::string> blade_element_check_lines(const BladeElementCheck& c) {
  const ModelFigures& ch = c.chart;
  const ModelFigures& be = c.blade_element;
  std::vector<std::string> lines;
  lines.push_back(" BLADE-ELEMENT CHECK: THE BLADE IN " + trimmed(format_i(c.elements, 6)) +
                  " ELEMENTS");
  if (c.designed_with_blade_element) {
    lines.push_back(" (THIS RUN DESIGNS WITH THE BLADE-ELEMENT MODEL; THE CHART IS THE CHECK)");
  }
  lines.push_back("");
  lines.push_back(Line(" AT THE DESIGN POINT: ")
                      .a(figure(c.speed_mph))
                      .a(" MPH, ")
                      .a(figure(c.engine_rpm))
                      .a(" ENGINE RPM, J = ")
                      .a(figure(c.advance_ratio))
                      .str());
  lines.push_back("");
  lines.push_back(Line().x(kLabelWidth).a("  CHART MODEL").x(1).a("BLADE-ELEMENT").str());
  lines.push_back(pair_line(" THRUST COEF, CT      =", ch.CT, be.CT));
  lines.push_back(pair_line(" POWER COEF, CP       =", ch.CP, be.CP));
  // With no power absorbed there is no efficiency to print, so a dash fills the column; the blank
  // before it replaces the chart figure's mark.
  if (be.has_efficiency) {
    lines.push_back(pair_line(" EFFICIENCY, ETA      =", ch.efficiency, be.efficiency));
  } else {
    lines.push_back(Line(" EFFICIENCY, ETA      =").g(ch.efficiency, 13, 6).x(1).a("-", 13).str());
  }
  lines.push_back(pair_line(" THRUST, POUNDS       =", ch.thrust_lb, be.thrust_lb));
  lines.push_back(pair_line(" POWER ABSORBED, HP   =", ch.power_hp, be.power_hp));
  lines.push_back(pair_line(" FULL-POWER ENGINE RPM=", ch.full_power.engine_rpm,
                            be.full_power.engine_rpm, ch.full_power.clamp, be.full_power.clamp));
  lines.push_back(pair_line(" STATIC ENGINE RPM    =", ch.statics.engine_rpm, be.statics.engine_rpm,
                            ch.statics.clamp, be.statics.clamp));
  lines.push_back(pair_line(" STATIC THRUST, POUNDS=", ch.static_thrust_lb, be.static_thrust_lb));
  lines.push_back(single_line(" STALLED SHARE, DESIGN=", c.stalled_fraction));
  lines.push_back(single_line(" STALLED SHARE AT REST=", c.stalled_fraction_static));
  lines.push_back("");
  lines.push_back(" FULL POWER AT THE DESIGN SPEED, STATIC FIGURES AT " +
                  figure(c.static_altitude) + " FT; STALLED SHARE");
  lines.push_back(" OF THE BLADE'S SPAN.");
  const bool any_mark = ch.full_power.clamp != RpmClamp::kNone ||
                        be.full_power.clamp != RpmClamp::kNone ||
                        ch.statics.clamp != RpmClamp::kNone || be.statics.clamp != RpmClamp::kNone;
  if (any_mark) {
    lines.push_back(
        " T: HELD AT THE TOP OF RPMTAB (THE ENGINE WOULD OVERSPEED); B: AT ITS BOTTOM.");
  }

  if (c.elements_without_root + c.elements_without_root_static > 0) {
    lines.push_back("");
    add_note(lines, Line()
                        .a(trimmed(format_i(c.elements_without_root, 6)))
                        .a(" ELEMENTS AT THE DESIGN POINT AND ")
                        .a(trimmed(format_i(c.elements_without_root_static, 6)))
                        .a(" AT REST HAVE NO ROOT OF THE MOMENTUM BALANCE: THEY CARRY NO LOAD"
                           " IN THE BLADE-ELEMENT FIGURES.")
                        .str());
  }

  // The other model's name in the notes, and the run's own.
  const std::string other = c.designed_with_blade_element ? "CHART" : "BLADE-ELEMENT";
  const std::string own = c.designed_with_blade_element ? "BLADE-ELEMENT" : "CHART";
  // The limits are 10% and 3%, to be exceeded in either direction: CP 0.056 against 0.050 is 0.12
  // and raises the note by itself.
  const bool cp_differs = std::fabs(c.cp_difference) > kPowerCoefficientDifference;
  const bool rpm_differs = std::fabs(c.full_power_rpm_difference) > kFullPowerRpmDifference;
  if (cp_differs || rpm_differs) {
    std::string text = "THE MODELS DIFFER:";
    if (cp_differs) {
      text += " THE " + other + " POWER COEFFICIENT IS " + percent(c.cp_difference) + "% " +
              std::string(above_or_below(c.cp_difference)) + " THE " + own + " MODEL'S.";
    }
    if (rpm_differs) {
      text += " AT FULL THROTTLE AT THE DESIGN SPEED THE " + other +
              " PROPELLER TURNS THE ENGINE " + percent(c.full_power_rpm_difference) + "% " +
              std::string(above_or_below(c.full_power_rpm_difference)) + " THE " + own +
              " MODEL'S RPM.";
    }
    // More power absorbed holds the engine below the rpm the design counts
    // on: less pitch lets it reach it; less power lets it overspeed.
    const bool heavier = rpm_differs ? c.full_power_rpm_difference < 0.0 : c.cp_difference > 0.0;
    // The rpm difference decides whenever it is over its limit, and CP only otherwise. With CP 12%
    // higher but rpm 4% higher the blade is called lighter, because the rpm already reflects the
    // balance with the engine.
    if (heavier) {
      text += " BY THE " + other +
              " MODEL THIS BLADE ABSORBS MORE POWER THAN THE DESIGN COUNTS ON:"
              " THE ENGINE WOULD NOT REACH ITS DESIGN RPM, AND A SMALLER PITCH WOULD BE CARVED.";
    } else {
      text += " BY THE " + other +
              " MODEL THIS BLADE ABSORBS LESS POWER THAN THE DESIGN COUNTS ON:"
              " THE ENGINE WOULD RUN PAST ITS DESIGN RPM, AND A LARGER PITCH WOULD BE CARVED.";
    }
    // The sentence spells the limit out as 0.75, so the constant and the text have to change
    // together.
    if (c.tip_mach > kUncertainTipMach) {
      text += " AT A TIP MACH NUMBER OF " + figure(c.tip_mach) +
              ", ABOVE 0.75, A DIFFERENCE OF THIS SIZE IS WITHIN THE MODELS' UNCERTAINTY:"
              " IT SHOULD NOT DECIDE THE PITCH BY ITSELF.";
    }
    lines.push_back("");
    add_note(lines, text);
  }
  // Uses the 3% limit of the full-power rpm but is independent of the note above, and gives the
  // size of the difference without its direction.
  if (std::fabs(c.static_rpm_difference) > kFullPowerRpmDifference) {
    lines.push_back("");
    add_note(lines, "AT REST THE STATIC RPMS OF THE TWO MODELS DIFFER BY " +
                        percent(c.static_rpm_difference) +
                        "%. BOTH SEE A LARGELY STALLED BLADE THERE: THE DIFFERENCE IS WITHIN THE"
                        " MODELS' UNCERTAINTY AND SHOULD NOT DECIDE THE PITCH BY ITSELF.");
  }
  lines.push_back("");
  return lines;
}

std::string blade_loads_csv(const BladeElementCheck& check) {
  std::string text =
      "point,element,radius_in,alpha_deg,lift_coefficient,drag_coefficient,mach_number,"
      "thrust_lb_per_in,torque_lbft_per_in,solved\n";
  // Fields follow the order of the heading, so a new column has to be added in both places.
  // Unsolved elements keep their rows, which leaves the numbering from 1 to count without gaps.
  auto rows = [&text](std::string_view point, const BladeStations& stations) {
    for (std::int32_t k = 0; k < stations.count; ++k) {
      const BladeStation& s = stations.station[static_cast<std::size_t>(k)];
      text += std::string(point) + "," + std::to_string(k + 1) + "," +
              trimmed(format_f(s.radius_in, 12, 4)) + "," + trimmed(format_f(s.alpha_deg, 12, 4)) +
              "," + trimmed(format_f(s.cl, 12, 5)) + "," + trimmed(format_f(s.cd, 12, 5)) + "," +
              trimmed(format_f(s.mach, 12, 4)) + "," +
              trimmed(format_f(s.thrust_lb_per_in, 14, 5)) + "," +
              trimmed(format_f(s.torque_lbft_per_in, 14, 5)) + "," + (s.solved ? "1" : "0") + "\n";
    }
  };
  // The points are named as RESULT.JSON's blade_element_stations name them.
  rows("design_point", check.design_stations);
  rows("at_rest", check.static_stations);
  return text;
}

}  // namespace helixor

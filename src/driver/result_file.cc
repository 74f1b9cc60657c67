/*
 * Builds RESULT.JSON from a RunRecord and writes it. During the run DesignCapture stores printed
 * designs in the record, while read_inputs and recorded_notes put inputs and notes in the form it
 * keeps. finish_record, or record_stop for a run that fails, completes the file list and calls
 * write_result_file, which has result_json merge one block function after another into a single
 * object. Block functions read the record and return JSON, sharing no state, and their order is
 * the order of keys in the file. number() turns a figure that is not finite into null.
 */
#include "driver/result_file.h"

#include <cctype>
#include <cmath>
#include <ctime>
#include <utility>

#include "driver/version.h"
#include "input/commander.h"
#include "input/schema.h"
#include "support/file_commit.h"

namespace helixor {
namespace {

using json = nlohmann::ordered_json;

// A figure as a JSON number; null when it is not a finite number (JSON has
// no infinity or NaN).
json number(double value) { return std::isfinite(value) ? json(value) : json(nullptr); }

// Strips blanks at both ends, not tabs: "  A B " has begin 2 and end 4, which gives the 3
// characters "A B". A text of blanks alone gives an empty string.
std::string trimmed(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  std::size_t begin = text.find_first_not_of(' ');
  if (end == std::string_view::npos) return "";
  return std::string(text.substr(begin, end - begin + 1));
}

// ---- The inputs --------------------------------------------------------

json element(const Variable& v, int k) {
  switch (v.kind) {
    case ElementKind::kInteger:
      return v.int_at(k);
    case ElementKind::kReal:
      return number(static_cast<double>(v.real_at(k)));
    case ElementKind::kLogical:
      return v.logical_at(k);
    case ElementKind::kDouble:
      return number(v.double_at(k));
    case ElementKind::kCharacter:
      return trimmed(std::string_view(v.text_at(k), static_cast<std::size_t>(v.length)));
  }
  return nullptr;
}

// A scalar as its value; a list as the values in use; a table of several
// columns as the columns in use, each with its values in use.
json input_values(const Variable& v) {
  if (v.scalar) return element(v, 1);
  auto column = [&v](int j) {
    json values = json::array();
    // NI holds a count for each column; capping it at NIMAX keeps the loop inside the column.
    const int used = std::min(v.NI[j - 1], v.NIMAX);
    // Columns lie one after another, NIMAX apart: with NIMAX = 10, row 3 of column 2 is element (2
    // - 1) * 10 + 3 = 13.
    for (int i = 1; i <= used; ++i) values.push_back(element(v, (j - 1) * v.NIMAX + i));
    return values;
  };
  // A table declared with one column is written as a plain list, not as a list holding one list.
  if (v.NJMAX == 1) return column(1);
  json columns = json::array();
  for (int j = 1; j <= std::min(*v.NJ, v.NJMAX); ++j) columns.push_back(column(j));
  return columns;
}

// ---- The blocks of a printed design, one function each -----------------

json geometry(const PrintedDesign& d) {
  // The keys are what readers of the file look up, and their suffixes carry the units (_in, _fps,
  // _deg). number() converts nothing, so changing a figure's unit in PrintedDesign would need a
  // new key here.
  return {
      {"blades", d.blades},
      {"diameter_in", number(d.diameter)},
      {"pitch_in", number(d.pitch)},
      {"blade_activity_factor", number(d.blade_activity_factor)},
      {"total_activity_factor", number(d.total_activity_factor)},
      {"advance_ratio", number(d.advance_ratio)},
      {"pitch_angle_75_deg", number(d.pitch_angle)},
      {"blade_alpha_75_deg", number(d.blade_alpha)},
      {"thrust_coefficient", number(d.CT)},
      {"power_coefficient", number(d.CP)},
      {"efficiency", number(d.efficiency)},
      {"compressibility_loss_factor", number(d.compress_loss_factor)},
      {"equivalent_constant_chord_in", number(d.equivalent_chord)},
      {"speed_of_sound_fps", number(d.speed_of_sound)},
      {"tip_speed_fps", number(d.tip_speed)},
      {"tip_mach_number", number(d.tip_mach)},
  };
}

json performance(const PrintedDesign& d) {
  return {
      {"velocity_mph", number(d.velocity)},
      {"altitude_ft", number(d.altitude)},
      {"density_slug_per_ft3", number(d.density)},
      {"thrust_lb", number(d.thrust)},
      {"drag_lb", number(d.drag)},
      {"thrust_hp", number(d.thrust_hp)},
      {"hp_required", number(d.hp_required)},
      {"hp_available", number(d.hp_available)},
      {"propeller_rpm", number(d.propeller_rpm)},
      {"engine_rpm", number(d.engine_rpm)},
      {"reduction_factor", number(d.reduction_factor)},
      {"sfc_lb_per_hp_h", number(d.sfc)},
      {"miles_per_gallon", number(d.mpg)},
      {"fuel_flow_lb_per_h", number(d.fuel_flow)},
      {"fuel_flow_gal_per_h", number(d.fuel_gph)},
      {"cafe_score", number(d.cafe_score)},
  };
}

template <std::size_t N>
json numbers(const std::array<double, N>& values) {
  // A value that is not finite becomes a null in its place, so positions in x, yu and yl still
  // match.
  json list = json::array();
  for (double v : values) list.push_back(number(v));
  return list;
}

json stations(const PrintedDesign& d) {
  json list = json::array();
  // station_count says how many entries of the array are in use, so it must not exceed the array's
  // size. The rest are not written.
  for (int i = 0; i < d.station_count; ++i) {
    const PrintedStation& st = d.stations[static_cast<std::size_t>(i)];
    json station = {
        {"fraction_of_radius", number(st.fraction)},
        {"shape_factor", number(st.shape)},
        {"radius_in", number(st.radius)},
        {"chord_in", number(st.chord)},
        {"chord_angle_deg", number(st.chord_angle)},
    };
    // Without printed airfoil figures the key is left out altogether rather than set to null.
    if (d.airfoil_printed) {
      station["airfoil"] = {
          {"thickness_in", number(st.thickness)},
          {"x_in", numbers(st.x)},
          {"yu_in", numbers(st.yu)},
          {"yl_in", numbers(st.yl)},
          {"leading_edge_radius_in", number(st.le_radius)},
          {"trailing_edge_thickness_in", number(st.te_thickness)},
      };
    }
    list.push_back(std::move(station));
  }
  return list;
}

json design_variables(const PrintedDesign& d) {
  json list = json::array();
  for (int i = 0; i < d.variable_count; ++i) {
    const PrintedVariable& v = d.variables[static_cast<std::size_t>(i)];
    list.push_back({
        {"name", trimmed(v.name)},
        {"initial", number(v.initial)},
        {"optimised", number(v.value)},
        {"lower_limit", number(v.lower)},
        {"upper_limit", number(v.upper)},
        {"iopt_code", v.code},
        {"iopt_position", v.position},
    });
  }
  return list;
}

json constraints(const PrintedDesign& d) {
  json list = json::array();
  for (int i = 0; i < d.constraint_count; ++i) {
    const PrintedConstraint& c = d.constraints[static_cast<std::size_t>(i)];
    // The active flag is written, not used as a filter, so a row with active false is listed too.
    list.push_back({
        {"name", std::string(c.name)},
        {"type", c.type},
        {"active", c.active},
        {"value", number(c.value)},
        {"limit", number(c.limit)},
        {"scale", number(c.scale)},
        {"g", number(c.G)},
    });
  }
  return list;
}

json payoff(const PrintedDesign& d) {
  return {
      {"value", number(d.payoff)},         {"label", trimmed(d.payoff_label)},
      {"model_evaluations", d.evaluation}, {"constraints", d.M},
      {"equality_constraints", d.NEC},
  };
}

// The strings match clamp_name's, so rpm_clamp reads alike here and in the full-throttle rows;
// change the two together. The final return serves values outside the enumeration.
std::string_view rpm_end_name(StaticRpmEnd end) {
  switch (end) {
    case StaticRpmEnd::kInside:
      return "none";
    case StaticRpmEnd::kTop:
      return "top_of_rpmtab";
    case StaticRpmEnd::kBottom:
      return "bottom_of_rpmtab";
  }
  return "";
}

json static_condition(const PrintedDesign& d) {
  const PrintedStatic& st = d.statics;
  // null tells a reader that the static condition was not computed, where zeros would look like
  // results.
  if (!st.computed) return nullptr;
  return {
      {"altitude_ft", number(st.altitude)},
      {"density_ratio", number(st.density_ratio)},
      {"engine_rpm", number(st.engine_rpm)},
      {"propeller_rpm", number(st.propeller_rpm)},
      {"hp_taken", number(st.hp_taken)},
      {"hp_absorbed", number(st.hp_absorbed)},
      {"hp_available", number(st.hp_available)},
      {"thrust_lb", number(st.thrust)},
      {"blade_element_thrust_lb", number(st.blade_element_thrust)},
      {"thrust_capped", st.thrust_capped},
      {"tip_mach_number", number(st.tip_mach)},
      {"rpm_clamp", rpm_end_name(st.rpm_end)},
  };
}

json drag_calibration(const PrintedDesign& d) {
  const PrintedCalibration& c = d.calibration;
  if (!c.computed) return nullptr;
  return {
      {"outcome", c.outcome},
      {"velref_mph", number(c.measured_speed)},
      {"rpmref", number(c.rpm)},
      {"drag_area_sq_ft", number(c.drag_area)},
      {"input_drag_area_sq_ft", number(c.input_drag_area)},
      {"fastest_mph", number(c.fastest_mph)},
      {"slowest_mph", number(c.slowest_mph)},
  };
}

// A key of the design object and the function that fills it. The functions share one signature so
// that design can run through them as a table.
struct DesignBlock {
  const char* key;
  json (*write)(const PrintedDesign&);
};

// The blocks of a design in the order of the report; a block for another
// part of the report is one more function and one more row.
constexpr DesignBlock kDesignBlocks[] = {
    {"geometry", geometry},
    {"performance", performance},
    {"stations", stations},
    {"design_variables", design_variables},
    {"constraints", constraints},
    {"payoff", payoff},
    {"static_condition", static_condition},
    {"drag_calibration", drag_calibration},
};

json design(const std::optional<PrintedDesign>& d) {
  // A design that was never printed is null, and designs relies on this to tell whether it may add
  // further blocks.
  if (!d) return nullptr;
  json block = json::object();
  // ordered_json keeps keys in the order they are inserted, so the table's order is the file's.
  for (const DesignBlock& b : kDesignBlocks) block[b.key] = b.write(*d);
  return block;
}

// ---- The full-throttle table of the final design ----------------------

std::string_view clamp_name(RpmClamp clamp) {
  switch (clamp) {
    case RpmClamp::kNone:
      return "none";
    case RpmClamp::kTop:
      return "top_of_rpmtab";
    case RpmClamp::kBottom:
      return "bottom_of_rpmtab";
  }
  return "";
}

// The drag split and the climb are null unless the row's has_ flags say they were computed. The
// closing flags qualify the row without changing its figures: a row with thrust_capped true still
// carries the thrust it was given.
json full_throttle_row(const FullThrottleRow& row) {
  return {
      {"speed_mph", number(row.VMPH)},
      {"engine_rpm", number(row.engine_rpm)},
      {"propeller_rpm", number(row.propeller_rpm)},
      {"advance_ratio", number(row.J)},
      {"efficiency", number(row.ETA)},
      {"ideal_efficiency", number(row.ideal_ETA)},
      {"thrust_lb", number(row.thrust)},
      {"drag_lb", number(row.drag)},
      {"parasite_drag_lb", row.has_drag_split ? number(row.parasite_drag) : json(nullptr)},
      {"induced_drag_lb", row.has_drag_split ? number(row.induced_drag) : json(nullptr)},
      {"excess_thrust_lb", number(row.excess)},
      {"hp_available", number(row.hp_available)},
      {"hp_required", number(row.hp_required)},
      {"power_coefficient", number(row.CP)},
      {"tip_mach_number", number(row.tip_mach)},
      {"climb_ft_per_min", row.has_climb ? number(row.climb_fpm) : json(nullptr)},
      {"rpm_clamp", clamp_name(row.clamp)},
      {"thrust_capped", row.thrust_capped},
      {"below_min_level_flight_speed", row.below_min_speed},
      {"above_ideal_efficiency", row.above_ideal},
      {"top_speed", row.top_speed},
  };
}

// A point of the summary: where it is and what the propeller does there.
json summary_point(double altitude, const FullThrottleRow& row) {
  return {
      {"altitude_ft", number(altitude)},      {"speed_mph", number(row.VMPH)},
      {"engine_rpm", number(row.engine_rpm)}, {"propeller_rpm", number(row.propeller_rpm)},
      {"thrust_lb", number(row.thrust)},
  };
}

json best_climb(double altitude, double climb_fpm, double speed_mph) {
  return {
      {"altitude_ft", number(altitude)},
      {"climb_ft_per_min", number(climb_fpm)},
      {"speed_mph", number(speed_mph)},
  };
}

// Rests on the order of the table's rows: the first is read as the static point and, when there is
// a top speed, the last as the top-speed point. Rows added at either end would change what
// static_at_alt and top_speed report.
json full_throttle(const PerformanceReport& report) {
  const FullThrottleTable& t = report.table;
  json rows = json::array();
  for (const FullThrottleRow& row : t.rows) rows.push_back(full_throttle_row(row));
  json climb_at_alt = nullptr;
  // A negative row number means no best climb. The sign is tested first because the cast would
  // turn -1 into a huge index.
  if (t.best_climb_row >= 0 && static_cast<std::size_t>(t.best_climb_row) < t.rows.size()) {
    const FullThrottleRow& best = t.rows[static_cast<std::size_t>(t.best_climb_row)];
    climb_at_alt = best_climb(t.altitude, best.climb_fpm, best.VMPH);
  }
  json climb_at_alts = nullptr;
  // The strip's best climb has its own flag, so it can be given while the one at the table's
  // altitude is null, and the other way round.
  if (report.has_strip_climb) {
    climb_at_alts =
        best_climb(report.strip_altitude, report.strip_best_climb_fpm, report.strip_best_climb_mph);
  }
  json top = nullptr;
  // The test for rows is needed as well, since back() on an empty table is undefined.
  if (t.has_top_speed && !t.rows.empty()) top = summary_point(t.altitude, t.rows.back());
  return {
      {"altitude_ft", number(t.altitude)},
      {"density_ratio", number(t.sigma)},
      {"rows", rows},
      {"level_flight", t.level_flight},
      {"top_speed_mph", t.has_top_speed ? number(t.top_speed_mph) : json(nullptr)},
      {"top_speed_engine_rpm", t.has_top_speed ? number(t.top_speed_rpm) : json(nullptr)},
      {"top_speed", top},
      {"rpm_limited", t.rpm_limited},
      {"rpm_limited_from_mph", t.rpm_limited ? number(t.rpm_limited_from_mph) : json(nullptr)},
      {"min_level_flight_speed_mph", t.has_min_speed ? number(t.min_speed_mph) : json(nullptr)},
      {"any_above_ideal_efficiency", t.any_above_ideal},
      {"static_at_alts", summary_point(report.strip_altitude, report.static_strip)},
      {"static_at_alt", t.rows.empty() ? json(nullptr) : summary_point(t.altitude, t.rows.front())},
      {"best_climb_at_alt", climb_at_alt},
      {"best_climb_at_alts", climb_at_alts},
  };
}

// The take-off at the strip; distances and times are null where the
// aircraft does not lift off or cannot climb.
json takeoff(const TakeoffReport& t) {
  // Gives null in place of a distance or time that has no meaning. An aircraft that lifts off but
  // cannot climb keeps its ground roll and time to lift-off, while air_distance_ft and the total
  // over 50 ft are null.
  auto when = [](bool given, double value) { return given ? number(value) : json(nullptr); };
  return {
      {"altitude_ft", number(t.altitude_ft)},
      {"density_ratio", number(t.sigma)},
      {"rolling_friction", number(t.mu)},
      {"stall_speed_cas_mph", number(t.stall_cas_mph)},
      {"stall_speed_tas_mph", number(t.stall_tas_mph)},
      {"liftoff_speed_cas_mph", number(t.liftoff_cas_mph)},
      {"liftoff_speed_tas_mph", number(t.liftoff_tas_mph)},
      {"climb_out_speed_cas_mph", number(t.v2_cas_mph)},
      {"climb_out_speed_tas_mph", number(t.v2_tas_mph)},
      {"lifts_off", t.lifts_off},
      {"ground_roll_ft", when(t.lifts_off, t.ground_roll_ft)},
      {"time_to_liftoff_s", when(t.lifts_off, t.time_to_liftoff_s)},
      {"static_thrust_lb", number(t.static_thrust_lb)},
      {"liftoff_thrust_lb", number(t.liftoff_thrust_lb)},
      {"climb_out_thrust_lb", number(t.v2_thrust_lb)},
      {"climb_out_drag_lb", number(t.v2_drag_lb)},
      {"climb_out_gradient", number(t.climb_gradient)},
      {"climbs", t.climbs},
      {"air_distance_ft", when(t.climbs, t.air_distance_ft)},
      {"distance_over_50ft_ft", when(t.lifts_off && t.climbs, t.total_ft)},
      {"best_climb_ft_per_min", when(t.has_best_climb, t.best_climb_fpm)},
      {"best_climb_speed_tas_mph", when(t.has_best_climb, t.best_climb_mph)},
      {"safety_margin", "none"},
  };
}

// ---- The blocks of the run ---------------------------------------------

std::string_view exit_meaning(int status) {
  // Statuses above 2, such as 130 for SIGINT, fall to the default. A new status of the program
  // needs its own case, or it would be described as an interrupt.
  switch (status) {
    case 0:
      return "a design was evaluated and reported, or the user quit in the menus";
    case 1:
      return "the run was stopped by an error, or OUTPUT could not be written";
    case 2:
      return "the input had errors, INPUT was missing or empty, or it never asked for the run";
    default:
      return "the run was interrupted";
  }
}

// The switch has no default, so a compiler can warn when SqpStatus gains a value; until that has a
// case, its meaning would be an empty string.
std::string_view optimiser_meaning(const SqpResult& r) {
  switch (r.status) {
    case SqpStatus::kConverged:
      return "converged";
    case SqpStatus::kMaxIterations:
      return "iteration limit reached";
    case SqpStatus::kNotDescent:
      return "no descent direction";
    case SqpStatus::kBfgsUnderflow:
      return "quasi-Newton matrix singular";
    case SqpStatus::kLineSearchFailed:
      return "line search failed";
    case SqpStatus::kWorkAreaTooShort:
      return "work area too short";
    case SqpStatus::kWrongDimensions:
      return "problem too large";
    case SqpStatus::kDbdUnderflow:
      return "step vanished at an infeasible point";
    case SqpStatus::kSubproblemFailed:
      return "quadratic subproblem failed";
  }
  return "";
}

json status_block(const RunRecord& r) {
  return {
      {"exit_status", r.exit_status},
      {"exit_meaning", exit_meaning(r.exit_status)},
      {"outcome", outcome_name(r.outcome)},
      {"input_errors", r.input_errors},
      {"messages", r.messages},
  };
}

json run_label(const RunRecord& r) {
  return {{"title", r.title}, {"date", r.date}, {"time", r.time}, {"timestamp", r.timestamp}};
}

// The model the run designs with.
json model_block(const RunRecord& r) { return {{"model", r.model}}; }

// The inputs stay under a key of their own because result_json merges the returned object at the
// top level; returning r.inputs itself would scatter the input names among the blocks.
json inputs(const RunRecord& r) { return {{"inputs", r.inputs}}; }

// ---- The blade-element check of the final design ----------------------

json check_rpm(const CheckRpm& rpm) {
  return {{"engine_rpm", number(rpm.engine_rpm)}, {"rpm_clamp", clamp_name(rpm.clamp)}};
}

// The figures of the other model than the one the run designs with: the
// blade-element model in a run of the chart model.
json blade_element_check(const BladeElementCheck& c) {
  // After a blade-element design m is c.chart, and chart_full_power below then repeats m's
  // full-power figures; after a chart design the two differ in source.
  const ModelFigures& m = c.designed_with_blade_element ? c.chart : c.blade_element;
  return {
      {"model", c.designed_with_blade_element ? "chart" : "blade_element"},
      {"thrust_coefficient", number(m.CT)},
      {"power_coefficient", number(m.CP)},
      {"efficiency", m.has_efficiency ? number(m.efficiency) : json(nullptr)},
      {"thrust_lb", number(m.thrust_lb)},
      {"hp_absorbed", number(m.power_hp)},
      {"full_power_engine_rpm", number(m.full_power.engine_rpm)},
      {"full_power_rpm_clamp", clamp_name(m.full_power.clamp)},
      {"static_engine_rpm", number(m.statics.engine_rpm)},
      {"static_rpm_clamp", clamp_name(m.statics.clamp)},
      {"static_thrust_lb", number(m.static_thrust_lb)},
      {"stalled_fraction", number(c.stalled_fraction)},
      {"static_stalled_fraction", number(c.stalled_fraction_static)},
      {"elements_without_root", c.elements_without_root},
      {"static_elements_without_root", c.elements_without_root_static},
      {"chart_full_power", check_rpm(c.chart.full_power)},
      {"power_coefficient_difference", number(c.cp_difference)},
      {"full_power_rpm_difference", number(c.full_power_rpm_difference)},
      {"static_rpm_difference", number(c.static_rpm_difference)},
  };
}

json station_list(const BladeStations& stations) {
  json list = json::array();
  // Elements are numbered from 1 in the file, so index 0 becomes element 1. Where an element is
  // not solved, alpha and the coefficients are null, but radius, Mach number and loads are still
  // written.
  for (std::int32_t k = 0; k < stations.count; ++k) {
    const BladeStation& s = stations.station[static_cast<std::size_t>(k)];
    list.push_back({
        {"element", k + 1},
        {"radius_in", number(s.radius_in)},
        {"alpha_deg", s.solved ? number(s.alpha_deg) : json(nullptr)},
        {"lift_coefficient", s.solved ? number(s.cl) : json(nullptr)},
        {"drag_coefficient", s.solved ? number(s.cd) : json(nullptr)},
        {"mach_number", number(s.mach)},
        {"thrust_lb_per_in", number(s.thrust_lb_per_in)},
        {"torque_lbft_per_in", number(s.torque_lbft_per_in)},
        {"solved", s.solved},
    });
  }
  return list;
}

// ---- The strength of the final design's blade ------------------------

std::string case_key(LoadCaseKind kind) {
  std::string name(load_case_name(kind));
  // tolower is undefined for a negative char, hence the step through unsigned char.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

json strength_station(const BladeStrength& b, const StationStrength& st) {
  // A station that is not stressed has null for its governing case, sense, stress, allowable and
  // margin; passes is still given. The thickness to pass is a number when the station fails and
  // the value is above zero.
  const bool stressed = st.stressed;
  // A negative case number would become a huge one here, and the comparison with cases.size()
  // below then yields null instead of reading outside the list.
  const auto governing = static_cast<std::size_t>(st.governing);
  return {
      {"radius_in", number(st.station.radius)},
      {"chord_in", number(st.station.chord)},
      {"thickness_in", number(st.station.thickness)},
      {"chord_angle_deg", number(st.station.chord_angle)},
      {"governing_case", stressed && governing < b.cases.size()
                             ? json(case_key(b.cases[governing].kind))
                             : json(nullptr)},
      {"stress_sense", stressed
                           ? json(st.sense == StressSense::kTension ? "tension" : "compression")
                           : json(nullptr)},
      {"stress_psi", stressed ? number(st.stress) : json(nullptr)},
      {"allowable_psi", stressed ? number(st.allowable) : json(nullptr)},
      {"margin", stressed ? number(st.margin) : json(nullptr)},
      {"passes", st.passes},
      {"thickness_to_pass_in",
       !st.passes && st.thickness_to_pass > 0.0 ? number(st.thickness_to_pass) : json(nullptr)},
  };
}

json blade_strength(const BladeStrength& b) {
  json cases = json::array();
  for (const CaseInfo& c : b.cases) {
    cases.push_back({{"case", case_key(c.kind)}, {"propeller_rpm", number(c.rpm)}});
  }
  json stations = json::array();
  for (const StationStrength& st : b.stations) stations.push_back(strength_station(b, st));
  json toc = json::array();
  for (const auto& [station, value] : b.toc_needed) {
    toc.push_back({{"station", station}, {"toc", number(value)}});
  }
  // passes is worked out from the count of failing stations, so the two cannot disagree. A
  // tdmax_needed of zero or less is taken as none and written as null.
  return {
      {"wood",
       {{"density_lb_per_ft3", number(b.wood.density)},
        {"rupture_psi", number(b.wood.rupture)},
        {"compression_psi", number(b.wood.compression)},
        {"safety", number(b.wood.safety)}}},
      {"cases", cases},
      {"stations", stations},
      {"failing_stations", b.failing},
      {"passes", b.failing == 0},
      {"tdmax_needed", b.tdmax_needed > 0.0 ? number(b.tdmax_needed) : json(nullptr)},
      {"toc_needed", toc},
  };
}

// The final design carries its full-throttle table when it was computed
// (null with NOPERF or a run that never reached it), and its blade-element
// check (null with NOCHECK).
json designs(const RunRecord& r) {
  json final_design = design(r.final_design);
  // The test matters: indexing a null JSON value with a key turns it into an object, so a run
  // without a final design would otherwise show one holding these blocks alone.
  if (final_design.is_object()) {
    final_design["full_throttle_performance"] =
        r.performance ? full_throttle(*r.performance) : json(nullptr);
    const auto& check = r.blade_element_check;
    final_design["blade_element_check"] = check ? blade_element_check(*check) : json(nullptr);
    final_design["blade_element_stations"] =
        check ? json{{"design_point", station_list(check->design_stations)},
                     {"at_rest", station_list(check->static_stations)}}
              : json(nullptr);
    final_design["takeoff"] = r.takeoff ? takeoff(*r.takeoff) : json(nullptr);
    final_design["blade_strength"] =
        r.blade_strength ? blade_strength(*r.blade_strength) : json(nullptr);
  }
  return {{"initial_design", design(r.initial_design)}, {"final_design", final_design}};
}

// An analysis has no optimiser result and gets null, while model_evaluations is written either
// way.
json optimiser(const RunRecord& r) {
  json block = nullptr;
  if (r.optimiser) {
    const SqpResult& o = *r.optimiser;
    block = {
        {"code", o.code()},
        {"meaning", optimiser_meaning(o)},
        {"iterations", o.iterations},
        {"function_evaluations", o.function_evaluations},
        {"gradient_evaluations", o.gradient_evaluations},
        {"subproblems", o.subproblems},
        {"restarts", o.restarts},
    };
  }
  return {{"optimiser", block}, {"model_evaluations", r.model_evaluations}};
}

json notes(const RunRecord& r) {
  json list = json::array();
  for (const RecordedNote& n : r.notes) {
    list.push_back({
        {"kind", n.kind == NoteKind::kWarning ? "warning" : "note"},
        {"text", n.text},
        {"subject", n.subject.empty() ? json(nullptr) : json(n.subject)},
    });
  }
  json block = {{"notes", list}};
  // The construction key is absent, not null, when no verdict was made.
  if (r.construction) {
    block["construction"] = {{"ok", r.construction->fit()}, {"reasons", r.construction->reasons}};
  }
  return block;
}

json files(const RunRecord& r) {
  json list = json::array();
  for (const RecordedFile& f : r.files) {
    json file = {{"name", f.name}, {"written", f.written}};
    if (!f.written) file["message"] = f.message;
    list.push_back(std::move(file));
  }
  json elapsed = r.elapsed_seconds ? number(*r.elapsed_seconds) : json(nullptr);
  return {{"files", list}, {"elapsed_s", elapsed}};
}

// The top-level blocks in the order of the file; each adds its keys.
constexpr json (*kRunBlocks[])(const RunRecord&) = {
    status_block, run_label, model_block, inputs, designs, optimiser, notes, files,
};

}  // namespace

std::string_view outcome_name(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::kNotStarted:
      return "not_started";
    case RunOutcome::kInputMissing:
      return "input_missing";
    case RunOutcome::kInputErrors:
      return "input_errors";
    case RunOutcome::kQuit:
      return "quit";
    case RunOutcome::kNoRunRequested:
      return "no_run_requested";
    case RunOutcome::kAnalysed:
      return "analysed";
    case RunOutcome::kOptimised:
      return "optimised";
    case RunOutcome::kStopped:
      return "stopped";
  }
  return "";
}

// Joins a note's lines into one text with single blanks: " THE TIP" and "  IS FAST" become "THE
// TIP IS FAST". Blank lines add nothing. The kind is kept in its own field, so no NOTE: or
// WARNING: prefix is put in front.
std::vector<RecordedNote> recorded_notes(const std::vector<DesignNote>& notes) {
  std::vector<RecordedNote> recorded;
  for (const DesignNote& note : notes) {
    std::string text;
    for (const std::string& line : note.lines) {
      const std::string words = trimmed(line);
      if (words.empty()) continue;
      if (!text.empty()) text += ' ';
      text += words;
    }
    recorded.push_back({note.kind, std::move(text), note.subject});
  }
  return recorded;
}

// Gives local time with its offset from UTC. local must carry its zone, as localtime fills it in,
// for %z to be right.
std::string iso_timestamp(const std::tm& local) {
  char moment[32];
  char offset[16];
  const std::size_t length = std::strftime(moment, sizeof moment, "%Y-%m-%dT%H:%M:%S", &local);
  // %z gives the offset as +hhmm; ISO 8601's extended form wants +hh:mm.
  const std::size_t zone = std::strftime(offset, sizeof offset, "%z", &local);
  std::string text(moment, length);
  // An offset of five characters is split after the third: +0130 becomes +01:30. With another
  // length, such as none where the zone is unknown, the time is written without an offset.
  if (zone == 5) {
    text.append(offset, 3);
    text += ':';
    text.append(offset + 3, 2);
  }
  return text;
}

// The first initial design is kept and later ones are ignored, whereas a final design replaces the
// one before, so a run that reports several keeps the first start and the last result. A print
// flag below 1 stores nothing.
void DesignCapture::design_printed(const PrintedDesign& design) {
  if (design.print_flag == 1) {
    if (!record_.initial_design) record_.initial_design = design;
  } else if (design.print_flag >= 2) {
    record_.final_design = design;
  }
}

// Declares the program's inputs over s and reads back their values, so the record holds what s
// contains at the moment of the call. If the declaration fails the result is an empty object.
json read_inputs(DesignState& s) {
  Schema schema;
  json values = json::object();
  if (!declare_program_inputs(schema, s)) return values;
  for (const Variable& v : schema.variables()) {
    values[std::string(v.NAME.trimmed())] = input_values(v);
  }
  return values;
}

namespace {

// The unit system of the run: the system and its three choices, each named
// by its unit.
json units_block(const unit::UnitChoice& c) {
  // In US units the three choices are ignored: ft, mph and in are written even if a choice says
  // otherwise. In SI a speed choice other than kt is named km/h. This block names units and
  // converts no figure.
  const bool si = c.si();
  return {
      {"system", si ? "SI" : "US"},
      {"altitude", si && c.altitude == unit::AltitudeUnit::kM ? "m" : "ft"},
      {"speed", !si ? "mph" : (c.speed == unit::SpeedUnit::kKt ? "kt" : "km/h")},
      {"propeller", si && c.propeller == unit::PropellerUnit::kMm ? "mm" : "in"},
  };
}

}  // namespace

json result_json(const RunRecord& record) {
  json result = {
      {"format", "HELIXOR RESULT"},
      {"version", kResultFormatVersion},
      {"program_version", std::string(kProgramVersion)},
      {"units", units_block(record.units)},
  };
  // update adds a block's keys at the top level; a key used by two blocks would be overwritten by
  // the later one, so top-level names must be distinct.
  for (auto block : kRunBlocks) result.update(block(record));
  result["summary"] = record.summary;
  return result;
}

// Expects a completed record, as finish_record leaves it; called earlier, the files block would
// lack those written through units.
WriteResult write_result_file(const RunRecord& record, const std::string& directory) {
  const std::string path = directory + "/" + std::string(kResultFileName);
  // Bytes of INPUT that are not UTF-8 (a title, a text input) are replaced,
  // not refused.
  std::string text = result_json(record).dump(2, ' ', false, json::error_handler_t::replace);
  text.push_back('\n');
  return write_whole_file(path, text, std::string(kResultFileName) + " WRITTEN",
                          "THE FILE COULD NOT BE WRITTEN");
}

// Puts the files units wrote ahead of those already in the record, then writes RESULT.JSON, which
// therefore does not list itself. Call it once per record: a second call would put the units'
// files in the list again.
void finish_record(Units& units, RunRecord& record) {
  std::vector<RecordedFile> files;
  for (const std::string& name : units.files_written()) {
    // OUTPUT is the one file here whose earlier write failure is checked; it stays in the list,
    // marked as not written.
    bool lost = name == Units::file_name(Units::kOutput) && units.write_failed(Units::kOutput);
    files.push_back({name, !lost, lost ? "writing the file failed" : ""});
  }
  files.insert(files.end(), record.files.begin(), record.files.end());
  record.files = std::move(files);
  WriteResult result = write_result_file(record, units.directory());
  // A failure here can no longer be recorded in the file, so it goes to the console; the record's
  // exit status is left alone.
  if (result.status != WriteStatus::kWritten) units.write(Units::kConsole, " " + result.message);
}

// The status, outcome and messages must be set before finish_record, which writes the file from
// them.
void record_stop(Units& units, RunRecord& record, int status, std::vector<std::string> message) {
  record.exit_status = status;
  record.outcome = RunOutcome::kStopped;
  record.messages = std::move(message);
  finish_record(units, record);
}

}  // namespace helixor

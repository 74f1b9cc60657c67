/*
 * Copies the full-throttle report the model holds in memory into the plain figures the chart
 * writers take. performance_chart fills the heading, then one row per table row, the efficiency
 * curve, the design point from the state and, when present, the other model's figures. No
 * performance figure is recomputed, so the chart agrees with the table.
 */
#include "driver/performance_chart.h"

#include <algorithm>

namespace helixor {

namespace {

RpmLimit limit_of(RpmClamp clamp) {
  switch (clamp) {
    case RpmClamp::kTop:
      return RpmLimit::kTop;
    case RpmClamp::kBottom:
      return RpmLimit::kBottom;
    case RpmClamp::kNone:
      break;
  }
  return RpmLimit::kNone;
}

}  // namespace

PerformanceChart performance_chart(const Model& model) {
  const DesignState& s = model.s;
  const PerformanceReport& report = model.memory.performance;
  PerformanceChart chart;
  std::string title = s.label.TITLE;
  while (!title.empty() && title.back() == ' ') title.pop_back();
  chart.title = title;
  chart.date = s.label.DATSTR;
  chart.altitude_ft = report.table.altitude;
  chart.rpm_low = s.engine.RPMTAB(1);
  // NRPM is held to 1..20 before it indexes the table: 0 reads entry 1, 25 reads entry 20.
  chart.rpm_high = s.engine.RPMTAB(std::clamp(s.engine.NRPM, 1, 20));
  chart.has_weight = s.airframe.WEIGHT > 0.0;
  for (const FullThrottleRow& r : report.table.rows) {
    PerformanceRow row;
    row.speed_mph = r.VMPH;
    row.engine_rpm = r.engine_rpm;
    row.propeller_rpm = r.propeller_rpm;
    row.advance_ratio = r.J;
    row.efficiency = r.ETA;
    row.thrust_lb = r.thrust;
    row.drag_lb = r.drag;
    // The has_ flags travel with their figures, so a writer can leave out a split or a climb that
    // was not computed.
    row.has_drag_split = r.has_drag_split;
    row.parasite_drag_lb = r.parasite_drag;
    row.induced_drag_lb = r.induced_drag;
    row.excess_lb = r.excess;
    row.hp_available = r.hp_available;
    row.hp_required = r.hp_required;
    row.power_coefficient = r.CP;
    row.thrust_capped = r.thrust_capped;
    row.tip_mach = r.tip_mach;
    row.ideal_efficiency = r.ideal_ETA;
    row.has_climb = r.has_climb;
    row.climb_fpm = r.climb_fpm;
    row.rpm_limit = limit_of(r.clamp);
    row.below_min_speed = r.below_min_speed;
    row.above_ideal = r.above_ideal;
    row.top_speed = r.top_speed;
    chart.rows.push_back(row);
  }
  for (std::size_t i = 0; i < report.curve_J.size(); ++i) {
    // curve_ETA must be at least as long as curve_J, whose length drives the loop.
    chart.efficiency_curve.push_back({report.curve_J[i], report.curve_ETA[i]});
  }
  chart.design_speed_mph = s.point.VMPH;
  chart.design_engine_rpm = s.engine_state.RPM;
  chart.design_thrust_lb = s.engine_state.THRUST;
  chart.design_advance_ratio = s.advance.ADVJ;
  chart.design_efficiency = s.point.ETA;
  // The comparison is filled in when there is one thrust per row; otherwise its fields keep their
  // defaults.
  if (report.other_thrust.size() == chart.rows.size()) {
    chart.other_model = report.other_is_blade_element ? "BLADE-ELEMENT MODEL" : "CHART MODEL";
    chart.other_engine_rpm = report.other_engine_rpm;
    chart.other_thrust_lb = report.other_thrust;
  }
  return chart;
}

}  // namespace helixor

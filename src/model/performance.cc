#include "model/performance.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "model/chart.h"
#include "model/operating_point.h"
#include "model/power_balance.h"
#include "model/report_text.h"
#include "support/fields.h"
#include "support/routing.h"
#include "support/run_stop.h"

namespace helixor {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kScanStepMph = 10.0;
constexpr double kSpeedTolerance = 0.01;  // mph
// Below this top speed the rows are a seventh of it apart.
constexpr double kFineStepBelowMph = 70.0;
constexpr int kFineSteps = 7;
// The lowest speed at which the back of the drag curve is looked for when
// the first 10-mph row already flies.
constexpr double kSlowestMph = 1.0;
// Points of the blade's efficiency curve for the plots.
constexpr int kCurvePoints = 41;
// The most speeds the scan for the top speed visits and the most rows of
// the table: 20 000 mph at the scan step, far beyond any propeller, so that
// no input can make either loop run on.
constexpr int kMostScanSteps = 2000;

double disk_area(const DesignState& s) {
  const double DFT = s.blade.DFT;
  return 0.25 * kPi * DFT * DFT;
}

RpmClamp clamp_of(PowerBalanceOutcome outcome) {
  switch (outcome) {
    case PowerBalanceOutcome::kClampedTop:
    case PowerBalanceOutcome::kEmptyRange:
      return RpmClamp::kTop;
    case PowerBalanceOutcome::kClampedBottom:
      return RpmClamp::kBottom;
    case PowerBalanceOutcome::kBalanced:
    case PowerBalanceOutcome::kNotConverged:
      break;
  }
  return RpmClamp::kNone;
}

PrintUnits silent_units(Model& model) {
  return PrintUnits{model.units, model.s.io.IOUT, model.s.io.ICON, /*PRFLAG=*/0};
}

// A root in speed (mph) of the excess thrust between lo and hi, found with
// its own root-finder working values and without diagnostics.
double refine_speed(Model& model, const FlightAir& air, double lo, double hi) {
  ZbrentMemory root;
  double slope = 0.0;
  double b = hi;
  auto excess = [&model, &air](double v) { return full_throttle_point(model, air, v).excess; };
  ZBRENT(b, slope, lo, hi, kSpeedTolerance, excess, "FULL THROTTLE", root, silent_units(model));
  return b;
}

// What the chart writes while the efficiency curve is drawn, put back after.
struct ChartScratch {
  explicit ChartScratch(DesignState& state)
      : s(state),
        blade(state.blade),
        point(state.point),
        inflow(state.inflow),
        counters(state.warnings.counters) {}
  ~ChartScratch() {
    s.blade = blade;
    s.point = point;
    s.inflow = inflow;
    s.warnings.counters = counters;
  }
  ChartScratch(const ChartScratch&) = delete;
  ChartScratch& operator=(const ChartScratch&) = delete;
  DesignState& s;
  BladeElement blade;
  OperatingPoint point;
  InflowAngles inflow;
  Array1<std::int32_t, 4> counters;
};

// The final blade's efficiency at the design rpm and density over the
// advance ratios of the level-flight bracket, 0 to JHI.
void efficiency_curve(Model& model, PerformanceReport& report) {
  DesignState& s = model.s;
  ChartScratch saved(s);
  const std::int32_t chart_index = model.memory.chart_index;
  report.curve_J.clear();
  report.curve_ETA.clear();
  for (int k = 0; k < kCurvePoints; ++k) {
    const double J = model.memory.JHI * k / (kCurvePoints - 1);
    double thrust = 0.0;
    F(model, J, s.engine_state.RPM, thrust);
    report.curve_J.push_back(J);
    report.curve_ETA.push_back(s.point.ETA);
  }
  model.memory.chart_index = chart_index;
}

}  // namespace

double ideal_efficiency(double thrust, double density, double V, double area_ft2) {
  if (!(thrust > 0.0)) return 1.0;
  if (!(V > 0.0)) return 0.0;
  const double q = 0.5 * density * V * V;
  return 2.0 / (1.0 + std::sqrt(1.0 + thrust / (q * area_ft2)));
}

PowerBalance full_throttle_balance(Model& model, const FlightAir& air, double VMPH) {
  DesignState& s = model.s;
  const EngineTables& e = s.engine;
  const double VFPS = VMPH * MathConstants::FPSMPH;
  PowerBalanceRequest request;
  request.airspeed_fps = VFPS;
  request.sigma = air.sigma;
  request.sound_speed_fps = air.sound_fps;
  request.rpm_lo = e.RPMTAB(1);
  request.rpm_hi = e.RPMTAB(std::clamp(e.NRPM, 1, 20));
  if (VFPS > 0.0) {
    // CP counts a windmilling blade's power as absorbed too: below the rpm at
    // which J reaches JHI the balance would find a spurious root with
    // negative thrust.
    const double windmill = VFPS / (model.memory.JHI * s.blade.DFT) * 60.0 * s.prop.GEAR;
    request.rpm_lo = std::max(request.rpm_lo, windmill);
  }
  ZbrentMemory root;
  return power_balance(model, request, root);
}

FullThrottleRow full_throttle_point(Model& model, const FlightAir& air, double VMPH) {
  DesignState& s = model.s;
  const double VFPS = VMPH * MathConstants::FPSMPH;
  const PowerBalance b = full_throttle_balance(model, air, VMPH);

  FullThrottleRow row;
  row.VMPH = VMPH;
  row.engine_rpm = b.engine_rpm;
  row.propeller_rpm = b.propeller_rpm;
  row.J = b.J;
  row.ETA = b.ETA;
  row.thrust = b.thrust;
  row.tip_mach = b.tip_mach;
  row.clamp = clamp_of(b.outcome);
  row.hp_available = b.hp_available;
  row.hp_required = b.hp_absorbed;
  row.CP = b.CP;
  // With induced drag the drag is also given in its two parts (both 0 at rest).
  row.has_drag_split = induced_drag_counted(s.airframe);
  if (VFPS > 0.0) {
    row.drag = aircraft_drag(s, b.density, VFPS);
    if (row.has_drag_split) {
      row.parasite_drag = parasite_drag(s, b.density, VFPS);
      row.induced_drag = induced_drag(s, b.density, VFPS);
    }
  } else {
    // At rest the one-element model has no induced loss; the thrust is
    // held to what momentum allows for the power taken.
    const double limit = momentum_thrust_limit(b.hp_taken, b.density, s.blade.DFT);
    if (row.thrust > limit) {
      row.thrust = limit;
      row.thrust_capped = true;
    }
  }
  row.excess = row.thrust - row.drag;
  row.ideal_ETA = VFPS > 0.0 ? ideal_efficiency(row.thrust, b.density, VFPS, disk_area(s)) : 0.0;
  row.above_ideal = VFPS > 0.0 && row.ETA > row.ideal_ETA;
  if (s.airframe.WEIGHT > 0.0) {
    row.has_climb = true;
    row.climb_fpm = row.excess * VFPS / s.airframe.WEIGHT * 60.0;
  }
  return row;
}

FullThrottleTable full_throttle_table(Model& model, const FlightAir& air) {
  DesignState& s = model.s;
  FullThrottleTable table;
  table.altitude = air.altitude;
  table.sigma = air.sigma;

  // Beyond the speed at which J reaches JHI at the top rpm the blade
  // windmills at every rpm of the table: the scan ends there.
  const double rpm_hi = s.engine.RPMTAB(std::clamp(s.engine.NRPM, 1, 20));
  const double vmax =
      model.memory.JHI * rpm_hi / (60.0 * s.prop.GEAR) * s.blade.DFT / MathConstants::FPSMPH;
  bool seen_excess = false;
  double before_first = 0.0;  // the last scanned speed short of thrust before the first excess
  double first_excess = 0.0;
  double previous = 0.0;
  bool crossed = false;
  double cross_lo = 0.0;
  double cross_hi = 0.0;
  for (int k = 1; vmax > 0.0 && k <= kMostScanSteps; ++k) {
    // Each point is a search of its own: an interrupt is acted on here.
    check_interrupt(model.units);
    const double v = std::min(k * kScanStepMph, vmax);
    const double excess = full_throttle_point(model, air, v).excess;
    if (excess > 0.0) {
      if (!seen_excess) {
        seen_excess = true;
        before_first = k == 1 ? 0.0 : previous;
        first_excess = v;
      }
    } else if (seen_excess) {
      crossed = true;
      cross_lo = previous;
      cross_hi = v;
      break;
    }
    if (v >= vmax) break;
    previous = v;
  }
  table.level_flight = seen_excess;
  double last = s.point.VMPH;
  if (crossed) {
    table.has_top_speed = true;
    table.top_speed_mph = refine_speed(model, air, cross_lo, cross_hi);
    last = table.top_speed_mph;
  } else if (seen_excess) {
    // Thrust to spare up to where the blade windmills, or to the end of
    // the scan.
    last = std::min(vmax, kMostScanSteps * kScanStepMph);
  }

  // With induced drag the drag rises again towards rest: the slowest
  // full-throttle level flight is where thrust first meets drag.
  if (seen_excess && induced_drag_counted(s.airframe)) {
    double lo = before_first;
    if (lo == 0.0) {
      lo = std::min(kSlowestMph, first_excess);
      if (full_throttle_point(model, air, lo).excess > 0.0) lo = -1.0;
    }
    if (lo > 0.0) {
      table.has_min_speed = true;
      table.min_speed_mph = refine_speed(model, air, lo, first_excess);
    }
  }

  const double step = last < kFineStepBelowMph ? last / kFineSteps : kScanStepMph;
  std::vector<double> speeds;
  for (int k = 0; step > 0.0 && k * step < last - 1e-9 && k < kMostScanSteps; ++k) {
    speeds.push_back(k * step);
  }
  speeds.push_back(last);
  for (double v : speeds) {
    check_interrupt(model.units);
    FullThrottleRow row = full_throttle_point(model, air, v);
    if (table.has_min_speed && v > 0.0 && v < table.min_speed_mph) {
      row.below_min_speed = true;
      row.has_climb = false;
    }
    table.any_above_ideal = table.any_above_ideal || row.above_ideal;
    table.rows.push_back(row);
  }
  if (table.has_top_speed) {
    FullThrottleRow& top = table.rows.back();
    top.top_speed = true;
    table.top_speed_rpm = top.engine_rpm;
    if (top.clamp == RpmClamp::kTop) {
      table.rpm_limited = true;
      for (const FullThrottleRow& row : table.rows) {
        if (row.clamp == RpmClamp::kTop) {
          table.rpm_limited_from_mph = row.VMPH;
          break;
        }
      }
    }
  }
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    const FullThrottleRow& row = table.rows[i];
    if (!row.has_climb || !(row.VMPH > 0.0)) continue;
    if (table.best_climb_row < 0 ||
        row.climb_fpm > table.rows[static_cast<std::size_t>(table.best_climb_row)].climb_fpm) {
      table.best_climb_row = static_cast<int>(i);
    }
  }
  return table;
}

std::optional<DesignNote> level_flight_note(const Model& model) {
  const DesignState& s = model.s;
  if (!model.memory.level_flight_missed) return std::nullopt;
  DesignNote note;
  note.kind = NoteKind::kWarning;
  note.lines = {
      Line("AT").f(s.engine_state.RPM, 8, 1).a(" ENGINE RPM THE AIRCRAFT CANNOT FLY LEVEL:").str(),
      "AT NO ADVANCE RATIO DOES THE THRUST REACH THE DRAG, INDUCED",
      Line("DRAG INCLUDED. THE DESIGN SHOWN IS THE SEARCH'S BEST POINT,").str(),
      Line("")
          .f(s.point.VMPH, 6, 1)
          .a(" MPH WITH")
          .f(s.engine_state.THRUST, 7, 1)
          .a(" LB OF THRUST AGAINST")
          .f(s.prop.DRAG, 7, 1)
          .a(" LB")
          .str(),
      "OF DRAG; ITS POWER REQUIRED IS THAT FOR THE DRAG. RAISE THE RPM",
      "OR THE PITCH, OR CHECK WEIGHT, SPAN AND EOSW.",
  };
  return note;
}

namespace {

// The other blade model at the table's speeds; the run's model is put back.
void other_model_curve(Model& model, PerformanceReport& report, const FlightAir& air) {
  BladeModel* const own = model.blade_model;
  report.other_is_blade_element = !model.designs_with_blade_element();
  model.blade_model =
      report.other_is_blade_element ? static_cast<BladeModel*>(&model.blade_element) : &model.chart;
  report.other_engine_rpm.clear();
  report.other_thrust.clear();
  for (const FullThrottleRow& row : report.table.rows) {
    const FullThrottleRow other = full_throttle_point(model, air, row.VMPH);
    report.other_engine_rpm.push_back(other.engine_rpm);
    report.other_thrust.push_back(other.thrust);
  }
  model.blade_model = own;
}

}  // namespace

void compute_performance(Model& model) {
  DesignState& s = model.s;
  PerformanceReport& report = model.memory.performance;
  const FlightAir at_alt{s.atmos.ALT, s.atmos.SIGMA, s.prop.VSOUND};
  const FlightAir at_strip{s.statics.ALTS, s.statics.SIGS, s.statics.VSOUNDS};
  report.table = full_throttle_table(model, at_alt);
  report.strip_altitude = s.statics.ALTS;
  report.static_strip = full_throttle_point(model, at_strip, 0.0);
  report.has_strip_climb = false;
  if (s.airframe.WEIGHT > 0.0) {
    const bool same_air = s.statics.ALTS == s.atmos.ALT;
    const FullThrottleTable strip = same_air ? report.table : full_throttle_table(model, at_strip);
    if (strip.best_climb_row >= 0) {
      const FullThrottleRow& best = strip.rows[static_cast<std::size_t>(strip.best_climb_row)];
      report.has_strip_climb = true;
      report.strip_best_climb_fpm = best.climb_fpm;
      report.strip_best_climb_mph = best.VMPH;
    }
  }
  efficiency_curve(model, report);
  other_model_curve(model, report, at_alt);
  report.computed = true;
}

namespace {

std::string marks(const FullThrottleRow& row) {
  std::string m;
  if (row.clamp == RpmClamp::kTop) m += 'T';
  if (row.clamp == RpmClamp::kBottom) m += 'B';
  if (row.below_min_speed) m += 'S';
  if (row.above_ideal) m += 'I';
  if (row.thrust_capped) m += 'C';
  if (row.top_speed) m += 'V';
  return m;
}

// A line of fixed-point fields in which no two figures ever touch: a field
// that fills its width (a figure too large for it) is set off by a blank,
// which moves the rest of the line to the right.
class SeparatedFields {
 public:
  explicit SeparatedFields(std::string_view start) : text_(start) {}
  SeparatedFields& f(double value, int w, int d) {
    const std::string field = format_f(value, w, d);
    if (!text_.empty() && text_.back() != ' ' && field.front() != ' ') text_.push_back(' ');
    text_.append(field);
    return *this;
  }
  SeparatedFields& x(int blanks) {
    text_.append(static_cast<std::size_t>(blanks), ' ');
    return *this;
  }
  SeparatedFields& a(std::string_view text) {
    text_.append(text);
    return *this;
  }
  const std::string& str() const { return text_; }

 private:
  std::string text_;
};

std::string row_line(const FullThrottleRow& row) {
  SeparatedFields line(" ");
  line.f(row.VMPH, 7, 1).f(row.engine_rpm, 8, 1).f(row.ETA, 7, 3).f(row.ideal_ETA, 7, 3);
  line.f(row.thrust, 8, 1).f(row.drag, 9, 1).f(row.excess, 9, 1).f(row.tip_mach, 7, 3);
  if (row.has_climb) {
    line.f(row.climb_fpm, 8, 0);
  } else {
    line.x(8);
  }
  return line.x(2).a(marks(row)).str();
}

void note(Units& units, int unit, std::initializer_list<std::string> lines) {
  bool first = true;
  for (const std::string& text : lines) {
    units.write(unit, (first ? " *** NOTE: " : "           ") + text);
    first = false;
  }
}

}  // namespace

namespace {

// One full-throttle table with its summary and notes; drag_line, when not
// empty, says under the heading which drag area the table uses.
void write_table(Model& model, int unit, const PerformanceReport& report,
                 std::string_view drag_line) {
  const DesignState& s = model.s;
  if (!report.computed) return;
  const FullThrottleTable& t = report.table;
  Units& units = model.units;
  const double rpm_top = s.engine.RPMTAB(std::clamp(s.engine.NRPM, 1, 20));

  units.write(unit, "");
  units.write(unit, "");
  units.write(
      unit,
      Line(" FULL-THROTTLE PERFORMANCE AT").f(t.altitude, 8, 0).a(" FT DENSITY ALTITUDE").str());
  units.write(unit, " (THE ENGINE AT FULL THROTTLE; LEVEL FLIGHT WHERE THRUST EQUALS DRAG)");
  if (!drag_line.empty()) units.write(unit, drag_line);
  units.write(unit, "");
  units.write(unit,
              "   SPEED  ENGINE    ETA  IDEAL  THRUST     DRAG   EXCESS    TIP   CLIMB  MARKS");
  units.write(unit, "     MPH     RPM           ETA      LB       LB       LB   MACH  FT/MIN");
  units.write(unit, "");
  for (const FullThrottleRow& row : t.rows) units.write(unit, row_line(row));
  units.write(unit, "");
  units.write(unit, " MARKS: T RPM HELD AT THE TOP OF RPMTAB, B AT ITS BOTTOM, V TOP SPEED,");
  units.write(unit, "        S BELOW THE MINIMUM LEVEL-FLIGHT SPEED (NO CLIMB RATE), C STATIC");
  units.write(unit, "        THRUST HELD TO THE MOMENTUM LIMIT, I ABOVE THE IDEAL EFFICIENCY.");
  units.write(unit, "");

  const FullThrottleRow& strip = report.static_strip;
  const FullThrottleRow& rest = t.rows.front();
  units.write(unit, "                            ALTITUDE    ENGINE      PROP    THRUST");
  units.write(unit, "                                  FT       RPM       RPM        LB");
  auto summary_row = [&](std::string_view label, double altitude, const FullThrottleRow& row) {
    units.write(unit, SeparatedFields(Line(" ").left(label, 26).str())
                          .f(altitude, 10, 0)
                          .f(row.engine_rpm, 10, 1)
                          .f(row.propeller_rpm, 10, 1)
                          .f(row.thrust, 10, 1)
                          .str());
  };
  summary_row("STATIC AT ALTS", report.strip_altitude, strip);
  summary_row("STATIC AT ALT", t.altitude, rest);
  if (t.has_top_speed) {
    summary_row(Line("TOP SPEED").f(t.top_speed_mph, 8, 2).a(" MPH").str(), t.altitude,
                t.rows.back());
  }
  if (t.has_min_speed) {
    units.write(unit, Line(" MINIMUM FULL-THROTTLE LEVEL-FLIGHT SPEED=")
                          .f(t.min_speed_mph, 8, 2)
                          .a(" MPH")
                          .str());
  }
  auto best_climb = [&](std::string_view at, double altitude, double fpm, double mph,
                        std::string_view tail) {
    units.write(unit, Line(" BEST RATE OF CLIMB AT ")
                          .a(at)
                          .f(altitude, 7, 0)
                          .a(" FT:")
                          .f(fpm, 7, 0)
                          .a(" FT/MIN AT")
                          .f(mph, 6, 1)
                          .a(" MPH")
                          .a(tail)
                          .str());
  };
  if (t.best_climb_row >= 0) {
    const FullThrottleRow& best = t.rows[static_cast<std::size_t>(t.best_climb_row)];
    best_climb("ALT =", t.altitude, best.climb_fpm, best.VMPH, "");
  }
  if (report.has_strip_climb) {
    best_climb("ALTS=", report.strip_altitude, report.strip_best_climb_fpm,
               report.strip_best_climb_mph, " (THE STRIP)");
  }

  if (!t.level_flight) {
    units.write(unit, "");
    units.write(unit, " *** WARNING: AT FULL THROTTLE THE THRUST NEVER EXCEEDS THE DRAG:");
    units.write(unit, "              THERE IS NO FULL-THROTTLE LEVEL FLIGHT. THE TABLE ENDS");
    units.write(unit, "              AT THE DESIGN SPEED. LESS DRAG OR WEIGHT, MORE POWER OR");
    units.write(unit, "              ANOTHER PROPELLER IS NEEDED.");
  } else if (!t.has_top_speed) {
    units.write(unit, "");
    note(units, unit,
         {Line("NO TOP SPEED BELOW").f(t.rows.back().VMPH, 8, 1).a(" MPH, WHERE THE BLADE").str(),
          "WOULD WINDMILL AT THE TOP RPM: THE TABLE ENDS THERE."});
  }
  if (t.rpm_limited) {
    units.write(unit, "");
    note(units, unit,
         {"THE TOP SPEED IS RPM-LIMITED. AT FULL THROTTLE IN LEVEL FLIGHT",
          Line("THE ENGINE WOULD PASS ITS TOP RPM OF")
              .f(rpm_top, 7, 0)
              .a(" FROM ABOUT")
              .f(t.rpm_limited_from_mph, 6, 1)
              .a(" MPH:")
              .str(),
          "THE PROPELLER IS TOO LIGHT FOR THIS ENGINE. MORE PITCH OR", "DIAMETER WOULD LOAD IT."});
  }
  if (t.any_above_ideal) {
    units.write(unit, "");
    note(units, unit,
         {"ROWS MARKED I SHOW AN EFFICIENCY ABOVE THE IDEAL (MOMENTUM-",
          "THEORY) LIMIT. THE ONE-ELEMENT BLADE MODEL HAS NO INDUCED-",
          "VELOCITY LOSS: THESE ROWS LIE OUTSIDE ITS RANGE AND THEIR", "FIGURES ARE TOO GOOD."});
  }
  if (rest.thrust_capped || strip.thrust_capped) {
    units.write(unit, "");
    note(units, unit,
         {"THE STATIC THRUST IS HELD TO THE MOMENTUM LIMIT FOR THE POWER",
          "TAKEN: THE BLADE MODEL PREDICTS MORE THAN MOMENTUM ALLOWS AT REST."});
  }
  units.write(unit, "");
}

}  // namespace

void write_performance(Model& model, int unit) {
  write_table(model, unit, model.memory.performance, "");
}

PerformanceReport performance_with_drag_area(Model& model, double ADRAG) {
  DesignState& s = model.s;
  const double given = s.prop.ADRAG;
  PerformanceReport kept = std::move(model.memory.performance);
  s.prop.ADRAG = ADRAG;
  compute_performance(model);
  s.prop.ADRAG = given;
  PerformanceReport with_drag = std::move(model.memory.performance);
  model.memory.performance = std::move(kept);
  return with_drag;
}

void write_full_throttle_tables(Model& model) {
  ModelMemory& memory = model.memory;
  if (!memory.performance.computed) return;
  const Routing both(model.units, model.s.io);
  if (!memory.calibrated_performance.computed) {
    both.each([&](int unit) { write_performance(model, unit); });
    return;
  }
  const std::string given = " (WITH THE DRAG AREA OF INPUT, ADRAG = " +
                            trimmed(Line().g(model.s.prop.ADRAG, 13, 6).str()) + " SQ FT)";
  const std::string calibrated = " (WITH THE CALIBRATED DRAG AREA, ADRAG FOR VELREF = " +
                                 trimmed(Line().g(memory.calibrated_ADRAG, 13, 6).str()) +
                                 " SQ FT)";
  both.each([&](int unit) {
    write_table(model, unit, memory.performance, given);
    write_table(model, unit, memory.calibrated_performance, calibrated);
  });
  // The calibrated drag area is the aircraft's as flown: its table is the
  // one the files and the record keep.
  memory.performance = std::move(memory.calibrated_performance);
  memory.calibrated_performance = PerformanceReport{};
}

PerformanceNoteCount performance_note_count(const PerformanceReport& report) {
  PerformanceNoteCount count;
  if (!report.computed) return count;
  const FullThrottleTable& t = report.table;
  if (!t.level_flight) count.warnings += 1;
  if (t.level_flight && !t.has_top_speed) count.notes += 1;
  if (t.rpm_limited) count.notes += 1;
  if (t.any_above_ideal) count.notes += 1;
  const bool capped =
      (!t.rows.empty() && t.rows.front().thrust_capped) || report.static_strip.thrust_capped;
  if (capped) count.notes += 1;
  return count;
}

}  // namespace helixor

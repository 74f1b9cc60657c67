#include "model/objective.h"

#include <cmath>
#include <string>
#include <vector>

#include "model/blade_element_check.h"
#include "model/design_notes.h"
#include "model/design_strength.h"
#include "model/design_variables.h"
#include "model/drag_calibration.h"
#include "model/operating_point.h"
#include "model/performance.h"
#include "model/static_condition.h"
#include "numerics/table_warnings.h"
#include "support/fields.h"
#include "support/routing.h"

namespace helixor {
namespace {

// clang-format off
constexpr std::string_view kPayoffLabels[5] = {
    "                                ",  // 0: no merit quantity
    "(-SQRT(MPG)*VEL**1.25)          ",
    "(-VEL)                          ",
    "(-MPG)                          ",
    "(-ROC)                          ",
};

constexpr std::string_view kInitialDesignNote[] = {
    " Where the thrust horsepower required stands below the horsepower",
    " available, the engine runs at reduced throttle in this design. The",
    " optimiser now balances the system: it adjusts the freed design",
    " variables until the power required meets the power available within",
    " the constraints.",
};

constexpr std::string_view kOptimizedDesignNote[] = {
    " The optimiser has balanced the horsepower required with the horsepower",
    " available by adjusting the freed design variables. The design below",
    " meets the goal chosen by NPAYOFF as far as the constraints allow:",
    " HPREQ keeps the power the propeller needs within what the engine",
    " delivers, AFBMAX keeps the activity factor of each blade within its",
    " limit.",
    " The table of design variables shows each variable's starting value,",
    " its optimised value and its limits; a value standing at a limit means",
    " that the limit, not the balance of power, decided it. The constraint",
    " table at the end shows how closely each constraint is met.",
};

constexpr std::string_view kOptimizationFinishedNote[] = {
    " The optimisation is finished. The optimised design, its blade stations",
    " and its constraint table are also written to the file OUTPUT.",
};

constexpr std::string_view kAnalysisFinishedNote[] = {
    " The analysis of the design is finished. The report, its blade stations",
    " and its constraint table are also written to the file OUTPUT.",
};

constexpr std::string_view kConstraintHeading[] = {
    "",
    "",
    " CONSTRAINT VALUES ARE A MEASURE OF THE DEGREE OF OPTIMIZATION.",
    " EQUALITY CONSTRAINTS ARE SATISFIED WHEN = 0",
    " INEQUALITY CONSTRAINTS ARE SATISFIED WHEN => 0",
    " TYPE: EQUALITY = 0, UPPER BOUND = 1, LOWER BOUND = -1",
    "",
    "",
    " SYSTEM CONSTRAINT VALUES:",
    "",
    "    NAME  TYPE     ACTIVE       INACTIVE",
    "",
};
// clang-format on

template <std::size_t N>
void write_lines(Units& units, int unit, const std::string_view (&lines)[N]) {
  for (std::string_view line : lines) units.write(unit, line);
}

void new_screen(Units& units) {
  units.pause();
  units.clear_screen();
}

std::string title_line(const DesignState& s) { return Line(" ").a(s.label.TITLE).str(); }

// The headers that open a printed design of an optimisation run: the title
// and the design's name on OUTPUT, then on a fresh console screen the same
// with a note on how to read it.
void write_headers(Model& model) {
  DesignState& s = model.s;
  Units& units = model.units;
  const IoControl& io = s.io;
  if (io.PRFLAG == PrintFlag::kInitial) {
    units.write(io.IOUT, title_line(s));
    units.write(io.IOUT, "");
    units.write(io.IOUT, " >>>> INITIAL DESIGN:");
    new_screen(units);
    units.write(io.ICON, title_line(s));
    units.write(io.ICON, "");
    units.write(io.ICON, " >>>> INITIAL DESIGN:");
    write_lines(units, io.ICON, kInitialDesignNote);
  } else if (io.PRFLAG == PrintFlag::kFinal) {
    units.write(io.IOUT, title_line(s));
    units.write(io.IOUT, Line(" @ ").a(s.label.DATSTR).x(2).a(s.label.TIMSTR).str());
    units.write(io.IOUT, "");
    units.write(io.IOUT, " >>>> OPTIMIZED DESIGN:");
    new_screen(units);
    units.write(io.ICON, "");
    units.write(io.ICON, " >>>> OPTIMIZED DESIGN:");
    write_lines(units, io.ICON, kOptimizedDesignNote);
  }
}

// Where the constraint-table heading and the payoff line go: nowhere for
// PRFLAG 0, the console for 1, the console and then OUTPUT for 2.
template <typename Write>
void each_copy(Model& model, Write&& write) {
  const IoControl& io = model.s.io;
  if (io.PRFLAG == PrintFlag::kSilent) return;
  const Routing route = io.PRFLAG == PrintFlag::kInitial
                            ? Routing::console_only(model.units, io.ICON)
                            : Routing(model.units, io, RouteOrder::kConsoleFirst);
  route.each(write);
}

void write_constraint_heading(Model& model) {
  each_copy(model, [&](int unit) { write_lines(model.units, unit, kConstraintHeading); });
}

// Loads one constraint row with LOADG and, while the model is recording,
// keeps the row as the constraint table prints it.
void load_row(Model& model, std::string_view name, double value, double limit, double scale,
              std::int32_t type, std::span<const bool> ACTIVE, std::int32_t& J,
              std::span<double> G) {
  LOADG(model.s, model.units, name, value, limit, scale, type, ACTIVE, J, G);
  if (!model.recording()) return;
  PrintedDesign& d = model.printed;
  if (d.constraint_count >= PrintedDesign::kMaxConstraints) return;
  const auto row = static_cast<std::size_t>(J - 1);
  const bool in_range = J >= 1 && row < G.size() && row < ACTIVE.size();
  PrintedConstraint& c = d.constraints[static_cast<std::size_t>(d.constraint_count++)];
  c.name = name;
  c.type = type;
  c.active = in_range && ACTIVE[row];
  c.value = value;
  c.limit = limit;
  c.scale = scale;
  c.G = in_range ? G[row] : 0.0;
}

// Loads the constraint rows in their fixed order, equalities first; each
// row's value is its thousandth-relative deviation from its limit.
void load_constraints(Model& model, std::int32_t& M, std::int32_t& NEC, std::span<double> G,
                      std::span<const bool> ACTIVE) {
  NEC = 0;
  M = 0;
  each_constraint_row(model.s, [&](const ConstraintRow& row) {
    if (row.type == 0) {
      load_row(model, row.name, row.value, row.limit, row.scale, row.type, ACTIVE, NEC, G);
      M = NEC;  // the inequalities follow the equalities
    } else {
      load_row(model, row.name, row.value, row.limit, row.scale, row.type, ACTIVE, M, G);
    }
  });
}

// What is reported after the payoff line besides the static block.
struct DesignClosing {
  bool calibrated = false;  // the drag-area calibration is shown
  DragCalibration calibration;
};

std::string_view calibration_outcome_name(DragCalibrationOutcome outcome) {
  switch (outcome) {
    case DragCalibrationOutcome::kFound:
      return "found";
    case DragCalibrationOutcome::kOutOfReach:
      return "out_of_reach";
    case DragCalibrationOutcome::kNotConverged:
      return "not_converged";
  }
  return "";
}

// Keeps the figures of the static block and of the calibration, as they
// print, in the record of the printed design.
void record_design_closing(Model& model, const DesignClosing& closing) {
  if (!model.recording()) return;
  const DesignState& s = model.s;
  const StaticCondition& st = s.statics;
  PrintedStatic& p = model.printed.statics;
  p.computed = true;
  p.altitude = st.ALTS;
  p.density_ratio = st.SIGS;
  p.engine_rpm = s.static_rpm.RPMS;
  p.propeller_rpm = s.static_rpm.RPMS / s.prop.GEAR;
  p.hp_taken = st.HPS;
  p.hp_absorbed = st.HPABS;
  p.hp_available = st.HPAVS;
  p.thrust = st.TSTAT;
  p.blade_element_thrust = st.TBLADE;
  p.thrust_capped = st.capped;
  p.tip_mach = st.TIPMS;
  p.rpm_end = st.end;
  if (!closing.calibrated) return;
  PrintedCalibration& c = model.printed.calibration;
  c.computed = true;
  c.outcome = calibration_outcome_name(closing.calibration.outcome);
  c.measured_speed = s.prop.VELREF;
  c.rpm = s.prop.RPMREF;
  c.drag_area = closing.calibration.ADRAG;
  c.input_drag_area = s.prop.ADRAG;
  c.fastest_mph = closing.calibration.fastest_mph;
  c.slowest_mph = closing.calibration.slowest_mph;
}

// The sections that follow the constraint table and the payoff line of a
// printed design on one unit.
void write_design_closing(Model& model, const DesignClosing& closing, int unit) {
  write_static_block(model, unit);
  if (model.s.io.PRFLAG == PrintFlag::kFinal && model.memory.check_computed) {
    for (const std::string& line : blade_element_check_lines(model.memory.check)) {
      model.units.write(unit, line);
    }
  }
  if (model.s.io.PRFLAG == PrintFlag::kFinal && model.memory.strength_computed) {
    // The block before it ends with an empty line already.
    const std::vector<std::string> lines = blade_strength_lines(model.memory.strength);
    for (std::size_t i = lines.front().empty() ? 1 : 0; i < lines.size(); ++i) {
      model.units.write(unit, lines[i]);
    }
  }
  if (closing.calibrated) write_drag_calibration(model, closing.calibration, unit);
  record_design_closing(model, closing);
}

// A drag area found from VELREF is kept with the full-throttle performance
// of the design flown with it, for the tables that follow the notes.
void keep_calibration(Model& model, const DragCalibration& calibration) {
  ModelMemory& memory = model.memory;
  memory.calibrated_ADRAG = 0.0;
  memory.calibrated_performance = PerformanceReport{};
  if (calibration.outcome != DragCalibrationOutcome::kFound) return;
  memory.calibrated_ADRAG = calibration.ADRAG;
  if (memory.performance.computed) {
    memory.calibrated_performance = performance_with_drag_area(model, calibration.ADRAG);
  }
}

void write_payoff(Model& model, double F, std::int32_t M, std::int32_t NEC) {
  const DesignState& s = model.s;
  const IoControl& io = s.io;
  Units& units = model.units;
  DesignClosing closing;
  if (io.PRFLAG == PrintFlag::kFinal && drag_calibration_due(s)) {
    closing.calibrated = true;
    closing.calibration = calibrate_drag_area(model);
    keep_calibration(model, closing.calibration);
  }
  // The initial design has its payoff line on the console only; its closing
  // sections follow its report on OUTPUT.
  if (io.PRFLAG == PrintFlag::kInitial && Routing(units, io).console_separate()) {
    write_design_closing(model, closing, io.IOUT);
  }
  each_copy(model, [&](int unit) {
    units.write(unit, "");
    units.write(unit, Line(" PAYOFF=")
                          .g(F, 10, 4)
                          .x(2)
                          .a(payoff_label(s.run.NPAYOFF))
                          .a(" NRUN=")
                          .i(s.run.NRUN, 4)
                          .a("  NC=")
                          .i(M, 2)
                          .a("  NEC=")
                          .i(NEC, 2)
                          .str());
    units.write(unit, "");
    write_design_closing(model, closing, unit);
  });
}

// A printed evaluation starts a fresh record; the report, the tables and
// the payoff line fill it as they print.
void start_record(Model& model) {
  model.printed = PrintedDesign{};
  model.printed.print_flag = static_cast<std::int32_t>(model.s.io.PRFLAG);
  model.printed.evaluation = model.s.run.NRUN;
}

void finish_record(Model& model, double F, std::int32_t M, std::int32_t NEC) {
  PrintedDesign& d = model.printed;
  d.payoff = F;
  d.payoff_label = payoff_label(model.s.run.NPAYOFF);
  d.M = M;
  d.NEC = NEC;
  model.observer->design_printed(d);
}

// The full-throttle performance of a design printed as final, unless the
// input leaves it out.
void prepare_performance(Model& model) {
  model.memory.performance.computed = false;
  if (!model.s.performance.NOPERF) compute_performance(model);
  // The second opinion of the blade-element model on the same design.
  model.memory.check_computed = !model.s.performance.NOCHECK;
  if (model.memory.check_computed) model.memory.check = check_blade_element(model);
  // The strength of the blade under the blade-element model's loads.
  model.memory.strength = final_design_strength(model);
  model.memory.strength_computed = true;
  // The take-off is reported with or without the table.
  model.memory.final_takeoff = model.memory.takeoff;
}

}  // namespace

std::string_view payoff_label(std::int32_t NPAYOFF) {
  if (NPAYOFF < 1 || NPAYOFF > 4) return kPayoffLabels[0];
  return kPayoffLabels[NPAYOFF];
}

void merit_function(Model& model, double& F) {
  DesignState& s = model.s;
  double f = 0.0;
  switch (s.run.NPAYOFF) {
    case 1:
      f = std::sqrt(s.fuel.MPG) * std::pow(s.point.VMPH, 1.25);
      break;
    case 2:
      f = s.point.VMPH;
      break;
    case 3:
      f = s.fuel.MPG;
      break;
    case 4:
      f = s.takeoff.best_climb_fpm;
      break;
    default: {
      // An analysis at the default merit, 0, has no merit quantity to
      // report: the payoff stays as it is, without a message. (With design
      // variables 0 is an input error.)
      if (s.run.NPAYOFF == 0 && s.run.NIOPT == 0) return;
      std::string message = Line(" ***ERROR...NPAYOFF=").free_i(s.run.NPAYOFF).str();
      Routing(model.units, s.io, RouteOrder::kConsoleFirst).line(message);
      return;
    }
  }
  if (s.payoff.PAYREF == 0.0) s.payoff.PAYREF = (MathConstants::ZERO - s.payoff.PFRAC) * f;
  F = s.payoff.PAYREF - f;
}

void PSCL(double& F, double& PSCALE) {
  if (PSCALE == 0.0) {
    PSCALE = 1.0;
    if (F == 0.0) return;
    // A non-finite objective has no decade to bring into the band; a
    // subnormal one would need a factor beyond the largest double.
    if (std::isfinite(F)) {
      for (;;) {
        double t = std::abs(F) * PSCALE;
        if (t > 5.0) {
          PSCALE = PSCALE * 0.1;
        } else if (t < 0.5 && std::isfinite(PSCALE * 10.0)) {
          PSCALE = PSCALE * 10.0;
        } else {
          break;
        }
      }
    }
  }
  F = F * PSCALE;
}

void NLFUNC(Model& model, std::int32_t& M, std::int32_t& NEC, std::int32_t& N, double& F,
            std::span<double> G, std::span<const double> X, std::span<const bool> ACTIVE) {
  DesignState& s = model.s;
  s.run.NRUN = s.run.NRUN + 1;
  if (s.run.NRUN == s.io.NPRINT) s.io.PRFLAG = PrintFlag::kFinal;

  if (model.recording()) start_record(model);
  if (s.dv.NXX > 0) write_headers(model);
  PPDES(model, X, F);
  PSCL(F, s.payoff.PSCALE);
  write_constraint_heading(model);
  load_constraints(model, M, NEC, G, ACTIVE);
  if (s.io.PRFLAG == PrintFlag::kFinal) prepare_performance(model);
  write_payoff(model, F, M, NEC);
  if (s.warnings.WARNON > 0) {
    TERROR(4, s.warnings.counters.data(), TableWarnings::kNames,
           PrintUnits{model.units, s.io.IOUT, s.io.ICON, static_cast<int>(s.io.PRFLAG)});
  }
  N = s.dv.NXX;
  if (model.recording()) finish_record(model, F, M, NEC);
}

void write_finished_note(Model& model) {
  Units& units = model.units;
  const int console = model.s.io.ICON;
  new_screen(units);
  if (model.s.dv.NXX > 0) {
    write_lines(units, console, kOptimizationFinishedNote);
  } else {
    write_lines(units, console, kAnalysisFinishedNote);
  }
}

void evaluate_design(Model& model) {
  DesignState& s = model.s;
  OptimiserArrays& opt = s.opt;
  s.io.PRFLAG = PrintFlag::kFinal;
  std::int32_t M = 0;
  std::int32_t NEC = 0;
  std::int32_t N = 0;
  NLFUNC(model, M, NEC, N, opt.F, std::span<double>(opt.G.v), std::span<const double>(opt.X.v),
         kEveryRow);
}

}  // namespace helixor

#include "model/operating_point.h"

#include <algorithm>
#include <cmath>

#include "model/chart.h"
#include "model/design_variables.h"
#include "model/engine.h"
#include "model/input_prep.h"
#include "model/objective.h"
#include "model/report.h"
#include "model/static_condition.h"
#include "model/strip_performance.h"
#include "numerics/root_finder.h"

namespace helixor {
namespace {

// 1 / (0.75 pi) and its reciprocal: the advance ratio and the tangent of
// the inflow angle at 75% radius.
constexpr double kThreeQuarterPi = 2.35619449;
constexpr double kAdvancePerTan = 2.358490566037736;
constexpr double kChordPerActivity = 0.000641025641025641;  // 1 / 1560
constexpr double kRootTolerance = 1.0E-7;
// Far below the change of the advance ratio that an optimiser's difference
// step makes (about 1e-5 relative), and still a few hundred times the
// rounding of J.
constexpr double kFineRootTolerance = 1.0E-12;
constexpr double kSmallestAdvanceRatio = 1.0E-13;

// The field a design-variable code names; nullptr for an invalid code,
// which input preparation reported and did not load.
double* design_variable(DesignState& s, std::int32_t code) {
  switch (code) {
    case 1:
      return &s.prop.AFTOT;
    case 2:
      return &s.prop.DIAM;
    case 3:
      return &s.prop.PITCH;
    case 4:
      return &s.engine_state.RPM;
    default:
      return nullptr;
  }
}

// Keeps the row of the design-variable table that UNLDXX has just printed
// (the row of the variable it unloaded last).
void record_variable(Model& model, std::int32_t code, int position, double value) {
  PrintedDesign& printed = model.printed;
  const DesignVariables& dv = model.s.dv;
  const int row = dv.unload_position;
  if (printed.variable_count >= PrintedDesign::kMaxVariables || row < 1 || row > dv.NXX) return;
  PrintedVariable& v = printed.variables[static_cast<std::size_t>(printed.variable_count++)];
  v.name = dv.name(row);
  v.initial = dv.initial(row);
  v.value = value;
  v.lower = dv.lower(row);
  v.upper = dv.upper(row);
  v.code = code;
  v.position = position;
}

void unload_design_variables(Model& model, std::span<const double> x) {
  DesignState& s = model.s;
  for (int k = 1; k <= std::min(s.run.NIOPT, 4); ++k) {
    const std::int32_t code = s.run.IOPT(k);
    double* field = design_variable(s, code);
    if (field == nullptr) continue;
    UNLDXX(s, model.units, x, *field, "IOPT", code, k, 0);
    // The final design's table of variables, as UNLDXX printed its row.
    if (model.recording() && s.io.PRFLAG == PrintFlag::kFinal) {
      record_variable(model, code, k, *field);
    }
  }
}

PrintUnits print_units(Model& model) {
  const IoControl& io = model.s.io;
  return PrintUnits{model.units, io.IOUT, io.ICON, static_cast<int>(io.PRFLAG)};
}

// One more than the whole number of AFBMAX in AFTOT, and at least 2.
void choose_blade_count(PropellerData& p, double AFBMAX) {
  p.NB = static_cast<std::int32_t>(std::max(2.0, (p.AFTOT + AFBMAX) / AFBMAX));
}

// With induced drag the thrust-drag residual has two roots in principle:
// level flight in front of the power curve (high speed, low J) and behind it
// (low speed, high J), where the drag rises again as the speed falls. When
// the residual at JLO is not positive, JLO already lies behind the power
// curve and the bracket would miss the high-speed root, so the lower end
// steps up towards JHI in kFrontSteps equal steps until the residual is
// positive. When no step is, the aircraft cannot fly level at this rpm; the
// bracket stays as it was and the root finder reports it has no solution.
constexpr int kFrontSteps = 40;

template <typename Residual>
void find_front_of_power_curve(Model& model, Residual& residual) {
  ModelMemory& mem = model.memory;
  if (residual(mem.JLO) > 0.0) return;
  const double step = (mem.JHI - mem.JLO) / kFrontSteps;
  for (int k = 1; k <= kFrontSteps; ++k) {
    const double J = mem.JLO + k * step;
    if (residual(J) > 0.0) {
      mem.JLO = J;
      return;
    }
  }
  mem.level_flight_missed = true;
}

// The advance ratio of level flight, between the angles of attack of about
// -3.5 deg (JHI) and 20 deg (JLO).
void solve_thrust_drag(Model& model) {
  DesignState& s = model.s;
  ModelMemory& mem = model.memory;
  const double beta = s.blade.BETA75;
  mem.JHI = std::tan(beta + 3.5 * MathConstants::DEGRAD) * kAdvancePerTan;
  mem.JLO = std::max(kSmallestAdvanceRatio,
                     std::tan(beta - 20.0 * MathConstants::DEGRAD) * kAdvancePerTan);
  s.advance.ADVJ = (mem.JLO + mem.JHI) / 2.0;

  s.run.FSLOPE = 0.0;
  auto residual = [&model](double J) {
    double value = 0.0;
    FMATCH(model, value, J);
    return value;
  };
  mem.level_flight_missed = false;
  if (induced_drag_counted(s.airframe)) find_front_of_power_curve(model, residual);
  // A failed search has printed its diagnostics; the evaluation goes on
  // with the point it returned, and a report of it says so.
  const double tolerance = mem.fine_roots ? kFineRootTolerance : kRootTolerance;
  const ZbrentStatus status = ZBRENT(s.advance.ADVJ, s.run.FSLOPE, mem.JLO, mem.JHI, tolerance,
                                     residual, "FMATCH", mem.root, print_units(model));
  mem.level_flight_found = status == ZbrentStatus::kConverged;
}

// Where the aircraft cannot fly level at this rpm the search ends at a point
// where the thrust falls short of the drag, and the power the propeller
// absorbs there would fly nothing: charged with it, the fuel flow and the
// merit look better the further the design is from level flight, and an
// optimiser runs to such points. The power required is charged instead for
// the drag at that speed, DRAG * VFPS / 550 / ETA, which is what it is at
// every level-flight point (THRUST = DRAG); the HPREQ constraint then holds
// the design back from where no level flight exists.
void charge_power_for_the_drag(DesignState& s) {
  const double needed = s.prop.DRAG * s.blade.VFPS / 550.0 / s.point.ETA;
  if (s.point.ETA > 0.0 && std::isfinite(needed)) s.atmos.HPREQ = needed;
}

// The chord distribution of the blade's shape scaled so that its activity
// factor is AFB.
void match_chord(Model& model) {
  DesignState& s = model.s;
  ModelMemory& mem = model.memory;
  mem.CEQ = s.prop.AFB * s.prop.DIAM * kChordPerActivity;
  s.run.CSLOPE = 0.0;
  double XC = mem.CEQ;
  auto residual = [&model](double chord) {
    double value = 0.0;
    CMATCH(model, value, chord);
    return value;
  };
  ZBRENT(XC, s.run.CSLOPE, 0.5 * mem.CEQ, 3.0 * mem.CEQ, kRootTolerance, residual, "CMATCH",
         mem.root, print_units(model));
}

}  // namespace

void PPDES(Model& model, std::span<const double> x, double& f) {
  DesignState& s = model.s;
  PropellerData& p = s.prop;
  BladeElement& b = s.blade;
  ModelMemory& mem = model.memory;

  unload_design_variables(model, x);

  p.RHOAIR = s.atmos.SIGMA * 0.002377;
  b.DFT = p.DIAM / 12.0;
  s.point.RPS = s.engine_state.RPM / (p.GEAR * 60.0);
  b.BETA75 = std::atan(p.PITCH / (p.DIAM * kThreeQuarterPi));

  // Without a given blade count it follows the optimiser's AFTOT.
  if (p.NNB <= 0) choose_blade_count(p, s.limits.AFBMAX);
  p.AFB = p.AFTOT / p.NB;
  b.SIGF = (p.AFTOT / 90.0 + 0.5) * 0.4;

  solve_thrust_drag(model);

  // The state of the last chart evaluation of the search is the operating
  // point; velocity follows from the advance ratio found.
  b.VFPS = s.point.RPS * b.DFT * s.advance.ADVJ;
  s.point.VMPH = b.VFPS / MathConstants::FPSMPH;
  p.TIPM = s.point.VTIP / p.VSOUND;

  HP(model, s.atmos.SIGMA, s.engine_state.RPM, s.atmos.HPAV, s.atmos.THP, s.atmos.HPREQ);
  if (mem.level_flight_missed) charge_power_for_the_drag(s);

  mem.SFC = sfc_at(model, s.engine_state.RPM);
  s.point.FUELPH = mem.SFC * s.atmos.HPREQ;
  mem.FUELGPH = s.point.FUELPH / 6.0;  // 6 lb per US gallon
  s.fuel.MPG = s.point.VMPH / mem.FUELGPH;

  // The take-off and the climb at the strip, where a row, the merit or
  // the report needs them; the level-flight state is left as it is.
  solve_strip_figures(model);
  merit_function(model, f);

  // The static point is searched only when a constraint or the report
  // needs it; it leaves the level-flight state as it found it.
  if (static_condition_needed(s)) solve_static_condition(model);

  if (s.io.PRFLAG != PrintFlag::kSilent) {
    match_chord(model);
    mem.CAFE = std::sqrt(s.fuel.MPG) * std::pow(s.point.VMPH, 1.25);
  }

  report_design(model);
}

void FMATCH(Model& model, double& FVAL, double J) {
  DesignState& s = model.s;
  F(model, J, s.engine_state.RPM, s.engine_state.THRUST);
  s.prop.DRAG = aircraft_drag(s, s.prop.RHOAIR, s.blade.VFPS);
  FVAL = (s.engine_state.THRUST - s.prop.DRAG) / s.prop.DRAG;
}

bool induced_drag_counted(const Airframe& airframe) {
  return airframe.WEIGHT > 0.0 && airframe.SPAN > 0.0;
}

double parasite_drag(const DesignState& s, double density, double VFPS) {
  return s.prop.ADRAG * density * (VFPS * VFPS) * 0.5;
}

double induced_drag(const DesignState& s, double density, double VFPS) {
  const Airframe& a = s.airframe;
  if (!induced_drag_counted(a)) return 0.0;
  const double q = density * (VFPS * VFPS) / 2.0;
  return a.WEIGHT * a.WEIGHT / (q * MathConstants::PI * (a.SPAN * a.SPAN) * a.EOSW);
}

double aircraft_drag(const DesignState& s, double density, double VFPS) {
  const double parasite = parasite_drag(s, density, VFPS);
  if (!induced_drag_counted(s.airframe)) return parasite;
  return parasite + induced_drag(s, density, VFPS);
}

void CMATCH(Model& model, double& FVAL, double XC) {
  DesignState& s = model.s;
  PropellerData& p = s.prop;
  for (int i = 1; i <= p.NSTAT; ++i) p.CHORD(i) = p.SHAPE(i) * XC;
  const double AFX = AFBLD(s);
  FVAL = (AFX - p.AFB) / p.AFB;
}

}  // namespace helixor

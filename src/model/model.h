// The performance model of one run: the design state and the units it works
// on, and the values the model keeps from one evaluation to the next.
//
// Every model operation (input preparation, the chart, the engine, the
// operating point, the merit function and the report) takes a Model&. The
// run owns one Model for its whole length, so the kept values below live
// exactly as long as the design state they belong to.
#ifndef HELIXOR_MODEL_MODEL_H_
#define HELIXOR_MODEL_MODEL_H_

#include <cstdint>

#include "model/blade_element_figures.h"
#include "model/blade_element_model.h"
#include "model/blade_model.h"
#include "model/blade_strength.h"
#include "model/chart.h"
#include "model/performance_table.h"
#include "model/printed_design.h"
#include "numerics/root_finder.h"
#include "state/design_state.h"
#include "support/units.h"

namespace helixor {

// Values the model keeps between calls. Search indices start at 0, which
// makes the first look-up of each table search from scratch.
struct ModelMemory {
  // Design-point quantities, printed by the report.
  double SFC = 0.0;      // specific fuel consumption at RPM, lb/hp/h
  double FUELGPH = 0.0;  // fuel flow, US gallons per hour
  double CEQ = 0.0;      // equivalent constant chord from 0.2 radius to the tip, inches
  double CAFE = 0.0;     // CAFE score (computed for printed evaluations only)
  double JLO = 0.0;      // advance-ratio bracket of the thrust-drag search
  double JHI = 0.0;
  // The thrust-drag search of the last evaluation found its root: the point
  // is one of level flight.
  bool level_flight_found = true;
  // With induced drag: no advance ratio in the bracket has thrust above
  // drag, so the aircraft cannot fly level at this rpm (last evaluation).
  bool level_flight_missed = false;
  // The level-flight and static rpm searches run to the fine tolerances
  // (operating_point.cc, power_balance.h): the optimiser's own evaluations
  // set it, so that its difference steps of 1e-5 of a variable's range see
  // the model and not the searches' tolerances. Analyses and the printed
  // first design keep the coarser tolerances their figures always had.
  bool fine_roots = false;

  // One search index per table look-up.
  std::int32_t chart_index = 0;  // shared by the CLTAB and CDTAB look-ups
  std::int32_t hp_index = 0;     // HPTAB against RPMTAB
  std::int32_t sfc_index = 0;    // SFCTAB against RPMTAB
  std::int32_t hpv_index = 0;    // HPVTAB against VELTAB

  // Bookkeeping of the thickness-ratio look-up of input preparation.
  double toc_xlast = 0.0;
  double toc_frac = 0.0;
  std::int32_t toc_klo = 0;
  std::int32_t toc_nout = 0;

  // The root finder's working values, shared by the thrust-drag and the
  // chord searches.
  ZbrentMemory root;

  // The static condition's search keeps working values of its own, so that
  // it never changes what a later level-flight search prints.
  ZbrentMemory static_root;
  // The full-throttle performance of the last final design printed
  // (computed only then, so a silent evaluation never touches it).
  PerformanceReport performance;
  // The blade-element check of the last final design printed (unless
  // NOCHECK), computed only then.
  bool check_computed = false;
  BladeElementCheck check;
  // The strength check of the last final design printed, with or without
  // NOCHECK, computed only then.
  bool strength_computed = false;
  BladeStrength strength;
  // The take-off of the last evaluation that computed it, and of the last
  // final design printed.
  TakeoffReport takeoff;
  TakeoffReport final_takeoff;
  // An analysis that calibrated its drag area from VELREF: the drag area
  // found (0 when none was) and, unless NOPERF, the full-throttle
  // performance of the same design with it.
  double calibrated_ADRAG = 0.0;
  PerformanceReport calibrated_performance;
};

struct Model {
  Model(DesignState& state, Units& io)
      : s(state),
        units(io),
        chart(state.prop, memory.chart_index, io, state.io.ICON),
        blade_element(state) {}
  // The blade model refers to the model's own parts.
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  // True while a printed evaluation is recorded for the observer.
  bool recording() const { return observer != nullptr && s.io.PRFLAG != PrintFlag::kSilent; }

  DesignState& s;
  Units& units;
  ModelMemory memory;
  // The chart, the blade model unless a caller installs another.
  ChartModel chart;
  // The blade-element model of the design's own blade.
  BladeElementModel blade_element;
  // The aerodynamic model every evaluation uses.
  BladeModel* blade_model = &chart;
  // True when the run designs with the blade-element model.
  bool designs_with_blade_element() const { return blade_model == &blade_element; }
  // Takes the blade model the input MODEL names.
  void select_blade_model() {
    blade_model =
        s.run.MODEL == kBladeElementModelCode ? static_cast<BladeModel*>(&blade_element) : &chart;
  }
  // Told of every printed design (none: nothing is recorded).
  DesignObserver* observer = nullptr;
  // The printed design being recorded.
  PrintedDesign printed;
};

}  // namespace helixor

#endif  // HELIXOR_MODEL_MODEL_H_

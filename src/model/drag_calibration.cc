/*
 * Finds the drag area that makes the model fly level at a measured speed, and reports it beside
 * the model's own prediction. Two root searches are nested: the outer one varies the drag area,
 * and for each trial level_flight_mph runs an inner one for the advance ratio at which FMATCH is
 * zero. The trials overwrite the design state, which calibrate_drag_area saves first and restores
 * on return. The writing functions depend on that restoration, since they read the input drag area
 * and the predicted speed from the state.
 */
#include "model/drag_calibration.h"

#include "model/operating_point.h"
#include "model/report_text.h"
#include "model/saved_values.h"
#include "numerics/root_finder.h"
#include "support/fields.h"

namespace helixor {
namespace {

// On the advance ratio. What error remains in J reaches the outer search as an error in speed: at
// 40 rev/s and a 6 ft diameter, 1e-10 is 2.4e-8 ft/s.
constexpr double kAdvanceTolerance = 1.0E-10;
constexpr double kDragTolerance = 1.0E-9;  // sq ft

// The level-flight speed, mph, of the current design at RPM with drag area
// ADRAG.
double level_flight_mph(Model& model, double ADRAG, ZbrentMemory& root) {
  // The trial drag area is left in the state, as are the working values of the match, so the
  // caller must hold saved copies.
  DesignState& s = model.s;
  s.prop.ADRAG = ADRAG;
  auto residual = [&model](double J) {
    double value = 0.0;
    FMATCH(model, value, J);
    return value;
  };
  double J = 0.5 * (model.memory.JLO + model.memory.JHI);
  double slope = 0.0;
  const PrintUnits silent{model.units, s.io.IOUT, s.io.ICON, /*PRFLAG=*/0};
  ZBRENT(J, slope, model.memory.JLO, model.memory.JHI, kAdvanceTolerance, residual, "FMATCH", root,
         silent);
  // Speed is rev/s times diameter times J: 2400 rpm at gear 1 is 40 rev/s, and with 6 ft and J =
  // 0.7 that gives 168 ft/s, about 114.5 mph.
  const double RPS = s.engine_state.RPM / (s.prop.GEAR * 60.0);
  return RPS * s.blade.DFT * J / MathConstants::FPSMPH;
}

// How to read the figures around the calibration: the VELREF row of the
// constraint table compares the measured speed with the model's, and each
// figure after the block says which drag area it uses.
void write_calibration_reading(Model& model, const DragCalibration& calibration, int unit) {
  const DesignState& s = model.s;
  Units& units = model.units;
  const double predicted = s.point.VMPH;
  // Positive when the model is faster than the measurement: 126 mph predicted against 120 measured
  // prints 5.0%. The division relies on VELREF > 0, which drag_calibration_due requires.
  const double difference = (predicted - s.prop.VELREF) / s.prop.VELREF * 100.0;
  units.write(unit, "");
  units.write(unit, " MEASURED AGAINST PREDICTED: VELREF = " + figure(s.prop.VELREF) +
                        " MPH MEASURED, " + figure(predicted) + " MPH");
  units.write(unit, "     PREDICTED WITH ADRAG OF INPUT (" +
                        trimmed(Line().f(difference, 8, 1).str()) +
                        "%). THE VELREF ROW OF THE CONSTRAINT");
  units.write(unit, "     TABLE IS THIS COMPARISON: AN ANALYSIS HOLDS NO CONSTRAINT.");
  units.write(unit, " THE STATIC CONDITION ABOVE HOLDS FOR EITHER DRAG AREA: AT REST THE DRAG");
  units.write(unit, "     AREA PLAYS NO PART. THE REPORT ABOVE AND THE NOTES BELOW USE ADRAG");
  // A second full-throttle table is announced just when a drag area was found and performance
  // output is on; with NOPERF set no table is mentioned.
  if (calibration.outcome == DragCalibrationOutcome::kFound && !s.performance.NOPERF) {
    units.write(unit, "     OF INPUT; THE FULL-THROTTLE TABLE FOLLOWS FOR ADRAG OF INPUT AND THEN");
    units.write(unit, "     FOR ADRAG FOR VELREF, THE ONE IN PERFORMANCE.CSV, PERFORMANCE.PDF");
    units.write(unit, "     AND RESULT.JSON.");
  } else if (!s.performance.NOPERF) {
    units.write(unit, "     OF INPUT, AND SO DOES THE FULL-THROTTLE TABLE.");
  } else {
    units.write(unit, "     OF INPUT.");
  }
}

}  // namespace

bool drag_calibration_due(const DesignState& s) { return s.prop.VELREF > 0.0 && s.dv.NXX == 0; }

DragCalibration calibrate_drag_area(Model& model) {
  DesignState& s = model.s;
  // What the thrust-drag match changes, put back when the calibration ends.
  SavedValues saved(s.blade, s.point, s.inflow, s.advance, s.engine_state, s.prop.ADRAG,
                    s.prop.DRAG, s.warnings.counters, model.memory.chart_index);
  // The outer search calls the inner one from within its residual, so each needs its own memory; a
  // shared one would have its working values overwritten in mid-search.
  ZbrentMemory inner;
  ZbrentMemory outer;
  const double VELREF = s.prop.VELREF;
  auto residual = [&](double ADRAG) { return level_flight_mph(model, ADRAG, inner) - VELREF; };

  DragCalibration result;
  // Less drag means more speed, so the low end of the range gives the fastest figure and the high
  // end the slowest. The out-of-reach message quotes both.
  result.fastest_mph = level_flight_mph(model, kCalibrationDragLow, inner);
  result.slowest_mph = level_flight_mph(model, kCalibrationDragHigh, inner);
  double ADRAG = s.prop.ADRAG;
  double slope = 0.0;
  const PrintUnits silent{model.units, s.io.IOUT, s.io.ICON, /*PRFLAG=*/0};
  switch (ZBRENT(ADRAG, slope, kCalibrationDragLow, kCalibrationDragHigh, kDragTolerance, residual,
                 "ADRAG", outer, silent)) {
    case ZbrentStatus::kConverged:
      result.outcome = DragCalibrationOutcome::kFound;
      break;
    case ZbrentStatus::kNoSolution:
    case ZbrentStatus::kLimitsOutOfOrder:
      result.outcome = DragCalibrationOutcome::kOutOfReach;
      break;
    case ZbrentStatus::kNoConvergence:
      result.outcome = DragCalibrationOutcome::kNotConverged;
      break;
  }
  result.ADRAG = ADRAG;
  return result;
}

void write_drag_calibration(Model& model, const DragCalibration& calibration, int unit) {
  const DesignState& s = model.s;
  Units& units = model.units;
  units.write(unit, "");
  units.write(unit, " DRAG AREA CALIBRATION AT RPMREF");
  units.write(unit, "");
  // The range in this text is typed out and must be kept in step with kCalibrationDragLow and
  // kCalibrationDragHigh. The block returns early because ADRAG is then just an end of the range,
  // not an answer to print.
  if (calibration.outcome == DragCalibrationOutcome::kOutOfReach) {
    units.write(unit, " *** DRAG AREA NOT FOUND: no drag area from 0.01 to 100 SQ FT flies this");
    units.write(unit, "     propeller at VELREF = " + figure(s.prop.VELREF) +
                          " MPH at RPMREF: its level-flight speed");
    units.write(unit, "     runs from " + figure(calibration.slowest_mph) + " to " +
                          figure(calibration.fastest_mph) + " MPH. Check VELREF and RPMREF.");
    write_calibration_reading(model, calibration, unit);
    units.write(unit, "");
    return;
  }
  // clang-format off
  units.write(unit, Line(" VELREF, MPH          =").g(s.prop.VELREF, 13, 6)
                        .a("        RPMREF         =").g(s.prop.RPMREF, 13, 6).str());
  units.write(unit, Line(" ADRAG FOR VELREF     =").g(calibration.ADRAG, 13, 6)
                        .a("        ADRAG OF INPUT =").g(s.prop.ADRAG, 13, 6).str());
  // clang-format on
  if (calibration.outcome == DragCalibrationOutcome::kNotConverged) {
    units.write(unit, " *** DRAG AREA NOT CONVERGED: the search for the drag area did not");
    units.write(unit, "     converge; the figure shown is its last trial.");
  } else {
    units.write(unit, " The drag area, sq ft, at which this propeller flies level at VELREF");
    units.write(unit, " at RPMREF: use it as ADRAG when designing a new propeller.");
  }
  write_calibration_reading(model, calibration, unit);
  units.write(unit, "");
}

}  // namespace helixor

// Calibration of the drag area: with a measured level-flight speed VELREF and
// no design variables (the propeller flown today, at RPMREF), the equivalent
// flat-plate drag area ADRAG at which the model's level-flight speed at
// RPMREF equals VELREF.
#ifndef HELIXOR_MODEL_DRAG_CALIBRATION_H_
#define HELIXOR_MODEL_DRAG_CALIBRATION_H_

#include "model/model.h"
#include "state/design_state.h"

namespace helixor {

// The drag areas searched, sq ft, beyond every light aircraft's (the
// report's note names them).
inline constexpr double kCalibrationDragLow = 0.01;
inline constexpr double kCalibrationDragHigh = 100.0;

enum class DragCalibrationOutcome {
  kFound,         // ADRAG flies the propeller at VELREF
  kOutOfReach,    // no drag area in the searched range does: ADRAG is the
                  // end whose speed comes closest
  kNotConverged,  // the search ran out of passes: ADRAG is its last point
};

struct DragCalibration {
  DragCalibrationOutcome outcome = DragCalibrationOutcome::kFound;
  double ADRAG = 0.0;        // sq ft
  double fastest_mph = 0.0;  // level-flight speed at kCalibrationDragLow
  double slowest_mph = 0.0;  // level-flight speed at kCalibrationDragHigh
};

// True when the run reports the calibration: VELREF > 0 and no design
// variables.
bool drag_calibration_due(const DesignState& s);

// Finds the drag area with ZBRENT on the residual (level-flight speed at the
// trial drag area) - VELREF, each trial solving the thrust-drag match at RPM
// over the advance-ratio bracket of the current design (JLO, JHI), with
// working values and a slope of its own and no diagnostics. The design point
// must have been evaluated (PPDES). Leaves the state as it found it.
DragCalibration calibrate_drag_area(Model& model);

// Writes the calibration block on one unit.
void write_drag_calibration(Model& model, const DragCalibration& calibration, int unit);

}  // namespace helixor

#endif  // HELIXOR_MODEL_DRAG_CALIBRATION_H_

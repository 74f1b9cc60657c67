// The full-throttle performance of the final design on its aircraft: the
// propeller at full throttle from rest to the top speed in level flight, at
// the design altitude, with the static point, the climb and the marks, and
// its text on OUTPUT and the console.
#ifndef HELIXOR_MODEL_PERFORMANCE_H_
#define HELIXOR_MODEL_PERFORMANCE_H_

#include <optional>

#include "model/design_notes.h"
#include "model/model.h"
#include "model/performance_table.h"
#include "model/power_balance.h"

namespace helixor {

// The air the table is computed in.
struct FlightAir {
  double altitude = 0.0;   // ft
  double sigma = 1.0;      // density ratio
  double sound_fps = 0.0;  // speed of sound, ft/s (for the tip Mach number)
};

// The full-throttle power balance at airspeed VMPH in the air: the rpm
// searched between the rpm table's ends, at VMPH > 0 the lower end raised to
// the rpm at which J = JHI (beyond it the blade would windmill).
PowerBalance full_throttle_balance(Model& model, const FlightAir& air, double VMPH);

// The propeller at full throttle at airspeed VMPH: the engine rpm at which it
// absorbs the power available, solved between the rpm table's ends (at
// VMPH > 0 the lower end raised to the rpm at which J = JHI, where the
// blade would windmill), and its figures there; drag and excess thrust of
// the aircraft, ideal efficiency, rate of climb when WEIGHT is given. At rest
// the thrust is capped at the momentum limit for the power taken. The state
// must hold the design as the design-point evaluation leaves it; it is left
// as it was.
FullThrottleRow full_throttle_point(Model& model, const FlightAir& air, double VMPH);

// The whole table at one air: rows from rest to the top speed (the first
// crossing from excess thrust to deficit scanning up from 10 mph in 10 mph
// steps, refined to 0.01 mph) in steps of 10 mph (of a seventh of the top
// speed below 70 mph) and the top speed itself; with no excess thrust at
// all, rows up to the design speed. With induced drag the rows behind the
// drag curve are marked and get no climb rate.
FullThrottleTable full_throttle_table(Model& model, const FlightAir& air);

// Computes the report of the design the state holds (the table at ALT, the
// static point and the best climb at ALTS) into model.memory.performance.
void compute_performance(Model& model);

// Writes the table of model.memory.performance and its summary and notes to
// one unit.
void write_performance(Model& model, int unit);

// The full-throttle performance of the current design with the drag area
// ADRAG in place of the input's (which the state keeps); the report kept
// in the model memory stays as it was.
PerformanceReport performance_with_drag_area(Model& model, double ADRAG);

// Writes the final design's full-throttle tables on OUTPUT and the
// console. After a drag-area calibration the table for the input's drag
// area is followed by the one for the calibrated drag area, each headed by
// the drag area it uses, and the calibrated one becomes the report kept in
// the model memory (the one the files and the record take).
void write_full_throttle_tables(Model& model);

// The notes and warnings written under a full-throttle table.
struct PerformanceNoteCount {
  int notes = 0;
  int warnings = 0;
};
PerformanceNoteCount performance_note_count(const PerformanceReport& report);

// The warning that the design's level-flight search found no point where
// thrust meets drag (induced drag, too little thrust at this rpm), or
// nothing when it found one.
std::optional<DesignNote> level_flight_note(const Model& model);

// The momentum-theory (ideal) efficiency of a propeller of disk area
// area_ft2 giving thrust at airspeed V in air of the density:
// 2 / (1 + sqrt(1 + T / (q A))), q = density * V^2 / 2. 0 at rest with
// thrust, 1 without thrust.
double ideal_efficiency(double thrust, double density, double V, double area_ft2);

}  // namespace helixor

#endif  // HELIXOR_MODEL_PERFORMANCE_H_

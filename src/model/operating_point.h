// The design point: the level-flight condition at which the propeller's
// thrust equals the aircraft's drag, and what follows from it (velocity, tip
// Mach number, power, fuel flow, economy, and for printed designs the
// matched chord distribution and the CAFE score).
#ifndef HELIXOR_MODEL_OPERATING_POINT_H_
#define HELIXOR_MODEL_OPERATING_POINT_H_

#include <span>

#include "model/model.h"

namespace helixor {

// One model evaluation at the optimiser's design vector x: unloads the
// design variables, solves the operating point, computes the merit function
// f (merit_function, objective.h) and, when PRFLAG > 0, matches the chord
// distribution and writes the design report (report_design, report.h).
// At PRFLAG = 0 it allocates nothing.
void PPDES(Model& model, std::span<const double> x, double& f);

// Thrust-drag residual (THRUST - DRAG) / DRAG at advance ratio J, with the
// aircraft's drag of aircraft_drag at RHOAIR.
void FMATCH(Model& model, double& FVAL, double J);

// Whether the airframe's induced drag is counted: WEIGHT and SPAN both > 0.
bool induced_drag_counted(const Airframe& airframe);

// The aircraft's drag, lb, at airspeed VFPS (ft/s) in air of the density
// (slug/ft^3): ADRAG * q, plus WEIGHT^2 / (q * pi * SPAN^2 * EOSW) when the
// induced drag is counted, q = density * VFPS^2 / 2. Infinite at VFPS = 0
// with induced drag; callers at rest take the drag as 0.
double aircraft_drag(const DesignState& s, double density, double VFPS);

// The two parts of aircraft_drag: the parasite drag ADRAG * q, and the
// induced drag (0 when it is not counted). aircraft_drag is their sum.
double parasite_drag(const DesignState& s, double density, double VFPS);
double induced_drag(const DesignState& s, double density, double VFPS);

// Activity-factor residual (AFX - AFB) / AFB of the chord distribution
// SHAPE * XC, which it leaves in CHORD.
void CMATCH(Model& model, double& FVAL, double XC);

}  // namespace helixor

#endif  // HELIXOR_MODEL_OPERATING_POINT_H_

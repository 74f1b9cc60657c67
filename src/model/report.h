// The design report of a printed evaluation: the design and performance
// block, the efficiency warning, the blade station table and, for the final
// design, the airfoil coordinates of every station with notes on reading
// them.
#ifndef HELIXOR_MODEL_REPORT_H_
#define HELIXOR_MODEL_REPORT_H_

#include "model/model.h"

namespace helixor {

// Writes the report of the design the state holds, first to OUTPUT and then
// to the console, where it is broken into screens by pause prompts and clear
// screens (before the console copy, before the station table, before each
// station's coordinates, before the notes and at the end). When OUTPUT and
// the console are one unit the report is written once, without the opening
// pause. The airfoil coordinates are printed only when TDMAX > 0 and
// PRFLAG = 2. Does nothing when PRFLAG < 1. Changes nothing in the state;
// while the model is recording, the printed figures go into model.printed.
void report_design(Model& model);

// The derived figures of blade station i (1..NSTAT) exactly as the station
// table and the airfoil coordinates print them.
struct ReportedStation {
  double radius = 0.0;       // DIAM / 2 * STA(i), inches
  double chord_angle = 0.0;  // chord angle from the plane of rotation, degrees
  double thickness = 0.0;    // section thickness, inches (TDMAX * DIAM at most)
};
ReportedStation reported_station(const DesignState& s, int i);

}  // namespace helixor

#endif  // HELIXOR_MODEL_REPORT_H_

// Input preparation: after the input schema has stored the inputs, check
// them, prepare the spline tables, derive the blade geometry and the
// atmosphere, and load the freed design variables into the optimiser vector.
#ifndef HELIXOR_MODEL_INPUT_PREP_H_
#define HELIXOR_MODEL_INPUT_PREP_H_

#include <cstdint>

#include "model/model.h"
#include "state/design_state.h"

namespace helixor {

// Prepares the inputs the design state holds (read by the input schema, or
// set directly). IERR is the input error count: every input that would make
// the model meaningless, and every invalid IOPT code, adds one, and the
// caller ends the run when it is positive. A missing RPMREF and a freed
// design variable that starts outside its limits are input errors too; the
// design variables are loaded only when no error was counted. Writes the
// computed activity factor and the thickness ratio to OUTPUT.
void PPINP(Model& model, std::int32_t& IERR);

// Activity factor per blade of these station chords (inches, or a shape
// in units of one inch) at the stations STA, NSTAT and diameter DIAM of p.
double activity_factor(const PropellerData& p, const Array1<double, 17>& chords);

// Activity factor per blade of the current CHORD, STA, NSTAT and DIAM.
double AFBLD(const DesignState& s);

// Linear interpolation Y of the table XA, YA (N points, XA ascending) at X;
// the end intervals are extended outside the table. XLAST, FRAC and KLO are
// the caller's bookkeeping kept between calls; NOUT counts calls with X
// outside [XA(1), XA(N)].
void SINTAB(double X, const double* XA, const double* YA, double& XLAST, double& FRAC,
            std::int32_t& KLO, std::int32_t N, double& Y, std::int32_t& NOUT);

}  // namespace helixor

#endif  // HELIXOR_MODEL_INPUT_PREP_H_

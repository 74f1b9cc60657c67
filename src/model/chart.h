// The propeller's performance chart: one blade element at 75% of the tip
// radius, with the section's lift and drag read from a tabulated chart,
// scaled by the activity-factor loading and corrected for compressibility
// and size.
#ifndef HELIXOR_MODEL_CHART_H_
#define HELIXOR_MODEL_CHART_H_

#include "model/model.h"

namespace helixor {

// Thrust coefficient, power coefficient, efficiency and thrust at advance
// ratio J and engine rpm RPM. Reads GEAR, BETA75, DFT, SIGF, RHOAIR, DIAM,
// DREF, DROOT and TOC75; writes RPS, PHI, ALPHAR, ALPHAD, CLE, CDE, GAMMA,
// CPHI2, CT, CP, VFPS, VTIP, ETA (corrected) and CMPF. THRUST (lb) comes
// from the uncorrected CT. Angles above the chart are extrapolated and
// counted in the TALPHA counter. Allocates nothing.
void F(Model& model, double J, double RPM, double& THRUST);

}  // namespace helixor

#endif  // HELIXOR_MODEL_CHART_H_

// The engine: power available from the rpm tables with the velocity and
// altitude corrections, the power the propeller absorbs, and the specific
// fuel consumption.
#ifndef HELIXOR_MODEL_ENGINE_H_
#define HELIXOR_MODEL_ENGINE_H_

#include "model/model.h"

namespace helixor {

// Horsepower available HPAV at density ratio SIGMA and engine rpm RPM, thrust
// horsepower THP = THRUST x VFPS / 550 and horsepower required HPREQ, the
// shaft power of CP divided by the compressibility and size factors (so
// HPREQ = THP / ETA for J > 0), from the THRUST, VFPS, CP, RHOAIR, RPS, DFT,
// CMPF, SF and VMPH that the chart and the operating point left in the design
// state. Look-ups outside RPMTAB or VELTAB are extrapolated and counted.
// Allocates nothing.
void HP(Model& model, double SIGMA, double RPM, double& HPAV, double& THP, double& HPREQ);

// Specific fuel consumption (lb/hp/h) at engine rpm RPM, from SFCTAB against
// RPMTAB; outside the table extrapolated and counted in the RPMTAB counter.
double sfc_at(Model& model, double RPM);

}  // namespace helixor

#endif  // HELIXOR_MODEL_ENGINE_H_

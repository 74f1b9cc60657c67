// The aerodynamic model of the propeller as the rest of the model sees it:
// the coefficients of this blade at this advance ratio and rpm. The chart
// (model/chart.h) is one implementation; another model of the blade fits
// beside it by implementing BladeModel, and the operating point, the
// static condition and the full-throttle table use whichever the Model
// holds.
#ifndef HELIXOR_MODEL_BLADE_MODEL_H_
#define HELIXOR_MODEL_BLADE_MODEL_H_

#include <cstdint>

namespace helixor {

// The blade of the current design, and the air, at one evaluation: what
// the design variables and the operating point leave for the blade model.
struct BladeAtPoint {
  double BETA75 = 0.0;  // blade pitch angle at 75% radius, radians
  double DFT = 0.0;     // diameter, ft
  double DIAM = 0.0;    // diameter, inches
  double SIGF = 0.0;    // activity-factor loading factor
  double GEAR = 1.0;    // engine rpm per propeller rpm
  double RHOAIR = 0.0;  // air density, slug/ft^3
  double VSOUND = 0.0;  // speed of sound in that air, ft/s
};

// The blade's coefficients and the flow at one advance ratio and rpm.
struct BladeCoefficients {
  double RPS = 0.0;     // propeller revolutions per second
  double PHI = 0.0;     // inflow angle, radians
  double ALPHAR = 0.0;  // angle of attack at 75% radius, radians
  double ALPHAD = 0.0;  // the same in degrees
  double CLE = 0.0;     // loaded lift coefficient
  double CDE = 0.0;     // loaded drag coefficient
  double GAMMA = 0.0;   // drag-lift angle, radians
  double CPHI2 = 0.0;   // (cos GAMMA * cos PHI)^2
  double CT = 0.0;      // thrust coefficient
  double CP = 0.0;      // power coefficient
  double VFPS = 0.0;    // flight velocity, ft/s
  double VTIP = 0.0;    // helical tip speed, ft/s
  double ETA = 0.0;     // efficiency after the corrections
  double CMPF = 1.0;    // compressibility loss factor (0.4 to 1)
  double SF = 1.0;      // size factor
  double THRUST = 0.0;  // thrust, lb
  // Look-ups beyond the model's tables at this point (counted under TALPHA).
  std::int32_t extrapolated = 0;
};

class BladeModel {
 public:
  virtual ~BladeModel() = default;
  // The coefficients of blade at advance ratio J and engine rpm RPM.
  // Allocates nothing; may stop the run (support/run_stop.h) on a table
  // that cannot be read.
  virtual BladeCoefficients coefficients(const BladeAtPoint& blade, double J, double RPM) = 0;
};

}  // namespace helixor

#endif  // HELIXOR_MODEL_BLADE_MODEL_H_

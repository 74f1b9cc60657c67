#include "model/power_balance.h"

#include <algorithm>
#include <cmath>

#include "model/chart.h"
#include "model/engine.h"
#include "model/saved_values.h"

namespace helixor {
namespace {

struct Evaluation {
  double thrust = 0.0;
  double absorbed = 0.0;
  double available = 0.0;
  double J = 0.0;
};

// The chart at the advance ratio of this rpm and airspeed, then the engine
// model at this rpm. RHOAIR must already hold the request's density.
Evaluation evaluate(Model& model, const PowerBalanceRequest& request, double rpm) {
  DesignState& s = model.s;
  Evaluation e;
  const double rps = rpm / (s.prop.GEAR * 60.0);
  const double DFT = s.blade.DFT;
  e.J = request.airspeed_fps > 0.0 ? request.airspeed_fps / (rps * DFT) : 0.0;
  F(model, e.J, rpm, e.thrust);

  const double RPS = s.point.RPS;
  const double DFT2 = DFT * DFT;
  e.absorbed = s.blade.CP * s.prop.RHOAIR * (RPS * RPS * RPS) * (DFT2 * DFT2 * DFT) / 550.0 /
               (s.point.CMPF * s.point.SF);

  // The velocity factor of the engine is read at this airspeed.
  s.point.VMPH = request.airspeed_fps / MathConstants::FPSMPH;
  double THP = 0.0;
  double HPREQ = 0.0;
  HP(model, request.sigma, rpm, e.available, THP, HPREQ);
  return e;
}

void fill(PowerBalance& result, Model& model, const PowerBalanceRequest& request, double rpm) {
  const DesignState& s = model.s;
  const Evaluation e = evaluate(model, request, rpm);
  result.engine_rpm = rpm;
  result.propeller_rpm = rpm / s.prop.GEAR;
  result.hp_absorbed = e.absorbed;
  result.hp_available = e.available;
  result.hp_taken = std::min(e.absorbed, e.available);
  result.thrust = e.thrust;
  result.CT = s.blade.CT;
  result.CP = s.blade.CP;
  result.ETA = s.point.ETA;
  result.J = e.J;
  result.VTIP = s.point.VTIP;
  result.tip_mach = s.point.VTIP / request.sound_speed_fps;
  result.CMPF = s.point.CMPF;
  result.SF = s.point.SF;
  result.density = s.prop.RHOAIR;
}

}  // namespace

PowerBalance power_balance(Model& model, const PowerBalanceRequest& request, ZbrentMemory& root) {
  DesignState& s = model.s;
  // What the chart and the engine model write while the rpm is searched.
  SavedValues saved(s.blade, s.point, s.inflow, s.prop.RHOAIR, s.prop.VSOUND, s.warnings.counters,
                    model.memory.chart_index, model.memory.hp_index, model.memory.sfc_index,
                    model.memory.hpv_index);
  s.prop.RHOAIR = request.sigma * kSeaLevelDensity;
  // The blade-element model's sections see the request's air.
  s.prop.VSOUND = request.sound_speed_fps;

  PowerBalance result;
  double rpm = request.rpm_hi;
  if (request.rpm_hi > request.rpm_lo) {
    auto residual = [&model, &request](double x) {
      const Evaluation e = evaluate(model, request, x);
      return e.absorbed - e.available;
    };
    double slope = 0.0;  // the search starts from the two ends of the range
    double b = request.rpm_hi;
    const PrintUnits silent{model.units, s.io.IOUT, s.io.ICON, /*PRFLAG=*/0};
    switch (ZBRENT(b, slope, request.rpm_lo, request.rpm_hi, request.tolerance, residual,
                   "POWER BALANCE", root, silent)) {
      case ZbrentStatus::kConverged:
        result.outcome = PowerBalanceOutcome::kBalanced;
        rpm = b;
        break;
      case ZbrentStatus::kNoSolution:
        // No sign change: a propeller too light for the engine at the top
        // of the range, too heavy at its bottom.
        if (residual(request.rpm_hi) < 0.0) {
          result.outcome = PowerBalanceOutcome::kClampedTop;
          rpm = request.rpm_hi;
        } else {
          result.outcome = PowerBalanceOutcome::kClampedBottom;
          rpm = request.rpm_lo;
        }
        break;
      case ZbrentStatus::kNoConvergence:
        result.outcome = PowerBalanceOutcome::kNotConverged;
        rpm = b;
        break;
      case ZbrentStatus::kLimitsOutOfOrder:  // excluded by the test above
        result.outcome = PowerBalanceOutcome::kEmptyRange;
        break;
    }
  }
  fill(result, model, request, rpm);
  return result;
}

double momentum_thrust_limit(double hp, double density, double diameter_ft) {
  const double area = 0.25 * 3.141592653589793 * diameter_ft * diameter_ft;
  const double power = hp * 550.0;
  return std::pow(power * std::sqrt(2.0 * density * area), 2.0 / 3.0);
}

}  // namespace helixor

#include "model/engine.h"

#include <cmath>

#include "numerics/spline.h"

namespace helixor {

void HP(Model& model, double SIGMA, double RPM, double& HPAV, double& THP, double& HPREQ) {
  DesignState& s = model.s;
  EngineTables& e = s.engine;
  PropellerData& p = s.prop;
  ModelMemory& mem = model.memory;

  double hp = 0.0;
  SPLNTL(mem.hp_index, e.RPMTAB.data(), e.HPTAB.data(), e.Y2HP.data(), e.NRPM, RPM, hp,
         s.warnings.counters(TableWarnings::kRpmtab), model.units, s.io.ICON);

  double factor = 1.0;
  if (p.NVEL > 0) {
    SPLNTL(mem.hpv_index, p.VELTAB.data(), p.HPVTAB.data(), p.Y2HPV.data(), p.NVEL, s.point.VMPH,
           factor, s.warnings.counters(TableWarnings::kVeltab), model.units, s.io.ICON);
  }
  hp = hp * factor;

  // Density-altitude lapse of a normally aspirated engine, relative to the
  // lapse at the critical altitude so that it is 1 there; a turbocharged
  // engine keeps its power down to that density and lapses from it above.
  if (!(s.payoff.TURBO && SIGMA >= p.SIGCRT)) {
    hp = hp * (std::pow(SIGMA, 1.117) - 0.06) / (std::pow(p.SIGCRT, 1.117) - 0.06);
  }
  HPAV = hp;

  // Thrust horsepower: the useful power, thrust times flight speed.
  THP = s.engine_state.THRUST * s.blade.VFPS / 550.0;

  // Horsepower required: the shaft power the blade element absorbs by its
  // power coefficient, raised by the compressibility and size losses that
  // the chart applied to the efficiency. It equals THP / ETA whenever the
  // propeller advances and stays finite at the static point, J = 0.
  const double RPS = s.point.RPS;
  const double DFT = s.blade.DFT;
  const double DFT2 = DFT * DFT;
  HPREQ = s.blade.CP * p.RHOAIR * (RPS * RPS * RPS) * (DFT2 * DFT2 * DFT) / 550.0 /
          (s.point.CMPF * s.point.SF);
}

double sfc_at(Model& model, double RPM) {
  DesignState& s = model.s;
  EngineTables& e = s.engine;
  double sfc = 0.0;
  SPLNTL(model.memory.sfc_index, e.RPMTAB.data(), e.SFCTAB.data(), e.Y2SFC.data(), e.NRPM, RPM, sfc,
         s.warnings.counters(TableWarnings::kRpmtab), model.units, s.io.ICON);
  return sfc;
}

}  // namespace helixor

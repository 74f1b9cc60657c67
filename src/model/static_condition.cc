/*
 * Balances the propeller's power against the engine's at zero airspeed, limits the resulting
 * thrust and prints the outcome. static_condition returns its result as a value,
 * solve_static_condition copies that value into the design state, and write_static_block reads
 * only the state. The solve must therefore have run for the current design before the block is
 * written. The two predicates tell whether the static point is wanted at all.
 */
#include "model/static_condition.h"

#include <algorithm>
#include <string>

#include "model/power_balance.h"
#include "model/report_text.h"
#include "support/fields.h"

namespace helixor {

// NOSTAT overrides the limits: with HPRRQD at 200 and NOSTAT set, no static row counts as loaded.
bool static_rows_loaded(const DesignState& s) {
  const DesignLimits& l = s.limits;
  return !s.payoff.NOSTAT && (l.HPRRQD > 0.0 || l.THRRQD > 0.0 || l.RPMRRQ > 0.0);
}

bool static_condition_needed(const DesignState& s) {
  return s.io.PRFLAG != PrintFlag::kSilent || static_rows_loaded(s);
}

StaticSolution static_condition(Model& model) {
  DesignState& s = model.s;
  const StaticCondition& st = s.statics;
  PowerBalanceRequest request;
  request.airspeed_fps = 0.0;
  request.sigma = st.SIGS;
  request.sound_speed_fps = st.VSOUNDS;
  request.rpm_lo = s.engine.RPMTAB(1);
  // The clamp keeps the index within entries 1 to 20 whatever NRPM holds. With NRPM at 1 or less
  // both ends are the first entry, the case that the switch below handles as kEmptyRange.
  request.rpm_hi = s.engine.RPMTAB(std::clamp(s.engine.NRPM, 1, 20));
  if (model.memory.fine_roots) request.tolerance = kFinePowerBalanceTolerance;
  const PowerBalance pb = power_balance(model, request, model.memory.static_root);

  StaticSolution solution;
  solution.RPMS = pb.engine_rpm;
  solution.HPABS = pb.hp_absorbed;
  solution.HPAVS = pb.hp_available;
  solution.HPS = pb.hp_taken;
  solution.TIPMS = pb.tip_mach;
  switch (pb.outcome) {
    case PowerBalanceOutcome::kClampedBottom:
      solution.end = StaticRpmEnd::kBottom;
      break;
    case PowerBalanceOutcome::kClampedTop:
    case PowerBalanceOutcome::kEmptyRange:  // a one-point table: its only rpm
      solution.end = StaticRpmEnd::kTop;
      break;
    case PowerBalanceOutcome::kBalanced:
    case PowerBalanceOutcome::kNotConverged:
      // A search that did not converge is filed as an interior point too, so the block prints no
      // table-end note for it.
      solution.end = StaticRpmEnd::kInside;
      break;
  }
  // At J = 0 the single blade element has no induced loss, and a low-pitch,
  // wide blade can predict up to twice the thrust momentum theory allows for
  // the power it takes: the static thrust is never more than that limit.
  solution.TBLADE = pb.thrust;
  // The limit uses the power taken, not the power absorbed: at the bottom of the table the
  // propeller would absorb more than the engine can give, and that excess must not raise the
  // limit.
  const double limit = momentum_thrust_limit(pb.hp_taken, pb.density, s.blade.DFT);
  // With a blade thrust of 500 lb and a limit of 420, TSTAT becomes 420 and capped is set, while
  // TBLADE keeps the 500 for the printed note. Thrust equal to the limit is not flagged.
  solution.capped = pb.thrust > limit;
  solution.TSTAT = solution.capped ? limit : pb.thrust;
  return solution;
}

// The results are stored together from one solution, so the rpm, powers, thrust and flags in the
// state belong to the same design. A new field of StaticSolution that the report needs must be
// copied here as well.
void solve_static_condition(Model& model) {
  const StaticSolution solution = static_condition(model);
  DesignState& s = model.s;
  StaticCondition& st = s.statics;
  s.static_rpm.RPMS = solution.RPMS;
  st.HPABS = solution.HPABS;
  st.HPAVS = solution.HPAVS;
  st.HPS = solution.HPS;
  st.TIPMS = solution.TIPMS;
  st.end = solution.end;
  st.TBLADE = solution.TBLADE;
  st.capped = solution.capped;
  st.TSTAT = solution.TSTAT;
}

void write_static_block(Model& model, int unit) {
  const DesignState& s = model.s;
  const StaticCondition& st = s.statics;
  const double rpm = s.static_rpm.RPMS;
  // The same clamp as in static_condition, so that the rpm quoted in the note is the upper end
  // that was searched.
  const double top = s.engine.RPMTAB(std::clamp(s.engine.NRPM, 1, 20));
  const double bottom = s.engine.RPMTAB(1);
  Units& units = model.units;
  units.write(unit, "");
  units.write(unit, " STATIC CONDITION AT FULL THROTTLE");
  units.write(unit, "");
  // clang-format off
  units.write(unit, block_line(" ALTITUDE, FEET       =", st.ALTS,
                               "        THRUST, POUNDS =", st.TSTAT));
  units.write(unit, block_line(" ENGINE RPM           =", rpm,
                               "        PROPELLER RPM  =", rpm / s.prop.GEAR));
  // HPS is the power taken; the absorbed and available figures appear only in the notes below,
  // where they differ.
  units.write(unit, block_line(" HORSEPOWER           =", st.HPS,
                               "        TIP MACH NUMBER=", st.TIPMS));
  // clang-format on
  // Flags of the static figures, apart from the design's notes: the figures
  // hold, but the static point is not the one the engine would reach.
  if (st.end == StaticRpmEnd::kTop) {
    units.write(unit, "");
    units.write(unit, " *** STATIC RPM AT THE TOP OF RPMTAB: even at " + figure(top) +
                          " RPM the propeller");
    units.write(unit, "     absorbs only " + figure(st.HPABS) + " HP of the " + figure(st.HPAVS) +
                          " HP available; on the ground the");
    units.write(unit, "     engine would overspeed. The static figures are those at that rpm.");
  } else if (st.end == StaticRpmEnd::kBottom) {
    units.write(unit, "");
    units.write(unit, " *** STATIC RPM AT THE BOTTOM OF RPMTAB: even at " + figure(bottom) +
                          " RPM the propeller");
    units.write(unit, "     needs " + figure(st.HPABS) + " HP, more than the " + figure(st.HPAVS) +
                          " HP available; the static rpm");
    units.write(unit, "     lies below the table. The static figures are those at that rpm.");
  }
  // Independent of the table-end notes: a design can print one of those and this one.
  if (st.capped) {
    units.write(unit, "");
    units.write(unit, " *** STATIC THRUST CAPPED: the blade element gives " + figure(st.TBLADE) +
                          " LB, more than");
    units.write(unit, "     momentum theory allows for this power; the thrust shown is that");
    units.write(unit, "     limit.");
  }
  units.write(unit, "");
}

}  // namespace helixor

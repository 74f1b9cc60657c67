#include "input/schema.h"

#include <cassert>

#include "input/menus.h"
#include "input/saved_input.h"

namespace helixor {

bool declare_program_inputs(Schema& schema, DesignState& s) {
  bool ok = true;
  schema.READC("CONTROL");
  ok &= schema.READA(kTypeInteger, "IOPT", s.run.IOPT.data(), 4, s.run.NIOPT);
  ok &= schema.READV(kTypeInteger, "NPAYOFF", s.run.NPAYOFF);
  ok &= schema.READV(kTypeLogical, "NOSTAT", s.payoff.NOSTAT);
  ok &= schema.READV(kTypeLogical, "TURBO", s.payoff.TURBO);
  // Full-throttle performance of the final design.
  ok &= schema.READV(kTypeLogical, "NOPERF", s.performance.NOPERF);
  // The blade-element check of the final design.
  ok &= schema.READV(kTypeLogical, "NOCHECK", s.performance.NOCHECK);
  // The model of the blade the run designs with.
  ok &= schema.READV(kTypeInteger, "MODEL", s.run.MODEL);
  // The units the dimensional inputs are typed in.
  ok &= schema.RDCHRV("UNITS", s.units.UNITS.data(), 8);
  ok &= schema.RDCHRV("ALTUNIT", s.units.ALTUNIT.data(), 8);
  ok &= schema.RDCHRV("VELUNIT", s.units.VELUNIT.data(), 8);
  ok &= schema.RDCHRV("PROPUNIT", s.units.PROPUNIT.data(), 8);

  schema.READC("DESVAR");
  ok &= schema.RDDPV("ADRAG", s.prop.ADRAG);
  ok &= schema.RDDPV("ALT", s.atmos.ALT);
  ok &= schema.RDDPV("DIAM", s.prop.DIAM);
  // A vector of one, so that NNB stays 0 (blade count chosen by the
  // program) until a blade number is given.
  ok &= schema.READA(kTypeInteger, "NB", &s.prop.NB, 1, s.prop.NNB);
  ok &= schema.RDDPV("PITCH", s.prop.PITCH);
  ok &= schema.RDDPV("RPMREF", s.prop.RPMREF);
  ok &= schema.RDDPV("TDMAX", s.airfoil.TDMAX);
  ok &= schema.RDDPV("GEAR", s.prop.GEAR);
  ok &= schema.RDDPV("ALTCRT", s.prop.ALTCRT);
  ok &= schema.RDDPV("VELREF", s.prop.VELREF);
  ok &= schema.RDDPV("TPMACH", s.prop.TPMACH);
  ok &= schema.RDDPV("ALTS", s.statics.ALTS);

  // The airframe's induced drag and rate of climb.
  ok &= schema.RDDPV("WEIGHT", s.airframe.WEIGHT);
  ok &= schema.RDDPV("SPAN", s.airframe.SPAN);
  ok &= schema.RDDPV("EOSW", s.airframe.EOSW);
  // The take-off from the strip at ALTS.
  ok &= schema.RDDPV("VSTALL", s.takeoff.VSTALL);
  ok &= schema.RDDPV("MUROLL", s.takeoff.MUROLL);

  // The design-variable limits and the static-condition limits.
  schema.READC("LIMITS");
  ok &= schema.RDDPV("DIAMLO", s.limits.diam_lower);
  ok &= schema.RDDPV("DIAMHI", s.limits.diam_upper);
  ok &= schema.RDDPV("PITCHLO", s.limits.pitch_lower);
  ok &= schema.RDDPV("PITCHHI", s.limits.pitch_upper);
  ok &= schema.RDDPV("AFTOTLO", s.limits.aftot_lower);
  ok &= schema.RDDPV("AFTOTHI", s.limits.aftot_upper);
  ok &= schema.RDDPV("AFBMAX", s.limits.AFBMAX);
  ok &= schema.RDDPV("RPMRRQ", s.limits.RPMRRQ);
  ok &= schema.RDDPV("THRRQD", s.limits.THRRQD);
  ok &= schema.RDDPV("HPRRQD", s.limits.HPRRQD);
  ok &= schema.RDDPV("TODMAX", s.takeoff.TODMAX);
  ok &= schema.RDDPV("ROCMIN", s.takeoff.ROCMIN);

  schema.READC("TABLES");
  ok &= schema.RDDPA("HPTAB", s.engine.HPTAB.data(), 20, s.counts.NHP);
  ok &= schema.RDDPA("RPMTAB", s.engine.RPMTAB.data(), 20, s.engine.NRPM);
  ok &= schema.RDDPA("SFCTAB", s.engine.SFCTAB.data(), 20, s.counts.NSFC);
  ok &= schema.RDDPA("VELTAB", s.prop.VELTAB.data(), 30, s.prop.NVEL);
  ok &= schema.RDDPA("HPVTAB", s.prop.HPVTAB.data(), 30, s.counts.NHPV);

  // The user's own blade, in place of the initial station tables.
  schema.READC("BLADE");
  ok &= schema.RDDPA("STA", s.prop.STA.data(), 17, s.counts.NSTA);
  ok &= schema.RDDPA("CHORD", s.prop.CHORD.data(), 17, s.counts.NCHORD);
  ok &= schema.RDDPA("TOC", s.prop.TOC.data(), 17, s.counts.NTOC);

  // The workshop's group stays last.
  ok &= declare_shop_inputs(schema, s);
  return ok;
}

void set_input_defaults(DesignState& s) {
  s.limits.diam_lower = 40.0;
  s.limits.diam_upper = 80.0;
  s.limits.pitch_lower = 30.0;
  s.limits.pitch_upper = 120.0;
}

SchemaOutcome DEMOIN(DesignState& s, Commander& commander, std::int32_t& NERR) {
  set_input_defaults(s);

  Schema schema;
  [[maybe_unused]] const bool declared = declare_program_inputs(schema, s);
  assert(declared);
  MenuModes modes(kProgramDefinitions);
  commander.set_modes(modes);
  commander.set_title(s.label.TITLE);
  InputOutcome outcome = commander.run(schema, NERR);
  commander.reset_modes();  // the menus end with this call
  // Whatever comes of the run, what was typed is kept.
  if (commander.typed()) {
    commander.typed_save = save_input_file(commander.units().directory(), kTypedInputName,
                                           saved_input_text(schema, s.label.TITLE));
  }
  switch (outcome) {
    case InputOutcome::kRun:
      return SchemaOutcome::kRun;
    case InputOutcome::kEnded:
      return SchemaOutcome::kEnded;
    case InputOutcome::kQuit:
      break;
  }
  return SchemaOutcome::kQuit;
}

void DEFINN(Units& units, DefinitionsWriter& writer, std::string_view NAME, DefinitionKind KIND) {
  DEFPRNT(units, writer, KIND, NAME, kDefinitionsTitle, kDefinitionsProgramTitle, kDefinitionTable);
}

}  // namespace helixor

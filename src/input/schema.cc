#include "input/schema.h"

#include <cassert>

#include "input/menus.h"

namespace helixor {

bool declare_program_inputs(Schema& schema, DesignState& s) {
  bool ok = true;
  schema.READC("CONTROL");
  ok &= schema.READA(kTypeInteger, "IOPT", s.run.IOPT.data(), 4, s.run.NIOPT);
  ok &= schema.READV(kTypeInteger, "NPAYOFF", s.run.NPAYOFF);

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

  schema.READC("TABLES");
  ok &= schema.RDDPA("HPTAB", s.engine.HPTAB.data(), 20, s.counts.NHP);
  ok &= schema.RDDPA("RPMTAB", s.engine.RPMTAB.data(), 20, s.engine.NRPM);
  ok &= schema.RDDPA("SFCTAB", s.engine.SFCTAB.data(), 20, s.counts.NSFC);
  return ok;
}

SchemaOutcome DEMOIN(DesignState& s, Commander& commander, std::int32_t& NERR) {
  s.limits.diam_lower = 40.0;
  s.limits.diam_upper = 80.0;
  s.limits.pitch_lower = 30.0;
  s.limits.pitch_upper = 120.0;

  Schema schema;
  [[maybe_unused]] const bool declared = declare_program_inputs(schema, s);
  assert(declared);
  MenuModes modes(kProgramDefinitions);
  commander.set_modes(modes);
  InputOutcome outcome = commander.run(schema, NERR);
  commander.reset_modes();  // the menus end with this call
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

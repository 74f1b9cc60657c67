// libFuzzer target for the input commander: arbitrary bytes become the
// records of INPUT (first half) and of the keyboard (second half), read
// into a small schema with variables of every type and shape, with the
// interactive front end installed. Memory errors and hangs are the
// findings; the sanitizers check every access.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "input/commander.h"
#include "input/menus.h"
#include "input/schema.h"
#include "state/design_state.h"
#include "support/units.h"

namespace {

using namespace helixor;

// Files named by READ=, WRITE= and ECHO= go to the scratch directory that
// build_and_run.sh names (the working directory otherwise).
std::string scratch_directory() {
  const char* dir = std::getenv("HELIXOR_FUZZ_SCRATCH");
  return dir != nullptr ? dir : ".";
}

struct Storage {
  std::int32_t N = 0;
  std::int32_t IV[5] = {};
  std::int32_t NIV = 0;
  float R = 0;
  float RA[4] = {};
  std::int32_t NRA = 0;
  bool L = false;
  bool LA[3] = {};
  std::int32_t NLA = 0;
  char C[8] = {};
  char CA[12] = {};
  std::int32_t NCA[1] = {0};
  std::int32_t NJCA = 0;
  double D = 0;
  double DA[20] = {};
  std::int32_t NDA = 0;
  double DM[6] = {};
  std::int32_t NDM[2] = {};
  std::int32_t NJDM = 0;
  std::int32_t IM[6] = {};
  std::int32_t NIM[3] = {};
  std::int32_t NJIM = 0;
  bool LM[4] = {};
  std::int32_t NLM[2] = {};
  std::int32_t NJLM = 0;
  float RM[4] = {};
  std::int32_t NRM[2] = {};
  std::int32_t NJRM = 0;
  char CM[2 * 2 * 3] = {};
  std::int32_t NCM[2] = {};
  std::int32_t NJCM = 0;
};

void declare(Schema& s, Storage& v) {
  s.READC("ONE");
  s.READV(kTypeInteger, "N", v.N);
  s.READA(kTypeInteger, "IV", v.IV, 5, v.NIV);
  s.READV(kTypeReal, "R", v.R);
  s.READA(kTypeReal, "RA", v.RA, 4, v.NRA);
  s.READV(kTypeLogical, "L", v.L);
  s.READA(kTypeLogical, "LA", v.LA, 3, v.NLA);
  s.RDCHRV("C", v.C, 8);
  s.READD(kTypeCharacter, "CA", v.CA, 4, 3, 1, v.NCA, v.NJCA);
  s.RDDPV("D", v.D);
  s.RDDPA("DA", v.DA, 20, v.NDA);
  s.READC("TWO");
  s.RDDPD("DM", v.DM, 3, 2, v.NDM, v.NJDM);
  s.READD(kTypeInteger, "IM", v.IM, 2, 3, v.NIM, v.NJIM);
  s.READD(kTypeLogical, "LM", v.LM, 2, 2, v.NLM, v.NJLM);
  s.READD(kTypeReal, "RM", v.RM, 2, 2, v.NRM, v.NJRM);
  s.READD(kTypeCharacter, "CM", v.CM, 3, 2, 2, v.NCM, v.NJCM);
  s.READC("EMPTY");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t half = bytes.find('\x01');
  const std::string input(bytes.substr(0, half));
  const std::string keyboard(half == std::string_view::npos ? std::string_view()
                                                            : bytes.substr(half + 1));

  // The streams outlive the units that write to them.
  std::istringstream kb(keyboard);
  std::ostringstream console;
  std::ostringstream out;
  std::istringstream in(input);
  std::ostringstream defs;
  Units units(kb, console, /*terminal=*/false, scratch_directory());
  units.attach_output(Units::kOutput, out);
  units.attach_input(Units::kInput, in);
  units.attach_output(Units::kDefinitions, defs);  // INPUT.DEF stays in memory

  Storage storage;
  Schema schema;
  declare(schema, storage);
  IoControl io;
  Commander commander(units, io);
  MenuModes modes(DefinitionTexts{kDefinitionsTitle, kDefinitionsProgramTitle, kDefinitionTable});
  commander.set_modes(modes);
  std::int32_t NERR = 0;
  commander.run(schema, NERR);
  units.close_all();
  return 0;
}

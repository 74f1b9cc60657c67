// READX: the entry logic of the commander, the name scan and the commands.
#include "input/commander.h"
#include "input/names.h"
#include "input/record_reader.h"
#include "input/value_parser.h"

namespace helixor {

ReadxOutcome Commander::READX(std::int32_t& NERR, std::int32_t&) {
  NERR = NERTOT;
  return ReadxOutcome::kRun;
}

void Commander::switch_to_interactive() {}
bool Commander::start_listing(Listing) { return false; }

}  // namespace helixor

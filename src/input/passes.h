// What each pass does at a declaration. The walker (Commander::run) is the
// same for every pass; a small handler per pass says what a group and a
// variable declaration do in it.
#ifndef HELIXOR_INPUT_PASSES_H_
#define HELIXOR_INPUT_PASSES_H_

#include <cstdint>

#include "input/commander.h"

namespace helixor {

struct PassHandler {
  // A group declaration of the pass; MODE receives the group to dispatch.
  ReadcOutcome (*group)(Commander& c, const Group& g, std::int32_t& MODE);
  // A variable declaration of the current group: true when its values are
  // to be read now.
  bool (*variable)(Commander& c, Variable& v);
};

// The handler of a pass.
const PassHandler& pass_handler(Pass pass);

// A variable declaration's work in the current pass: it lists itself in the
// listing passes, is handed to the front end in its passes, and otherwise
// compares the current input name with its name. True when the variable's
// values are to be read.
bool NMTCH(Commander& c, Variable& v);

}  // namespace helixor

#endif  // HELIXOR_INPUT_PASSES_H_

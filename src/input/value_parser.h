// The value list that follows a variable name: numbers, texts, logicals,
// subscripts, repeats and repeat groups, stored into the declared variable.
#ifndef HELIXOR_INPUT_VALUE_PARSER_H_
#define HELIXOR_INPUT_VALUE_PARSER_H_

#include "input/commander.h"

namespace helixor {

enum class ParseStart {
  kRead,  // read the list into the variable
  kSkip,  // ignore the list (the value list of a name nothing recognised)
};

// Parses the value list starting at ICOL and stores its values into v,
// updating v's counts. On return the record's NEWNAM tells how the list
// ended (a new name begins at ICOL, the rest of the record is to be ignored,
// or the input ended). Errors are reported and counted in NERREC; nothing is ever
// stored outside the variable.
void parse_value_list(Commander& c, Variable& v, ParseStart start);

// Skips the value list of the current name (from just after it); nothing is
// stored.
void skip_value_list(Commander& c);

}  // namespace helixor

#endif  // HELIXOR_INPUT_VALUE_PARSER_H_

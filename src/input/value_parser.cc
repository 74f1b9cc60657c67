#include "input/value_parser.h"

namespace helixor {

void parse_value_list(Commander&, Variable&, ParseStart) {}

}  // namespace helixor

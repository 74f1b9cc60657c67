// The program's inputs as the page's form needs them, from the program's
// own schema: each group and its inputs, with the input's type, how many
// values it holds, its definition text, its default (the value a run has
// when INPUT does not give it) and, where the input checks have one, the
// range a value must lie in.
#ifndef HELIXOR_WEB_INPUT_SCHEMA_JSON_H_
#define HELIXOR_WEB_INPUT_SCHEMA_JSON_H_

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace helixor::web {

nlohmann::ordered_json input_schema_json();

// The names of every input, in the schema's order.
std::vector<std::string> input_names();

}  // namespace helixor::web

#endif  // HELIXOR_WEB_INPUT_SCHEMA_JSON_H_

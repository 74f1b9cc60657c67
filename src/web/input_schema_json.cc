/*
 * Describes the program's inputs as JSON for the page's form and lists their names in schema
 * order. A fresh schema supplies the groups, types and capacities, while a separate design state
 * is put through the ordinary reading of an INPUT to supply the defaults. Helpers then look up
 * each input's definition text and range by name. Nothing is kept between calls, so a caller that
 * needs the result often should hold on to it.
 */
#include "web/input_schema_json.h"

#include <sstream>
#include <string_view>

#include "driver/result_file.h"
#include "input/commander.h"
#include "input/definitions.h"
#include "input/schema.h"
#include "model/design_input_checks.h"
#include "model/input_checks.h"
#include "state/design_state.h"
#include "support/units.h"

namespace helixor::web {
namespace {

using json = nlohmann::ordered_json;

// The design state as a run has it after reading an INPUT that gives no
// input at all: the schema's own defaults.
void read_defaults(DesignState& s) {
  // The streams are declared before units and commander, so they outlive both.
  std::istringstream keyboard;
  std::ostringstream console;
  std::istringstream input("EOF\n");
  std::ostringstream output;
  Units units(keyboard, console, false, ".");
  units.set_batch();
  units.attach_input(s.io.IIN, input);
  units.attach_output(s.io.IOUT, output);
  Commander commander(units, s.io);
  std::int32_t errors = 0;
  DEMOIN(s, commander, errors);
}

// The definition text of an input: its entry's lines without the name
// column, one line each.
std::string definition_of(std::string_view name) {
  const DefinitionEntry entry = find_definition(kDefinitionTable, name);
  std::string text;
  for (int line = entry.first; entry.found() && line < entry.first + entry.lines; ++line) {
    std::string_view row = kDefinitionTable[static_cast<std::size_t>(line - 1)];
    // The name column is the first 8 characters. A row of 8 or fewer becomes empty without calling
    // substr(8), which throws on a row shorter than that.
    row = row.size() > 8 ? row.substr(8) : std::string_view();
    while (!row.empty() && row.back() == ' ') row.remove_suffix(1);
    // The newline goes in front of a row only once text holds something, so blank rows at the
    // start vanish while later ones stay as empty lines.
    if (!text.empty()) text.push_back('\n');
    text.append(row);
  }
  return text;
}

json range_json(double lower, double upper, std::string_view unit) {
  return json{{"lower", lower}, {"upper", upper}, {"unit", std::string(unit)}};
}

// The range the input checks hold an input to, or null.
json range_of(std::string_view name) {
  // A range listed under the input's own name wins; the limit table and NB are tried only when
  // there is none.
  for (const PhysicalRange& range : physical_ranges()) {
    if (range.name == name) return range_json(range.lower, range.upper, range.unit);
  }
  struct Limit {
    std::string_view input;
    std::string_view variable;
  };
  // Both ends of a pair share one variable's range: DIAMLO and DIAMHI each get what limit_range_of
  // gives for DIAM.
  static constexpr Limit kLimits[] = {{"DIAMLO", "DIAM"},   {"DIAMHI", "DIAM"},
                                      {"PITCHLO", "PITCH"}, {"PITCHHI", "PITCH"},
                                      {"AFTOTLO", "AFTOT"}, {"AFTOTHI", "AFTOT"}};
  for (const Limit& limit : kLimits) {
    if (limit.input == name) {
      const LimitRange range = limit_range_of(limit.variable);
      return range_json(range.lower, range.upper, range.unit);
    }
  }
  if (name == "NB") {
    json r = range_json(kFewestBlades, kMostBlades, "");
    // Only NB's range has this key, because lower and upper alone cannot say what entering 0
    // means.
    r["zero"] = "the program chooses the blade count";
    return r;
  }
  // nullptr becomes a JSON null, so the range key is present even for an input without a range.
  return nullptr;
}

std::string_view type_name(std::int32_t type) {
  switch (type) {
    case kTypeCharacter:
      return "character";
    case kTypeInteger:
      return "integer";
    case kTypeLogical:
      return "logical";
    default:
      return "real";
  }
}

}  // namespace

json input_schema_json() {
  DesignState s;
  read_defaults(s);
  const json defaults = read_inputs(s);
  DesignState bound;
  Schema schema;
  declare_program_inputs(schema, bound);
  json groups = json::array();
  for (const Group& group : schema.groups()) {
    json inputs = json::array();
    // A group is a block of neighbours in variables(): first 10 with count 3 covers 10, 11 and 12.
    for (int i = group.first; i < group.first + group.count; ++i) {
      const Variable& v = schema.variables()[static_cast<std::size_t>(i)];
      const std::string name(v.NAME.trimmed());
      // NB is declared as a list of one so that "not given" can be told
      // from 0; it is one value on the form.
      const bool list = !v.scalar && v.capacity() > 1;
      // A const json must not be indexed with a key it lacks, so contains is asked first and an
      // input without a default gets null.
      inputs.push_back(json{{"name", name},
                            {"type", std::string(type_name(v.type()))},
                            {"list", list},
                            {"max_values", v.capacity()},
                            {"definition", definition_of(name)},
                            {"default", defaults.contains(name) ? defaults[name] : json()},
                            {"range", range_of(name)}});
    }
    groups.push_back(json{{"name", std::string(group.name.trimmed())}, {"inputs", inputs}});
  }
  return json{{"unit_systems", json::array({"US"})},
              {"result_version", kResultFormatVersion},
              {"groups", groups}};
}

std::vector<std::string> input_names() {
  DesignState s;
  Schema schema;
  declare_program_inputs(schema, s);
  std::vector<std::string> names;
  for (const Variable& v : schema.variables()) names.emplace_back(v.NAME.trimmed());
  return names;
}

}  // namespace helixor::web

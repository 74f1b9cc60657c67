// The definitions writer: the paginated definitions file INPUT.DEF (a title
// page, then each group's header followed by the definition text of each of
// its variables) and the single definition shown at the console while a
// variable is offered for input.
//
// A definition table is a list of 76-character lines. An entry starts at a
// line whose first 8 characters hold the variable name (blank-padded); the
// lines after it whose first 8 characters are blank continue it. Only the
// first 8 characters take part in the look-up, so a name longer than 8
// characters has no entry.
#ifndef HELIXOR_INPUT_DEFINITIONS_H_
#define HELIXOR_INPUT_DEFINITIONS_H_

#include <span>
#include <string_view>

#include "support/units.h"

namespace helixor {

// What DEFPRNT is asked to write.
enum class DefinitionKind {
  kTitlePage = 1,    // the title page of the file (NAME unused)
  kGroupHeader = 2,  // a rule and the group name (NAME = group name)
  kVariable = 3,     // the definition text of the variable NAME
};

// The writer's state, kept for the run by the commander that owns it.
struct DefinitionsWriter {
  static constexpr int kLineWidth = 76;
  static constexpr int kFileUnit = Units::kDefinitions;

  bool IDEFON = false;   // INPUT.DEF is being written: passes write definitions
  int unit = 0;          // definitions unit: 4 while writing the file, else the echo unit
  int line_counter = 0;  // lines on the current page (file) or screen (console)
  int missing = 0;       // names without a definition entry in the current file
};

// A client's definition texts: the 32-character definitions title, the
// 48-character program title and the definition table.
struct DefinitionTexts {
  std::string_view title;
  std::string_view program_title;
  std::span<const std::string_view> table;
};

// Position of one entry in a definition table (1-based line numbers).
struct DefinitionEntry {
  int first = 0;  // 0 when the name has no entry
  int lines = 0;  // the entry's first line and its continuation lines
  bool found() const { return first > 0; }
};

// The first entry whose name field (the first 8 characters, blank-padded)
// equals NAME; not found for an empty name or one longer than 8 characters.
DefinitionEntry find_definition(std::span<const std::string_view> DEFS, std::string_view NAME);

// Writes one piece of the definitions. While writer.IDEFON is set it writes
// KIND on the file's unit with the file's pagination (a page holds 63
// lines; a form-feed line starts a new one). Otherwise, whatever KIND, it
// writes the definition of NAME on writer.unit, pausing every 20 lines when
// that is the console. TITLE is the 32-character definitions title,
// PROGTITLE the 48-character program title, DEFS the NDEF lines of the
// definition table. A missing entry writes a warning line in its place and
// counts in writer.missing.
void DEFPRNT(Units& units, DefinitionsWriter& writer, DefinitionKind KIND, std::string_view NAME,
             std::string_view TITLE, std::string_view PROGTITLE,
             std::span<const std::string_view> DEFS);

// Starts the file: IDEFON set, unit 4 opened for writing from its beginning,
// line counter and missing count back to 0. Returns false (and leaves
// IDEFON clear) when INPUT.DEF cannot be created.
bool begin_definitions_file(Units& units, DefinitionsWriter& writer);

// Ends the file: IDEFON cleared, the definitions unit back to echo_unit,
// "DONE: ..." on the echo unit, unit 4 closed, the missing count (if any) on
// the console, then the pause prompt.
void finish_definitions_file(Units& units, DefinitionsWriter& writer, int echo_unit);

}  // namespace helixor

#endif  // HELIXOR_INPUT_DEFINITIONS_H_

/*
 * Prints definition text from a table, either into a paginated file or one entry at a time on the
 * writer's current unit. Once begin_definitions_file succeeds, DEFPRNT dispatches on the kind
 * asked for, until finish_definitions_file puts the writer back to single entries. For a variable,
 * the look-up yields the entry's position and length, and the length decides page breaks before
 * anything is written. The line counter in the writer carries the page position between calls, so
 * code that adds output must advance it too.
 */
#include "input/definitions.h"

#include <string>

#include "input/copyright.h"
#include "support/fields.h"

namespace helixor {
namespace {

constexpr int kNameField = 8;
// Page layout of the file: a group header that would end below line 56 and
// a definition that starts below line 48 and would cross line 63 move to the
// next page; the console pauses after 20 lines of one definition.
constexpr int kHeaderLimit = 56;
constexpr int kKeepTogetherFrom = 48;
constexpr int kPageLines = 63;
constexpr int kScreenLines = 20;
constexpr int kTitleTopLines = 11;
constexpr int kTitleBottomLines = 39;

constexpr std::string_view kFormFeed = "\f";
constexpr std::string_view kEmpty = " ";

bool blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// The name field of a table line: its first 8 characters, blank-padded.
std::string name_field(std::string_view line) {
  // A line shorter than 8 characters is taken whole and then padded, so an empty line gives eight
  // blanks and counts as a continuation.
  std::string field(line.substr(0, kNameField));
  field.resize(kNameField, ' ');
  return field;
}

// The first page takes 57 lines: 11 empty ones, the title, 39 empty ones and the 6 that COPYRT
// writes.
void write_title_page(Units& units, DefinitionsWriter& writer, std::string_view TITLE,
                      std::string_view PROGTITLE) {
  const int unit = writer.unit;
  for (int k = 0; k < kTitleTopLines; ++k) units.write(unit, kEmpty);
  units.write(unit, Line().x(16).a(TITLE).str());
  for (int k = 0; k < kTitleBottomLines; ++k) units.write(unit, kEmpty);
  COPYRT(units, unit, PROGTITLE);
  units.write(unit, Line(kFormFeed).x(16).a(TITLE).str());
  units.write(unit, kEmpty);
  // The second page already holds the title and an empty line.
  writer.line_counter = 2;
}

void write_group_header(Units& units, DefinitionsWriter& writer, std::string_view NAME) {
  // The header's three lines are counted before the test: from 53 the counter reaches 56 and the
  // header stays, from 54 it reaches 57 and moves on.
  writer.line_counter += 3;
  if (writer.line_counter > kHeaderLimit) {
    units.write(writer.unit, kFormFeed);
    writer.line_counter = 1;
  }
  units.write(writer.unit, kEmpty);
  units.write(writer.unit, Line().x(2).a(std::string(DefinitionsWriter::kLineWidth, '-')).str());
  units.write(writer.unit, Line().x(2).a(NAME).str());
}

void write_variable(Units& units, DefinitionsWriter& writer, std::string_view NAME,
                    std::span<const std::string_view> DEFS) {
  const int unit = writer.unit;
  DefinitionEntry entry = find_definition(DEFS, NAME);
  if (!entry.found()) {
    units.write(unit, Line(" ** WARNING.. Name ").a(NAME).a(" definition missing.").str());
    ++writer.missing;
    ++writer.line_counter;
    return;
  }
  const int L = entry.lines;
  if (writer.line_counter > kKeepTogetherFrom && writer.line_counter + L + 1 > kPageLines) {
    units.write(unit, kFormFeed);
    writer.line_counter = 1;
  }
  units.write(unit, kEmpty);
  ++writer.line_counter;
  for (int k = 0; k < L; ++k) {
    ++writer.line_counter;
    if (unit == DefinitionsWriter::kFileUnit && writer.line_counter > kPageLines) {
      units.write(unit, kFormFeed);
      writer.line_counter = 1;
    }
    // The empty line is counted too, so 19 lines of text come before the first pause and 20
    // between later ones.
    if (unit == Units::kConsole && writer.line_counter > kScreenLines) {
      units.pause();
      writer.line_counter = 1;
    }
    std::string_view text = DEFS[static_cast<std::size_t>(entry.first - 1 + k)];
    units.write(unit, Line().x(2).left(text, DefinitionsWriter::kLineWidth).str());
  }
}

}  // namespace

DefinitionEntry find_definition(std::span<const std::string_view> DEFS, std::string_view NAME) {
  DefinitionEntry entry;
  // For an all-blank name find_last_not_of gives npos, and adding 1 wraps it to 0, which leaves an
  // empty view.
  std::string_view trimmed = NAME.substr(0, NAME.find_last_not_of(' ') + 1);
  // An empty key would match the first continuation line, and a longer name would be cut to 8
  // characters below and could match another entry.
  if (trimmed.empty() || trimmed.size() > kNameField) return entry;
  std::string key(trimmed);
  key.resize(kNameField, ' ');
  const int ndef = static_cast<int>(DEFS.size());
  for (int i = 1; i <= ndef; ++i) {
    if (name_field(DEFS[static_cast<std::size_t>(i - 1)]) != key) continue;
    entry.first = i;
    entry.lines = 1;
    while (i + entry.lines <= ndef &&
           blank(name_field(DEFS[static_cast<std::size_t>(i - 1 + entry.lines)]))) {
      ++entry.lines;
    }
    return entry;
  }
  return entry;
}

void DEFPRNT(Units& units, DefinitionsWriter& writer, DefinitionKind KIND, std::string_view NAME,
             std::string_view TITLE, std::string_view PROGTITLE,
             std::span<const std::string_view> DEFS) {
  if (!writer.IDEFON) {
    // Each single entry starts a fresh screen count; at 0 the page-break test before the entry
    // cannot fire.
    writer.line_counter = 0;
    write_variable(units, writer, NAME, DEFS);
    return;
  }
  switch (KIND) {
    case DefinitionKind::kTitlePage:
      write_title_page(units, writer, TITLE, PROGTITLE);
      break;
    case DefinitionKind::kGroupHeader:
      write_group_header(units, writer, NAME);
      break;
    case DefinitionKind::kVariable:
      write_variable(units, writer, NAME, DEFS);
      break;
  }
}

bool begin_definitions_file(Units& units, DefinitionsWriter& writer) {
  writer.line_counter = 0;
  // Failed look-ups outside the file also raise this count, so it must restart here.
  writer.missing = 0;
  if (!units.open(DefinitionsWriter::kFileUnit, OpenMode::kWrite)) {
    writer.IDEFON = false;
    return false;
  }
  writer.IDEFON = true;
  writer.unit = DefinitionsWriter::kFileUnit;
  return true;
}

void finish_definitions_file(Units& units, DefinitionsWriter& writer, int echo_unit) {
  writer.IDEFON = false;
  writer.unit = echo_unit;
  // Closed before write_failed is asked, so that a failure while closing can still be reported.
  units.close(DefinitionsWriter::kFileUnit);
  units.write(echo_unit, kEmpty);
  if (units.write_failed(DefinitionsWriter::kFileUnit)) {
    // Never claim a file that was not written completely (disk full,
    // unwritable directory).
    units.write(echo_unit, " *** ERROR.. writing the file INPUT.DEF failed; it is incomplete.");
  } else {
    units.write(echo_unit, " DONE: definitions written to file INPUT.DEF");
  }
  if (writer.missing > 0) {
    units.write(Units::kConsole, kEmpty);
    units.write(Units::kConsole,
                Line(" ** WARNING..").i(writer.missing, 3).a(" name definition(s) missing.").str());
  }
  units.pause();
}

}  // namespace helixor

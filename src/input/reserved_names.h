// The commander's reserved names: one table drives the dispatch of READX,
// the page of reserved names that HELP shows and the command screen of the
// free command mode, so that a name is added or renamed in one place.
#ifndef HELIXOR_INPUT_RESERVED_NAMES_H_
#define HELIXOR_INPUT_RESERVED_NAMES_H_

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "input/commander.h"

namespace helixor {

enum class Reserved {
  kEnd,
  kRun,
  kEof,
  kMain,
  kIdef,
  kRead,
  kWrite,
  kEcho,
  kLrecrd,
  kNprint,
  kHelp,
  kMenu,
  kValu,
  kDump,
  kSize,
  kSave,
};

struct ReservedName {
  std::string_view name;
  Reserved what;
  // Its line on the command screen; empty for a name the screen leaves out.
  std::string_view command;
};

// The reserved names in the order they are compared; a reserved name hides
// a group or variable of the same name.
inline constexpr std::array<ReservedName, 16> kReservedNames = {{
    {"END", Reserved::kEnd, "Terminate group input and return to GROUP menu."},
    {"RUN", Reserved::kRun, "Start the program."},
    {"EOF", Reserved::kEof, ""},
    {"MAIN", Reserved::kMain, "Return to the MAIN MENU."},
    {"IDEF", Reserved::kIdef, ""},
    {"READ", Reserved::kRead, ""},
    {"WRITE", Reserved::kWrite, ""},
    {"ECHO", Reserved::kEcho, ""},
    {"LRECRD", Reserved::kLrecrd, ""},
    {"NPRINT", Reserved::kNprint, ""},
    {"HELP", Reserved::kHelp, "List all input commands."},
    {"MENU", Reserved::kMenu, "List input group and/or variable names."},
    {"VALU", Reserved::kValu, "List names and values within CURRENT GROUP."},
    {"DUMP", Reserved::kDump, "List names and values throughout ALL groups."},
    {"SIZE", Reserved::kSize, ""},
    {"SAVE", Reserved::kSave, "Save the current inputs to the file INPUT.SAVED."},
}};

// The table's entry for an input name, or nullptr when the name is not
// reserved.
const ReservedName* find_reserved(const Name16& name);

// HELP's lines of reserved names: every name of the table in alphabetical
// order, eight to a line, the first line headed "RESERVED NAMES: " and the
// others indented under it (without the one leading blank of every line).
std::vector<std::string> reserved_names_lines();

// The command screen's lines: each name that has a command text, in
// alphabetical order, as " NAME    - text".
std::vector<std::string> command_screen_lines();

}  // namespace helixor

#endif  // HELIXOR_INPUT_RESERVED_NAMES_H_

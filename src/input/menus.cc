#include "input/menus.h"

#include <charconv>
#include <limits>
#include <string>
#include <string_view>

#include "input/names.h"
#include "input/reserved_names.h"
#include "input/saved_input.h"
#include "support/fields.h"

namespace helixor {
namespace {

constexpr int kConsole = Units::kConsole;
constexpr int kKeyboard = Units::kKeyboard;

// clang-format off
constexpr std::string_view kMainMenu[] = {
    " ",
    " INPUT COMMANDER MAIN MENU",
    " ",
    " Enter one of the following options: ",
    " ",
    " 0 - Exit this run immediately",
    " 1 - Run current/default input data now",
    " 2 - Sequential data definition and input",
    " 3 - User choice menu with data definition and input",
    " 4 - Poweruser command/variable direct input mode",
    " 5 - Write input data definitions to file INPUT.DEF",
    " 6 - Save the current inputs to file INPUT.SAVED (an INPUT to run again)",
    " ",
    " > ",
};

// The command screen: its heading, the commands' lines from the table of
// reserved names, then its closing lines.
constexpr std::string_view kCommandModeHeading[] = {
    " INTERACTIVE COMMAND/VARIABLE INPUT MODE - BASIC DEFINITIONS",
    " ",
    " Enter the COMMAND name to execute the command:",
    " ",
};

constexpr std::string_view kCommandModeClosing[] = {
    " ",
    " Enter the input GROUP NAME to begin group input.",
    " Then type the desired input VARIABLE NAME= data, etc.",
    " ",
    " NOTE: All commands and names must be in CAPS.",
};

constexpr std::string_view kUserChoiceScreen[] = {
    " SELECTABLE INPUT AND DEFINITION MODE",
    " ",
    " Enter the GROUP NUMBER to select the input group:",
    " ",
};

constexpr std::string_view kGroupPrompt[] = {
    " ",
    " Enter a group number to select the group",
    " or Enter 0 to return to the main menu:",
    " ",
    " > ",
};

constexpr std::string_view kVariablePrompt[] = {
    " Enter a number to select a variable",
    " or Enter 0 to exit this input group:",
    " ",
    " > ",
};

constexpr std::string_view kSkipPrompt[] = {
    " ",
    " SKIP THIS GROUP OF INPUT DATA: Y/N/0 ?",
    " (Y=skip, N=Enter, 0=exit to Main Menu) > ",
};

// Type hints of the offered variable, by type code.
constexpr std::string_view kTypeHint[] = {
    " Enter CHARACTER data between quotes (\"\").",
    " Enter integer numeric data.",
    " Enter decimal numeric data.",
    " Enter logical (.T. or .F.) data.",
    " Enter decimal numeric data.",
};
constexpr std::string_view kSemicolonHint = " Enter a semicolon to skip or terminate input.";
// clang-format on

// How many values the offered variable takes, and how its entry ends.
std::string values_hint(const Variable& v) {
  const std::string name(v.NAME.trimmed());
  if (v.capacity() == 1) return " " + name + " takes 1 value: the entry ends with it.";
  const std::string n = std::to_string(v.capacity());
  return " " + name + " takes up to " + n + " values: the entry ends when it has " + n +
         ", or earlier at a semicolon (;).";
}

// A walk ended with 0 at the skip prompt goes past every group.
constexpr std::int32_t kPastLastGroup = std::numeric_limits<std::int32_t>::max() / 2;

template <std::size_t N>
void write_lines(Units& units, int unit, const std::string_view (&lines)[N]) {
  for (std::string_view line : lines) units.write(unit, line);
}

// One row of a numbered menu on the console: for each name collected, its
// item number in 3 columns, a blank and the name in 16 columns.
void write_numbered_row(Units& units, MenuModes::Choice& choice) {
  const MenuRow& row = choice.row;
  if (row.count() == 0) return;
  Line line;
  const int first = choice.ITEMNO - row.count() + 1;
  for (int k = 0; k < row.count(); ++k) {
    line.i(first + k, 3).x(1).a(row.names()[static_cast<std::size_t>(k)].view());
  }
  units.write(kConsole, line.str());
  choice.row.clear();
}

// Numbers the next name of the menu; a full row of four is written at once.
void add_numbered(Units& units, MenuModes::Choice& choice, const Name16& name) {
  choice.ITEMNO += 1;
  if (choice.row.add(name)) write_numbered_row(units, choice);
}

void make_current(Commander& c, const Group& g, std::int32_t& MODE) {
  MODE = g.number;
  c.group.make_current(g.number, g.name);
  c.name.mark_found();
}

// A keyboard record that ran past a reading bound ends keyboard input; the
// user is told why.
void report_read_limit(Units& units, ReadStatus status) {
  if (status == ReadStatus::kTooLong || status == ReadStatus::kTooMuch) {
    units.write(kConsole, " ");
    units.write(kConsole, Units::limit_message(status, kKeyboard));
  }
}

// Reads one keyboard record for an answer whose first character decides.
// Returns false when keyboard input has ended for good.
bool read_answer(Units& units, char& first) {
  std::string record;
  ReadStatus status = units.read(kKeyboard, record);
  report_read_limit(units, status);
  if (status != ReadStatus::kOk && units.keyboard_ended()) return false;
  first = record.empty() ? ' ' : record.front();
  return true;
}

// The client says what the run did when the commander is left this way.
ModeStep keyboard_ended(Units&) { return ModeStep::kEnded; }

}  // namespace

Answer read_number(Units& units, std::int32_t& value) {
  std::string record;
  ReadStatus status = units.read(kKeyboard, record);
  report_read_limit(units, status);
  if (status != ReadStatus::kOk) {
    return units.keyboard_ended() ? Answer::kEnded : Answer::kInvalid;
  }
  std::string_view text = record;
  std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return Answer::kInvalid;
  std::size_t end = text.find_last_not_of(" \t");
  text = text.substr(begin, end - begin + 1);
  if (text.front() == '+') text.remove_prefix(1);
  std::int32_t number = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) {
    return Answer::kInvalid;
  }
  value = number;
  return Answer::kNumber;
}

// ---- Main menu ----

ModeStep MenuModes::main_menu(Commander& c, std::int32_t& MODE) {
  Units& units = c.units();
  units.clear_screen();
  write_lines(units, kConsole, kMainMenu);
  MODE = 0;
  c.set_pass(Pass::kInput);
  for (;;) {
    // The whole answer is the option: "10", "1x" or "1.5" is no option.
    std::int32_t option = -1;
    const Answer answer = read_number(units, option);
    if (answer == Answer::kEnded) return keyboard_ended(units);
    if (answer != Answer::kNumber) option = -1;
    switch (option) {
      case 0:
        return ModeStep::kQuit;
      case 1:
        units.clear_screen();
        c.rec.set_NEWNAM(NewName::kSkipRecord);
        c.name.mark_found();
        return ModeStep::kRun;
      case 2:
        return start_sequential(c);
      case 3:
        return start_user_choice(c, MODE);
      case 4:
        return start_command_mode(c, MODE);
      case 5:
        return start_definitions(c, MODE);
      case 6:
        report_save(c, kSavedInputName, kConsole);
        units.pause();
        return ModeStep::kMainMenu;
      default:
        units.write(kConsole, " ** Error.. Enter a valid number from 0 to 6 **");
        units.write(kConsole, " > ");
        break;
    }
  }
}

ModeStep MenuModes::start_sequential(Commander& c) {
  c.set_pass(Pass::kSequential);
  c.walk.start();
  c.name.clear();
  c.switch_to_interactive();
  return ModeStep::kPass;
}

ModeStep MenuModes::start_user_choice(Commander& c, std::int32_t& MODE) {
  c.set_pass(Pass::kChooseGroup);
  MODE = 0;
  c.name.clear();
  choice.ITEMNO = 0;
  choice.row.clear();
  c.units().clear_screen();
  write_lines(c.units(), kConsole, kUserChoiceScreen);
  c.switch_to_interactive();
  return ModeStep::kPass;
}

ModeStep MenuModes::start_command_mode(Commander& c, std::int32_t& MODE) {
  Units& units = c.units();
  units.clear_screen();
  write_lines(units, kConsole, kCommandModeHeading);
  for (const std::string& line : command_screen_lines()) units.write(kConsole, line);
  write_lines(units, kConsole, kCommandModeClosing);
  units.pause();
  MODE = 0;
  c.set_pass(Pass::kInput);
  c.start_listing(Listing::kMenu);
  return ModeStep::kPass;
}

ModeStep MenuModes::start_definitions(Commander& c, std::int32_t& MODE) {
  Units& units = c.units();
  if (!begin_definitions_file(units, c.defs)) {
    units.write(kConsole, " ");
    units.write(kConsole, " *** ERROR.. the file INPUT.DEF cannot be created in this directory.");
    units.pause();
    return ModeStep::kMainMenu;
  }
  DEFPRNT(units, c.defs, DefinitionKind::kTitlePage, "", texts_.title, texts_.program_title,
          texts_.table);
  c.walk.start_definitions();
  c.set_pass(Pass::kDefinitions);
  MODE = 0;
  return ModeStep::kPass;
}

// ---- User-choice prompts ----

namespace {

// Shows the numbered menu's last row and the prompt, then asks for a number
// from 0 to `highest` until one comes. Returns false when keyboard input has
// ended.
template <std::size_t N>
bool ask_menu_number(Units& units, MenuModes::Choice& choice, std::int32_t highest,
                     const std::string_view (&prompt)[N], std::int32_t& pick) {
  write_numbered_row(units, choice);
  write_lines(units, kConsole, prompt);
  for (;;) {
    const Answer answer = read_number(units, pick);
    if (answer == Answer::kEnded) return false;
    if (answer == Answer::kNumber && pick >= 0 && pick <= highest) return true;
    units.write(kConsole,
                Line(" ** Error.. Enter a number from 0 to ").i(highest, 3).a(" **").str());
    units.write(kConsole, " > ");
  }
}

}  // namespace

ModeStep MenuModes::group_prompt(Commander& c, std::int32_t& MODE) {
  Units& units = c.units();
  std::int32_t pick = 0;
  if (!ask_menu_number(units, choice, c.walk.NGROUPS(), kGroupPrompt, pick)) {
    return keyboard_ended(units);
  }
  if (pick == 0) return ModeStep::kMainMenu;
  c.set_pass(Pass::kVariableMenu);
  choice.PICK = 0;
  choice.ITEMNO = 0;
  choice.row.clear();
  MODE = pick;
  return ModeStep::kPass;
}

ModeStep MenuModes::variable_prompt(Commander& c, std::int32_t& MODE) {
  Units& units = c.units();
  std::int32_t pick = 0;
  if (!ask_menu_number(units, choice, choice.ITEMNO, kVariablePrompt, pick)) {
    return keyboard_ended(units);
  }
  if (pick == 0) {
    units.write(c.files.OUNIT(), " END");
    units.write(c.files.OUNIT(), " ");
    return start_user_choice(c, MODE);
  }
  c.set_pass(Pass::kVariableEntry);
  choice.PICK = pick;
  choice.ITEMNO = 0;
  return ModeStep::kPass;
}

void MenuModes::finish_definitions(Commander& c) {
  finish_definitions_file(c.units(), c.defs, c.files.EUNIT());
}

// ---- Group declarations in the mode passes ----

ReadcOutcome MenuModes::readc_mode(Commander& c, const Group& g, std::int32_t& MODE) {
  const Pass pass = c.pass();
  if (pass == Pass::kDefinitions) {
    // Only MODE dispatches: writing the file leaves no group current for
    // the modes that follow.
    if (g.number != c.walk.DEFGROUP()) return ReadcOutcome::kNext;
    MODE = g.number;
    DEFPRNT(c.units(), c.defs, DefinitionKind::kGroupHeader, g.name.trimmed(), texts_.title,
            texts_.program_title, texts_.table);
    return ReadcOutcome::kDispatch;
  }
  if (pass == Pass::kSequential) return sequential_group(c, g, MODE);
  if (pass == Pass::kChooseGroup) {
    add_numbered(c.units(), choice, g.name);
    return ReadcOutcome::kNext;
  }
  if (variable_chosen(pass)) return chosen_group(c, g, MODE);
  return ReadcOutcome::kNext;
}

ReadcOutcome MenuModes::sequential_group(Commander& c, const Group& g, std::int32_t& MODE) {
  if (g.number != c.walk.WALKGRP()) return ReadcOutcome::kNext;
  Units& units = c.units();
  const std::string heading = menu_line(&g.name, 1);
  units.write(c.files.OUNIT(), " END");
  units.write(c.files.OUNIT(), heading);
  units.clear_screen();
  units.write(kConsole, heading);
  write_lines(units, kConsole, kSkipPrompt);
  char answer = ' ';
  if (!read_answer(units, answer)) answer = '0';  // keyboard gone: end the walk
  if (answer == '0') {
    c.walk.end_after(kPastLastGroup);
    return ReadcOutcome::kNext;
  }
  if (answer == 'Y' || answer == 'y') return ReadcOutcome::kNext;
  make_current(c, g, MODE);
  return ReadcOutcome::kDispatch;
}

// User-choice mode with a group chosen (its number is MODE): in the menu
// pass it heads the numbered variable menu; in the pass after a variable
// was picked it dispatches so that the variable can be offered.
ReadcOutcome MenuModes::chosen_group(Commander& c, const Group& g, std::int32_t& MODE) {
  if (g.number != MODE) return ReadcOutcome::kNext;
  make_current(c, g, MODE);
  choice.ITEMNO = 0;
  choice.row.clear();
  if (menu_pass(c.pass())) {
    // The first listing after the group was chosen also names the group in
    // the transcript, so that the entries that follow read as its input.
    if (choice.PICK == 0) c.units().write(c.files.OUNIT(), menu_line(&g.name, 1));
    c.units().clear_screen();
    write_group_menu_heading(c, g.name);
  }
  return ReadcOutcome::kDispatch;
}

// ---- Variable declarations in the mode passes ----

OfferOutcome MenuModes::nmtch_mode(Commander& c, Variable& v) {
  const Pass pass = c.pass();
  if (pass == Pass::kDefinitions) {
    DEFPRNT(c.units(), c.defs, DefinitionKind::kVariable, v.NAME.trimmed(), texts_.title,
            texts_.program_title, texts_.table);
    return OfferOutcome::kSkip;
  }
  if (pass == Pass::kSequential) {
    if (c.units().keyboard_ended()) return OfferOutcome::kSkip;
    offer(c, v);
    return OfferOutcome::kRead;
  }
  if (variable_chosen(pass)) {
    if (pass == Pass::kVariableMenu) {
      add_numbered(c.units(), choice, v.NAME);
      return OfferOutcome::kSkip;
    }
    choice.ITEMNO += 1;
    if (choice.ITEMNO != choice.PICK || c.units().keyboard_ended()) return OfferOutcome::kSkip;
    offer(c, v);
    return OfferOutcome::kRead;
  }
  return OfferOutcome::kSkip;
}

void MenuModes::offer(Commander& c, Variable& v) {
  Units& units = c.units();
  units.clear_screen();
  c.name.set(v.NAME);
  c.defs.unit = c.files.EUNIT();
  DEFPRNT(units, c.defs, DefinitionKind::kVariable, v.NAME.trimmed(), texts_.title,
          texts_.program_title, texts_.table);
  if (v.NIMAX > 1 || v.NJMAX > 1) {
    units.write(c.files.EUNIT(), " ");
    units.write(c.files.EUNIT(),
                Line().x(11).a("VARIABLE").x(2).a("DIMENSIONS").x(11).a("TYPE").str());
    units.write(c.files.EUNIT(), " ");
    OUTSZ(c, c.files.EUNIT(), v);
  }
  units.write(c.files.EUNIT(), " ");
  list_values(c, c.files.EUNIT(), v);
  units.write(kConsole, kTypeHint[static_cast<std::size_t>(v.type())]);
  units.write(kConsole, kSemicolonHint);
  units.write(kConsole, values_hint(v));
  units.write(kConsole, " ");
  const std::string prompt = Line(" ").a(v.NAME.trimmed()).a("= ").str();
  units.write(c.files.EUNIT(), prompt);
  units.write(c.files.EUNIT(), " ");
  units.write_prompt(c.files.OUNIT(), prompt);
}

}  // namespace helixor

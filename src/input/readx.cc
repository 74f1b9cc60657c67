// READX: the entry logic of the commander, the name scan, the reserved names
// and the run and quit exits.
#include "input/readx.h"

#include <array>
#include <string>

#include "input/names.h"
#include "input/record_reader.h"
#include "input/saved_input.h"
#include "input/value_parser.h"
#include "support/fields.h"

namespace helixor {

namespace {

// clang-format off
// Page 1 of HELP after the lines of reserved names.
constexpr std::array<std::string_view, 17> kHelpPage1 = {
    "NAME DELIMITERS: = ( SPACE : ; ,",
    "NUMBER DELIMITERS: , ( ) * SPACE : ;",
    "CHARACTER DATA: \"INPUT\"",
    "LOGICAL VALUES: .T. .F.",
    "TERMINATE AN INPUT GROUP: END",
    "TERMINATE AN INPUT FILE: EOF",
    "INITIATE PROGRAM EXECUTION: RUN",
    "READ INPUT FROM A SPECIFIED FILE: READ=UNIT NUMBER",
    "WRITE INPUT TO A SPECIFIED FILE: WRITE=UNIT NUMBER",
    "WRITE DIAGNOSTICS TO A SPECIFIED FILE: ECHO=UNIT NUMBER",
    "REPEAT A VALUE: *",
    "REPEAT A VALUE BY COLUMN: **",
    "SUBSCRIPT - IF ALONE, PREVIOUS NAME ASSUMED: ()",
    "REPEAT A GROUP BY ROWS: *()",
    "REPEAT A GROUP BY COLUMN: **()",
    "COMMENTS MAY FOLLOW: ! @ # % ^ | \\ > < ?",
    "SPACE CHARACTERS: , : ; =",
};

constexpr std::array<std::string_view, 8> kHelpPage2 = {
    "List dimension sizes: SIZE",
    "List input names for CURRENT GROUP: MENU",
    "List names and values within CURRENT GROUP: VALU",
    "List names and values throughout ALL groups: DUMP",
    "Note: MENU, SIZE and VALU listed on ECHO file unit only",
    "Set input record length: LRECRD",
    "Special debugging flag: NPRINT",
    "Save the current inputs as an INPUT file: SAVE (file INPUT.SAVED)",
};
// clang-format on

constexpr std::string_view kKeyboardReady = " Ready for keyboard input (CAPS):";

// Characters that end a name (and are skipped before one).
bool name_delimiter(char ch) {
  // Signs, the point and the quote are included, so stray ones between entries are skipped.
  // Digits, ')' and '*' are not, so a value left unread in the record would be taken for a name.
  switch (ch) {
    case ' ':
    case ',':
    case '(':
    case '"':
    case '=':
    case '.':
    case '-':
    case '+':
    case ':':
    case ';':
      return true;
    default:
      return false;
  }
}

bool comment_character(char ch) {
  return std::string_view("!@#%^|\\><?").find(ch) != std::string_view::npos;
}

std::string active_units(const Commander& c) {
  return Line(" INPCMDR active file units: INPUT=")
      .i(c.files.IUNIT(), 2)
      .a("   OUTPUT=")
      .i(c.files.OUNIT(), 2)
      .a("   ECHO=")
      .i(c.files.EUNIT(), 2)
      .str();
}

}  // namespace

// Writes the message on the echo unit in the layout its form asks for, then counts one error, so
// callers must not count it again. The kAtName form points at the column where the last scanned
// name begins and therefore needs a name already placed by next_name().
void report_command_error(Commander& c, CommandError form, std::string_view message) {
  Units& units = c.units();
  switch (form) {
    case CommandError::kAtName:
      report_at(c, c.name.NAMBEG(), message, capitals_hint(c, c.name.NAMBEG()));
      break;
    case CommandError::kLine:
      units.write(c.files.EUNIT(), message);
      units.write(c.files.EUNIT(), " ");
      break;
    case CommandError::kWithUnits:
      units.write(c.files.EUNIT(), " ");
      units.write(c.files.EUNIT(), message);
      units.write(c.files.EUNIT(), active_units(c));
      units.write(c.files.EUNIT(), " ");
      break;
    case CommandError::kBare:
      units.write(c.files.EUNIT(), message);
      break;
  }
  c.errors.count();
}

// Decides what follows the pass just finished. Definitions, walks and the menu modes come first
// and mostly ask for another pass or a prompt; a finished listing puts the commander back to
// kInput and falls through to the name scan. A listing command was marked found in scan(), so
// after its listing the scan goes on without an error report.
ReadxOutcome Readx::enter() {
  Units& units = c_.units();
  // The definitions file: one pass per group, then the file is finished.
  const Pass pass = c_.pass();
  if (pass == Pass::kDefinitions) {
    // A positive MODE_ means that a group dispatched in this pass. The file is complete once a
    // pass finds no group for the current number: with groups 1 to 3 that is the fourth pass.
    if (MODE_ > 0) {
      MODE_ = 0;
      c_.walk.next_definitions();
      return ReadxOutcome::kPass;
    }
    c_.modes().finish_definitions(c_);
    c_.set_pass(Pass::kInput);
    return main_menu_decision();
  }
  // A walk visits the groups one pass at a time.
  if (walks_groups(pass) && c_.walk.more()) {
    c_.walk.next();
    // Zero makes the next pass go through the group declarations again instead of returning to the
    // group just visited.
    MODE_ = 0;
    return ReadxOutcome::kPass;
  }
  if (pass == Pass::kVariableEntry) {
    // After the chosen variable was read, the group's menu again.
    c_.set_pass(Pass::kVariableMenu);
    return ReadxOutcome::kPass;
  }
  if (pass == Pass::kVariableMenu) return act(c_.modes().variable_prompt(c_, MODE_));
  // The end of a listing pass or of a walk.
  if (value_listing(pass) || pass == Pass::kSize || walks_groups(pass)) {
    const bool sequential = pass == Pass::kSequential;
    if (sequential) {
      units.write(c_.files.OUNIT(), " END");
      units.write(c_.files.OUNIT(), " ");
    }
    if (value_listing(pass) || pass == Pass::kSize) {
      units.write(c_.files.EUNIT(), Line(" ").x(16).a("END").str());
      units.write(c_.files.EUNIT(), " ");
    }
    // group_dumps() makes each visited group current, so the group that was current before DUMP is
    // put back here. Otherwise the names that follow would be compared with the variables of the
    // last group dumped.
    if (pass == Pass::kDump) {
      MODE_ = state_.DUMPMODE;
      c_.group.make_current(state_.DUMPMODE, state_.DUMPGROUP16);
    }
    // The sequential mode lasts until the main menu.
    if (sequential) return main_menu_decision();
    // Only the commander's pass changes. The local copy keeps the value from entry, and the tests
    // below rely on that.
    c_.set_pass(Pass::kInput);
  }
  if (pass == Pass::kChooseGroup) return act(c_.modes().group_prompt(c_, MODE_));
  if (pass == Pass::kMenu) {
    flush_menu_row(c_);
    units.write(c_.files.EUNIT(), " ");
    c_.set_pass(Pass::kInput);
  }
  // KBDMSG is set whichever unit is being read, so the prompt is not repeated on later entries. A
  // READ that turns to the keyboard writes its own prompt and sets the flag too.
  if (state_.KBDMSG == 0) {
    if (c_.files.IUNIT() == Units::kKeyboard) {
      units.write(Units::kConsole, kKeyboardReady);
      units.write(Units::kConsole, " ");
    }
    state_.KBDMSG = 1;
  }
  if (!state_.INITED) first_entry();
  if (!c_.name.FOUND()) {
    // COMPARED is still false when no variable declaration saw the name, as when only group
    // declarations were passed. EXTRAPASS allows one such extra pass per name; without it a group
    // that declares no variables would be passed over for ever.
    if (!c_.name.COMPARED() && c_.group.any() && !state_.EXTRAPASS) {
      // Give the current group's variables their chance at the name.
      state_.EXTRAPASS = true;
      MODE_ = c_.group.CURGRP();
      return ReadxOutcome::kPass;
    }
    not_recognised();
  }
  return scan();
}

// Turns a mode's step into the outcome for the commander. main_menu_decision() calls back only
// with steps other than kMainMenu, so the two cannot call each other endlessly. A value outside
// the enumeration ends as a quit.
ReadxOutcome Readx::act(ModeStep step) {
  switch (step) {
    case ModeStep::kPass:
      return ReadxOutcome::kPass;
    case ModeStep::kMainMenu:
      return main_menu_decision();
    case ModeStep::kRun:
      return run_exit();
    case ModeStep::kQuit:
      return quit_exit();
    case ModeStep::kEnded:
      return ended_exit();
  }
  return quit_exit();
}

// Prepares the first scan. kSkipRecord makes next_name() read a record before it looks for a name,
// and marking the name found keeps enter() from reporting one that was never read. The record
// length is checked last, since its report goes to the echo unit, which is taken up after
// files.start().
void Readx::first_entry() {
  IoControl& io = c_.io();
  state_.INITED = true;
  MODE_ = 0;
  c_.files.start(io.IIN, io.IOUT);
  c_.defs.unit = c_.files.EUNIT();
  c_.rec.set_NEWNAM(NewName::kSkipRecord);
  c_.name.mark_found();
  check_lrecrd();
}

// Replaces a length outside 1 to kMaxRecord by kMaxRecord and counts an error. A length of 0
// therefore becomes the maximum, not 1.
void Readx::check_lrecrd() {
  if (c_.files.LRECRD() > kMaxRecord) {
    report_command_error(
        c_, CommandError::kLine,
        Line(" *** Error.. LRECRD=").i(c_.files.LRECRD(), 4).a(" exceeds 127 character max").str());
    c_.files.set_LRECRD(kMaxRecord);
  } else if (c_.files.LRECRD() < 1) {
    // A record length of zero would read every record as blank and skip
    // the whole input.
    report_command_error(
        c_, CommandError::kLine,
        Line(" *** Error.. LRECRD=").i(c_.files.LRECRD(), 4).a(" is below 1 character min").str());
    c_.files.set_LRECRD(kMaxRecord);
  }
}

// Works through names until one needs a pass or ends the input. Reserved names are carried out
// here, and the loop goes on while dispatch() returns no outcome. Any other name goes back as
// kPass; the declarations then mark it compared or found, and enter() judges it by those marks.
ReadxOutcome Readx::scan() {
  for (;;) {
    switch (next_name()) {
      case Scanned::kEndOfInput:
        return end_of_input(false);
      case Scanned::kEndInsideValue:
        return end_of_input(true);
      case Scanned::kName:
        break;
    }
    const ReservedName* reserved = find_reserved(c_.name.NAME16());
    if (reserved == nullptr) {
      c_.name.start_comparing();
      return ReadxOutcome::kPass;
    }
    c_.name.mark_found();
    if (std::optional<ReadxOutcome> outcome = dispatch(reserved->what)) return *outcome;
    if (c_.rec.NEWNAM() == NewName::kInputEnded) return end_of_input(true);
  }
}

// Finds the next name, reading further records past blank and comment ones. On kName the name is
// stored with its place and the record stands at the name's end, ready for a value list. The test
// for ended input comes before ICREAD, so nothing more is read once a value list has met the end.
Readx::Scanned Readx::next_name() {
  for (;;) {
    InputRecord& rec = c_.rec;
    if (rec.NEWNAM() == NewName::kInputEnded) return Scanned::kEndInsideValue;
    if (rec.NEWNAM() == NewName::kSkipRecord || rec.exhausted()) {
      if (ICREAD(c_) == RecordStatus::kEnd) return Scanned::kEndOfInput;
      rec.set_NEWNAM(NewName::kAtColumn);
    }
    c_.name.begin_scan();
    // A new name gets its own right to the extra pass in enter().
    state_.EXTRAPASS = false;
    std::int32_t first = c_.name.NAMBEG();
    std::int32_t length = 0;
    bool complete = false;
    bool comment = false;
    // For "  TEMP=5" scanned from column 1, the two blanks are skipped, first becomes 3, length
    // reaches 4, and the '=' in column 7 completes the name.
    for (int col = rec.ICOL(); col <= rec.LAST(); ++col) {
      const char ch = rec.at(col);
      if (name_delimiter(ch)) {
        if (length > 0) {
          complete = true;
          break;
        }
        continue;
      }
      if (length == 0) first = col;
      // A comment character after a name ends it and stays in the record; before any name it makes
      // the rest of the record a comment.
      if (comment_character(ch)) {
        if (length > 0) {
          complete = true;
        } else {
          comment = true;
        }
        break;
      }
      length += 1;
      // A name holds at most 16 characters. A 20-character word starting in column 5 gives columns
      // 5 to 20, and columns 21 to 24 stay in the record.
      if (length == 16) {
        complete = true;
        break;
      }
    }
    c_.name.place(first, length);
    // Either a comment came first or the rest held only delimiters, so the search goes on in the
    // next record.
    if (comment || (!complete && length == 0)) {
      rec.set_NEWNAM(NewName::kSkipRecord);
      continue;
    }
    // A name that runs to the end of the record is the record's last.
    if (!complete) rec.set_NEWNAM(NewName::kSkipRecord);
    c_.name.set(rec.columns(first, length));
    rec.move_to(c_.name.end());
    return Scanned::kName;
  }
}

// Carries out a reserved name. An empty result means that the work is done and scan() should look
// for the next name; an outcome leaves the scan.
std::optional<ReadxOutcome> Readx::dispatch(Reserved what) {
  switch (what) {
    case Reserved::kEnd:
      // With MODE_ at 0 and no current group, the next name is looked up among the group names.
      // The rest of the END record is skipped. At the console a menu listing starts, which with no
      // group current shows the group names.
      MODE_ = 0;
      c_.group.clear();
      c_.rec.set_NEWNAM(NewName::kSkipRecord);
      if (at_console() && c_.start_listing(Listing::kMenu)) return ReadxOutcome::kPass;
      return std::nullopt;
    case Reserved::kRun:
      return run_exit();
    case Reserved::kEof:
    // Away from the console main_menu_decision() goes straight to the run exit, so either name
    // starts the run there.
    case Reserved::kMain:
      return main_menu_decision();
    case Reserved::kIdef:
      c_.set_pass(Pass::kSequential);
      c_.walk.start();
      c_.name.clear();
      MODE_ = 0;
      c_.switch_to_interactive();
      return ReadxOutcome::kPass;
    case Reserved::kRead:
    case Reserved::kWrite:
    case Reserved::kEcho:
    case Reserved::kLrecrd:
    case Reserved::kNprint:
      control_variable(what);
      return std::nullopt;
    case Reserved::kHelp:
      help();
      return std::nullopt;
    case Reserved::kSave:
      save();
      return std::nullopt;
    case Reserved::kMenu:
    case Reserved::kValu:
    case Reserved::kDump:
    case Reserved::kSize: {
      const Listing kind = what == Reserved::kMenu   ? Listing::kMenu
                           : what == Reserved::kValu ? Listing::kValu
                           : what == Reserved::kDump ? Listing::kDump
                                                     : Listing::kSize;
      if (!c_.start_listing(kind)) return std::nullopt;
      // DUMP must pass every group declaration, since each compares its own number with that of
      // the walk. The other listings go straight to the current group.
      MODE_ = kind == Listing::kDump ? 0 : c_.group.CURGRP();
      return ReadxOutcome::kPass;
    }
  }
  return std::nullopt;
}

// The order of the tests matters: a stop on input errors goes to the client first, then an ended
// keyboard ends the input, and only then is the menu considered. When the input ended between
// names, reading turns to the keyboard and the definitions' output to the console before the menu.
ReadxOutcome Readx::end_of_input(bool inside_value_list) {
  Units& units = c_.units();
  // Reading stopped on input errors: the run exit hands them to the client,
  // which ends the run with its input-error message.
  if (c_.errors.STOPPED()) return run_exit();
  if (c_.files.IUNIT() == Units::kKeyboard && units.keyboard_ended()) return ended_exit();
  if (!inside_value_list) {
    c_.settle_errors();
    c_.files.to_keyboard();
    c_.defs.unit = Units::kConsole;
  }
  return main_menu_decision();
}

ReadxOutcome Readx::main_menu_decision() {
  // Repeats while the menu itself asks to be shown again, as when INPUT.DEF cannot be created. The
  // keyboard is tested on each round, so an ended keyboard cannot keep the loop turning.
  for (;;) {
    if (!at_console()) return run_exit();
    // With the keyboard gone no answer can come: the run ends here.
    if (c_.units().keyboard_ended()) return ended_exit();
    const ModeStep step = c_.modes().main_menu(c_, MODE_);
    if (step != ModeStep::kMainMenu) return act(step);
  }
}

ReadxOutcome Readx::run_exit() {
  // The errors are settled before the total is copied to NERR_, so the client gets the settled
  // count.
  c_.settle_errors();
  NERR_ = c_.errors.NERTOT();
  ICPRNT(c_);
  // enter() leaves the pass at kSequential when the walk ends, so a run chosen from the menu
  // afterwards still clears the screen.
  if (c_.pass() == Pass::kSequential) c_.units().clear_screen();
  return ReadxOutcome::kRun;
}

// Unlike the run and ended exits, this one neither settles errors nor sets NERR_, so a client must
// not read a fresh error count after kQuit.
ReadxOutcome Readx::quit_exit() {
  ICPRNT(c_);
  return ReadxOutcome::kQuit;
}

// Keyboard input ended before the run was asked for: the errors counted so
// far go to the client with the outcome, so that none is dropped.
ReadxOutcome Readx::ended_exit() {
  c_.settle_errors();
  NERR_ = c_.errors.NERTOT();
  ICPRNT(c_);
  return ReadxOutcome::kEnded;
}

// Reports the unknown name and passes over its value list. Otherwise the 5 of a mistyped "TEPM=5"
// would be scanned as the next name, since digits do not end names. Marking the name found keeps
// the next entry from reporting it again.
void Readx::not_recognised() {
  report_command_error(
      c_, CommandError::kAtName,
      Line("***Error.. ").a(c_.name.NAME16().view()).a("...misspelled or not a group input").str());
  if (!c_.group.any()) c_.units().write(c_.files.EUNIT(), kEnterControlName);
  skip_value_list(c_);
  c_.name.mark_found();
}

// The message quotes the current name, so this must be called while that is still the command
// whose value is checked.
bool Readx::valid_unit(std::int32_t unit) {
  if (unit >= 1 && unit <= Units::kMaxUnit) return true;
  report_command_error(c_, CommandError::kWithUnits,
                       Line(" *** ERROR.. ")
                           .a(c_.name.NAME16().trimmed())
                           .a("=")
                           .i(unit, 4)
                           .a(" is not a unit number from 1 to 99")
                           .str());
  return false;
}

// Reads the value of a control name with the ordinary value parser, by way of a temporary integer
// variable whose data is the local value. That value starts as the present setting, so if the
// parser stores nothing the setting is kept. Each case then checks the result before it takes
// effect; a refused one is reported and leaves the unit being read unchanged.
void Readx::control_variable(Reserved which) {
  Units& units = c_.units();
  IoControl& io = c_.io();
  std::int32_t value = 0;
  switch (which) {
    case Reserved::kRead:
      value = c_.files.IUNIT();
      break;
    case Reserved::kWrite:
      value = c_.files.WUNIT_REQ();
      break;
    case Reserved::kEcho:
      value = c_.files.EUNIT_REQ();
      break;
    case Reserved::kLrecrd:
      value = c_.files.LRECRD();
      break;
    default:
      value = io.NPRINT;
      break;
  }
  Variable v;
  v.ITYPE = -kTypeInteger;
  v.NAME = c_.name.NAME16();
  v.kind = ElementKind::kInteger;
  v.data = &value;
  v.scalar = true;
  v.NI = &v.own_ni;
  v.NJ = &v.own_nj;
  c_.rec.move_to(c_.name.end());
  parse_value_list(c_, v, ParseStart::kRead);

  switch (which) {
    case Reserved::kRead: {
      // The console unit stands for the keyboard here, so either number returns the input to the
      // keyboard.
      if (value == Units::kConsole) value = Units::kKeyboard;
      if (!valid_unit(value)) return;
      // Units that are only requested for output count as well as those in use, because they too
      // are meant to be written. The keyboard is exempt, so a READ can always return to it.
      const bool written = value != Units::kKeyboard &&
                           (value == Units::kOutput || value == Units::kDefinitions ||
                            value == c_.files.OUNIT() || value == c_.files.EUNIT() ||
                            value == c_.files.WUNIT_REQ() || value == c_.files.EUNIT_REQ());
      if (written) {
        // Reading a file that is being written would lose what it holds.
        report_command_error(c_, CommandError::kWithUnits,
                             " *** ERROR.. illegal to read from an output file");
        return;
      }
      c_.settle_errors();
      c_.files.read_from(value);
      if (value == Units::kKeyboard) {
        units.write(Units::kConsole, kKeyboardReady);
        units.write(Units::kConsole, " ");
        // Keeps enter() from writing the same prompt a second time.
        state_.KBDMSG = 1;
      }
      return;
    }
    case Reserved::kWrite:
    case Reserved::kEcho: {
      if (!valid_unit(value)) return;
      // After a READ the current input unit differs from io.IIN, the unit the input started on.
      // Both are refused, so the first input file cannot be overwritten while another is being
      // read.
      if (value == c_.files.IUNIT() || value == io.IIN) {
        c_.files.withdraw_requests();
        report_command_error(c_, CommandError::kWithUnits,
                             " *** ERROR.. illegal to write on input file");
        return;
      }
      if (which == Reserved::kWrite) {
        c_.files.request_write(value);
      } else {
        c_.files.request_echo(value);
      }
      return;
    }
    case Reserved::kLrecrd:
      // The value is stored first because check_lrecrd() examines and corrects the stored length:
      // a typed 0 is stored, reported and then replaced by kMaxRecord.
      c_.files.set_LRECRD(value);
      check_lrecrd();
      return;
    // Only NPRINT reaches this case; its value is taken without a range check.
    default:
      io.NPRINT = value;
      return;
  }
}

void Readx::save() { report_save(c_, kSavedInputName, c_.files.EUNIT()); }

// Writes both pages on the echo unit. The pause before each clearing of the screen gives time to
// read the page, and the second page ends with the record length and units now in force.
void Readx::help() {
  Units& units = c_.units();
  const int unit = c_.files.EUNIT();
  units.write(unit, " ");
  units.write(unit, " HELP:");
  units.write(unit, " ");
  for (const std::string& text : reserved_names_lines()) units.write(unit, Line(" ").a(text).str());
  for (std::string_view text : kHelpPage1) units.write(unit, Line(" ").a(text).str());
  units.pause();
  units.clear_screen();
  units.write(unit, " ");
  for (std::string_view text : kHelpPage2) units.write(unit, Line(" ").a(text).str());
  units.write(unit, " ");
  units.write(unit, Line(" Current allowable input record length:")
                        .i(c_.files.LRECRD(), 4)
                        .a(" characters")
                        .str());
  units.write(unit, active_units(c_));
  units.write(unit, " ");
  units.pause();
  units.clear_screen();
}

}  // namespace helixor

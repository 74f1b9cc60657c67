// The commander: the client protocol over the schema (the walker that runs
// READX, the group declarations and the current group's variables again and
// again), the declarations' entry points and the commander's own operations.
#include <algorithm>

#include "input/names.h"
#include "input/passes.h"
#include "input/readx.h"
#include "input/saved_input.h"
#include "input/value_parser.h"
#include "support/fields.h"

namespace helixor {

// ---- Default front end: no interactive modes ----

ModeStep Modes::main_menu(Commander&, std::int32_t&) { return ModeStep::kRun; }
// Both prompts step back to the main menu, and main_menu answers kRun, so a caller that follows
// these steps ends in a run without waiting for a user.
ModeStep Modes::group_prompt(Commander&, std::int32_t&) { return ModeStep::kMainMenu; }
ModeStep Modes::variable_prompt(Commander&, std::int32_t&) { return ModeStep::kMainMenu; }
void Modes::finish_definitions(Commander&) {}
ReadcOutcome Modes::readc_mode(Commander&, const Group&, std::int32_t&) {
  return ReadcOutcome::kNext;
}
OfferOutcome Modes::nmtch_mode(Commander&, Variable&) { return OfferOutcome::kSkip; }

// ---- Commander: the client protocol and the declarations ----

Commander::Commander(Units& units, IoControl& io) : units_(units), io_(io) {}

// Each turn of the loop is one READX followed, on kPass, by one declaration pass. NERR and MODE go
// by reference, so READX can change them between passes.
InputOutcome Commander::run(Schema& schema, std::int32_t& NERR) {
  schema_ = &schema;
  // The guard holds a reference to schema_ itself, so each return, or an exception, clears the
  // pointer. save_inputs relies on this null to refuse a save outside a run.
  struct Unset {
    const Schema*& schema;
    ~Unset() { schema = nullptr; }
  } unset{schema_};
  // MODE is the current group's number counted from 1; 0 means no group.
  std::int32_t MODE = 0;
  const std::vector<Group>& groups = schema.groups();
  std::vector<Variable>& vars = schema.variables();
  for (;;) {
    switch (READX(NERR, MODE)) {
      case ReadxOutcome::kRun:
        return InputOutcome::kRun;
      case ReadxOutcome::kQuit:
        return InputOutcome::kQuit;
      case ReadxOutcome::kEnded:
        return InputOutcome::kEnded;
      case ReadxOutcome::kPass:
        break;
    }
    // One declaration pass: the groups in order, then the current group's
    // variables.
    bool back = false;
    bool dispatched = false;
    // kBack abandons the pass and returns to READX at once. kDispatch only cuts the group loop
    // short: end_of_groups is skipped, but the variables of group MODE are still offered.
    for (const Group& g : groups) {
      ReadcOutcome r = READC(g, MODE);
      if (r == ReadcOutcome::kBack) {
        back = true;
        break;
      }
      if (r == ReadcOutcome::kDispatch) {
        dispatched = true;
        break;
      }
    }
    if (back) continue;
    if (!dispatched) end_of_groups(*this);
    // With 5 groups, MODE 5 selects groups[4], while 6 or -1 is reset to 0 and READX runs again
    // with no variable offered.
    if (MODE < 1 || MODE > static_cast<std::int32_t>(groups.size())) {
      MODE = 0;
      continue;
    }
    const Group& g = groups[static_cast<std::size_t>(MODE - 1)];
    // A group's variables are contiguous in the schema: first 10 and count 3 offer vars[10] to
    // vars[12]. The break leaves only this loop, so READX comes next either way.
    for (int k = 0; k < g.count; ++k) {
      if (READD(vars[static_cast<std::size_t>(g.first + k)]) == DeclOutcome::kBack) break;
    }
  }
}

ReadcOutcome Commander::READC(const Group& g, std::int32_t& MODE) {
  walk.see(g.number);
  // The handler is looked up afresh for each group, so a change of pass_ takes effect from the
  // next one.
  return pass_handler(pass_).group(*this, g, MODE);
}

namespace {

// The count-bound check: a client's counts outside their declared bounds are
// reported to the developer, then processing goes on.
void INDEXCK(Commander& c, const Variable& v) {
  Units& u = c.units();
  std::int32_t nj = *v.NJ;
  if (nj < 0 || nj > v.NJMAX) {
    u.write(Units::kConsole, " ");
    u.write(Units::kConsole, Line(" **WARNING: NJ=")
                                 .i(nj, 4)
                                 .a(" outside bounds (")
                                 .i(v.NJMAX, 4)
                                 .a(") for ")
                                 .a(v.NAME.view())
                                 .a("- Notify developer")
                                 .str());
    u.pause();
  }
  // The loop runs to NJMAX, not to the current NJ, so NI must have NJMAX entries even when fewer
  // columns are in use. A count of 0 is within bounds.
  for (int j = 1; j <= v.NJMAX; ++j) {
    std::int32_t ni = v.NI[j - 1];
    if (ni < 0 || ni > v.NIMAX) {
      u.write(Units::kConsole, " ");
      u.write(Units::kConsole, Line(" **WARNING: NI(")
                                   .i(j, 4)
                                   .a(")=")
                                   .i(ni, 4)
                                   .a(" outside bounds (")
                                   .i(v.NIMAX, 4)
                                   .a(") for ")
                                   .a(v.NAME.view())
                                   .a("- Notify developer")
                                   .str());
      u.pause();
    }
  }
}

}  // namespace

DeclOutcome Commander::READD(Variable& v) {
  // The count pointers may lead into v itself, so the variable must keep its address while they
  // are in use. A scalar's counts are set back to 1 at every offer.
  if (v.scalar) {
    v.own_ni = 1;
    v.own_nj = 1;
    v.NI = &v.own_ni;
    v.NJ = &v.own_nj;
  } else if (v.NJ == nullptr) {
    // A vector's column count is a private 1.
    v.own_nj = 1;
    v.NJ = &v.own_nj;
  }
  // This has to follow the binding above, because INDEXCK dereferences NJ and NI without a null
  // test.
  INDEXCK(*this, v);
  rec.move_to(name.end());
  if (!NMTCH(*this, v)) return DeclOutcome::kNext;
  // A variable offered by the menu modes takes its entry from the next
  // keyboard record, never from what is left of the previous one.
  if (front_end_pass(pass_)) rec.skip_rest();
  parse_value_list(*this, v, ParseStart::kRead);
  // Only the sequential pass goes on to the group's next variable after a match; in the others
  // kBack ends the loop in run.
  return pass_ == Pass::kSequential ? DeclOutcome::kNext : DeclOutcome::kBack;
}

void Commander::settle_errors() { errors.settle(!files.keyboard_input()); }

// Every attempted save is appended to saves, failed ones included; a refusal for want of a schema
// is not.
bool Commander::save_inputs(std::string_view file, std::string& reason) {
  if (schema_ == nullptr) {
    reason = "no inputs are being read";
    return false;
  }
  const SaveResult result =
      save_input_file(units_.directory(), file, saved_input_text(*schema_, title_));
  saves.push_back(result);
  reason = result.reason;
  return result.written;
}

// The errors are settled first, while keyboard_input() still describes the source being left;
// after to_keyboard() the answer could differ.
void Commander::switch_to_interactive() {
  settle_errors();
  files.to_keyboard();
  if (!defs.IDEFON) defs.unit = Units::kConsole;
  rec.forget();
  name.reset_place();
  name.mark_found();
  readx_.KBDMSG = 0;
}

// Returns false, with the pass and the input source unchanged, when a listing that needs a current
// group has none. Otherwise pass_ is set here and the listing itself is left to the following
// passes.
bool Commander::start_listing(Listing kind) {
  if ((kind == Listing::kValu || kind == Listing::kSize) && !group.any()) {
    report_command_error(*this, CommandError::kBare, kEnterControlName);
    skip_value_list(*this);
    name.mark_found();
    return false;
  }
  units_.clear_screen();
  switch_to_interactive();
  switch (kind) {
    case Listing::kMenu:
      units_.write(Units::kConsole, "  MENU:");
      units_.write(Units::kConsole, " ");
      pass_ = Pass::kMenu;
      menu_row.clear();
      break;
    case Listing::kValu:
      pass_ = Pass::kValu;
      break;
    case Listing::kDump:
      units_.write(files.EUNIT(), " LISTING OF ALL INPUT BY GROUP");
      pass_ = Pass::kDump;
      walk.start();
      // The current group is recorded in readx_, which outlasts the single READX call, so it is
      // still at hand once the dump has walked the groups.
      readx_.DUMPMODE = group.CURGRP();
      readx_.DUMPGROUP16 = group.GROUP16();
      break;
    case Listing::kSize:
      units_.write(files.EUNIT(), " ");
      units_.write(files.EUNIT(),
                   Line().x(11).a("VARIABLE").x(2).a("DIMENSIONS").x(11).a("TYPE").str());
      units_.write(files.EUNIT(), " ");
      pass_ = Pass::kSize;
      break;
  }
  return true;
}

ReadxOutcome Commander::READX(std::int32_t& NERR, std::int32_t& MODE) {
  // A new Readx is built for each call, so state that must survive from one call to the next
  // belongs in the commander, as with readx_.
  Readx readx(*this, NERR, MODE);
  return readx.enter();
}

}  // namespace helixor

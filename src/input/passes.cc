#include "input/passes.h"

#include <array>

#include "input/names.h"

namespace helixor {
namespace {

// ---- Group declarations ----

ReadcOutcome group_to_front_end(Commander& c, const Group& g, std::int32_t& MODE) {
  return c.modes().readc_mode(c, g, MODE);
}

// Free input: the group whose name is the input name becomes current.
ReadcOutcome group_compares(Commander& c, const Group& g, std::int32_t& MODE) {
  if (!(g.name == c.name.NAME16())) return ReadcOutcome::kNext;
  c.name.mark_found();
  MODE = g.number;
  c.group.make_current(g.number, g.name);
  if (c.files.at_console()) {
    // At the console a new group shows its variable names at once.
    c.units().clear_screen();
    write_group_menu_heading(c, g.name);
    c.set_pass(Pass::kMenu);
    c.menu_row.clear();
    return ReadcOutcome::kDispatch;
  }
  return ReadcOutcome::kBack;
}

ReadcOutcome group_lists_name(Commander& c, const Group& g, std::int32_t&) {
  add_menu_name(c, g.name);
  return ReadcOutcome::kNext;
}

ReadcOutcome group_stands_aside(Commander&, const Group&, std::int32_t&) {
  return ReadcOutcome::kNext;
}

// DUMP: the group being visited makes itself current and lists its
// variables; the others stand aside.
ReadcOutcome group_dumps(Commander& c, const Group& g, std::int32_t& MODE) {
  if (g.number != c.walk.WALKGRP()) return ReadcOutcome::kNext;
  MODE = g.number;
  c.group.make_current(g.number, g.name);
  dump_group_heading(c, g);
  return ReadcOutcome::kDispatch;
}

// ---- Variable declarations ----

bool variable_to_front_end(Commander& c, Variable& v) {
  return c.modes().nmtch_mode(c, v) == OfferOutcome::kRead;
}

bool variable_compares(Commander& c, Variable& v) {
  c.name.mark_compared();
  if (!(v.NAME == c.name.NAME16())) return false;
  c.name.mark_found();
  return true;
}

bool variable_lists_name(Commander& c, Variable& v) {
  add_menu_name(c, v.NAME);
  return false;
}

bool variable_lists_values(Commander& c, Variable& v) {
  list_values(c, c.files.EUNIT(), v);
  return false;
}

bool variable_lists_size(Commander& c, Variable& v) {
  OUTSZ(c, c.files.EUNIT(), v);
  return false;
}

constexpr PassHandler kFrontEnd{group_to_front_end, variable_to_front_end};

// Indexed by Pass.
constexpr std::array<PassHandler, 10> kHandlers = {{
    {group_compares, variable_compares},          // kInput
    {group_lists_name, variable_lists_name},      // kMenu
    {group_stands_aside, variable_lists_values},  // kValu
    {group_dumps, variable_lists_values},         // kDump
    {group_stands_aside, variable_lists_size},    // kSize
    kFrontEnd,                                    // kSequential
    kFrontEnd,                                    // kChooseGroup
    kFrontEnd,                                    // kVariableMenu
    kFrontEnd,                                    // kVariableEntry
    kFrontEnd,                                    // kDefinitions
}};
static_assert(static_cast<std::size_t>(Pass::kDefinitions) + 1 == kHandlers.size());

}  // namespace

const PassHandler& pass_handler(Pass pass) { return kHandlers[static_cast<std::size_t>(pass)]; }

bool NMTCH(Commander& c, Variable& v) { return pass_handler(c.pass()).variable(c, v); }

}  // namespace helixor

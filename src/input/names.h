// The listings of the MENU, VALU, DUMP and SIZE commands: menu rows, value
// and size lines.
#ifndef HELIXOR_INPUT_NAMES_H_
#define HELIXOR_INPUT_NAMES_H_

#include <string>
#include <string_view>

#include "input/commander.h"

namespace helixor {

// Adds a name to the menu row being collected; a full row of four is
// written on the echo unit in the menu layout.
void add_menu_name(Commander& c, const Name16& name);
// Writes the menu row collected so far (if any) and empties it.
void flush_menu_row(Commander& c);
// After the group declarations of a pass that no group dispatched: in a menu
// listing, the group names are complete; the current group's heading
// follows.
void end_of_groups(Commander& c);
// The heading of a group's own menu: its name and "MENU:" in the menu
// layout, then an empty line.
void write_group_menu_heading(Commander& c, const Name16& group);
// DUMP: the heading of the group being visited.
void dump_group_heading(Commander& c, const Group& g);

// Value listings of one variable, one per type code 0..4.
void OUT0X(Commander& c, int unit, const Variable& v);
void OUT1X(Commander& c, int unit, const Variable& v);
void OUT2X(Commander& c, int unit, const Variable& v);
void OUT3X(Commander& c, int unit, const Variable& v);
void OUT4X(Commander& c, int unit, const Variable& v);
// The value listing of the variable's type.
void list_values(Commander& c, int unit, const Variable& v);
// One size line.
void OUTSZ(Commander& c, int unit, const Variable& v);

// The menu layout: 4 blanks and each name in 16 columns.
std::string menu_line(const Name16* names, int count);

}  // namespace helixor

#endif  // HELIXOR_INPUT_NAMES_H_

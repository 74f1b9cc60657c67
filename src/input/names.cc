#include "input/names.h"

namespace helixor {

bool NMTCH(Commander&, Variable&) { return false; }
void add_menu_name(Commander&, const Name16&) {}
void flush_menu_row(Commander&) {}
void end_of_groups(Commander&) {}
void dump_group_heading(Commander&, const Group&) {}

}  // namespace helixor

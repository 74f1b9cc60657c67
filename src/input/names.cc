/*
 * Lays out the menu rows, headings, value listings and size lines and writes them through the
 * commander's units. Names collect in c.menu_row, which group and variable declarations share, and
 * are written when the row fills or is flushed, so whoever ends a menu must flush the last partial
 * row. list_values chooses a listing by element kind: character values get a line each, while the
 * other kinds share list_columns and differ in the format and the number of values per line.
 */
#include "input/names.h"

#include <algorithm>
#include <string>

#include "support/fields.h"

namespace helixor {

std::string menu_line(const Name16* names, int count) {
  Line line;
  for (int k = 0; k < count; ++k) line.x(4).a(names[k].view());
  return line.str();
}

void add_menu_name(Commander& c, const Name16& name) {
  if (c.menu_row.add(name)) flush_menu_row(c);
}

void flush_menu_row(Commander& c) {
  const MenuRow& row = c.menu_row;
  // An empty row writes nothing, so a second flush in a row does no harm. The clear must come
  // after the write, because row refers to the same object.
  if (row.count() > 0) c.units().write(c.files.EUNIT(), menu_line(row.names().data(), row.count()));
  c.menu_row.clear();
}

void end_of_groups(Commander& c) {
  // With no current group the row stays as it is; Readx::enter() flushes it when the menu pass
  // ends.
  if (c.pass() != Pass::kMenu || !c.group.any()) return;
  // The group names are complete; the current group's own menu follows.
  flush_menu_row(c);
  write_group_menu_heading(c, c.group.GROUP16());
}

void write_group_menu_heading(Commander& c, const Name16& group) {
  Name16 heading[2] = {group, Name16{}};
  heading[1].set("MENU:");
  c.units().write(c.files.EUNIT(), menu_line(heading, 2));
  c.units().write(c.files.EUNIT(), " ");
}

void dump_group_heading(Commander& c, const Group& g) {
  Units& units = c.units();
  // The END line closes the group listed before this one, so group 1 writes none.
  if (g.number > 1) units.write(c.files.EUNIT(), Line(" ").x(15).a("END").str());
  units.pause();
  units.clear_screen();
  units.write(c.files.EUNIT(), menu_line(&g.name, 1));
  units.write(c.files.EUNIT(), " ");
}

// ---- Value listings ----

namespace {

// Counts as the listing may use them: a client's out-of-range counts have
// been reported by the declaration and are clamped here, so a listing never
// reads outside the variable.
int columns_in_use(const Variable& v) { return std::clamp(*v.NJ, 0, v.NJMAX); }
int values_in_column(const Variable& v, int j) { return std::clamp(v.NI[j - 1], 0, v.NIMAX); }

// One listing per column: the name and "=", then the values `per_line` to a
// line, continuation lines indented by 20 blanks.
template <typename Field>
void list_columns(Units& units, int unit, const Variable& v, int per_line, Field field) {
  const int nj = columns_in_use(v);
  for (int j = 1; j <= nj; ++j) {
    const int ni = values_in_column(v, j);
    Line line = Line().x(3).a(v.NAME.view()).a("=");
    // An empty column still shows its name; the loop below would write nothing for it.
    if (ni == 0) {
      units.write(unit, line.str());
      continue;
    }
    for (int i = 1; i <= ni; ++i) {
      // Elements are numbered from 1 and columns lie NIMAX apart, whatever number of values is in
      // use: with NIMAX 10, value 3 of column 2 is element 13.
      field(line, (j - 1) * v.NIMAX + i);
      // With 7 values at 6 per line this writes lines of 6 and 1; with exactly 6 it fires once, so
      // no empty line follows.
      if (i % per_line == 0 || i == ni) {
        units.write(unit, line.str());
        line = Line().x(20);
      }
    }
  }
}

}  // namespace

void OUT0X(Commander& c, int unit, const Variable& v) {
  Units& units = c.units();
  const int nj = columns_in_use(v);
  for (int j = 1; j <= nj; ++j) {
    units.write(unit, Line().x(3).a(v.NAME.view()).a("=").str());
    const int ni = values_in_column(v, j);
    for (int i = 1; i <= ni; ++i) {
      const char* text = v.text_at((j - 1) * v.NIMAX + i);
      units.write(unit,
                  Line(" ").a(std::string_view(text, static_cast<std::size_t>(v.length))).str());
    }
  }
}

void OUT1X(Commander& c, int unit, const Variable& v) {
  list_columns(c.units(), unit, v, 6, [&](Line& line, int k) { line.i(v.int_at(k), 10); });
}

void OUT2X(Commander& c, int unit, const Variable& v) {
  list_columns(c.units(), unit, v, 4,
               [&](Line& line, int k) { line.g(static_cast<double>(v.real_at(k)), 15, 7); });
}

void OUT3X(Commander& c, int unit, const Variable& v) {
  list_columns(c.units(), unit, v, 6, [&](Line& line, int k) { line.l(v.logical_at(k), 10); });
}

void OUT4X(Commander& c, int unit, const Variable& v) {
  list_columns(c.units(), unit, v, 2, [&](Line& line, int k) { line.g(v.double_at(k), 30, 16); });
}

void list_values(Commander& c, int unit, const Variable& v) {
  switch (v.kind) {
    case ElementKind::kCharacter:
      return OUT0X(c, unit, v);
    case ElementKind::kInteger:
      return OUT1X(c, unit, v);
    case ElementKind::kReal:
      return OUT2X(c, unit, v);
    case ElementKind::kLogical:
      return OUT3X(c, unit, v);
    case ElementKind::kDouble:
      return OUT4X(c, unit, v);
  }
}

void OUTSZ(Commander& c, int unit, const Variable& v) {
  const std::string_view type_name =
      kTypeNames[static_cast<std::size_t>(std::clamp(v.type(), 0, 4))];
  Line line = Line().x(3).a(v.NAME.view());
  // Each branch adds 23 columns after the name (3+5+1+5+1+8, 3+5+1+14, or 23 blanks), so the type
  // names line up whatever the dimensions.
  if (v.NJMAX > 1) {
    line.a("  (").i(v.NIMAX, 5).a(",").i(v.NJMAX, 5).a(")").x(8);
  } else if (v.NIMAX > 1) {
    line.a("  (").i(v.NIMAX, 5).a(")").x(14);
  } else {
    line.x(23);
  }
  c.units().write(unit, line.a(type_name).str());
}

}  // namespace helixor

// The schema table: names, variables and the declarations that build it.
#include <algorithm>
#include <cstring>

#include "input/commander.h"

namespace helixor {

// Blanks go in first so that a short name leaves nothing of a longer one behind and equal names
// match over the whole array. Text that does not fit is cut without notice, which is why
// Schema::add checks the length itself.
void Name16::set(std::string_view text) {
  c.fill(' ');
  std::size_t n = std::min(text.size(), c.size());
  std::copy_n(text.begin(), n, c.begin());
}

// A name of blanks alone gives an empty view, not a failure.
std::string_view Name16::trimmed() const {
  std::string_view v = view();
  std::size_t end = v.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : v.substr(0, end + 1);
}

// Copies one element within the variable's own storage, by its kind. Nothing is checked here: the
// caller keeps both element numbers within the declared bounds. The method is const because the
// Variable stays the same, though the program's data changes.
void Variable::copy_element(int from, int to) const {
  switch (kind) {
    case ElementKind::kCharacter:
      std::memmove(text_at(to), text_at(from), static_cast<std::size_t>(length));
      break;
    case ElementKind::kInteger:
      int_at(to) = int_at(from);
      break;
    case ElementKind::kReal:
      real_at(to) = real_at(from);
      break;
    case ElementKind::kLogical:
      logical_at(to) = logical_at(from);
      break;
    case ElementKind::kDouble:
      double_at(to) = double_at(from);
      break;
  }
}

// ---- Schema ----

namespace {

bool valid_name(std::string_view name) {
  return !name.empty() && name.size() <= 16 &&
         name.find_first_not_of(' ') != std::string_view::npos;
}

// Fills in the parts common to all declarations. The result is not yet checked and has no group;
// add does both.
Variable make(std::int32_t ITYPE, std::string_view NAME, ElementKind kind, void* data,
              std::int32_t NIMAX, std::int32_t NJMAX) {
  Variable v;
  v.ITYPE = ITYPE;
  v.NAME.set(NAME);
  v.kind = kind;
  v.data = data;
  v.NIMAX = NIMAX;
  v.NJMAX = NJMAX;
  return v;
}

Variable scalar(Variable v) {
  v.scalar = true;
  return v;
}

// Keeps the addresses of the program's counters, not their values, so the counters must live as
// long as the schema is used.
Variable counted(Variable v, std::int32_t* NI, std::int32_t* NJ) {
  v.NI = NI;
  v.NJ = NJ;
  return v;
}

}  // namespace

// Opens a group that takes the variables added until the next READC, so each group's variables lie
// together in the table. Numbers start at 1, but first is an index from 0: in
// declare_program_inputs CONTROL is number 1 with first 0, and after its 11 variables DESVAR is
// number 2 with first 11.
std::int32_t Schema::READC(std::string_view GNAME) {
  Group g;
  g.name.set(GNAME);
  g.number = static_cast<std::int32_t>(groups_.size()) + 1;
  g.first = static_cast<int>(variables_.size());
  groups_.push_back(g);
  return g.number;
}

// Makes every check before it changes the table, so a refused declaration leaves no trace but the
// false result. NAME is passed beside v because v.NAME has already been cut to size and would hide
// a name that is too long.
bool Schema::add(std::string_view NAME, Variable v) {
  if (groups_.empty() || !valid_name(NAME) || v.data == nullptr || v.NIMAX < 1 || v.NJMAX < 1) {
    return false;
  }
  if (!v.scalar && v.NI == nullptr) return false;
  // Indexed by the value of ElementKind, so the order here must follow that enum.
  static constexpr std::int32_t kTypeOf[] = {kTypeCharacter, kTypeInteger, kTypeReal, kTypeLogical,
                                             kTypeDouble};
  // Refuses a type code that disagrees with the storage, such as kTypeReal given with an int32
  // variable.
  if (v.ITYPE != kTypeOf[static_cast<int>(v.kind)]) return false;
  if (v.kind == ElementKind::kCharacter && v.length < 1) return false;
  // The variable goes to the group opened last, and its count must grow with the table for first
  // and count to span the right entries.
  v.group = groups_.back().number;
  variables_.push_back(v);
  groups_.back().count++;
  return true;
}

// The C++ type of V picks the overload and so the element kind; ITYPE must agree with it or add
// returns false.
bool Schema::READV(std::int32_t ITYPE, std::string_view NAME, std::int32_t& V) {
  return add(NAME, scalar(make(ITYPE, NAME, ElementKind::kInteger, &V, 1, 1)));
}
bool Schema::READV(std::int32_t ITYPE, std::string_view NAME, float& V) {
  return add(NAME, scalar(make(ITYPE, NAME, ElementKind::kReal, &V, 1, 1)));
}
bool Schema::READV(std::int32_t ITYPE, std::string_view NAME, bool& V) {
  return add(NAME, scalar(make(ITYPE, NAME, ElementKind::kLogical, &V, 1, 1)));
}
bool Schema::RDDPV(std::string_view NAME, double& V) {
  Variable v = scalar(make(kTypeDouble, NAME, ElementKind::kDouble, &V, 1, 1));
  v.dp_family = true;
  return add(NAME, v);
}
// The length is set after make and before add, which refuses a text shorter than one character.
bool Schema::RDCHRV(std::string_view NAME, char* text, int length) {
  Variable v = scalar(make(kTypeCharacter, NAME, ElementKind::kCharacter, text, 1, 1));
  v.length = length;
  return add(NAME, v);
}

// A vector is a matrix of one column: NJMAX is 1, NUSED serves as its only column count and there
// is no column counter.
bool Schema::READA(std::int32_t ITYPE, std::string_view NAME, std::int32_t* A, std::int32_t NIMAX,
                   std::int32_t& NUSED) {
  return add(NAME, counted(make(ITYPE, NAME, ElementKind::kInteger, A, NIMAX, 1), &NUSED, nullptr));
}
bool Schema::READA(std::int32_t ITYPE, std::string_view NAME, float* A, std::int32_t NIMAX,
                   std::int32_t& NUSED) {
  return add(NAME, counted(make(ITYPE, NAME, ElementKind::kReal, A, NIMAX, 1), &NUSED, nullptr));
}
bool Schema::READA(std::int32_t ITYPE, std::string_view NAME, bool* A, std::int32_t NIMAX,
                   std::int32_t& NUSED) {
  return add(NAME, counted(make(ITYPE, NAME, ElementKind::kLogical, A, NIMAX, 1), &NUSED, nullptr));
}
bool Schema::READA(std::int32_t ITYPE, std::string_view NAME, char* A, int length,
                   std::int32_t NIMAX, std::int32_t& NUSED) {
  Variable v = counted(make(ITYPE, NAME, ElementKind::kCharacter, A, NIMAX, 1), &NUSED, nullptr);
  v.length = length;
  return add(NAME, v);
}
bool Schema::RDDPA(std::string_view NAME, double* A, std::int32_t NIMAX, std::int32_t& NUSED) {
  Variable v = counted(make(kTypeDouble, NAME, ElementKind::kDouble, A, NIMAX, 1), &NUSED, nullptr);
  v.dp_family = true;
  return add(NAME, v);
}

// NI points to one count for each column, so it needs room for NJMAX counts, and NJ holds the
// columns in use. Elements are numbered down the columns: with NIMAX 4, row 2 of column 3 is
// element (3 - 1) * 4 + 2 = 10.
bool Schema::READD(std::int32_t ITYPE, std::string_view NAME, std::int32_t* A, std::int32_t NIMAX,
                   std::int32_t NJMAX, std::int32_t* NI, std::int32_t& NJ) {
  return add(NAME, counted(make(ITYPE, NAME, ElementKind::kInteger, A, NIMAX, NJMAX), NI, &NJ));
}
bool Schema::READD(std::int32_t ITYPE, std::string_view NAME, float* A, std::int32_t NIMAX,
                   std::int32_t NJMAX, std::int32_t* NI, std::int32_t& NJ) {
  return add(NAME, counted(make(ITYPE, NAME, ElementKind::kReal, A, NIMAX, NJMAX), NI, &NJ));
}
bool Schema::READD(std::int32_t ITYPE, std::string_view NAME, bool* A, std::int32_t NIMAX,
                   std::int32_t NJMAX, std::int32_t* NI, std::int32_t& NJ) {
  return add(NAME, counted(make(ITYPE, NAME, ElementKind::kLogical, A, NIMAX, NJMAX), NI, &NJ));
}
bool Schema::READD(std::int32_t ITYPE, std::string_view NAME, char* A, int length,
                   std::int32_t NIMAX, std::int32_t NJMAX, std::int32_t* NI, std::int32_t& NJ) {
  Variable v = counted(make(ITYPE, NAME, ElementKind::kCharacter, A, NIMAX, NJMAX), NI, &NJ);
  v.length = length;
  return add(NAME, v);
}
bool Schema::RDDPD(std::string_view NAME, double* A, std::int32_t NIMAX, std::int32_t NJMAX,
                   std::int32_t* NI, std::int32_t& NJ) {
  Variable v = counted(make(kTypeDouble, NAME, ElementKind::kDouble, A, NIMAX, NJMAX), NI, &NJ);
  v.dp_family = true;
  return add(NAME, v);
}

}  // namespace helixor

// The schema table, the declaration pass walker, and the group and variable
// declarations' side of every pass.
#include <algorithm>
#include <cstring>

#include "input/commander.h"
#include "input/names.h"
#include "input/passes.h"
#include "input/value_parser.h"
#include "support/fields.h"

namespace helixor {

void Name16::set(std::string_view text) {
  c.fill(' ');
  std::size_t n = std::min(text.size(), c.size());
  std::copy_n(text.begin(), n, c.begin());
}

std::string_view Name16::trimmed() const {
  std::string_view v = view();
  std::size_t end = v.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : v.substr(0, end + 1);
}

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

Variable counted(Variable v, std::int32_t* NI, std::int32_t* NJ) {
  v.NI = NI;
  v.NJ = NJ;
  return v;
}

}  // namespace

std::int32_t Schema::READC(std::string_view GNAME) {
  Group g;
  g.name.set(GNAME);
  g.number = static_cast<std::int32_t>(groups_.size()) + 1;
  g.first = static_cast<int>(variables_.size());
  groups_.push_back(g);
  return g.number;
}

bool Schema::add(std::string_view NAME, Variable v) {
  if (groups_.empty() || !valid_name(NAME) || v.data == nullptr || v.NIMAX < 1 || v.NJMAX < 1) {
    return false;
  }
  if (!v.scalar && v.NI == nullptr) return false;
  static constexpr std::int32_t kTypeOf[] = {kTypeCharacter, kTypeInteger, kTypeReal, kTypeLogical,
                                             kTypeDouble};
  if (v.ITYPE != kTypeOf[static_cast<int>(v.kind)]) return false;
  if (v.kind == ElementKind::kCharacter && v.length < 1) return false;
  v.group = groups_.back().number;
  variables_.push_back(v);
  groups_.back().count++;
  return true;
}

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
bool Schema::RDCHRV(std::string_view NAME, char* text, int length) {
  Variable v = scalar(make(kTypeCharacter, NAME, ElementKind::kCharacter, text, 1, 1));
  v.length = length;
  return add(NAME, v);
}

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

// ---- Default front end: no interactive modes ----

ModeStep Modes::main_menu(Commander&, std::int32_t&) { return ModeStep::kRun; }
ModeStep Modes::group_prompt(Commander&, std::int32_t&) { return ModeStep::kMainMenu; }
ModeStep Modes::variable_prompt(Commander&, std::int32_t&) { return ModeStep::kMainMenu; }
void Modes::finish_definitions(Commander&) {}
ReadcOutcome Modes::readc_mode(Commander&, const Group&, std::int32_t&) {
  return ReadcOutcome::kNext;
}
OfferOutcome Modes::nmtch_mode(Commander&, Variable&) { return OfferOutcome::kSkip; }

// ---- Commander: the client protocol and the declarations ----

Commander::Commander(Units& units, IoControl& io) : units_(units), io_(io) {
  LINE.fill(' ');
  ECHOED = true;  // there is no record to echo before the first one is read
}

InputOutcome Commander::run(Schema& schema, std::int32_t& NERR) {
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
    if (MODE < 1 || MODE > static_cast<std::int32_t>(groups.size())) {
      MODE = 0;
      continue;
    }
    const Group& g = groups[static_cast<std::size_t>(MODE - 1)];
    for (int k = 0; k < g.count; ++k) {
      if (READD(vars[static_cast<std::size_t>(g.first + k)]) == DeclOutcome::kBack) break;
    }
  }
}

ReadcOutcome Commander::READC(const Group& g, std::int32_t& MODE) {
  NGROUPS = std::max(NGROUPS, g.number);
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
  INDEXCK(*this, v);
  ICOL = NAMBEG + NAMLEN;
  if (!NMTCH(*this, v)) return DeclOutcome::kNext;
  // A variable offered by the menu modes takes its entry from the next
  // keyboard record, never from what is left of the previous one.
  if (front_end_pass(pass_)) ICOL = LAST + 1;
  parse_value_list(*this, v, ParseStart::kRead);
  return pass_ == Pass::kSequential ? DeclOutcome::kNext : DeclOutcome::kBack;
}

}  // namespace helixor

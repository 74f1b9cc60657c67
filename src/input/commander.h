// The input commander: a client declares its input variables by name, type
// and dimensions in named groups (a Schema, built once), and the commander
// reads them from INPUT and the keyboard, lists them, offers them in menus and
// writes their definitions.
//
// The schema is a table walked once per declaration pass. Each pass visits
// the group declarations in order and then the variables of the current
// group, exactly as a routine with one call per declaration would: a group or
// variable whose name equals the current input name takes the input, in a
// listing pass every declaration lists itself, and so on. The order of the
// declarations is the order of every listing, menu and definitions file.
//
// What a pass is for is one value, Pass; what a group or variable
// declaration does in it is chosen by a small handler per pass (passes.h).
// Commander holds the pieces of state that the record reader, the value
// parser, the name scan, the pass handlers and the menus all work on: the
// record and its scan position, the current name, the error counts, the
// units, the current group and the walks over the groups
// (commander_state.h). Each piece keeps its fields private and changes
// them only through its own named operations, so that what a pass may do to
// them is read from the calls it makes. READX keeps its own state
// (ReadxState), the user-choice menus theirs (in the front end) and the MENU
// listing its row.
//
// The interactive front end (main menu, sequential and user-choice modes,
// definitions file) plugs in through the Modes interface: Commander calls it
// at the points where those modes act, and its defaults do nothing, so the
// file-driven core works without it.
#ifndef HELIXOR_INPUT_COMMANDER_H_
#define HELIXOR_INPUT_COMMANDER_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/commander_state.h"
#include "input/definitions.h"
#include "support/io_control.h"
#include "support/units.h"

namespace helixor {

// Type codes of declared variables. A negative code marks one of the
// commander's own control variables; its absolute value is the type.
inline constexpr std::int32_t kTypeCharacter = 0;
inline constexpr std::int32_t kTypeInteger = 1;
inline constexpr std::int32_t kTypeReal = 2;  // stored as a 32-bit float
inline constexpr std::int32_t kTypeLogical = 3;
inline constexpr std::int32_t kTypeDouble = 4;

// The 16-character type names used by the size listing, indexed by type code.
inline constexpr std::array<std::string_view, 5> kTypeNames = {
    "CHARACTER       ", "INTEGER         ", "REAL            ", "LOGICAL         ",
    "DOUBLE PRECISION"};

// Input errors after which the commander reads no more input: the run then
// ends with its input-error message, and OUTPUT stays bounded.
inline constexpr std::int32_t kMaxInputErrors = 100;

// The storage element kinds a variable can have.
enum class ElementKind {
  kCharacter,  // fixed-length text of `length` characters per element
  kInteger,    // std::int32_t
  kReal,       // float (32-bit REAL)
  kLogical,    // bool
  kDouble,     // double
};

// One declared variable: a typed reference into the client's storage plus
// references to the client's counts. Element (i, j) is data[(j-1)*NIMAX + i-1].
struct Variable {
  std::int32_t ITYPE = kTypeInteger;
  Name16 NAME;
  ElementKind kind = ElementKind::kInteger;
  void* data = nullptr;
  int length = 0;  // characters per element (CHARACTER only)
  std::int32_t NIMAX = 1;
  std::int32_t NJMAX = 1;
  std::int32_t* NI = nullptr;  // NJMAX counts (client's), or own_ni for scalars
  std::int32_t* NJ = nullptr;  // client's column count, or own_nj for scalars
  bool scalar = false;         // counts are private and reset to 1 on every pass
  bool dp_family = false;      // declared by RDDPV/RDDPA/RDDPD: capital messages, no quotes
  std::int32_t own_ni = 1;
  std::int32_t own_nj = 1;
  std::int32_t group = 0;  // number of the group that declares it

  std::int32_t type() const { return ITYPE < 0 ? -ITYPE : ITYPE; }
  std::int32_t capacity() const { return NIMAX * NJMAX; }
  // Element access by 1-based position k = (j-1)*NIMAX + i (k in 1..capacity).
  std::int32_t& int_at(int k) const { return static_cast<std::int32_t*>(data)[k - 1]; }
  float& real_at(int k) const { return static_cast<float*>(data)[k - 1]; }
  bool& logical_at(int k) const { return static_cast<bool*>(data)[k - 1]; }
  double& double_at(int k) const { return static_cast<double*>(data)[k - 1]; }
  char* text_at(int k) const {
    return static_cast<char*>(data) + static_cast<std::ptrdiff_t>(k - 1) * length;
  }
  // Copies element `from` to element `to` (both 1-based positions).
  void copy_element(int from, int to) const;
};

// One group declaration: its name, its number (1, 2, ... in declaration
// order) and the range of its variables in Schema::variables().
struct Group {
  Name16 name;
  std::int32_t number = 0;
  int first = 0;
  int count = 0;
};

// The client's schema: one group declaration followed by the declarations of
// its variables, in order. Built once before the commander runs; the
// referenced storage and counts must outlive the commander's use of it.
//
// Every declaration returns false (and declares nothing) when it is
// malformed: no group declared yet, an empty or longer than 16-character name,
// NIMAX or NJMAX below 1, a null reference, or an ITYPE that does not match
// the storage type (READD-family INTEGER and LOGICAL storage needs ITYPE 1 and
// 3, REAL 2, CHARACTER 0; a negative ITYPE is reserved for the commander).
class Schema {
 public:
  // Declares the next group; returns its number.
  std::int32_t READC(std::string_view GNAME);

  // Scalars: the counts are private, always 1.
  bool READV(std::int32_t ITYPE, std::string_view NAME, std::int32_t& V);
  bool READV(std::int32_t ITYPE, std::string_view NAME, float& V);
  bool READV(std::int32_t ITYPE, std::string_view NAME, bool& V);
  bool RDDPV(std::string_view NAME, double& V);
  // A single character variable of `length` characters.
  bool RDCHRV(std::string_view NAME, char* text, int length);

  // Vectors: NUSED is the client's count of stored values.
  bool READA(std::int32_t ITYPE, std::string_view NAME, std::int32_t* A, std::int32_t NIMAX,
             std::int32_t& NUSED);
  bool READA(std::int32_t ITYPE, std::string_view NAME, float* A, std::int32_t NIMAX,
             std::int32_t& NUSED);
  bool READA(std::int32_t ITYPE, std::string_view NAME, bool* A, std::int32_t NIMAX,
             std::int32_t& NUSED);
  // CHARACTER vector: each element holds `length` characters.
  bool READA(std::int32_t ITYPE, std::string_view NAME, char* A, int length, std::int32_t NIMAX,
             std::int32_t& NUSED);
  bool RDDPA(std::string_view NAME, double* A, std::int32_t NIMAX, std::int32_t& NUSED);

  // Matrices (NIMAX rows, NJMAX columns, column by column); NI holds NJMAX
  // column counts, NJ the number of columns in use.
  bool READD(std::int32_t ITYPE, std::string_view NAME, std::int32_t* A, std::int32_t NIMAX,
             std::int32_t NJMAX, std::int32_t* NI, std::int32_t& NJ);
  bool READD(std::int32_t ITYPE, std::string_view NAME, float* A, std::int32_t NIMAX,
             std::int32_t NJMAX, std::int32_t* NI, std::int32_t& NJ);
  bool READD(std::int32_t ITYPE, std::string_view NAME, bool* A, std::int32_t NIMAX,
             std::int32_t NJMAX, std::int32_t* NI, std::int32_t& NJ);
  // CHARACTER matrix: each element holds `length` characters.
  bool READD(std::int32_t ITYPE, std::string_view NAME, char* A, int length, std::int32_t NIMAX,
             std::int32_t NJMAX, std::int32_t* NI, std::int32_t& NJ);
  bool RDDPD(std::string_view NAME, double* A, std::int32_t NIMAX, std::int32_t NJMAX,
             std::int32_t* NI, std::int32_t& NJ);

  const std::vector<Group>& groups() const { return groups_; }
  std::vector<Variable>& variables() { return variables_; }
  const std::vector<Variable>& variables() const { return variables_; }

 private:
  bool add(std::string_view NAME, Variable v);

  std::vector<Group> groups_;
  std::vector<Variable> variables_;
};

// How READX ends (what the walker does next).
enum class ReadxOutcome {
  kPass,   // run a declaration pass now
  kRun,    // inputs complete: start the program (NERR holds the error count)
  kQuit,   // the user ends the run
  kEnded,  // keyboard input ended before the run was asked for (NERR holds
           // the error count)
};

// How a group declaration ends.
enum class ReadcOutcome {
  kNext,      // go on with the next group declaration
  kDispatch,  // go to the variables of group MODE now
  kBack,      // return to READX now
};

// How a variable declaration ends.
enum class DeclOutcome {
  kNext,  // go on with the next declaration
  kBack,  // return to READX now
};

// How the whole input ends.
enum class InputOutcome {
  kRun,    // inputs complete: start the program; NERR is the input error count
  kQuit,   // the user quit the run from the commander
  kEnded,  // keyboard input ended in the commander: the run was not asked
           // for; NERR is the input error count
};

// What READX does after an interactive step of the front end.
enum class ModeStep {
  kPass,      // return for a declaration pass (the step has set up its mode)
  kMainMenu,  // go to the main-menu decision
  kRun,       // take the run exit
  kQuit,      // take the quit exit (the user's choice)
  kEnded,     // keyboard input has ended: leave the commander without a run
};

// What a variable declaration does after the front end has seen it in the
// sequential, user-choice or definitions passes.
enum class OfferOutcome {
  kRead,  // the variable was offered: read its values from the keyboard
  kSkip,  // nothing to read: return normally
};

// The listing commands' passes.
enum class Listing { kMenu, kValu, kDump, kSize };

// What a declaration pass is for: exactly one at a time. The predicates
// below answer the questions the declarations and READX ask of it.
enum class Pass {
  kInput,          // free input: each declaration compares its name with the input name
  kMenu,           // MENU (and a group just made current at the console): names listed
  kValu,           // VALU: the current group's values listed
  kDump,           // DUMP: every group's values, one group a pass
  kSize,           // SIZE: the current group's dimensions listed
  kSequential,     // main menu option 2 or IDEF: every group offered in turn
  kChooseGroup,    // user choice: the numbered menu of groups
  kVariableMenu,   // user choice: the numbered menu of the chosen group's variables
  kVariableEntry,  // user choice: the chosen variable is offered and read
  kDefinitions,    // INPUT.DEF: each group writes its definitions in turn
};

// The front end's passes: the declarations hand themselves to the menu modes.
constexpr bool front_end_pass(Pass p) {
  return p == Pass::kSequential || p == Pass::kChooseGroup || p == Pass::kVariableMenu ||
         p == Pass::kVariableEntry || p == Pass::kDefinitions;
}
// Entries are typed at the menus' prompts, one keyboard record each.
constexpr bool entry_at_menus(Pass p) { return front_end_pass(p) && p != Pass::kDefinitions; }
// A menu pass: the declarations list their names.
constexpr bool menu_pass(Pass p) {
  return p == Pass::kMenu || p == Pass::kChooseGroup || p == Pass::kVariableMenu;
}
// A value listing (VALU and DUMP).
constexpr bool value_listing(Pass p) { return p == Pass::kValu || p == Pass::kDump; }
// Groups visited one a pass (the sequential walk and DUMP).
constexpr bool walks_groups(Pass p) { return p == Pass::kSequential || p == Pass::kDump; }
// User choice, at either menu.
constexpr bool user_choice(Pass p) {
  return p == Pass::kChooseGroup || p == Pass::kVariableMenu || p == Pass::kVariableEntry;
}
// User choice with a group chosen.
constexpr bool variable_chosen(Pass p) {
  return p == Pass::kVariableMenu || p == Pass::kVariableEntry;
}

class Commander;

// A row of up to four names collected for a menu listing.
class MenuRow {
 public:
  const std::array<Name16, 4>& names() const { return names_; }
  std::int32_t count() const { return count_; }
  // Adds a name to a row that is not full; true when the row is now full.
  bool add(const Name16& name) {
    names_[static_cast<std::size_t>(count_)] = name;
    count_ += 1;
    return count_ == static_cast<std::int32_t>(names_.size());
  }
  void clear() {
    for (Name16& n : names_) n.clear();
    count_ = 0;
  }

 private:
  std::array<Name16, 4> names_{};
  std::int32_t count_ = 0;
};

// READX's own state between its entries.
struct ReadxState {
  bool INITED = false;        // the first entry has taken the program's units
  std::int32_t KBDMSG = 0;    // 0: announce keyboard input at the next entry
  bool EXTRAPASS = false;     // the one extra pass for the current name has been run
  std::int32_t DUMPMODE = 0;  // group current before a DUMP, restored after it
  Name16 DUMPGROUP16;         // its name
};

// The interactive front end. Every hook has a default that does nothing, so
// the commander runs on files alone; the front end overrides them. A hook
// that reads the keyboard must end its questions when keyboard input has
// ended for good (Units::keyboard_ended()): answer kEnded (or kRun where the
// user had already asked for the run).
class Modes {
 public:
  virtual ~Modes() = default;

  // The main menu, shown when the input and echo units are the keyboard and
  // the console. kPass after options 2 to 5 have set up their mode.
  virtual ModeStep main_menu(Commander& c, std::int32_t& MODE);
  // User-choice mode, end of the group menu pass: the group prompt.
  virtual ModeStep group_prompt(Commander& c, std::int32_t& MODE);
  // User-choice mode, end of the variable menu pass: the variable prompt.
  virtual ModeStep variable_prompt(Commander& c, std::int32_t& MODE);
  // The definitions file is complete (no group had the next index).
  virtual void finish_definitions(Commander& c);
  // A group declaration in a front-end pass (sequential, user-choice or
  // definitions).
  virtual ReadcOutcome readc_mode(Commander& c, const Group& g, std::int32_t& MODE);
  // A variable declaration of the current group in a sequential,
  // user-choice or definitions pass.
  virtual OfferOutcome nmtch_mode(Commander& c, Variable& v);
};

// A file of inputs the commander wrote (or tried to write).
struct SaveResult {
  bool written = false;
  std::string name;    // the file name
  std::string reason;  // why it was not written
};

// The commander state for the run and the operations on it.
class Commander {
 public:
  // io supplies the program's units (IIN, IOUT, ICON) and receives NPRINT.
  Commander(Units& units, IoControl& io);
  Commander(const Commander&) = delete;
  Commander& operator=(const Commander&) = delete;

  // Installs the interactive front end (kept by reference).
  void set_modes(Modes& modes) { modes_ = &modes; }
  // Back to the file-only front end (when the installed one goes away).
  void reset_modes() { modes_ = &default_modes_; }

  // Runs the client protocol over the schema until the input asks for the
  // run or the user quits: READX, then the group declarations, then the
  // variables of the current group, again and again. NERR receives the input
  // error count on kRun.
  InputOutcome run(Schema& schema, std::int32_t& NERR);

  // The top of the commander: decides what the next pass is for.
  ReadxOutcome READX(std::int32_t& NERR, std::int32_t& MODE);
  // One group declaration of a pass.
  ReadcOutcome READC(const Group& g, std::int32_t& MODE);
  // One variable declaration of a pass (READV ... RDDPD, RDCHRV).
  DeclOutcome READD(Variable& v);

  // Switches to keyboard input with console echo and returns the commander
  // to a clean scanning state (used by the menu modes and listing commands).
  void switch_to_interactive();
  // Starts a MENU, VALU, DUMP or SIZE pass (clears the screen, switches to
  // interactive input). VALU and SIZE need a current group: without one they
  // report the error and skip, and return false.
  bool start_listing(Listing kind);

  // The pass the next declarations serve.
  Pass pass() const { return pass_; }
  void set_pass(Pass pass) { pass_ = pass; }

  Units& units() { return units_; }
  IoControl& io() { return io_; }
  Modes& modes() { return *modes_; }

  // Errors of the current record count for the run when it came from a file
  // (the input is about to leave it); at the keyboard they are dropped.
  void settle_errors();

  // The title line of the client's INPUT, written first by a save.
  void set_title(std::string_view title) { title_ = std::string(title); }
  // Writes the current values of every declared variable as an INPUT file
  // named file in the units' directory (only while run() is under way).
  // Returns false, with the reason, when the file could not be written.
  bool save_inputs(std::string_view file, std::string& reason);
  // A record with something on it was typed at the keyboard as input.
  void note_typed() { typed_ = true; }
  bool typed() const { return typed_; }
  // The typed inputs kept at the end of the input, when anything was typed
  // (the client writes them; the driver names the file at the end).
  std::optional<SaveResult> typed_save;
  // Every save of the current inputs asked for (SAVE, menu option 6).
  std::vector<SaveResult> saves;

  // ---- Commander state (shared by every operation of the commander) ----
  InputRecord rec;       // the current record and the scan position in it
  CurrentName name;      // the current input name
  InputErrors errors;    // of the current record and of the run
  CommanderUnits files;  // input, output and echo units, requests, LRECRD
  CurrentGroup group;    // the current group
  GroupWalk walk;        // the sequential, DUMP and definitions walks over the groups

  MenuRow menu_row;  // the MENU listing's row being collected

  // Definitions writer: IDEFON, the definitions unit, the line counter and
  // the missing count.
  DefinitionsWriter defs;

 private:
  friend class Readx;

  Units& units_;
  IoControl& io_;
  ReadxState readx_;
  Modes default_modes_;
  Modes* modes_ = &default_modes_;
  Pass pass_ = Pass::kInput;
  const Schema* schema_ = nullptr;  // the schema run() walks
  std::string title_;
  bool typed_ = false;
};

}  // namespace helixor

#endif  // HELIXOR_INPUT_COMMANDER_H_

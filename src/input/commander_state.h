// The pieces of the commander's state, each with the one set of operations
// that may change it: the input errors, the units the commander reads and
// writes, the current record and its scan position, the current input name,
// the current group and the walk over the groups. The record reader, the
// value parser, READX, the pass handlers and the menus all work on these
// pieces, and each piece says in its operations what they may do to it.
#ifndef HELIXOR_INPUT_COMMANDER_STATE_H_
#define HELIXOR_INPUT_COMMANDER_STATE_H_

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "support/units.h"

namespace helixor {

// Longest record the commander reads (and the largest LRECRD).
inline constexpr int kMaxRecord = 127;

// A name of up to 16 characters, blank-padded; compared character for
// character, case-sensitive.
struct Name16 {
  std::array<char, 16> c{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                         ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

  // Copies the first 16 characters of text, blank-padding the rest.
  void set(std::string_view text);
  void clear() { c.fill(' '); }
  std::string_view view() const { return std::string_view(c.data(), c.size()); }
  // The name without its trailing blanks.
  std::string_view trimmed() const;
  friend bool operator==(const Name16& a, const Name16& b) { return a.c == b.c; }
};

// The input errors: those of the current record (NERREC), those counted for
// the run (NERTOT), and whether reading has ended for good (STOPPED: too
// many input errors, a record too long or too much input; the commander
// then takes the run exit with the errors).
class InputErrors {
 public:
  std::int32_t NERREC() const { return NERREC_; }
  std::int32_t NERTOT() const { return NERTOT_; }
  bool STOPPED() const { return STOPPED_; }

  // One error of the current record.
  void count() { NERREC_ += 1; }
  // An error that ends the reading: it counts for the run at once, even at
  // the keyboard.
  void count_for_run() { NERTOT_ += 1; }
  // The input leaves the current record: its errors count for the run when
  // for_run (a file), and are dropped otherwise (the keyboard, where the
  // user simply types the entry again).
  void settle(bool for_run) {
    if (for_run) NERTOT_ += NERREC_;
    NERREC_ = 0;
  }
  void stop() { STOPPED_ = true; }

 private:
  std::int32_t NERREC_ = 0;
  std::int32_t NERTOT_ = 0;
  bool STOPPED_ = false;
};

// The commander's units: the input unit (IUNIT), the output unit that
// receives the echo of the records (OUNIT), the echo unit of diagnostics and
// listings (EUNIT), the output and echo units requested by WRITE= and ECHO=
// (taken at the next record), and the record length LRECRD.
class CommanderUnits {
 public:
  std::int32_t IUNIT() const { return IUNIT_; }
  std::int32_t OUNIT() const { return OUNIT_; }
  std::int32_t EUNIT() const { return EUNIT_; }
  std::int32_t WUNIT_REQ() const { return WUNIT_REQ_; }
  std::int32_t EUNIT_REQ() const { return EUNIT_REQ_; }
  std::int32_t LRECRD() const { return LRECRD_; }
  bool keyboard_input() const { return IUNIT_ == Units::kKeyboard; }
  // Keyboard input with its diagnostics on the console.
  bool at_console() const { return EUNIT_ == Units::kConsole && IUNIT_ == Units::kKeyboard; }

  // The program's units at the first entry: input from IIN, records echoed
  // to IOUT, diagnostics on the console for keyboard input and on IOUT for
  // a file.
  void start(std::int32_t IIN, std::int32_t IOUT) {
    IUNIT_ = IIN;
    OUNIT_ = IOUT;
    EUNIT_ = IUNIT_ == Units::kKeyboard ? Units::kConsole : OUNIT_;
    WUNIT_REQ_ = OUNIT_;
    EUNIT_REQ_ = EUNIT_;
  }
  // Input from the keyboard, diagnostics on the console from now on.
  void to_keyboard() {
    IUNIT_ = Units::kKeyboard;
    EUNIT_ = Units::kConsole;
    EUNIT_REQ_ = Units::kConsole;
  }
  // READ=: input from unit (the keyboard brings the console echo with it).
  void read_from(std::int32_t unit) {
    if (unit == Units::kKeyboard) {
      to_keyboard();
    } else {
      IUNIT_ = unit;
    }
  }
  void request_write(std::int32_t unit) { WUNIT_REQ_ = unit; }
  void request_echo(std::int32_t unit) { EUNIT_REQ_ = unit; }
  // Withdraws the requests: the output and echo units stay as they are.
  void withdraw_requests() {
    WUNIT_REQ_ = OUNIT_;
    EUNIT_REQ_ = EUNIT_;
  }
  // At a new record: the requested units become the output and echo units.
  void take_requests() {
    OUNIT_ = WUNIT_REQ_;
    EUNIT_ = EUNIT_REQ_;
  }
  // Records are echoed to unit from now on (a front end that starts its
  // own echo).
  void set_output(std::int32_t unit) { OUNIT_ = unit; }
  void set_LRECRD(std::int32_t length) { LRECRD_ = length; }

 private:
  std::int32_t IUNIT_ = 0;
  std::int32_t OUNIT_ = 0;
  std::int32_t EUNIT_ = 0;
  std::int32_t WUNIT_REQ_ = 0;
  std::int32_t EUNIT_REQ_ = 0;
  std::int32_t LRECRD_ = kMaxRecord;
};

// How the last value list ended: where the name scan looks next.
enum class NewName {
  kSkipRecord,  // the rest of the record is ignored: the next name is on a later record
  kAtColumn,    // a new name begins at ICOL
  kInputEnded,  // the input has ended
};

// The current record LINE (columns 1..LAST, blank beyond) and the scan
// position ICOL in it, how the last value list left the scan (NEWNAM), and
// whether the record has been echoed to the output unit.
class InputRecord {
 public:
  InputRecord() { LINE_.fill(' '); }

  // Character at a 1-based column; blank outside 1..kMaxRecord.
  char at(int column) const {
    return column >= 1 && column <= kMaxRecord ? LINE_[static_cast<std::size_t>(column)] : ' ';
  }
  // LINE(1..LAST).
  std::string_view text() const { return columns(1, LAST_); }
  // The n columns from first on.
  std::string_view columns(int first, int n) const {
    return std::string_view(LINE_.data() + first, static_cast<std::size_t>(n > 0 ? n : 0));
  }
  std::int32_t LAST() const { return LAST_; }
  std::int32_t ICOL() const { return ICOL_; }
  // The scan has passed the last non-blank column.
  bool exhausted() const { return ICOL_ > LAST_; }
  NewName NEWNAM() const { return NEWNAM_; }
  bool ECHOED() const { return ECHOED_; }

  // ---- The scan position ----
  void advance() { ICOL_ += 1; }
  void move_to(std::int32_t column) { ICOL_ = column; }
  // Past the end of the record: nothing more of it is scanned.
  void skip_rest() { ICOL_ = LAST_ + 1; }
  void set_NEWNAM(NewName how) { NEWNAM_ = how; }

  // ---- The record reader ----
  // Takes the first `length` characters of text as the new record, not yet
  // echoed, and finds its last non-blank column.
  void load(std::string_view text, int length) {
    LINE_.fill(' ');
    const int n = std::min(static_cast<int>(text.size()), length);
    std::copy_n(text.begin(), n, LINE_.begin() + 1);
    ECHOED_ = false;
    LAST_ = 0;
    for (int col = n; col >= 1; --col) {
      if (LINE_[static_cast<std::size_t>(col)] != ' ') {
        LAST_ = col;
        break;
      }
    }
  }
  // Column 1 is the carriage-control column of the echo: a record that
  // starts in it moves one column right while it fits in `length`.
  void keep_column_one_blank(int length) {
    if (LINE_[1] == ' ' || LAST_ >= length) return;
    std::copy_backward(LINE_.begin() + 1, LINE_.begin() + 1 + LAST_, LINE_.begin() + 2 + LAST_);
    LINE_[1] = ' ';
    LAST_ += 1;
  }
  // The scan starts at column 1.
  void rewind() { ICOL_ = 1; }
  // The input unit ended: no record is left to scan.
  void end_of_input() {
    LAST_ = 0;
    ICOL_ = 1;
    NEWNAM_ = NewName::kInputEnded;
  }
  // The record is left unscanned and needs no echo (the input moves to the
  // keyboard).
  void forget() {
    LAST_ = 0;
    NEWNAM_ = NewName::kSkipRecord;
    ECHOED_ = true;
  }
  void mark_echoed() { ECHOED_ = true; }

 private:
  std::array<char, kMaxRecord + 1> LINE_{};  // columns 1..127; LINE_[0] unused
  std::int32_t LAST_ = 0;
  std::int32_t ICOL_ = 0;
  NewName NEWNAM_ = NewName::kSkipRecord;
  bool ECHOED_ = true;  // there is no record to echo before the first one is read
};

// The current input name NAME16, its first column NAMBEG and length NAMLEN
// in the record, whether a declaration or a reserved name has recognised it
// (FOUND), and whether a variable declaration compared it in this pass
// (COMPARED).
class CurrentName {
 public:
  const Name16& NAME16() const { return NAME16_; }
  std::int32_t NAMBEG() const { return NAMBEG_; }
  // The column just after the name, where its value list begins.
  std::int32_t end() const { return NAMBEG_ + NAMLEN_; }
  bool FOUND() const { return FOUND_; }
  bool COMPARED() const { return COMPARED_; }

  // The scan looks for a new name: none is known or recognised yet.
  void begin_scan() {
    NAME16_.clear();
    FOUND_ = false;
    NAMLEN_ = 0;
  }
  // The name's place in the record.
  void place(std::int32_t first, std::int32_t length) {
    NAMBEG_ = first;
    NAMLEN_ = length;
  }
  // No name in the record: the next one is searched from column 1.
  void reset_place() { place(1, 0); }
  void set(const Name16& name) { NAME16_ = name; }
  void set(std::string_view text) { NAME16_.set(text); }
  void clear() { NAME16_.clear(); }
  void mark_found() { FOUND_ = true; }
  void start_comparing() { COMPARED_ = false; }
  void mark_compared() { COMPARED_ = true; }

 private:
  Name16 NAME16_;
  std::int32_t NAMBEG_ = 0;
  std::int32_t NAMLEN_ = 0;
  bool FOUND_ = false;
  bool COMPARED_ = false;
};

// The current group: its number CURGRP (0 none) and its name GROUP16.
class CurrentGroup {
 public:
  std::int32_t CURGRP() const { return CURGRP_; }
  const Name16& GROUP16() const { return GROUP16_; }
  bool any() const { return CURGRP_ > 0; }

  void make_current(std::int32_t number, const Name16& name) {
    CURGRP_ = number;
    GROUP16_ = name;
  }
  void clear() { make_current(0, Name16{}); }

 private:
  std::int32_t CURGRP_ = 0;
  Name16 GROUP16_;
};

// The walks over the groups: NGROUPS, the highest group number the passes
// have seen; WALKGRP, the group the sequential walk or DUMP visits in the
// next pass; DEFGROUP, the group whose definitions the next definitions
// pass writes.
class GroupWalk {
 public:
  std::int32_t NGROUPS() const { return NGROUPS_; }
  std::int32_t WALKGRP() const { return WALKGRP_; }
  std::int32_t DEFGROUP() const { return DEFGROUP_; }
  // Groups remain to be visited.
  bool more() const { return WALKGRP_ <= NGROUPS_; }

  // A pass saw the group declaration `number`.
  void see(std::int32_t number) { NGROUPS_ = std::max(NGROUPS_, number); }
  void start() { WALKGRP_ = 1; }
  void next() { WALKGRP_ += 1; }
  // Ends the walk early: no group has this number.
  void end_after(std::int32_t past_last) { WALKGRP_ = past_last; }
  void start_definitions() { DEFGROUP_ = 1; }
  void next_definitions() { DEFGROUP_ += 1; }

 private:
  std::int32_t NGROUPS_ = 0;
  std::int32_t WALKGRP_ = 0;
  std::int32_t DEFGROUP_ = 0;
};

}  // namespace helixor

#endif  // HELIXOR_INPUT_COMMANDER_STATE_H_

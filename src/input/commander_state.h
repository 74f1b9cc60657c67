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
  bool blank() const { return trimmed().empty(); }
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

}  // namespace helixor

#endif  // HELIXOR_INPUT_COMMANDER_STATE_H_

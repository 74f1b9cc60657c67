/*
 * Brings the next input record into the commander's current record and writes the diagnostics that
 * point into it. ICREAD first settles the errors of the previous record and takes unit requests,
 * then reads until a record is accepted or the input ends, and echoes what it accepted. The echo
 * goes through ICPRNT, whose mark on the record keeps a second call from printing it again.
 * report_at and capitals_hint read the record as it stands, so their columns are those of the
 * record after ICREAD has prepared it.
 */
#include "input/record_reader.h"

#include <algorithm>
#include <string>

#include "support/fields.h"

namespace helixor {

namespace {

bool interactive_entry(const Commander& c) { return entry_at_menus(c.pass()); }

// Ends the reading of input for the run with message, on the output unit
// and, when different, the echo unit.
void stop_reading(Commander& c, const std::string& message) {
  Units& units = c.units();
  units.write(c.files.OUNIT(), " ");
  units.write(c.files.OUNIT(), message);
  units.write(c.files.OUNIT(), " ");
  if (c.files.EUNIT() != c.files.OUNIT()) {
    units.write(c.files.EUNIT(), " ");
    units.write(c.files.EUNIT(), message);
    units.write(c.files.EUNIT(), " ");
  }
  // ICREAD tests STOPPED before it reads, so from here on it takes the end of input without
  // touching the unit.
  c.errors.stop();
}

}  // namespace

void ICPRNT(Commander& c) {
  // With output unit 0 the record stays unmarked, so a later call can still echo it once a unit is
  // set.
  if (c.rec.ECHOED() || c.files.OUNIT() == 0) return;
  c.units().write(c.files.OUNIT(), c.rec.text());
  c.rec.mark_echoed();
}

RecordStatus ICREAD(Commander& c) {
  // Errors of the previous record count for a file; at the keyboard the user
  // simply types the entry again.
  if (c.files.keyboard_input() && c.errors.NERREC() > 0) {
    c.errors.settle(false);
  } else {
    c.errors.settle(true);
    ICPRNT(c);
  }
  // Taken after the echo above, so the previous record still goes to the output unit in force
  // before the request.
  c.files.take_requests();

  Units& units = c.units();
  // A record length of 0 or less reads one column, and one above kMaxRecord is held to it.
  const int len = std::clamp(c.files.LRECRD(), 1, kMaxRecord);
  std::string text;
  for (;;) {
    // The STOPPED test keeps this message from being repeated on later calls; once stopped, the
    // same turn goes on to kEnd.
    if (!c.errors.STOPPED() && c.errors.NERTOT() >= kMaxInputErrors) {
      stop_reading(c, " *** TOO MANY INPUT ERRORS (" + std::to_string(c.errors.NERTOT()) +
                          "): READING OF INPUT STOPPED ***");
    }
    ReadStatus status = c.errors.STOPPED()
                            ? ReadStatus::kEnd
                            : units.read(c.files.IUNIT(), text, static_cast<std::size_t>(len));
    if (status == ReadStatus::kError) {
      std::string message = Line(" *** INPUT FILE ERROR: UNIT")
                                .i(c.files.IUNIT(), 3)
                                .a("  FILE BAD, MISSING OR CLOSED")
                                .str();
      auto report = [&](int unit) {
        units.write(unit, " ");
        units.write(unit, " ");
        units.write(unit, message);
        units.write(unit, " ");
      };
      report(c.files.OUNIT());
      if (c.files.EUNIT() != c.files.OUNIT()) report(c.files.EUNIT());
      units.close(c.files.IUNIT());
    }
    if (status == ReadStatus::kTooLong || status == ReadStatus::kTooMuch) {
      // An input error that ends the reading: counted even at the keyboard.
      c.errors.count_for_run();
      stop_reading(c, Units::limit_message(status, c.files.IUNIT()));
      if (c.files.IUNIT() != Units::kKeyboard) units.close(c.files.IUNIT());
    }
    // Bad units and exceeded limits have been reported by now, so callers see each of these as a
    // plain end of input.
    if (status != ReadStatus::kOk) {
      c.rec.end_of_input();
      c.name.reset_place();
      return RecordStatus::kEnd;
    }
    c.rec.load(text, len);
    // A blank record from a file goes round the loop without an echo; at the menus it is an
    // answer.
    if (c.rec.LAST() > 0 || interactive_entry(c)) break;
  }
  if (c.files.keyboard_input() && c.rec.LAST() > 0) c.note_typed();
  c.rec.keep_column_one_blank(len);
  ICPRNT(c);
  if (units.last_read_cut()) {
    // A value beyond the record length would otherwise vanish unnoticed.
    units.write(c.files.EUNIT(), Line(" *** WARNING.. CHARACTERS BEYOND THE RECORD LENGTH (LRECRD=")
                                     .i(len, 3)
                                     .a(") IGNORED IN THE RECORD ABOVE")
                                     .str());
  }
  c.rec.rewind();
  c.errors.settle(false);
  return RecordStatus::kOk;
}

std::string capitals_hint(const Commander& c, int column) {
  auto lower = [](char ch) { return ch >= 'a' && ch <= 'z'; };
  auto in_word = [&](char ch) {
    return lower(ch) || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
  };
  const int last = c.rec.LAST();
  // The hint needs a lower-case start of a word: for " diam=60" column 2 gives DIAM, stopping at
  // the equals sign, while column 3 gives nothing.
  if (column < 1 || column > last || !lower(c.rec.at(column))) return "";
  if (column > 1 && in_word(c.rec.at(column - 1))) return "";
  std::string typed;
  for (int k = column; k <= last && in_word(c.rec.at(k)) && typed.size() < 16; ++k) {
    typed.push_back(c.rec.at(k));
  }
  std::string upper = typed;
  for (char& ch : upper) {
    if (lower(ch)) ch = static_cast<char>(ch - 'a' + 'A');
  }
  return "Names and commands are in capitals: write " + upper + ", not " + typed + ".";
}

void report_at(Commander& c, int column, std::string_view message, std::string_view plain) {
  Units& units = c.units();
  if (c.files.OUNIT() != c.files.EUNIT()) units.write(c.files.EUNIT(), c.rec.text());
  // The marker is as long as the caret's column: 5 gives a blank, three underscores and the caret.
  // Below 2 the blank and the caret would share one character; the upper bound allows a caret just
  // after a full record.
  const int caret = std::clamp(column, 2, kMaxRecord + 1);
  std::string marker(static_cast<std::size_t>(caret), '_');
  marker.front() = ' ';
  marker.back() = '^';
  units.write(c.files.EUNIT(), marker);
  std::string line = " ";
  line.append(message);
  units.write(c.files.EUNIT(), line);
  if (!plain.empty()) {
    std::string words = " ";
    words.append(plain);
    units.write(c.files.EUNIT(), words);
  }
  units.write(c.files.EUNIT(), " ");
}

}  // namespace helixor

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
  units.write(c.OUNIT, " ");
  units.write(c.OUNIT, message);
  units.write(c.OUNIT, " ");
  if (c.EUNIT != c.OUNIT) {
    units.write(c.EUNIT, " ");
    units.write(c.EUNIT, message);
    units.write(c.EUNIT, " ");
  }
  c.STOPPED = true;
}

}  // namespace

void ICPRNT(Commander& c) {
  if (c.ECHOED || c.OUNIT == 0) return;
  c.units().write(c.OUNIT, c.record());
  c.ECHOED = true;
}

RecordStatus ICREAD(Commander& c) {
  // Errors of the previous record count for a file; at the keyboard the user
  // simply types the entry again.
  if (c.IUNIT == Units::kKeyboard && c.NERREC > 0) {
    c.NERREC = 0;
  } else {
    c.NERTOT += c.NERREC;
    c.NERREC = 0;
    ICPRNT(c);
  }
  c.OUNIT = c.WUNIT_REQ;
  c.EUNIT = c.EUNIT_REQ;

  Units& units = c.units();
  const int len = std::clamp(c.LRECRD, 1, kMaxRecord);
  std::string text;
  for (;;) {
    if (!c.STOPPED && c.NERTOT >= kMaxInputErrors) {
      stop_reading(c, " *** TOO MANY INPUT ERRORS (" + std::to_string(c.NERTOT) +
                          "): READING OF INPUT STOPPED ***");
    }
    ReadStatus status =
        c.STOPPED ? ReadStatus::kEnd : units.read(c.IUNIT, text, static_cast<std::size_t>(len));
    if (status == ReadStatus::kError) {
      std::string message = Line(" *** INPUT FILE ERROR: UNIT")
                                .i(c.IUNIT, 3)
                                .a("  FILE BAD, MISSING OR CLOSED")
                                .str();
      auto report = [&](int unit) {
        units.write(unit, " ");
        units.write(unit, " ");
        units.write(unit, message);
        units.write(unit, " ");
      };
      report(c.OUNIT);
      if (c.EUNIT != c.OUNIT) report(c.EUNIT);
      units.close(c.IUNIT);
    }
    if (status == ReadStatus::kTooLong || status == ReadStatus::kTooMuch) {
      // An input error that ends the reading: counted even at the keyboard.
      c.NERTOT += 1;
      stop_reading(c, Units::limit_message(status, c.IUNIT));
      if (c.IUNIT != Units::kKeyboard) units.close(c.IUNIT);
    }
    if (status != ReadStatus::kOk) {
      c.LAST = 0;
      c.ICOL = 1;
      c.NAMBEG = 1;
      c.NAMLEN = 0;
      c.NEWNAM = 2;
      return RecordStatus::kEnd;
    }
    c.LINE.fill(' ');
    const int n = std::min(static_cast<int>(text.size()), len);
    std::copy_n(text.begin(), n, c.LINE.begin() + 1);
    c.ECHOED = false;
    c.LAST = 0;
    for (int col = n; col >= 1; --col) {
      if (c.LINE[static_cast<std::size_t>(col)] != ' ') {
        c.LAST = col;
        break;
      }
    }
    if (c.LAST > 0 || interactive_entry(c)) break;
  }
  // Column 1 is kept blank: it is the carriage-control column of the echo.
  if (c.LINE[1] != ' ' && c.LAST < len) {
    std::copy_backward(c.LINE.begin() + 1, c.LINE.begin() + 1 + c.LAST,
                       c.LINE.begin() + 2 + c.LAST);
    c.LINE[1] = ' ';
    c.LAST += 1;
  }
  ICPRNT(c);
  if (units.last_read_cut()) {
    // A value beyond the record length would otherwise vanish unnoticed.
    units.write(c.EUNIT, Line(" *** WARNING.. CHARACTERS BEYOND THE RECORD LENGTH (LRECRD=")
                             .i(len, 3)
                             .a(") IGNORED IN THE RECORD ABOVE")
                             .str());
  }
  c.ICOL = 1;
  c.NERREC = 0;
  return RecordStatus::kOk;
}

void report_at(Commander& c, int column, std::string_view message) {
  Units& units = c.units();
  if (c.OUNIT != c.EUNIT) units.write(c.EUNIT, c.record());
  const int caret = std::clamp(column, 2, kMaxRecord + 1);
  std::string marker(static_cast<std::size_t>(caret), '_');
  marker.front() = ' ';
  marker.back() = '^';
  units.write(c.EUNIT, marker);
  std::string line = " ";
  line.append(message);
  units.write(c.EUNIT, line);
  units.write(c.EUNIT, " ");
}

}  // namespace helixor

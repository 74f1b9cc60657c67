/*
 * Routes records between numbered units and their streams, opening a unit's file at its first read
 * or write. A write goes to the held list while holding is on, otherwise to the console, where its
 * first character sets the line advance, or to a file; OUTPUT's bytes are counted against a bound.
 * A keyboard read first flushes everything, then looks for an interrupt before and after the wait.
 * Both the OUTPUT bound and an interrupt leave by a thrown RunStop, so callers of read and write
 * must let it pass.
 */
#include "support/units.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ext/stdio_filebuf.h>
#include <istream>
#include <ostream>
#include <utility>

#include "support/run_stop.h"

namespace helixor {
namespace {

constexpr std::string_view kClearScreen = "\x1b[2J\x1b[H";
constexpr std::string_view kColours = "\x1b[37;44;1m";
constexpr std::string_view kResetColours = "\x1b[0m";

bool is_file_unit(int unit) {
  return unit >= 1 && unit <= Units::kMaxUnit && unit != Units::kKeyboard &&
         unit != Units::kConsole;
}

// Opens path without following a link when writing and without waiting
// (a FIFO without a writer would block the open): -1 when it cannot be
// opened or is no regular file (not_regular then says so).
int open_regular(const std::string& path, OpenMode mode, bool& not_regular) {
  not_regular = false;
  // O_TRUNC is left out on purpose: an existing file is emptied by ftruncate only after fstat has
  // shown it to be a regular one.
  const int flags = mode == OpenMode::kWrite ? O_WRONLY | O_CREAT | O_NOFOLLOW : O_RDONLY;
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    not_regular = true;
    ::close(fd);
    return -1;
  }
  // Written from its beginning; reads and writes may wait from now on.
  if ((mode == OpenMode::kWrite && ftruncate(fd, 0) != 0) ||
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

// The base is built before buffer_ exists, so it starts with no buffer and gets the real one in
// the constructor body; rdbuf also clears the error state that the null buffer caused.
class FileStream : public std::iostream {
 public:
  FileStream(int fd, std::ios::openmode mode) : std::iostream(nullptr), buffer_(fd, mode) {
    rdbuf(&buffer_);
  }
  // Flushes and closes the descriptor; false when either failed.
  bool close_file() {
    const bool flushed = !buffer_.is_open() || buffer_.pubsync() == 0;
    // close stands left of && so that the descriptor is closed even when the flush has failed.
    return buffer_.close() != nullptr && flushed;
  }

 private:
  __gnu_cxx::stdio_filebuf<char> buffer_;
};

namespace {

bool is_control(char c) {
  // Without the cast, bytes from 0x80 up would be negative where char is signed and would count as
  // controls, breaking UTF-8 text.
  const auto u = static_cast<unsigned char>(c);
  return (u < 0x20 && c != '\t') || u == 0x7f;
}

bool has_controls(std::string_view text) {
  return std::any_of(text.begin(), text.end(), is_control);
}

}  // namespace

std::string visible_controls(std::string_view record) {
  auto control = is_control;
  if (!has_controls(record)) return std::string(record);
  std::string shown;
  shown.reserve(record.size() + 8);
  for (char c : record) {
    if (!control(c)) {
      shown.push_back(c);
      continue;
    }
    shown.push_back('^');
    // Adding 0x40 gives the caret letter: ESC, 0x1b, becomes 0x5b, shown as ^[. DEL lies outside
    // that range and is shown as ^?.
    shown.push_back(c == 0x7f ? '?' : static_cast<char>(c + 0x40));
  }
  return shown;
}

Units::Units(std::istream& keyboard, std::ostream& console, bool terminal, std::string directory)
    : keyboard_(keyboard),
      console_(console),
      terminal_(terminal),
      directory_(std::move(directory)) {}

Units::~Units() { close_all(); }

std::string Units::file_name(int unit) {
  switch (unit) {
    case kInput:
      return "INPUT";
    case kOutput:
      return "OUTPUT";
    case kDefinitions:
      return "INPUT.DEF";
    default:
      return "fort." + std::to_string(unit);
  }
}

bool Units::open(int unit, OpenMode mode) {
  if (!is_file_unit(unit)) return false;
  // Whatever the unit was bound to is flushed and released first, so a failed open leaves the unit
  // closed, not on its old stream.
  close(unit);
  Channel& ch = channel(unit);
  std::string path = directory_ + "/" + file_name(unit);
  const int fd = open_regular(path, mode, last_open_not_regular_);
  if (fd < 0) return false;
  // Binary, so that the line ends (LF, CR or CR LF) arrive as written.
  auto file = std::make_unique<FileStream>(
      fd, mode == OpenMode::kWrite ? std::ios::out : std::ios::in | std::ios::binary);
  if (mode == OpenMode::kWrite) {
    std::string name = file_name(unit);
    if (std::find(files_written_.begin(), files_written_.end(), name) == files_written_.end()) {
      files_written_.push_back(std::move(name));
    }
    ch.out = file.get();
  } else {
    ch.in = file.get();
  }
  ch.file = std::move(file);
  ch.failed = false;
  return true;
}

// Only the stream's address is kept, and close flushes through it, so the stream must outlive the
// binding, up to the destructor's close_all if nothing closes it earlier.
void Units::attach_output(int unit, std::ostream& out) {
  if (!valid_unit(unit)) return;
  close(unit);
  channel(unit).out = &out;
}

void Units::attach_input(int unit, std::istream& in) {
  if (!valid_unit(unit)) return;
  close(unit);
  channel(unit).in = &in;
}

bool Units::is_open(int unit) const {
  if (!valid_unit(unit)) return false;
  const Channel& ch = channels_[static_cast<std::size_t>(unit)];
  return ch.in != nullptr || ch.out != nullptr;
}

// Closing an unbound unit does nothing, so repeated calls do no harm. The failed mark outlives the
// close and is cleared by the next successful open, which lets write_failed report a disk error
// that shows up only in the last flush.
void Units::close(int unit) {
  if (!valid_unit(unit)) return;
  Channel& ch = channel(unit);
  if (ch.out != nullptr) {
    ch.out->flush();
    if (!*ch.out) ch.failed = true;
  }
  if (ch.file) {
    if (!ch.file->close_file() && ch.out != nullptr) ch.failed = true;
    ch.file.reset();
  }
  ch.in = nullptr;
  ch.out = nullptr;
}

void Units::close_all() {
  for (int unit = 0; unit <= kMaxUnit; ++unit) close(unit);
  console_.flush();
}

void Units::flush_all() {
  for (Channel& ch : channels_) {
    if (ch.out != nullptr) ch.out->flush();
  }
  console_.flush();
}

void Units::write(int unit, std::string_view record) {
  // Holding comes before every other test: a held record opens no file and adds nothing to
  // OUTPUT's count.
  if (holding_) {
    held_.emplace_back(record);
    return;
  }
  if (unit == kConsole || unit == kKeyboard) {
    write_console(record);
    return;
  }
  if (!is_file_unit(unit)) return;
  Channel& ch = channel(unit);
  // A unit open for reading has no out stream, so writing to it closes the reader and starts the
  // file afresh.
  if (ch.out == nullptr) {
    if (unit == kInput || !open(unit, OpenMode::kWrite)) {
      ch.failed = true;
      return;
    }
  }
  // Declared out here because record may be pointed at its text, which must last until the write
  // below.
  std::string shown;
  if (unit == kOutput) {
    if (has_controls(record)) {
      shown = visible_controls(record);
      record = shown;
    }
    // The record that would pass the bound is not written; the stop's own
    // lines (written once the bound is reached) are.
    if (!output_full_ && output_written_ + record.size() + 1 > kMaxOutputBytes) {
      // Set before the throw, so that the driver's later writes of the stop message skip this
      // test.
      output_full_ = true;
      stop_run(
          *this, kConsole,
          [this](int to) {
            write(to, "");
            write(to, " *** OUTPUT HAS REACHED ITS LIMIT OF " + std::to_string(kMaxOutputBytes) +
                          " BYTES: RUN STOPPED ***");
          },
          kExitStopped);
    }
    output_written_ += record.size() + 1;
  }
  ch.out->write(record.data(), static_cast<std::streamsize>(record.size()));
  ch.out->put('\n');
  if (!*ch.out) ch.failed = true;
}

void Units::write_prompt(int unit, std::string_view text) {
  if (unit == kConsole || unit == kKeyboard) {
    console_ << text;
    console_line_open_ = true;
    console_.flush();
    return;
  }
  write(unit, text);
}

// Reads one character at a time, so the bounds hold however long a line is. after_cr belongs to
// the source and carries over between calls: looking for the LF right after a CR could leave a
// keyboard read waiting for another character.
ReadStatus Units::read_record(std::istream& in, bool& after_cr, std::string& record,
                              std::size_t keep) {
  using Traits = std::istream::traits_type;
  record.clear();
  last_read_cut_ = false;
  if (input_exhausted_) return ReadStatus::kEnd;
  bool any = false;  // a character or a line end was read
  std::size_t length = 0;
  for (;;) {
    const Traits::int_type got = in.get();
    if (Traits::eq_int_type(got, Traits::eof())) {
      if (in.bad()) return ReadStatus::kError;
      after_cr = false;
      // A last record without a line end still counts as a record; kEnd comes only when nothing
      // was read.
      return any ? ReadStatus::kOk : ReadStatus::kEnd;
    }
    // Line ends and skipped characters count too, and the total is shared by all units.
    if (++input_read_ > kMaxInputRead) {
      input_exhausted_ = true;
      record.clear();
      return ReadStatus::kTooMuch;
    }
    const char ch = Traits::to_char_type(got);
    if (ch == '\n' && after_cr && !any) {
      // The LF of a CR LF line end whose CR ended the previous record.
      after_cr = false;
      continue;
    }
    after_cr = false;
    any = true;
    if (ch == '\n') return ReadStatus::kOk;
    if (ch == '\r') {
      after_cr = true;
      return ReadStatus::kOk;
    }
    // A record of 65,536 characters passes; the next character gives the unit up, with the rest of
    // the record left unread in the stream.
    if (++length > kMaxRecordRead) {
      record.clear();
      return ReadStatus::kTooLong;
    }
    // With keep 3, "ABC  " gives "ABC" and no cut, while "ABC D" gives "ABC" and sets
    // last_read_cut_.
    if (record.size() < keep) {
      record.push_back(ch);
    } else if (ch != ' ') {
      last_read_cut_ = true;
    }
  }
}

ReadStatus Units::read(int unit, std::string& record, std::size_t keep) {
  record.clear();
  last_read_cut_ = false;
  if (unit == kKeyboard || unit == kConsole) {
    if (keyboard_ended_) {
      end_console_line_after_read();
      return ReadStatus::kEnd;
    }
    // Nothing written may be lost while the program waits for the user.
    flush_all();
    check_interrupt(*this);
    ReadStatus status = read_record(keyboard_, keyboard_after_cr_, record, keep);
    // A signal during the wait makes the read look like the end of the input, so this check must
    // come before the status is judged.
    check_interrupt(*this);
    if (status != ReadStatus::kOk) {
      keyboard_ended_ = true;
      record.clear();
      end_console_line_after_read();
      return status == ReadStatus::kError ? ReadStatus::kEnd : status;
    }
    end_console_line_after_read();
    return ReadStatus::kOk;
  }
  if (!is_file_unit(unit)) return ReadStatus::kError;
  Channel& ch = channel(unit);
  // A unit open for writing is not reopened here; reading it gives kError and leaves its stream
  // alone.
  if (ch.in == nullptr && ch.out == nullptr && !open(unit, OpenMode::kRead)) {
    return ReadStatus::kError;
  }
  if (ch.in == nullptr) return ReadStatus::kError;
  return read_record(*ch.in, ch.after_cr, record, keep);
}

std::string Units::limit_message(ReadStatus status, int unit) {
  if (status == ReadStatus::kTooMuch) {
    return " *** INPUT ERROR: MORE THAN " + std::to_string(kMaxInputRead) +
           " CHARACTERS OF INPUT IN ALL: READING STOPPED";
  }
  const std::string source =
      unit == kKeyboard || unit == kConsole ? std::string("THE KEYBOARD") : file_name(unit);
  return " *** INPUT ERROR: A RECORD OF " + source + " IS LONGER THAN " +
         std::to_string(kMaxRecordRead) + " CHARACTERS: READING STOPPED";
}

void Units::end_console_line_after_read() {
  // A terminal echoes the Enter key; anything else needs the line ended here
  // so that the next output does not run on after the prompt.
  if (console_line_open_ && !terminal_) console_ << '\n';
  // The line counts as ended in both cases, so the next console record adds no line feed of its
  // own for it.
  console_line_open_ = false;
}

// A record is written without a line feed after it; the line stays open and the next record's
// control character decides how it ends. After an open line, '3' sends four line feeds: one ends
// the line, three make the empty lines. An empty record acts like a blank control with no text.
void Units::write_console(std::string_view record) {
  char control = record.empty() ? ' ' : record[0];
  std::string_view body = record.empty() ? record : record.substr(1);
  switch (control) {
    case '+':
      console_ << '\r';
      break;
    case '&':
      break;
    case '1':
      if (console_line_open_) console_ << '\n';
      if (terminal_) {
        console_ << kClearScreen;
      } else {
        console_ << '\n';
      }
      break;
    default: {
      int empty_lines = 0;
      if (control == '0') empty_lines = 1;
      if (control >= '2' && control <= '9') empty_lines = control - '0';
      if (console_line_open_) console_ << '\n';
      for (int k = 0; k < empty_lines; ++k) console_ << '\n';
      break;
    }
  }
  if (has_controls(body)) {
    console_ << visible_controls(body);
  } else {
    console_ << body;
  }
  console_line_open_ = true;
  if (capturing_) {
    std::size_t end = body.find_last_not_of(' ');
    if (end != std::string_view::npos) captured_.emplace_back(body.substr(0, end + 1));
  }
}

// Unlike held records, captured ones still appear on the console.
void Units::begin_console_capture() {
  capturing_ = true;
  captured_.clear();
}

std::vector<std::string> Units::end_console_capture() {
  capturing_ = false;
  return std::move(captured_);
}

void Units::begin_holding() {
  holding_ = true;
  held_.clear();
}

std::vector<std::string> Units::end_holding() {
  holding_ = false;
  return std::move(held_);
}

void Units::set_batch() {
  // Clearing terminal_ turns off the ANSI sequences, and keyboard_ended_ makes a keyboard read
  // return kEnd without touching the stream.
  batch_ = true;
  terminal_ = false;
  keyboard_ended_ = true;
}

void Units::clear_screen() {
  if (console_line_open_) console_ << '\n';
  console_line_open_ = false;
  if (terminal_) console_ << kClearScreen;
  console_.flush();
}

void Units::set_colours() {
  // The colours go first, so that the screen is cleared with them in force.
  if (terminal_) console_ << kColours << kClearScreen;
}

void Units::reset_colours() {
  if (console_line_open_) console_ << '\n';
  console_line_open_ = false;
  if (terminal_) console_ << kResetColours;
  console_.flush();
}

void Units::pause() {
  if (batch_ || pauses_skipped_) return;
  // A user at a terminal learns at the first pause how to do without them.
  if (terminal_ && !keyboard_ended_ && !pause_hint_shown_) {
    write_console(" (Type c and Enter at a pause to skip the remaining pauses;");
    write_console("  helixor --batch runs without any.)");
    pause_hint_shown_ = true;
  }
  write_console(" Press Enter to Continue.");
  std::string typed;
  if (read(kKeyboard, typed) != ReadStatus::kOk) return;
  const std::size_t begin = typed.find_first_not_of(" \t");
  if (begin == std::string::npos) return;
  // Blanks and tabs are trimmed at both ends: "  c " has its first and last other character at
  // index 2, which leaves "c".
  const std::string text = typed.substr(begin, typed.find_last_not_of(" \t") - begin + 1);
  if (text == "c" || text == "C") {
    pauses_skipped_ = true;
    return;
  }
  // Anything else typed at a pause is never input: it is shown in the
  // transcript as a comment, so that OUTPUT still reads as an input file.
  if (is_open(kOutput)) write(kOutput, " ! typed at a pause and ignored: " + text);
  write_console(" (A line typed at a pause is not input: it was ignored.)");
}

bool Units::write_failed(int unit) const {
  if (!valid_unit(unit)) return false;
  const Channel& ch = channels_[static_cast<std::size_t>(unit)];
  // The stream is asked as well, because a failure met in flush_all is not noted in failed until
  // the unit is written or closed.
  return ch.failed || (ch.out != nullptr && !*ch.out);
}

}  // namespace helixor

// Input and output channels by unit number, as every printing operation uses
// them:
//   1 INPUT, 2 OUTPUT, 4 INPUT.DEF  files in the working directory,
//   5 the keyboard, 6 the console,
//   any other unit 1..99            the file fort.N in the working directory.
// Unit 0 is a sink: records written to it vanish.
//
// A record written to a file is stored as it is, its first character (the
// carriage-control character) included. On the console that character is
// not shown; it decides the line advance made before the record:
//   '0' one empty line, '2'..'9' that many empty lines, '1' a new page,
//   '+' back to the start of the current line, '&' continue the current
//   line, anything else a new line.
// Screen clearing and colours are ANSI sequences, sent only when the console
// is a terminal, so piped output stays plain text. A control character in a
// record (any below blank but TAB, and DEL) is shown on the console and
// stored in OUTPUT visibly, in caret form (ESC as ^[), so that no text from
// the input can drive the terminal.
//
// Files are opened so that no path is followed that the program did not
// make: a file written is never opened through a symbolic link (the open
// fails), and a file that is not a regular file (a FIFO, a device, a
// directory) is neither written nor read; no open waits.
//
// OUTPUT takes at most kMaxOutputBytes in all: the record that would pass
// the bound stops the run with a message (support/run_stop.h). In batch use nothing is
// read from the keyboard, no pause waits and no ANSI sequence is sent.
#ifndef HELIXOR_SUPPORT_UNITS_H_
#define HELIXOR_SUPPORT_UNITS_H_

#include <array>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace helixor {

enum class ReadStatus {
  kOk,       // a record was read into the buffer
  kEnd,      // end of file (or of keyboard input); the buffer is empty
  kError,    // the unit could not be read (missing, a directory, unreadable)
  kTooLong,  // the record runs past kMaxRecordRead characters: the unit is
             // given up (the keyboard counts as ended)
  kTooMuch,  // more than kMaxInputRead characters read in all: no unit is
             // read again (the keyboard counts as ended)
};

enum class OpenMode {
  kRead,   // read from the start; a missing file is not created
  kWrite,  // created, or written from its beginning
};

// Bounds on reading: a record is read only up to the characters its reader
// keeps (the rest is skipped up to the line end), but no record may run
// past kMaxRecordRead characters and no run may read more than
// kMaxInputRead characters from all its units together.
inline constexpr std::size_t kMaxRecordRead = 64 * 1024;
inline constexpr std::size_t kMaxInputRead = 10 * 1024 * 1024;
inline constexpr std::size_t kKeepWholeRecord = kMaxRecordRead;
inline constexpr std::size_t kMaxOutputBytes = 50 * 1024 * 1024;

// The record with its control characters in caret form (see above).
std::string visible_controls(std::string_view record);

// A file opened by the units: a stream on a descriptor the units opened
// themselves, whose close reports a failure.
class FileStream;

class Units {
 public:
  static constexpr int kInput = 1;
  static constexpr int kOutput = 2;
  static constexpr int kDefinitions = 4;
  static constexpr int kKeyboard = 5;
  static constexpr int kConsole = 6;
  static constexpr int kMaxUnit = 99;

  // keyboard and console are the program's standard streams in a real run and
  // string streams in tests. terminal says whether the console is a terminal
  // (only then are ANSI sequences sent). Files are opened in directory.
  Units(std::istream& keyboard, std::ostream& console, bool terminal, std::string directory = ".");
  ~Units();
  Units(const Units&) = delete;
  Units& operator=(const Units&) = delete;

  // The file name bound to a unit: INPUT, OUTPUT, INPUT.DEF or fort.N.
  static std::string file_name(int unit);
  static bool valid_unit(int unit) { return unit >= 0 && unit <= kMaxUnit; }

  // Opens the unit's file. Returns false when the file cannot be opened (for
  // kRead: it is missing, also behind a dangling link; nothing is created),
  // when it is no regular file, or, for kWrite, when its name is a symbolic
  // link.
  bool open(int unit, OpenMode mode);
  // True when the last open failed because the file exists but is not a
  // regular file (a FIFO, a device, a directory).
  bool last_open_not_regular() const { return last_open_not_regular_; }
  // Binds a unit to a caller-owned stream instead of a file (test seam).
  void attach_output(int unit, std::ostream& out);
  void attach_input(int unit, std::istream& in);
  bool is_open(int unit) const;
  void close(int unit);
  // Flushes and closes every file.
  void close_all();
  // Flushes every file and the console (before waits and long work).
  void flush_all();

  // Writes one record. A file unit that is not open is opened for writing
  // first (unit 1 excepted: the input file is never written).
  void write(int unit, std::string_view record);
  // Writes text that stays on the current line, for a prompt that the next
  // keyboard record answers. Files receive it as a record of its own.
  void write_prompt(int unit, std::string_view text);
  // Reads the next record from a unit. A record ends at a line feed, a
  // carriage return or both (CR LF), or at the end of the input; only its
  // first `keep` characters are stored, the rest is skipped up to the line
  // end. A file unit that is not open is opened for reading first. Before
  // a keyboard read every file is flushed, so that nothing written is lost
  // while the program waits; an interrupt received during the wait ends the
  // run there (support/run_stop.h).
  ReadStatus read(int unit, std::string& record, std::size_t keep = kKeepWholeRecord);
  // True when the last read skipped characters other than blanks beyond the
  // characters kept.
  bool last_read_cut() const { return last_read_cut_; }
  // The message for a read that ran past a bound (kTooLong, kTooMuch).
  static std::string limit_message(ReadStatus status, int unit);

  // The console conventions shared by every report.
  void clear_screen();
  void set_colours();
  void reset_colours();
  // "Press Enter to Continue." and one keyboard record; goes on at once when
  // keyboard input has ended. At a terminal the first pause also says that
  // "c" skips the remaining pauses (after it every pause goes on at once)
  // and that --batch runs without any. Any other text typed at a pause is
  // not input: it is echoed to OUTPUT as a comment and ignored.
  void pause();

  // Batch use, for scripts: the keyboard counts as ended from the start
  // (nothing is read from it), pauses neither prompt nor wait, and no ANSI
  // sequence is sent, whatever the console is.
  void set_batch();
  bool batch() const { return batch_; }

  // The files written through the units so far (OUTPUT, INPUT.DEF, fort.N),
  // each named once, in the order they were first opened for writing.
  const std::vector<std::string>& files_written() const { return files_written_; }

  // Collects the console records written between the two calls, without
  // their carriage control and trailing blanks, blank ones left out (the
  // message of a run that stops at once).
  void begin_console_capture();
  std::vector<std::string> end_console_capture();

  // Holds every record written between the two calls, to any unit, as it
  // was given (carriage control and blanks kept), and writes none of them:
  // a message rendered once so that it can be written later (a stop).
  void begin_holding();
  std::vector<std::string> end_holding();

  // True once a read from the keyboard has met the end of its input.
  bool keyboard_ended() const { return keyboard_ended_; }
  // Treats keyboard input as ended from now on (for units that must never
  // wait).
  void end_keyboard() { keyboard_ended_ = true; }
  // True when a write to a file unit failed (disk full, file unwritable).
  bool write_failed(int unit) const;
  bool terminal() const { return terminal_; }
  // The directory in which the units' files live.
  const std::string& directory() const { return directory_; }
  std::ostream& console() { return console_; }

 private:
  struct Channel {
    std::unique_ptr<FileStream> file;
    std::istream* in = nullptr;
    std::ostream* out = nullptr;
    bool failed = false;
    bool after_cr = false;  // the last record ended with CR: a LF next belongs to it
  };

  ReadStatus read_record(std::istream& in, bool& after_cr, std::string& record, std::size_t keep);

  void write_console(std::string_view record);
  void end_console_line_after_read();
  Channel& channel(int unit) { return channels_[static_cast<std::size_t>(unit)]; }

  std::istream& keyboard_;
  std::ostream& console_;
  bool terminal_;
  std::string directory_;
  bool console_line_open_ = false;
  bool keyboard_ended_ = false;
  bool batch_ = false;
  bool pause_hint_shown_ = false;
  bool pauses_skipped_ = false;
  std::vector<std::string> files_written_;
  bool capturing_ = false;
  std::vector<std::string> captured_;
  bool holding_ = false;
  std::vector<std::string> held_;
  bool keyboard_after_cr_ = false;
  bool last_read_cut_ = false;
  bool input_exhausted_ = false;  // kMaxInputRead was passed
  std::size_t input_read_ = 0;    // characters read from every unit
  std::array<Channel, kMaxUnit + 1> channels_;
  bool last_open_not_regular_ = false;
  std::size_t output_written_ = 0;  // bytes written to OUTPUT
  bool output_full_ = false;        // OUTPUT reached kMaxOutputBytes: the run stops
};

}  // namespace helixor

#endif  // HELIXOR_SUPPORT_UNITS_H_

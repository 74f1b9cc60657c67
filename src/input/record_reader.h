// Reading and echoing input records.
#ifndef HELIXOR_INPUT_RECORD_READER_H_
#define HELIXOR_INPUT_RECORD_READER_H_

#include "input/commander.h"

namespace helixor {

enum class RecordStatus {
  kOk,   // LINE holds the next record (column 1 blank), echoed to the output unit
  kEnd,  // the input unit ended (or could not be read): no record, NEWNAM kInputEnded
};

// Reads the next non-blank record of the input unit into LINE (the first
// LRECRD characters), after settling the previous record's errors: counted
// into NERTOT for a file, forgotten for the keyboard. Takes the output and
// echo units requested by WRITE= and ECHO=. In the sequential and
// user-choice modes a blank record is accepted as an empty entry.
RecordStatus ICREAD(Commander& c);

// Echoes the current record once to the output unit.
void ICPRNT(Commander& c);

// The three-line diagnostic: the record (when the output unit is not the
// echo unit), the marker line with its caret under `column`, and `message`
// (written after one blank), then an empty line. A plain-words line, when
// given, follows the message (also after one blank).
void report_at(Commander& c, int column, std::string_view message, std::string_view plain = {});

// The plain-words line for a name typed in lower case: the word of name
// characters that starts at column, as it would be in capitals. Empty when
// no lower-case letter starts there (or the letter continues a word).
std::string capitals_hint(const Commander& c, int column);

}  // namespace helixor

#endif  // HELIXOR_INPUT_RECORD_READER_H_

// The current inputs of a schema written as an INPUT file: the title, then
// each group's name and each of its variables with its values, and EOF, so
// that running the file reads exactly those values back and starts the run.
#ifndef HELIXOR_INPUT_SAVED_INPUT_H_
#define HELIXOR_INPUT_SAVED_INPUT_H_

#include <string>
#include <string_view>

#include "input/commander.h"

namespace helixor {

// The file the SAVE command and main menu option 6 write.
inline constexpr std::string_view kSavedInputName = "INPUT.SAVED";
// The file that keeps what was typed in a run that ends after typed inputs.
inline constexpr std::string_view kTypedInputName = "INPUT.TYPED";

// A value as the value parser reads it back: integers as they are, reals
// in their shortest round-trip form with a decimal point (and a two-digit
// exponent when one is needed), logicals as .T. and .F., texts in quotes
// without their trailing blanks.
std::string saved_value(const Variable& v, int k);

// The whole INPUT text; title is written as its first line, trailing blanks
// removed.
std::string saved_input_text(const Schema& schema, std::string_view title);

// Writes text to the file name in directory through a temporary file of a
// unique name beside it, so that the file is either the complete new text
// or what it was before.
SaveResult save_input_file(const std::string& directory, std::string_view name,
                           const std::string& text);

// Saves the commander's current inputs as the file name and says on unit
// what became of it. Returns true when the file was written.
bool report_save(Commander& c, std::string_view name, int unit);

}  // namespace helixor

#endif  // HELIXOR_INPUT_SAVED_INPUT_H_

// Pieces of report text shared by the printed blocks of the model: figures
// inside a sentence and the two-column lines of the design and static blocks.
#ifndef HELIXOR_MODEL_REPORT_TEXT_H_
#define HELIXOR_MODEL_REPORT_TEXT_H_

#include <string>
#include <string_view>

#include "support/fields.h"

namespace helixor {

// The text without its leading and trailing blanks.
inline std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// A figure as the report prints it (six significant digits), without the
// blanks of its field, for figures inside a sentence.
inline std::string figure(double value) { return trimmed(format_g(value, 13, 6)); }

// One line of a two-column block: a label and its value on the left, a
// label and its value on the right.
inline std::string block_line(std::string_view left, double left_value, std::string_view right,
                              double right_value) {
  return Line(left).g(left_value, 13, 6).a(right).g(right_value, 13, 6).str();
}

}  // namespace helixor

#endif  // HELIXOR_MODEL_REPORT_TEXT_H_

/*
 * Builds the texts of input error messages and counts the errors; the builders only return text,
 * so nothing is written or counted until a caller passes the result to input_error.
 */
#include "model/input_errors.h"

#include <algorithm>

#include "support/routing.h"

namespace helixor {

void input_error(Model& model, const std::string& message, std::int32_t& IERR) {
  // One call adds one error, and load_design_variables loads nothing unless this count is still 0.
  IERR += 1;
  Routing(model.units, model.s.io).line(message);
}

std::string plain_number(double value) {
  std::string text = Line().f(value, 14, 3).str();
  text.erase(0, text.find_first_not_of(' '));
  while (!text.empty() && text.back() == '0') text.pop_back();
  // The point stops the zero stripping, so 240.000 becomes "240." and then "240", never "24".
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

Line error_about(std::string_view name, double value) {
  Line line(" ***ERROR...");
  line.a(name, 7).a("=").g(value, 13, 6);
  return line;
}

std::string outside_range(std::string_view name, double value, std::string_view lower,
                          std::string_view upper, std::string_view unit) {
  Line message = error_about(name, value);
  message.a(" OUTSIDE ITS RANGE: ").a(lower).a(" TO ").a(upper);
  if (!unit.empty()) message.a(" ").a(unit);
  return message.str();
}

std::string not_ascending(std::string_view table, int i, double at_i, double after_i) {
  return Line(" ***ERROR...")
      .a(table)
      .a(" NOT STRICTLY ASCENDING: ")
      .a(table)
      .a("(")
      .i(i, 2)
      .a(")=")
      .g(at_i, 13, 6)
      .a(" ")
      .a(table)
      .a("(")
      .i(i + 1, 2)
      .a(")=")
      .g(after_i, 13, 6)
      .str();
}

bool frees_design_variable(const RunControl& run, int code) {
  // Entries past the fourth are ignored; with NIOPT at 0 or below nothing counts as freed.
  for (int k = 1; k <= std::min(run.NIOPT, 4); ++k) {
    if (run.IOPT(k) == code) return true;
  }
  return false;
}

}  // namespace helixor

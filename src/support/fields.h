// Fixed-width numeric fields as the reports print them: Iw, Fw.d, Ew.d, Gw.d
// and Lw, with a value that does not fit its field written as w asterisks,
// plus the free format (integers I12, reals E25.15).
//
// Every routine appends exactly w characters. The digits come from the
// correctly rounded conversions of std::to_chars, so the output is the same
// on every compiler and locale.
#ifndef HELIXOR_SUPPORT_FIELDS_H_
#define HELIXOR_SUPPORT_FIELDS_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace helixor {

void append_i(std::string& out, std::int64_t value, int w);
void append_f(std::string& out, double value, int w, int d);
void append_e(std::string& out, double value, int w, int d);
void append_g(std::string& out, double value, int w, int d);
void append_l(std::string& out, bool value, int w);

// Convenience forms returning the field alone.
std::string format_i(std::int64_t value, int w);
std::string format_f(double value, int w, int d);
std::string format_e(double value, int w, int d);
std::string format_g(double value, int w, int d);
std::string format_l(bool value, int w);

// Builds one output record from literal texts and fields, in the order they
// stand in the printed line:
//   Line().a(" ***WARNING... ").a(name).i(count, 6).a(" TIMES").str()
class Line {
 public:
  Line() = default;
  explicit Line(std::string_view text) : text_(text) {}

  Line& a(std::string_view text) {
    text_.append(text);
    return *this;
  }
  // Text in a field of w characters, right-justified (or cut to w), as an
  // Aw edit descriptor writes it.
  Line& a(std::string_view text, int w);
  // Text padded on the right with blanks (or cut) to exactly w characters.
  Line& left(std::string_view text, int w);
  Line& x(int blanks) {
    text_.append(static_cast<std::size_t>(blanks > 0 ? blanks : 0), ' ');
    return *this;
  }
  Line& i(std::int64_t value, int w) {
    append_i(text_, value, w);
    return *this;
  }
  Line& f(double value, int w, int d) {
    append_f(text_, value, w, d);
    return *this;
  }
  Line& e(double value, int w, int d) {
    append_e(text_, value, w, d);
    return *this;
  }
  Line& g(double value, int w, int d) {
    append_g(text_, value, w, d);
    return *this;
  }
  Line& l(bool value, int w) {
    append_l(text_, value, w);
    return *this;
  }
  // Free format items: integers in 12 characters, reals as E25.15.
  Line& free_i(std::int64_t value) { return i(value, 12); }
  Line& free_r(double value) { return e(value, 25, 15); }

  const std::string& str() const { return text_; }
  operator std::string_view() const { return text_; }

 private:
  std::string text_;
};

}  // namespace helixor

#endif  // HELIXOR_SUPPORT_FIELDS_H_

#include "support/fields.h"

#include <charconv>
#include <cmath>

namespace helixor {
namespace {

// Large enough for the fixed-point digits of any double (1e308 has 309
// integer digits) plus the decimals of any field we print.
constexpr int kBufferSize = 400;

void append_stars(std::string& out, int w) {
  out.append(static_cast<std::size_t>(w > 0 ? w : 0), '*');
}

// Right-justifies sign + body in w characters. The leading zero of a body
// "0.ddd" is dropped only when the field would otherwise be one character too
// wide; a body that still does not fit becomes w asterisks.
void fit(std::string& out, bool negative, std::string_view body, int w) {
  std::size_t length = body.size() + (negative ? 1 : 0);
  if (length > static_cast<std::size_t>(w) && body.size() >= 2 && body[0] == '0' &&
      body[1] == '.') {
    body.remove_prefix(1);
    --length;
  }
  if (length > static_cast<std::size_t>(w)) {
    append_stars(out, w);
    return;
  }
  out.append(static_cast<std::size_t>(w) - length, ' ');
  if (negative) out.push_back('-');
  out.append(body);
}

// Infinity and NaN, right-justified in the whole field.
void append_special(std::string& out, double value, int w) {
  std::string_view text;
  if (std::isnan(value)) {
    text = "NaN";
  } else if (std::signbit(value)) {
    text = w >= 9 ? "-Infinity" : "-Inf";
  } else {
    text = w >= 8 ? "Infinity" : "Inf";
  }
  if (text.size() > static_cast<std::size_t>(w)) {
    append_stars(out, w);
    return;
  }
  out.append(static_cast<std::size_t>(w) - text.size(), ' ');
  out.append(text);
}

// Digits of |value| with d decimals; the point is kept even when d = 0.
std::string_view fixed_body(char* buffer, double magnitude, int d) {
  auto result =
      std::to_chars(buffer, buffer + kBufferSize - 1, magnitude, std::chars_format::fixed, d);
  char* end = result.ptr;
  if (d == 0) *end++ = '.';
  return std::string_view(buffer, static_cast<std::size_t>(end - buffer));
}

// 10^n by repeated products (and 1/10^|n| for negative n), every step a
// double operation: the G form choice depends on these exact values.
double power_of_ten(int n) {
  double r = 1.0;
  for (int j = 0; j < (n < 0 ? -n : n); ++j) r *= 10.0;
  return n >= 0 ? r : 1.0 / r;
}

}  // namespace

void append_i(std::string& out, std::int64_t value, int w) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  auto length = static_cast<std::size_t>(result.ptr - buffer);
  if (length > static_cast<std::size_t>(w)) {
    append_stars(out, w);
    return;
  }
  out.append(static_cast<std::size_t>(w) - length, ' ');
  out.append(buffer, length);
}

void append_l(std::string& out, bool value, int w) {
  if (w < 1) return;
  out.append(static_cast<std::size_t>(w - 1), ' ');
  out.push_back(value ? 'T' : 'F');
}

void append_f(std::string& out, double value, int w, int d) {
  if (!std::isfinite(value)) {
    append_special(out, value, w);
    return;
  }
  char buffer[kBufferSize];
  fit(out, std::signbit(value), fixed_body(buffer, std::fabs(value), d), w);
}

void append_e(std::string& out, double value, int w, int d) {
  if (!std::isfinite(value)) {
    append_special(out, value, w);
    return;
  }
  if (d < 1) {
    append_stars(out, w);
    return;
  }
  // 0.DDDD form: the d significant digits and the exponent of the
  // scientific conversion shifted by one.
  std::string body = "0.";
  int exponent = 0;
  double magnitude = std::fabs(value);
  if (magnitude == 0.0) {
    body.append(static_cast<std::size_t>(d), '0');
  } else {
    char buffer[kBufferSize];
    auto result = std::to_chars(buffer, buffer + kBufferSize, magnitude,
                                std::chars_format::scientific, d - 1);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    std::size_t e_pos = text.find('e');
    for (std::size_t k = 0; k < e_pos; ++k) {
      if (text[k] != '.') body.push_back(text[k]);
    }
    int parsed = 0;
    std::string_view exp_text = text.substr(e_pos + 1);
    bool exp_negative = !exp_text.empty() && exp_text[0] == '-';
    if (!exp_text.empty() && (exp_text[0] == '-' || exp_text[0] == '+')) exp_text.remove_prefix(1);
    std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), parsed);
    exponent = (exp_negative ? -parsed : parsed) + 1;
  }
  int magnitude_exp = exponent < 0 ? -exponent : exponent;
  char sign = exponent < 0 ? '-' : '+';
  if (magnitude_exp <= 99) {
    body.push_back('E');
    body.push_back(sign);
    body.push_back(static_cast<char>('0' + magnitude_exp / 10));
    body.push_back(static_cast<char>('0' + magnitude_exp % 10));
  } else if (magnitude_exp <= 999) {
    body.push_back(sign);
    body.push_back(static_cast<char>('0' + magnitude_exp / 100));
    body.push_back(static_cast<char>('0' + magnitude_exp / 10 % 10));
    body.push_back(static_cast<char>('0' + magnitude_exp % 10));
  } else {
    append_stars(out, w);
    return;
  }
  fit(out, std::signbit(value), body, w);
}

void append_g(std::string& out, double value, int w, int d) {
  if (!std::isfinite(value)) {
    append_special(out, value, w);
    return;
  }
  constexpr int kTrailing = 4;
  if (d < 1) {
    append_stars(out, w);
    return;
  }
  int decimals;
  if (value == 0.0) {
    decimals = d - 1;
  } else {
    // The form is chosen in binary floating point: exponent form below 0.1
    // or from 10^d on (after rounding), else as many decimals as leave d
    // significant digits.
    double m = std::fabs(value);
    double exp_d = power_of_ten(d);
    double r_sc = 1.0 - 0.5 / exp_d;
    if (m < 0.1 * r_sc || 0.5 >= exp_d - m) {
      append_e(out, value, w, d);
      return;
    }
    int k = 0;
    for (int j = 1; j <= d; ++j) {
      if (m >= power_of_ten(j - 1) * r_sc) k = j;
    }
    decimals = d - k;
  }
  std::string fixed;
  append_f(fixed, value, w - kTrailing, decimals);
  if (!fixed.empty() && fixed[0] == '*') {
    append_stars(out, w);
    return;
  }
  out.append(fixed);
  out.append(kTrailing, ' ');
}

std::string format_i(std::int64_t value, int w) {
  std::string s;
  append_i(s, value, w);
  return s;
}
std::string format_f(double value, int w, int d) {
  std::string s;
  append_f(s, value, w, d);
  return s;
}
std::string format_e(double value, int w, int d) {
  std::string s;
  append_e(s, value, w, d);
  return s;
}
std::string format_g(double value, int w, int d) {
  std::string s;
  append_g(s, value, w, d);
  return s;
}
std::string format_l(bool value, int w) {
  std::string s;
  append_l(s, value, w);
  return s;
}

Line& Line::a(std::string_view text, int w) {
  auto width = static_cast<std::size_t>(w > 0 ? w : 0);
  if (text.size() >= width) {
    text_.append(text.substr(0, width));
  } else {
    text_.append(width - text.size(), ' ');
    text_.append(text);
  }
  return *this;
}

Line& Line::left(std::string_view text, int w) {
  auto width = static_cast<std::size_t>(w > 0 ? w : 0);
  if (text.size() >= width) {
    text_.append(text.substr(0, width));
  } else {
    text_.append(text);
    text_.append(width - text.size(), ' ');
  }
  return *this;
}

}  // namespace helixor

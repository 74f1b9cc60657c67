#include "input/saved_input.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace helixor {
namespace {

// Values on one record before the list goes on on the next; well inside
// the shortest record length a run may set.
constexpr std::size_t kSavedRecordWidth = 72;

// The shortest round-trip text of a real, in the form the value parser
// reads: a decimal point always, an upper-case E and a signed exponent.
template <typename Real>
std::string real_text(Real value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return "0.";
  std::string text(buffer, end);
  const std::size_t e = text.find('e');
  std::string mantissa = text.substr(0, e);
  if (mantissa.find('.') == std::string::npos) mantissa += '.';
  if (e == std::string::npos) return mantissa;
  mantissa.push_back('E');
  mantissa.append(text, e + 1, std::string::npos);
  return mantissa;
}

std::string text_value(const Variable& v, int k) {
  std::string_view text(v.text_at(k), static_cast<std::size_t>(v.length));
  const std::size_t end = text.find_last_not_of(' ');
  text = text.substr(0, end == std::string_view::npos ? 0 : end + 1);
  std::string quoted(1, '"');
  quoted.append(text);
  quoted.push_back('"');
  return quoted;
}

// The values in use of column j (1-based) of v.
int column_count(const Variable& v, int j) {
  if (v.scalar) return 1;
  return v.NI == nullptr ? 0 : v.NI[j - 1];
}

int columns_in_use(const Variable& v) {
  if (v.scalar || v.NJMAX == 1) return 1;
  return v.NJ == nullptr ? 1 : *v.NJ;
}

// Appends a value list item to the record, starting a continuation record
// (which begins with a blank, never a letter) when the record is full.
void append_item(std::string& record, std::string& out, const std::string& item) {
  if (record.size() + 1 + item.size() > kSavedRecordWidth) {
    out.append(record);
    out.push_back('\n');
    record.clear();
  }
  record.push_back(' ');
  record.append(item);
}

}  // namespace

std::string saved_value(const Variable& v, int k) {
  switch (v.kind) {
    case ElementKind::kInteger:
      return std::to_string(v.int_at(k));
    case ElementKind::kReal:
      return real_text(v.real_at(k));
    case ElementKind::kDouble:
      return real_text(v.double_at(k));
    case ElementKind::kLogical:
      return v.logical_at(k) ? ".T." : ".F.";
    case ElementKind::kCharacter:
      return text_value(v, k);
  }
  return "";
}

std::string saved_input_text(const Schema& schema, std::string_view title) {
  std::string out(title.substr(0, title.find_last_not_of(' ') + 1));
  out += "\n";
  const std::vector<Variable>& vars = schema.variables();
  for (const Group& g : schema.groups()) {
    out += std::string(g.name.trimmed()) + "\n";
    for (int n = 0; n < g.count; ++n) {
      const Variable& v = vars[static_cast<std::size_t>(g.first + n)];
      if (v.ITYPE < 0) continue;
      std::string record = std::string(v.NAME.trimmed()) + "=";
      const int columns = columns_in_use(v);
      for (int j = 1; j <= columns; ++j) {
        // A matrix's columns after the first start at their own subscript.
        if (j > 1) append_item(record, out, "(1 " + std::to_string(j) + ")");
        const int count = column_count(v, j);
        for (int i = 1; i <= count && i <= v.NIMAX; ++i) {
          append_item(record, out, saved_value(v, (j - 1) * v.NIMAX + i));
        }
      }
      out += record + "\n";
    }
  }
  out += "EOF\n";
  return out;
}

SaveResult save_input_file(const std::string& directory, std::string_view name,
                           const std::string& text) {
  SaveResult result;
  result.name = std::string(name);
  const std::string path = (directory.empty() ? std::string(".") : directory) + "/" + result.name;
  std::string temporary = path + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    result.reason = std::strerror(errno);
    return result;
  }
  // Readable as an INPUT the user wrote.
  bool ok = ::fchmod(fd, 0644) == 0;
  std::size_t done = 0;
  while (ok && done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  int error = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  // The rename replaces the name itself, never a file a link points to.
  if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    result.reason = error != 0 ? std::strerror(error) : "the write failed";
    return result;
  }
  result.written = true;
  return result;
}

bool report_save(Commander& c, std::string_view name, int unit) {
  std::string reason;
  const bool written = c.save_inputs(name, reason);
  const std::string file(name);
  Units& units = c.units();
  units.write(unit, " ");
  if (written) {
    units.write(unit, " *** THE CURRENT INPUTS ARE SAVED IN THE FILE " + file +
                          ": COPY IT TO INPUT TO RUN THEM AGAIN.");
  } else {
    units.write(unit, " *** THE FILE " + file + " COULD NOT BE WRITTEN: " + reason);
  }
  units.write(unit, " ");
  return written;
}

}  // namespace helixor

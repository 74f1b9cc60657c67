/*
 * Looks up input names in the reserved-name table and turns the table into sorted text lines,
 * leaving the table itself in its order of comparison.
 */
#include "input/reserved_names.h"

#include <algorithm>

#include "support/fields.h"

namespace helixor {
namespace {

constexpr std::string_view kReservedHeading = "RESERVED NAMES: ";
constexpr std::size_t kNamesPerLine = 8;

std::vector<std::string_view> sorted_names(bool commands_only) {
  std::vector<std::string_view> names;
  for (const ReservedName& r : kReservedNames) {
    if (!commands_only || !r.command.empty()) names.push_back(r.name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

const ReservedName* find_reserved(const Name16& name) {
  for (const ReservedName& r : kReservedNames) {
    Name16 n;
    // The entry is padded like the input name, so only a whole name matches: ENDS is not END.
    n.set(r.name);
    if (n == name) return &r;
  }
  return nullptr;
}

std::vector<std::string> reserved_names_lines() {
  const std::vector<std::string_view> names = sorted_names(false);
  std::vector<std::string> lines;
  for (std::size_t k = 0; k < names.size(); k += kNamesPerLine) {
    // The 16 names make two lines, the second starting with as many blanks as the heading has
    // characters.
    std::string line =
        k == 0 ? std::string(kReservedHeading) : std::string(kReservedHeading.size(), ' ');
    const std::size_t end = std::min(names.size(), k + kNamesPerLine);
    for (std::size_t n = k; n < end; ++n) {
      if (n > k) line += ' ';
      line += names[n];
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> command_screen_lines() {
  std::vector<std::string> lines;
  for (std::string_view name : sorted_names(true)) {
    // The search cannot fail, because the name was taken from this same table; r is therefore used
    // without a test.
    const ReservedName* r = std::find_if(kReservedNames.begin(), kReservedNames.end(),
                                         [&](const ReservedName& e) { return e.name == name; });
    lines.push_back(Line(" ").left(name, 8).a("- ").a(r->command).str());
  }
  return lines;
}

}  // namespace helixor

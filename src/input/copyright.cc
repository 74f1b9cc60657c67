/*
 * Sends a fixed banner through Units one line per write, keeping no state.
 */
#include "input/copyright.h"

#include "support/fields.h"

namespace helixor {
namespace {

// Adjacent literals join, so the first two strings form one line and the array holds two.
constexpr std::string_view kNotice[] = {
    " HELIXOR propeller design program -- designs a fixed-pitch propeller by numerical"
    " optimisation",
    " Copyright (c) HELIXOR developers. Version 1.0. Check every design before use.",
};

}  // namespace

void COPYRT(Units& units, int unit, std::string_view title) {
  units.write(unit, " ");
  units.write(unit, Line().x(13).a(title).str());
  for (std::string_view line : kNotice) units.write(unit, line);
  units.write(unit, " ");
  units.write(unit, " ");
}

}  // namespace helixor

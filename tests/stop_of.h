// The stop a call ends in (support/run_stop.h), for tests of code that
// stops the run: the RunStop it handed back, or none when it returned.
#ifndef HELIXOR_TESTS_STOP_OF_H_
#define HELIXOR_TESTS_STOP_OF_H_

#include <optional>
#include <string>
#include <utility>

#include "support/run_stop.h"

namespace helixor::testing {

template <typename Call>
std::optional<RunStop> stop_of(Call&& call) {
  try {
    std::forward<Call>(call)();
  } catch (const RunStop& stop) {
    return stop;
  }
  return std::nullopt;
}

// The stop's records joined as they would be written, one per line.
inline std::string stop_text(const RunStop& stop) {
  std::string text;
  for (const std::string& line : stop.message) text += line + "\n";
  return text;
}

}  // namespace helixor::testing

#endif  // HELIXOR_TESTS_STOP_OF_H_

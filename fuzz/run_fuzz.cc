// libFuzzer target for the whole program: arbitrary bytes become INPUT
// (before the first \x01) and the keyboard (after it), and the run goes
// from the title to the closing screens in a scratch directory, as the
// program would run it. Besides memory errors and hangs, a finding is a
// figure that is not a number on OUTPUT or the console.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "driver/finite_report.h"
#include "driver/run.h"
#include "support/units.h"

namespace {

using namespace helixor;

// Files the run writes (READ=/WRITE= units, INPUT.DEF, drawings) go to the
// scratch directory that build_and_run.sh names.
std::string scratch_directory() {
  const char* dir = std::getenv("HELIXOR_FUZZ_SCRATCH");
  return dir != nullptr ? dir : ".";
}

// The user's own text is echoed, so it must not spell what a non-finite
// figure prints as: "NaN" and "Inf" in the bytes are broken up. Any such
// word in the run's files is then the program's own.
std::string without_non_finite_words(std::string_view bytes) {
  std::string text(bytes);
  for (std::string_view word : {"NaN", "Inf"}) {
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at)) {
      text[at + 1] = '_';
    }
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t half = bytes.find('\x01');
  const std::string input = without_non_finite_words(bytes.substr(0, half));
  const std::string keyboard = without_non_finite_words(
      half == std::string_view::npos ? std::string_view() : bytes.substr(half + 1));

  std::istringstream kb(keyboard);
  std::ostringstream console;
  std::ostringstream out;
  std::istringstream in(input);
  {
    Units units(kb, console, /*terminal=*/false, scratch_directory());
    units.attach_output(Units::kOutput, out);
    units.attach_input(Units::kInput, in);
    // An error stop ends the run there and comes back as its status; the
    // files are closed and OUTPUT is checked as it is.
    run(units);
  }
  if (shows_non_finite(out.str()) || shows_non_finite(console.str())) {
    std::abort();  // a figure that is not a number reached a report
  }
  return 0;
}

#include "support/run_stop.h"

#include <string>
#include <utility>

#include "support/interrupt.h"

namespace helixor {

void stop_run(Units& units, int console, const std::function<void(int unit)>& message, int status) {
  units.begin_holding();
  message(console);
  throw RunStop{units.end_holding(), status};
}

void stop_interrupted(Units& units, int signal) {
  const std::string line =
      " *** RUN INTERRUPTED BY " + interrupt_name(signal) + ": OUTPUT HOLDS THE RUN UP TO HERE ***";
  // A console write cut short by the signal leaves the stream failed; the
  // line that says why the run ends must still reach the console.
  units.console().clear();
  stop_run(
      units, Units::kConsole,
      [&](int unit) {
        units.write(unit, "");
        units.write(unit, line);
      },
      interrupt_exit_status(signal));
}

void check_interrupt(Units& units) {
  if (int signal = pending_interrupt(); signal != 0) stop_interrupted(units, signal);
}

std::vector<std::string> write_stop(Units& units, int record, int console, const RunStop& stop,
                                    std::string_view closing) {
  if (record != 0 && record != console) {
    for (const std::string& line : stop.message) units.write(record, line);
  }
  units.begin_console_capture();
  for (const std::string& line : stop.message) units.write(console, line);
  std::vector<std::string> shown = units.end_console_capture();
  if (record != 0 && !closing.empty()) units.write(record, closing);
  return shown;
}

}  // namespace helixor

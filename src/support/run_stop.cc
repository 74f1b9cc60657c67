#include "support/run_stop.h"

#include <cstdlib>
#include <string>

#include "support/interrupt.h"

namespace helixor {
namespace {

ExitHandler g_exit_handler = nullptr;

[[noreturn]] void end_program(int status) {
  if (g_exit_handler != nullptr) g_exit_handler(status);
  std::exit(status);
}

}  // namespace

void set_exit_handler(ExitHandler handler) { g_exit_handler = handler; }

void stop_run(Units& units, int console, const std::function<void(int unit)>& message, int status) {
  const int record = units.stop_record_unit();
  if (record != 0 && record != console) message(record);
  units.begin_console_capture();
  message(console);
  const std::vector<std::string> shown = units.end_console_capture();
  if (record != 0) {
    const std::string closing = units.stop_record_closing();
    if (!closing.empty()) units.write(record, closing);
  }
  units.run_stop_action(status, shown);
  units.reset_colours();
  units.close_all();
  end_program(status);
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

}  // namespace helixor

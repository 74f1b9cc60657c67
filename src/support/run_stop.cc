#include "support/run_stop.h"

#include <cstdlib>

namespace helixor {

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
  std::exit(status);
}

}  // namespace helixor

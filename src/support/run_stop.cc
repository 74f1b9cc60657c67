#include "support/run_stop.h"

#include <cstdlib>

namespace helixor {

void stop_run(Units& units, int status) {
  units.reset_colours();
  units.close_all();
  std::exit(status);
}

}  // namespace helixor

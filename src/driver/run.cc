#include "driver/run.h"

#include <unistd.h>

#include <iostream>

#include "support/run_stop.h"

namespace helixor {

int run(Units& units) {
  units.set_colours();
  return kExitOk;
}

int run_program() {
  Units units(std::cin, std::cout, isatty(STDOUT_FILENO) != 0);
  return run(units);
}

}  // namespace helixor

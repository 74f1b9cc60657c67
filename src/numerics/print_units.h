// Where the numerical routines write their warnings and diagnostics: the
// caller's units, its OUTPUT file and console unit numbers and its print flag
// (0 silent, 1 initial-design printing, 2 final printing).
#ifndef HELIXOR_NUMERICS_PRINT_UNITS_H_
#define HELIXOR_NUMERICS_PRINT_UNITS_H_

#include "support/routing.h"
#include "support/units.h"

namespace helixor {

struct PrintUnits {
  Units& units;
  int IOUT;    // OUTPUT file unit
  int ICON;    // console unit (0 or negative: no console output)
  int PRFLAG;  // print flag

  // OUTPUT and the console (once when they are the same unit).
  Routing route(RouteOrder order = RouteOrder::kOutputFirst) const {
    return Routing(units, IOUT, ICON, order);
  }
};

}  // namespace helixor

#endif  // HELIXOR_NUMERICS_PRINT_UNITS_H_

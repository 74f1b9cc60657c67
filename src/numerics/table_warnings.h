// Table-range warnings: turns the extrapolation counters of the spline
// look-ups into printed warnings and clears them.
#ifndef HELIXOR_NUMERICS_TABLE_WARNINGS_H_
#define HELIXOR_NUMERICS_TABLE_WARNINGS_H_

#include <cstdint>

#include "numerics/print_units.h"

namespace helixor {

// For each of the n counters (counters[0] is counter 1) that is not zero,
// writes a four-line warning naming the table names[k] (printed in 7
// characters, padded with blanks) and the count. PRFLAG >= 2: on the OUTPUT
// file, then on the console (once when both are one unit); PRFLAG = 1: on the
// console only; PRFLAG <= 0: nothing. Every counter is then set to zero,
// whatever was printed.
void TERROR(int n, std::int32_t* counters, const char* const* names, const PrintUnits& out);

}  // namespace helixor

#endif  // HELIXOR_NUMERICS_TABLE_WARNINGS_H_

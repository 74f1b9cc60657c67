/*
 * Turns table extrapolation counts into printed warnings: TERROR chooses the destination from
 * PRFLAG, and write_warnings formats the text for one unit at a time.
 */
#include "numerics/table_warnings.h"

#include "support/fields.h"

namespace helixor {
namespace {

void write_warnings(Units& units, int unit, int n, const std::int32_t* counters,
                    const char* const* names) {
  for (int k = 0; k < n; ++k) {
    // A zero count skips the leading blank line too, and its names entry is not read.
    if (counters[k] == 0) continue;
    units.write(unit, "");
    units.write(unit, Line(" ***WARNING... ")
                          .left(names[k], 7)
                          .a(" ARRAY LIMITS EXTRAPOLATED")
                          .i(counters[k], 6)
                          .a(" TIMES")
                          .str());
    units.write(unit, Line().x(23).a("TABLE LIMITS MUST BE INCLUSIVE FOR VALID RESULTS -").str());
    units.write(unit, Line().x(23).a("ACCURACY OR OPTIMIZATION PATH MAY BE INHIBITED").str());
  }
}

}  // namespace

void TERROR(int n, std::int32_t* counters, const char* const* names, const PrintUnits& out) {
  if (out.PRFLAG >= 2) {
    out.route().each([&](int unit) { write_warnings(out.units, unit, n, counters, names); });
  } else if (out.PRFLAG == 1) {
    write_warnings(out.units, out.ICON, n, counters, names);
  }
  // Clearing waits until all output is done because each routed unit rereads the same counts; it
  // also runs when printing is off, so silent counts do not leak into a later report.
  for (int k = 0; k < n; ++k) counters[k] = 0;
}

}  // namespace helixor

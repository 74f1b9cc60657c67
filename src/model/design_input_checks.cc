/*
 * Tests the engine, static-condition, design-limit and blade inputs and turns each fault into a
 * message handed to input_error together with the caller's error count IERR. check_design_inputs
 * runs the groups one after another without stopping, so a single run can show faults from several
 * of them. The helpers read the design state through the model and leave the inputs themselves as
 * they are. The predicates near the end give silent yes-or-no answers for code that must know
 * whether limits or tables can be used. Comparisons written as !(x > 0) also catch NaN, which a
 * plain x <= 0 would let through.
 */
#include "model/design_input_checks.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "model/blade_element_model.h"
#include "model/input_checks.h"
#include "model/input_errors.h"
#include "support/fields.h"

namespace helixor {
namespace {

// The density fit and the temperature of the standard atmosphere stay
// positive only below about 145 800 ft.
bool inside_standard_atmosphere(double altitude) {
  // The temperature term is the tighter one: it reaches zero near 145 530 ft, the density term
  // near 145 800 ft. A NaN altitude fails the comparison and so counts as outside.
  return 1.0 - 6.85871E-6 * altitude > 0.0 && 288.15 - 0.00198 * altitude > 0.0;
}

// One pair of table lengths that must agree.
void check_length(Model& model, std::string_view table, std::int32_t count,
                  std::string_view against, std::int32_t expected, std::int32_t& IERR) {
  if (count == expected) return;
  input_error(model,
              Line(" ***ERROR: # OF ")
                  .a(table)
                  .a(" VALUES NE ")
                  .a(against)
                  .a(": ")
                  .a(table)
                  .a(" HAS")
                  .i(count, 3)
                  .a(", ")
                  .a(against)
                  .a(" HAS")
                  .i(expected, 3)
                  .str(),
              IERR);
}

void check_table_lengths(Model& model, std::int32_t& IERR) {
  const DesignState& s = model.s;
  const InputCounts& n = s.counts;
  check_length(model, "HPVTAB", n.NHPV, "VELTAB", s.prop.NVEL, IERR);
  // With no stations given, the chord and thickness counts have nothing to be compared with;
  // check_blade skips the same case.
  if (n.NSTA > 0) {
    check_length(model, "CHORD", n.NCHORD, "STA", n.NSTA, IERR);
    check_length(model, "TOC", n.NTOC, "STA", n.NSTA, IERR);
  }
}

void check_engine_and_conditions(Model& model, std::int32_t& IERR) {
  const DesignState& s = model.s;
  const PropellerData& p = s.prop;
  // The tests on ALTCRT form one chain, so a bad value gets one message, for the first rule it
  // breaks. The TURBO rule is reached only by an altitude already known to be in range.
  if (!(p.ALTCRT >= 0.0)) {
    input_error(model, error_about("ALTCRT", p.ALTCRT).a(" MUST NOT BE NEGATIVE").str(), IERR);
  } else if (!inside_standard_atmosphere(p.ALTCRT)) {
    input_error(model,
                error_about("ALTCRT", p.ALTCRT).a(" LIES BEYOND THE STANDARD ATMOSPHERE").str(),
                IERR);
  } else if (p.ALTCRT > 0.0 && !s.payoff.TURBO) {
    // Only a turbocharged engine keeps its power up to a critical
    // altitude; the lapse from one applied to a normally aspirated engine
    // gives it more than its sea-level power.
    input_error(model,
                error_about("ALTCRT", p.ALTCRT).a(" NEEDS TURBO=.T. (A TURBOCHARGED ENGINE)").str(),
                IERR);
  }
  if (!inside_standard_atmosphere(s.statics.ALTS)) {
    input_error(model,
                error_about("ALTS", s.statics.ALTS).a(" LIES BEYOND THE STANDARD ATMOSPHERE").str(),
                IERR);
  }
  struct Off {
    std::string_view name;
    double value;
  };
  // Zero passes here because it switches the item off; AFBMAX below has no such meaning for zero
  // and must be strictly positive.
  const Off zero_is_off[] = {
      {"VELREF", p.VELREF},        {"TPMACH", p.TPMACH},        {"RPMRRQ", s.limits.RPMRRQ},
      {"THRRQD", s.limits.THRRQD}, {"HPRRQD", s.limits.HPRRQD},
  };
  for (const Off& o : zero_is_off) {
    if (!(o.value >= 0.0)) {
      input_error(model, error_about(o.name, o.value).a(" MUST NOT BE NEGATIVE (0 = OFF)").str(),
                  IERR);
    }
  }
  if (!(s.limits.AFBMAX > 0.0)) {
    input_error(model, error_about("AFBMAX", s.limits.AFBMAX).a(" MUST BE POSITIVE").str(), IERR);
  }
}

// A limit is positive and inside its range; a pair of good limits is
// ordered. One message per fault.
void check_limit_pair(Model& model, std::string_view lower_name, double lower,
                      std::string_view upper_name, double upper, LimitRange range,
                      std::int32_t& IERR) {
  // Cleared by a fault in either limit, so that the order test below does not add a second message
  // caused by the same bad value.
  bool usable = true;
  for (const auto& [name, value] : {std::pair{lower_name, lower}, std::pair{upper_name, upper}}) {
    if (!(value > 0.0)) {
      input_error(model, error_about(name, value).a(" MUST BE POSITIVE").str(), IERR);
      // Both ends of the range are allowed: for AFTOT, 20 and 5000 pass while 19.9 is reported.
      usable = false;
    } else if (value < range.lower || value > range.upper) {
      input_error(model,
                  outside_range(name, value, plain_number(range.lower), plain_number(range.upper),
                                range.unit),
                  IERR);
      usable = false;
    }
  }
  // Equal limits are refused as well, since they leave the freed variable no interval to move in.
  if (usable && !(lower < upper)) {
    input_error(model,
                error_about(lower_name, lower)
                    .a(" MUST BE BELOW ")
                    .a(upper_name)
                    .a("=")
                    .g(upper, 13, 6)
                    .str(),
                IERR);
  }
}

// The limits act only on a freed variable; those of a fixed one (the
// design state's initial pitch limit of 400 in among them) are not used.
void check_limits(Model& model, std::int32_t& IERR) {
  const DesignState& s = model.s;
  const DesignLimits& l = s.limits;
  // The codes 1, 2 and 3 stand for AFTOT, DIAM and PITCH here; each code must stay paired with its
  // own limits and range name.
  if (frees_design_variable(s.run, 1)) {
    check_limit_pair(model, "AFTOTLO", l.aftot_lower, "AFTOTHI", l.aftot_upper,
                     limit_range_of("AFTOT"), IERR);
  }
  if (frees_design_variable(s.run, 2)) {
    check_limit_pair(model, "DIAMLO", l.diam_lower, "DIAMHI", l.diam_upper, limit_range_of("DIAM"),
                     IERR);
  }
  if (frees_design_variable(s.run, 3)) {
    check_limit_pair(model, "PITCHLO", l.pitch_lower, "PITCHHI", l.pitch_upper,
                     limit_range_of("PITCH"), IERR);
  }
}

void check_velocity_table(Model& model, std::int32_t& IERR) {
  const PropellerData& p = model.s.prop;
  // The index i names the lower entry of the first bad pair, so i + 1 is still inside the table.
  // Later bad pairs are not reported in the same run.
  if (const int i = first_out_of_order(p.VELTAB.data(), p.NVEL); i > 0) {
    input_error(model, not_ascending("VELTAB", i, p.VELTAB(i), p.VELTAB(i + 1)), IERR);
  }
}

// Each station value with its index, for the blade messages.
Line station_error(std::string_view table, int i, double value) {
  // Returned as an open Line, not a string, so that each caller can append its own rule before
  // calling str().
  Line line(" ***ERROR...");
  line.a(table).a("(").i(i, 2).a(")=").g(value, 13, 6);
  return line;
}

void check_blade(Model& model, std::int32_t& IERR) {
  const DesignState& s = model.s;
  const PropellerData& p = s.prop;
  const int n = s.counts.NSTA;
  if (n <= 0) return;  // the blade was prepared already
  if (n < 2) {
    input_error(model, Line(" ***ERROR...STA NEEDS AT LEAST 2 STATIONS, HAS").i(n, 3).str(), IERR);
    return;
  }
  // Testing the first station is enough: once the order test passes, the others are larger still.
  if (!(p.STA(1) > 0.0)) {
    input_error(model, station_error("STA", 1, p.STA(1)).a(" MUST BE POSITIVE").str(), IERR);
  }
  // For stations 0.3, 0.5, 0.5, 1.0 the index is 2, and the message says that STA(3) is not above
  // STA(2). The end station is examined only when the order is right, because otherwise the last
  // entry need not be the largest.
  if (const int i = first_out_of_order(p.STA.data(), n); i > 0) {
    input_error(model,
                station_error("STA", i + 1, p.STA(i + 1))
                    .a(" NOT ABOVE STA(")
                    .i(i, 2)
                    .a(")=")
                    .g(p.STA(i), 13, 6)
                    .str(),
                IERR);
  } else if (p.STA(n) != 1.0) {
    input_error(model, station_error("STA", n, p.STA(n)).a(" THE LAST STATION MUST BE 1.0").str(),
                IERR);
  }
  // A station value at 0 or below is no blade; a positive one is held to
  // what a wooden light-aircraft blade can be. One message per table.
  auto check_stations = [&](std::string_view table, const double* values, int count, double lower,
                            double upper, std::string_view range) {
    // Each table is walked by its own count, which may differ from NSTA because a length mismatch
    // is reported without stopping the checks. The cap of 17 bounds the reads whatever the count
    // says.
    for (int i = 1; i <= std::min(count, 17); ++i) {
      const double v = values[i - 1];
      if (!(v > 0.0)) {
        input_error(model, station_error(table, i, v).a(" MUST BE POSITIVE").str(), IERR);
        return;
      }
      if (v < lower || v > upper) {
        input_error(model, station_error(table, i, v).a(" OUTSIDE ITS RANGE: ").a(range).str(),
                    IERR);
        return;
      }
    }
  };
  check_stations("CHORD", p.CHORD.data(), s.counts.NCHORD, 0.1, 48.0, "0.1 TO 48 IN");
  check_stations("TOC", p.TOC.data(), s.counts.NTOC, 0.02, 1.0, "0.02 TO 1");
}

}  // namespace

// A name absent from the physical ranges falls through to the activity-factor range. That is how
// AFTOT gets its range, but a misspelt name would get it too, without any message.
LimitRange limit_range_of(std::string_view variable) {
  for (const PhysicalRange& range : physical_ranges()) {
    if (range.name == variable) return {range.lower, range.upper, range.unit};
  }
  return kActivityFactorRange;
}

// Applies the same rules as check_limit_pair without messages; a change to one belongs in the
// other.
bool limit_pair_usable(double lower, double upper, LimitRange range) {
  auto inside = [&range](double v) { return v > 0.0 && v >= range.lower && v <= range.upper; };
  return inside(lower) && inside(upper) && lower < upper;
}

// The array is zero-based but the result is one-based: for 10, 20, 20 the loop stops at i = 2,
// meaning the second value is not exceeded by the third. A NaN on either side also counts as out
// of order.
int first_out_of_order(const double* x, int n) {
  for (int i = 1; i < n; ++i) {
    if (!(x[i] > x[i - 1])) return i;
  }
  return 0;
}

bool strictly_ascending(const double* x, int n) { return first_out_of_order(x, n) == 0; }

// Asks less than check_blade: thickness values, the value of the last station and the upper bounds
// on chords are not looked at.
bool blade_tables_usable(const DesignState& s) {
  const PropellerData& p = s.prop;
  const int n = s.counts.NSTA;
  if (n < 2 || !strictly_ascending(p.STA.data(), n)) return false;
  for (int i = 1; i <= n; ++i) {
    if (!(p.CHORD(i) > 0.0)) return false;
  }
  return true;
}

// The blade model is chosen by its code.
void check_model(Model& model, std::int32_t& IERR) {
  // A further blade model needs its code accepted here and named in the message.
  const std::int32_t code = model.s.run.MODEL;
  if (code == kChartModelCode || code == kBladeElementModelCode) return;
  input_error(
      model,
      Line(" ***ERROR...MODEL=").i(code, 6).a(" MUST BE 1 (THE CHART) OR 2 (BLADE ELEMENT)").str(),
      IERR);
}

// The order of the calls is the order of the messages. IERR is added to and not reset, so faults
// counted earlier by the caller are kept.
void check_design_inputs(Model& model, std::int32_t& IERR) {
  check_model(model, IERR);
  check_table_lengths(model, IERR);
  check_engine_and_conditions(model, IERR);
  check_limits(model, IERR);
  check_velocity_table(model, IERR);
  check_blade(model, IERR);
}

}  // namespace helixor

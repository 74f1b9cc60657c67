#include "model/input_checks.h"

#include <algorithm>
#include <string>

#include "model/design_input_checks.h"
#include "model/input_errors.h"
#include "support/fields.h"

namespace helixor {
namespace {

// ---- Tables that go with a reference table ----

// When a table must have as many values as its reference table.
enum class Pairing {
  kAlways,     // always (an empty table is an error too)
  kWhenGiven,  // only when the table holds any value
};

struct TablePair {
  std::string_view table;
  std::int32_t (*count)(const DesignState& s);
  std::string_view reference;
  std::int32_t (*reference_count)(const DesignState& s);
  Pairing pairing;
};

// One line per pair of tables read against each other.
constexpr TablePair kTablePairs[] = {
    {"HPTAB", [](const DesignState& s) { return s.counts.NHP; }, "RPMTAB",
     [](const DesignState& s) { return s.engine.NRPM; }, Pairing::kAlways},
    {"SFCTAB", [](const DesignState& s) { return s.counts.NSFC; }, "RPMTAB",
     [](const DesignState& s) { return s.engine.NRPM; }, Pairing::kAlways},
};

// ---- Scalars with a physical range ----

// clang-format off
constexpr PhysicalRange kRanges[] = {
    {"ADRAG", 0.1, 50.0, "SQ FT", [](const DesignState& s) { return s.prop.ADRAG; }},
    {"ALT", -5000.0, 36000.0, "FT", [](const DesignState& s) { return s.atmos.ALT; }},
    {"DIAM", 12.0, 240.0, "IN", [](const DesignState& s) { return s.prop.DIAM; }},
    {"EOSW", 0.3, 1.0, "", [](const DesignState& s) { return s.airframe.EOSW; }},
    {"GEAR", 0.2, 10.0, "", [](const DesignState& s) { return s.prop.GEAR; }},
    {"PITCH", 6.0, 240.0, "IN", [](const DesignState& s) { return s.prop.PITCH; }},
};
// clang-format on

void check_table_pairs(Model& model, std::int32_t& IERR) {
  for (const TablePair& pair : kTablePairs) {
    const std::int32_t n = pair.count(model.s);
    const std::int32_t reference = pair.reference_count(model.s);
    if (n == reference || (pair.pairing == Pairing::kWhenGiven && n == 0)) continue;
    input_error(model,
                Line(" ***ERROR: # OF ")
                    .a(pair.table)
                    .a(" VALUES NE ")
                    .a(pair.reference)
                    .a(": ")
                    .a(pair.table)
                    .a(" HAS")
                    .i(n, 3)
                    .a(", ")
                    .a(pair.reference)
                    .a(" HAS")
                    .i(reference, 3)
                    .str(),
                IERR);
  }
}

// The first of the n values of a table that fails ok, reported.
template <typename Ok>
void check_table_values(Model& model, std::string_view name, const double* values, std::int32_t n,
                        std::int32_t size, Ok ok, std::string_view requirement,
                        std::int32_t& IERR) {
  for (int i = 1; i <= std::clamp(n, 0, size); ++i) {
    const double v = values[i - 1];
    if (ok(v)) continue;
    input_error(
        model,
        Line(" ***ERROR...").a(name).a("(").i(i, 2).a(")=").g(v, 13, 6).a(" ").a(requirement).str(),
        IERR);
    return;
  }
}

bool rpm_table_usable(const EngineTables& e) {
  return e.NRPM >= 2 && e.NRPM <= 20 && strictly_ascending(e.RPMTAB.data(), e.NRPM);
}

// The engine tables are not extrapolated: beyond the rpm table the spline
// gives a negative fuel consumption or power. With rpm freed the table's
// ends are the rpm's limits and are checked with them; a reference rpm of 0
// or below has a message of its own.
void check_reference_rpm(Model& model, std::int32_t& IERR) {
  const DesignState& s = model.s;
  const EngineTables& e = s.engine;
  const double rpm = s.prop.RPMREF;
  if (!(rpm > 0.0) || frees_design_variable(s.run, 4) || !rpm_table_usable(e)) return;
  if (rpm >= e.RPMTAB(1) && rpm <= e.RPMTAB(e.NRPM)) return;
  input_error(model,
              error_about("RPMREF", rpm)
                  .a(" OUTSIDE THE ENGINE TABLE: RPMTAB FROM ")
                  .a(plain_number(e.RPMTAB(1)))
                  .a(" TO ")
                  .a(plain_number(e.RPMTAB(e.NRPM)))
                  .str(),
              IERR);
}

void check_ranges(Model& model, std::int32_t& IERR) {
  for (const PhysicalRange& range : kRanges) {
    const double v = range.value(model.s);
    if (v >= range.lower && v <= range.upper) continue;
    input_error(model,
                outside_range(range.name, v, plain_number(range.lower), plain_number(range.upper),
                              range.unit),
                IERR);
  }
  const PropellerData& p = model.s.prop;
  if (p.NNB > 0 && p.NB != 0 && (p.NB < kFewestBlades || p.NB > kMostBlades)) {
    input_error(model,
                Line(" ***ERROR...")
                    .a("NB", 7)
                    .a("=")
                    .free_i(p.NB)
                    .a(" OUTSIDE ITS RANGE: ")
                    .i(kFewestBlades, 1)
                    .a(" TO ")
                    .i(kMostBlades, 1)
                    .a(" BLADES (0 LETS THE PROGRAM CHOOSE)")
                    .str(),
                IERR);
  }
}

// Each design variable may be freed once: a second entry would make the
// optimiser move one quantity as two variables.
void check_design_variable_codes(Model& model, std::int32_t& IERR) {
  const RunControl& run = model.s.run;
  const int n = std::min(run.NIOPT, 4);
  for (int k = 2; k <= n; ++k) {
    const std::int32_t code = run.IOPT(k);
    if (code < 1 || code > 4) continue;  // an invalid code has its own message
    for (int j = 1; j < k; ++j) {
      if (run.IOPT(j) != code) continue;
      input_error(model,
                  Line(" ***ERROR...IOPT(")
                      .i(k, 1)
                      .a(")=")
                      .i(code, 2)
                      .a(" FREES THE SAME DESIGN VARIABLE AS IOPT(")
                      .i(j, 1)
                      .a(")")
                      .str(),
                  IERR);
      break;
    }
  }
}

}  // namespace

std::span<const PhysicalRange> physical_ranges() { return kRanges; }

bool within_physical_range(const DesignState& s, std::string_view name) {
  for (const PhysicalRange& range : kRanges) {
    if (range.name != name) continue;
    const double v = range.value(s);
    return v >= range.lower && v <= range.upper;
  }
  return true;
}

void check_inputs(Model& model, std::int32_t& IERR) {
  const EngineTables& e = model.s.engine;
  check_table_pairs(model, IERR);
  auto not_negative = [](double v) { return v >= 0.0; };
  check_table_values(model, "HPTAB", e.HPTAB.data(), model.s.counts.NHP, 20, not_negative,
                     "MUST NOT BE NEGATIVE", IERR);
  check_table_values(
      model, "SFCTAB", e.SFCTAB.data(), model.s.counts.NSFC, 20, [](double v) { return v > 0.0; },
      "MUST BE POSITIVE", IERR);
  // A fuel consumption beyond any engine's is a table typed in another unit
  // (g/kWh is about 600 times the figure in lb/hp/h); a value not positive
  // has its message above.
  check_table_values(
      model, "SFCTAB", e.SFCTAB.data(), model.s.counts.NSFC, 20,
      [](double v) { return !(v > 0.0) || (v >= kLeastSfc && v <= kGreatestSfc); },
      "OUTSIDE ITS RANGE: " + plain_number(kLeastSfc) + " TO " + plain_number(kGreatestSfc) +
          " LB/HP/H (G/KWH IS ABOUT 600 TIMES LARGER)",
      IERR);
  // The velocity factors multiply the engine's power: below 0 the engine
  // would absorb power.
  check_table_values(model, "HPVTAB", model.s.prop.HPVTAB.data(), model.s.counts.NHPV, 30,
                     not_negative, "MUST NOT BE NEGATIVE", IERR);
  check_reference_rpm(model, IERR);
  check_ranges(model, IERR);
  check_design_variable_codes(model, IERR);
}

}  // namespace helixor

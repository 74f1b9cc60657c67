#include "model/design_variables.h"

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string>

#include "support/fields.h"
#include "support/routing.h"
#include "support/run_stop.h"

namespace helixor {
namespace {

constexpr int kNameWidth = 7;

// The units a table row goes to under the print flag: none at 0, the
// console at 1, the OUTPUT file and then the console from 2 on.
void write_rows(const DesignState& s, Units& units, std::initializer_list<std::string_view> lines) {
  const PrintFlag prflag = s.io.PRFLAG;
  if (prflag == PrintFlag::kSilent) return;
  const Routing route =
      prflag == PrintFlag::kFinal ? Routing(units, s.io) : Routing::console_only(units, s.io.ICON);
  route.lines(lines);
}

std::string option_flag_column(std::string_view flag_name, std::int32_t flag_value,
                               std::int32_t sub1, std::int32_t sub2) {
  Line column;
  if (sub1 == 0) {
    column.x(8).a(flag_name, kNameWidth).a("=").i(flag_value, 2);
  } else if (sub2 == 0) {
    column.x(4).a(flag_name, kNameWidth).a("(").i(sub1, 2).a(")=").i(flag_value, 2);
  } else {
    column.x(1).a(flag_name, kNameWidth).a("(").i(sub1, 2).a(",").i(sub2, 2).a(")=");
    column.i(flag_value, 2);
  }
  return column.str();
}

}  // namespace

void LOADXB(DesignState& s, Units& units, std::string_view name, double initial, double lower,
            double upper, std::span<double> x) {
  DesignVariables& dv = s.dv;
  const int console = s.io.ICON;

  // The first load after any unloading starts a new list.
  if (dv.unload_position > 0) {
    dv.unload_position = 0;
    dv.NXX = 0;
  }

  dv.NXX += 1;
  if (dv.NXX > DesignVariables::kCapacity) {
    const std::string message = Line(" ***ERROR...NXX=")
                                    .i(dv.NXX, 3)
                                    .a(" EXCEEDS")
                                    .i(DesignVariables::kCapacity, 4)
                                    .a(" LIMIT")
                                    .str();
    stop_run(units, console, [&](int unit) {
      units.write(unit, "");
      units.write(unit, message);
    });
  }

  if (!(upper > lower)) {
    const std::string message = Line(" ***ERROR...")
                                    .a(name, kNameWidth)
                                    .a(" LIMITS MUST BE CORRECTLY SPECIFIED")
                                    .a(" IN LOADXB")
                                    .str();
    const std::string limits =
        Line().x(20).a("LOWER LIMIT=").g(lower, 12, 6).a("   UPPER LIMIT=").g(upper, 12, 6).str();
    stop_run(units, console, [&](int unit) {
      units.write(unit, message);
      units.write(unit, limits);
    });
  }

  // A value on a limit is accepted; NaN fails both comparisons and is
  // accepted as the comparisons stand, so it is tested explicitly. Input
  // preparation reports a start outside its limits as an input error, so
  // this stop is the safety net for any other caller.
  if (initial < lower || initial > upper || std::isnan(initial)) {
    const std::string message = Line(" ***ERROR...")
                                    .a(name, kNameWidth)
                                    .a("=")
                                    .g(initial, 13, 6)
                                    .a(" OUTSIDE LIMITS: XL=")
                                    .g(lower, 13, 6)
                                    .a(" XU=")
                                    .g(upper, 13, 6)
                                    .str();
    stop_run(units, console, [&](int unit) {
      units.write(unit, "");
      units.write(unit, message);
    });
  }

  const int k = dv.NXX;
  dv.name(k) = Line().left(name, kNameWidth).str();
  dv.lower(k) = lower;
  dv.upper(k) = upper;
  dv.initial(k) = initial;
  // The list holds more entries than the optimiser vector; an entry beyond
  // the vector is listed but has no place in x.
  if (static_cast<std::size_t>(k) <= x.size()) {
    x[static_cast<std::size_t>(k - 1)] = (initial - lower) / (upper - lower);
  }
}

void UNLDXX(DesignState& s, Units& units, std::span<const double> x, double& variable,
            std::string_view flag_name, std::int32_t flag_value, std::int32_t sub1,
            std::int32_t sub2) {
  DesignVariables& dv = s.dv;
  if (dv.unload_position >= dv.NXX) dv.unload_position = 0;
  dv.unload_position += 1;
  const int k = dv.unload_position;

  // No clamping: the optimiser's bounds keep x in [0, 1].
  if (static_cast<std::size_t>(k) <= x.size()) {
    variable = (dv.upper(k) - dv.lower(k)) * x[static_cast<std::size_t>(k - 1)] + dv.lower(k);
  }

  if (s.io.PRFLAG != PrintFlag::kFinal) return;

  const std::string row = Line(" ")
                              .left(dv.name(k), kNameWidth)
                              .x(2)
                              .g(dv.initial(k), 13, 6)
                              .g(variable, 13, 6)
                              .g(dv.lower(k), 13, 6)
                              .g(dv.upper(k), 13, 6)
                              .a(option_flag_column(flag_name, flag_value, sub1, sub2))
                              .str();
  Routing(units, s.io).each([&](int unit) {
    if (k == 1) {
      units.write(unit, "");
      units.write(unit,
                  " VARIABLE   INITIALLY    OPTIMIZED    LOWER LIMIT"
                  "  UPPER LIMIT       OPTION FLAG");
      units.write(unit, "");
    }
    units.write(unit, row);
  });
}

void LOADG(DesignState& s, Units& units, std::string_view name, double value, double limit,
           double scale, std::int32_t type, std::span<const bool> active, std::int32_t& J,
           std::span<double> g) {
  J += 1;
  const auto row = static_cast<std::size_t>(J - 1);
  // Rows beyond the caller's arrays are counted but cannot be stored.
  const bool in_range = J >= 1 && row < g.size() && row < active.size();
  const bool is_active = in_range && active[row];
  if (is_active) {
    double deviation = value - limit;
    if (scale != 0.0) deviation = deviation / std::fabs(scale);
    if (type > 0) deviation = -deviation;
    g[row] = deviation;
  }

  if (s.io.PRFLAG == PrintFlag::kSilent) return;
  const double shown = in_range ? g[row] : 0.0;
  Line line(" ");
  line.a(name, kNameWidth).i(type, 6);
  if (is_active) {
    line.x(2).g(shown, 13, 4);
  } else {
    line.x(17).g(shown, 13, 4);
  }
  write_rows(s, units, {line.str()});
}

void OPTERR(DesignState& s, Units& units, std::string_view name, std::int32_t value,
            std::int32_t& error_count) {
  error_count += 1;
  const std::string message = Line(" ERROR...")
                                  .a(name, kNameWidth)
                                  .a("=")
                                  .i(value, 3)
                                  .a(" IS AN INVALID OPTION FLAG")
                                  .str();
  // An initial-design evaluation shows it on the console only.
  const Routing route = s.io.PRFLAG != PrintFlag::kInitial
                            ? Routing(units, s.io)
                            : Routing::console_only(units, s.io.ICON);
  route.lines({"", message, ""});
}

}  // namespace helixor

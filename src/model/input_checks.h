// Checks of the inputs read, made by input preparation before anything is
// evaluated: values the model cannot use (a table that does not match its
// rpm table, a fuel consumption of zero, a diameter no light aircraft has,
// the same design variable freed twice) become input errors here instead of
// figures of a report. Each failing check writes one message naming the
// input to OUTPUT and the console and counts one error.
#ifndef HELIXOR_MODEL_INPUT_CHECKS_H_
#define HELIXOR_MODEL_INPUT_CHECKS_H_

#include <cstdint>
#include <span>
#include <string_view>

#include "model/model.h"

namespace helixor {

// A scalar input and the range a real light aircraft stays within.
struct PhysicalRange {
  std::string_view name;
  double lower;
  double upper;
  std::string_view unit;
  double (*value)(const DesignState& s);
};

// The ranges checked (the README lists them).
std::span<const PhysicalRange> physical_ranges();

// True when the input of that name lies within its range (or has none).
bool within_physical_range(const DesignState& s, std::string_view name);

// The blade count: 0 (or not given) lets the program choose; otherwise it
// lies between these.
inline constexpr std::int32_t kFewestBlades = 1;
inline constexpr std::int32_t kMostBlades = 8;

// The fuel consumption a piston engine's table stays within, lb/hp/h.
inline constexpr double kLeastSfc = 0.2;
inline constexpr double kGreatestSfc = 1.5;

// Runs every check on the inputs as read; adds the errors found to IERR.
void check_inputs(Model& model, std::int32_t& IERR);

}  // namespace helixor

#endif  // HELIXOR_MODEL_INPUT_CHECKS_H_

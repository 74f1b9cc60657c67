// What the checks of the inputs share: how an input error is reported, the
// start and the range form of its message, and the question whether a
// design variable is freed.
#ifndef HELIXOR_MODEL_INPUT_ERRORS_H_
#define HELIXOR_MODEL_INPUT_ERRORS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "model/model.h"
#include "support/fields.h"

namespace helixor {

// An input error: written to OUTPUT and to the console, and counted.
void input_error(Model& model, const std::string& message, std::int32_t& IERR);

// A number as the range messages show it: fixed-point with three decimals
// at the most and without needless zeros (12, 0.1, -5000).
std::string plain_number(double value);

// The start of a message about one scalar input: " ***ERROR...", the name
// in 7 columns, "=" and the value.
Line error_about(std::string_view name, double value);

// A scalar input outside its range: "<error_about> OUTSIDE ITS RANGE:
// LOWER TO UPPER UNIT", the unit only when given.
std::string outside_range(std::string_view name, double value, std::string_view lower,
                          std::string_view upper, std::string_view unit);

// A table that does not ascend strictly: "TABLE(i)=a TABLE(i + 1)=b".
std::string not_ascending(std::string_view table, int i, double at_i, double after_i);

// True when the IOPT list frees the design variable of this code.
bool frees_design_variable(const RunControl& run, int code);

}  // namespace helixor

#endif  // HELIXOR_MODEL_INPUT_ERRORS_H_

// The guard that keeps figures that are not numbers out of a report: before
// a design is printed, its evaluation is made once on a copy of the state
// with the printing captured, and the captured text is searched for
// infinities and NaNs.
#ifndef HELIXOR_DRIVER_FINITE_REPORT_H_
#define HELIXOR_DRIVER_FINITE_REPORT_H_

#include <span>
#include <string>
#include <string_view>

#include "model/model.h"

namespace helixor {

// True when text shows a figure that is not a finite number ("NaN",
// "Infinity", "Inf", with or without a sign). Lines equal to skip (the
// run's title line, which is the user's own text) are not searched.
bool shows_non_finite(std::string_view text, std::string_view skip = {});

// The text the evaluation at X printed with print_flag would write on
// OUTPUT and the console, made on a copy of the state with the printing
// captured; for a final design (print_flag 2) with the notes and the
// full-throttle table that follow it. The model, its state and its units
// are left as they were.
std::string trial_report(const Model& model, int print_flag, std::span<const double> X,
                         std::span<const bool> ACTIVE);

// True when the evaluation at X printed with print_flag would show only
// finite figures. The model, its state and its units are left as they were.
bool report_is_finite(const Model& model, int print_flag, std::span<const double> X,
                      std::span<const bool> ACTIVE);

// Stops the run with status 1 (stop_run): the driver writes the plain
// message on OUTPUT and the console.
[[noreturn]] void stop_non_finite(Model& model);

}  // namespace helixor

#endif  // HELIXOR_DRIVER_FINITE_REPORT_H_

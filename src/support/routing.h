// Where a message goes, and in which order. What the program reports is
// written to OUTPUT and to the console, unless the console is the OUTPUT
// unit itself (the message is then written once) or there is no console
// (unit 0 or below). Each message, or block of lines, is written whole to
// one unit before the other: OUTPUT first, unless the routing says the
// console comes first (a message the user should see before the record
// holds it, such as the constraint table's heading of a printed design).
#ifndef HELIXOR_SUPPORT_ROUTING_H_
#define HELIXOR_SUPPORT_ROUTING_H_

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "support/io_control.h"
#include "support/units.h"

namespace helixor {

enum class RouteOrder {
  kOutputFirst,   // OUTPUT, then the console
  kConsoleFirst,  // the console, then OUTPUT
};

class Routing {
 public:
  Routing(Units& units, int output, int console, RouteOrder order = RouteOrder::kOutputFirst)
      : units_(units), output_(output), console_(console), order_(order) {}
  Routing(Units& units, const IoControl& io, RouteOrder order = RouteOrder::kOutputFirst)
      : Routing(units, io.IOUT, io.ICON, order) {}
  // The console alone (an initial design's lines, say).
  static Routing console_only(Units& units, int console) {
    return Routing(units, 0, console, RouteOrder::kConsoleFirst);
  }

  Units& units() const { return units_; }
  int output() const { return output_; }
  int console() const { return console_; }
  RouteOrder order() const { return order_; }
  // True when the console is a unit of its own, which receives its own copy.
  bool console_separate() const { return console_ > 0 && console_ != output_; }

  // Calls write(unit) for each unit in the routing's order: OUTPUT (when
  // there is one, unit above 0) and the console when it is separate.
  template <typename Write>
  void each(Write&& write) const {
    const bool output = output_ > 0;
    const bool console = console_separate();
    if (order_ == RouteOrder::kConsoleFirst && console) write(console_);
    if (output) write(output_);
    if (order_ == RouteOrder::kOutputFirst && console) write(console_);
  }

  void line(std::string_view record) const {
    each([&](int unit) { units_.write(unit, record); });
  }
  void lines(std::span<const std::string> records) const {
    each([&](int unit) {
      for (const std::string& record : records) units_.write(unit, record);
    });
  }
  void lines(std::initializer_list<std::string_view> records) const {
    each([&](int unit) {
      for (std::string_view record : records) units_.write(unit, record);
    });
  }

 private:
  Units& units_;
  int output_;
  int console_;
  RouteOrder order_;
};

}  // namespace helixor

#endif  // HELIXOR_SUPPORT_ROUTING_H_

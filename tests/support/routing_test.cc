#include "support/routing.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace helixor {
namespace {

// A message reaches OUTPUT and a console of its own, in the routing's order;
// a console that is the OUTPUT unit, or none at all, gets no second copy.
TEST(RoutingTest, EachUnitOnceInTheRoutingsOrder) {
  struct Case {
    const char* what;
    int output;
    int console;
    RouteOrder order;
    std::vector<int> visited;  // the units each() visits, in order
    std::string on_output;     // what the OUTPUT file holds
    std::string on_console;    // what the console shows
  };
  const Case cases[] = {
      {"separate units",
       Units::kOutput,
       Units::kConsole,
       RouteOrder::kOutputFirst,
       {Units::kOutput, Units::kConsole},
       " A\n B\n",
       "A\nB"},
      {"separate units, console first",
       Units::kOutput,
       Units::kConsole,
       RouteOrder::kConsoleFirst,
       {Units::kConsole, Units::kOutput},
       " A\n B\n",
       "A\nB"},
      {"console is the OUTPUT file",
       Units::kOutput,
       Units::kOutput,
       RouteOrder::kConsoleFirst,
       {Units::kOutput},
       " A\n B\n",
       ""},
      {"OUTPUT is the console",
       Units::kConsole,
       Units::kConsole,
       RouteOrder::kOutputFirst,
       {Units::kConsole},
       "",
       "A\nB"},
      {"no console", Units::kOutput, 0, RouteOrder::kOutputFirst, {Units::kOutput}, " A\n B\n", ""},
      {"the console alone",
       0,
       Units::kConsole,
       RouteOrder::kConsoleFirst,
       {Units::kConsole},
       "",
       "A\nB"},
  };
  for (const Case& c : cases) {
    std::istringstream keyboard;
    std::ostringstream console;
    std::ostringstream output;
    Units units(keyboard, console, false);
    units.attach_output(Units::kOutput, output);
    const Routing route(units, c.output, c.console, c.order);

    std::vector<int> visited;
    route.each([&](int unit) { visited.push_back(unit); });
    EXPECT_EQ(visited, c.visited) << c.what;

    route.lines({" A", " B"});
    EXPECT_EQ(output.str(), c.on_output) << c.what;
    EXPECT_EQ(console.str(), c.on_console) << c.what;
  }
}

// Every form writes the whole block to OUTPUT before the console.
TEST(RoutingTest, EveryFormWritesTheSameRecords) {
  std::istringstream keyboard;
  std::ostringstream console;
  std::ostringstream output;
  Units units(keyboard, console, false);
  units.attach_output(Units::kOutput, output);
  IoControl io;
  io.IOUT = Units::kOutput;
  io.ICON = Units::kConsole;
  const Routing route(units, io);
  route.line(" ONE");
  const std::vector<std::string> block = {"", " TWO"};
  route.lines(block);
  EXPECT_EQ(output.str(), " ONE\n\n TWO\n");
  EXPECT_EQ(console.str(), "ONE\n\nTWO");
}

}  // namespace
}  // namespace helixor

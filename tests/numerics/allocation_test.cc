// Look-ups and root searches run inside every model evaluation and must not
// touch the heap. The replaced global allocation functions count every
// allocation of this test program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <sstream>

#include "numerics/root_finder.h"
#include "numerics/spline.h"

namespace {
long allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace helixor {
namespace {

TEST(NumericsAllocation, LookUpsAndSilentRootSearchesAllocateNothing) {
  std::istringstream kb("");
  std::ostringstream con;
  Units units(kb, con, false, ".");
  const double x[] = {1.0, 2.0, 4.0, 7.0};
  const double y[] = {0.5, 1.0, 0.0, 2.0};
  double y2[4];
  ZbrentMemory memory;
  const PrintUnits silent{units, Units::kOutput, Units::kConsole, 0};
  int index = 0;
  std::int32_t counter = 0;
  double r = 0.0;

  const long before = allocations;
  SPLINE(x, y, 4, 1.0e30, 1.0e30, y2, units, Units::kConsole);
  for (double v : {0.0, 1.5, 3.0, 6.9, 9.0}) {
    SPLNTL(index, x, y, y2, 4, v, r, counter, units, Units::kConsole);
    SPLINT(x, y, y2, 4, v, r, units, Units::kConsole);
  }
  double b = 0.0;
  double slope = 0.0;
  const auto f = [&](double t) {
    SPLNTL(index, x, y, y2, 4, t, r, counter, units, Units::kConsole);
    return r - 0.75;
  };
  ZBRENT(b, slope, 1.0, 2.0, 1e-7, f, "F", memory, silent);  // converges
  slope = 0.0;
  ZBRENT(b, slope, 5.0, 6.0, 1e-7, f, "F", memory, silent);  // no sign change
  ZBRENT(b, slope, 2.0, 1.0, 1e-7, f, "F", memory, silent);  // out of order
  EXPECT_EQ(allocations, before);
}

}  // namespace
}  // namespace helixor

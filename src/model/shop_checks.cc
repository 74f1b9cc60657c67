/*
 * Tests the workshop inputs in two stages and returns one message for each failure. The first
 * stage walks a table that pairs each input's limits with a member pointer, then tests the bolt
 * count. The second compares hub, bore and bolt sizes with one another, and runs only when each of
 * those sizes has passed the first.
 */
#include "model/shop_checks.h"

#include <charconv>
#include <cmath>
#include <numbers>

#include "model/input_errors.h"
#include "support/fields.h"

namespace helixor {

namespace {

// A number as the range messages show it: fixed-point without needless
// zeros (2, 0.0625, 24).
std::string plain(double value) {
  char buffer[32];
  // Without a format argument, to_chars takes the shorter of fixed and scientific notation and
  // prefers fixed on a tie: 40000 stays as it is because 4e+04 is just as long, but a limit of
  // 100000 would print as 1e+05.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("*");
}

struct ShopRange {
  std::string_view name;
  double lower;
  double upper;
  std::string_view unit;
  double ShopInputs::*value;
  bool hub = true;  // a size of the hub or its bolts, needed for the bolt pattern's checks
};

// clang-format off
constexpr ShopRange kShopRanges[] = {
    {"HUBDIAM", 2.0, 24.0, "IN", &ShopInputs::HUBDIAM},
    {"HUBTHK", 1.0, 24.0, "IN", &ShopInputs::HUBTHK},
    {"BORE", 0.25, 12.0, "IN", &ShopInputs::BORE},
    {"BOLTCIR", 1.0, 20.0, "IN", &ShopInputs::BOLTCIR},
    {"BOLTDIA", 0.0625, 2.0, "IN", &ShopInputs::BOLTDIA},
    {"LAMTHK", kMinimumLamination, 12.0, "IN", &ShopInputs::LAMTHK, false},
    {"WOODRHO", 5.0, 80.0, "LB/CU FT", &ShopInputs::WOODRHO, false},
    {"WOODMOR", 1000.0, 40000.0, "PSI", &ShopInputs::WOODMOR, false},
    {"WOODCMP", 500.0, 20000.0, "PSI", &ShopInputs::WOODCMP, false},
    {"SAFETY", 1.0, 20.0, "", &ShopInputs::SAFETY, false},
};
// clang-format on

}  // namespace

std::vector<std::string> shop_input_errors(const ShopInputs& shop) {
  std::vector<std::string> errors;
  auto error = [&](std::string_view name, double value, std::string_view what) {
    errors.push_back(error_about(name, value).a(what).str());
  };
  bool sizes = true;
  for (const ShopRange& range : kShopRanges) {
    const double v = shop.*range.value;
    // Both ends are accepted. A NaN fails both comparisons and so is reported.
    if (v >= range.lower && v <= range.upper) continue;
    errors.push_back(
        outside_range(range.name, v, plain(range.lower), plain(range.upper), range.unit));
    // A bad board or wood value leaves the bolt pattern's checks running.
    if (range.hub) sizes = false;
  }
  if (shop.NBOLT < kFewestBolts || shop.NBOLT > kMostBolts) {
    errors.push_back(Line(" ***ERROR...NBOLT  =")
                         .i(shop.NBOLT, 13)
                         .a(" OUTSIDE ITS RANGE: ")
                         .a(std::to_string(kFewestBolts))
                         .a(" TO ")
                         .a(std::to_string(kMostBolts))
                         .str());
    sizes = false;
  }
  if (!sizes) return errors;
  // The bolt pattern: the holes clear the bore, the hub's rim and each other.
  if (!(shop.BOLTCIR - shop.BOLTDIA > shop.BORE)) {
    // Diameters are compared instead of radii: with BOLTCIR 4 and BOLTDIA 0.5 the bore must stay
    // below 3.5, and touching counts as an error.
    error("BORE", shop.BORE, " MUST CLEAR THE BOLT HOLES (BOLTCIR - BOLTDIA)");
  }
  if (!(shop.BOLTCIR + shop.BOLTDIA < shop.HUBDIAM)) {
    error("HUBDIAM", shop.HUBDIAM, " MUST EXCEED BOLTCIR + BOLTDIA");
  }
  // Neighbouring hole centres lie a chord BOLTCIR sin(pi / NBOLT) apart: 6 bolts on a 5 in circle
  // are 2.5 in apart. A single bolt has no neighbour, and its chord of about zero would fail the
  // test.
  if (shop.NBOLT > 1 && !(shop.BOLTCIR * std::sin(std::numbers::pi / shop.NBOLT) > shop.BOLTDIA)) {
    error("BOLTDIA", shop.BOLTDIA, " MAKES NEIGHBOURING BOLT HOLES OVERLAP");
  }
  return errors;
}

}  // namespace helixor

#include "model/shop_checks.h"

#include <cmath>
#include <numbers>

#include "support/fields.h"

namespace helixor {

std::vector<std::string> shop_input_errors(const ShopInputs& shop) {
  std::vector<std::string> errors;
  auto error = [&](std::string_view name, double value, std::string_view what) {
    errors.push_back(Line(" ***ERROR...").a(name, 7).a("=").g(value, 13, 6).a(what).str());
  };
  bool sizes = true;
  for (const auto& [name, value] : {std::pair<std::string_view, double>{"HUBDIAM", shop.HUBDIAM},
                                    {"HUBTHK", shop.HUBTHK},
                                    {"BORE", shop.BORE},
                                    {"BOLTCIR", shop.BOLTCIR}}) {
    if (!(value > 0.0 && std::isfinite(value))) {
      error(name, value, " MUST BE POSITIVE");
      sizes = false;
    }
  }
  if (shop.NBOLT < 1) {
    errors.push_back(Line(" ***ERROR...NBOLT  =").i(shop.NBOLT, 13).a(" MUST BE AT LEAST 1").str());
    sizes = false;
  }
  if (!(shop.BOLTDIA > 0.0 && std::isfinite(shop.BOLTDIA))) {
    error("BOLTDIA", shop.BOLTDIA, " MUST BE POSITIVE");
    sizes = false;
  }
  if (!(shop.LAMTHK >= kMinimumLamination && std::isfinite(shop.LAMTHK))) {
    error("LAMTHK", shop.LAMTHK, " MUST BE AT LEAST 0.0625 INCH");
  }
  if (!(shop.WOODRHO > 0.0 && std::isfinite(shop.WOODRHO))) {
    error("WOODRHO", shop.WOODRHO, " MUST BE POSITIVE");
  }
  if (!sizes) return errors;
  // The bolt pattern: the holes clear the bore, the hub's rim and each other.
  if (!(shop.BOLTCIR - shop.BOLTDIA > shop.BORE)) {
    error("BORE", shop.BORE, " MUST CLEAR THE BOLT HOLES (BOLTCIR - BOLTDIA)");
  }
  if (!(shop.BOLTCIR + shop.BOLTDIA < shop.HUBDIAM)) {
    error("HUBDIAM", shop.HUBDIAM, " MUST EXCEED BOLTCIR + BOLTDIA");
  }
  if (shop.NBOLT > 1 && !(shop.BOLTCIR * std::sin(std::numbers::pi / shop.NBOLT) > shop.BOLTDIA)) {
    error("BOLTDIA", shop.BOLTDIA, " MAKES NEIGHBOURING BOLT HOLES OVERLAP");
  }
  return errors;
}

}  // namespace helixor

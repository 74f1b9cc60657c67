/*
 * Binds the workshop's variables to the shop part of the design state, one call per input, in the
 * order listings and menus show them.
 */
#include "input/shop_schema.h"

namespace helixor {

bool declare_shop_inputs(Schema& schema, DesignState& s) {
  ShopInputs& shop = s.shop;
  bool ok = true;
  schema.READC("SHOP");
  // The &= operator does not short-circuit, so one refusal leaves ok false while the later
  // declarations are still made.
  ok &= schema.RDDPV("HUBDIAM", shop.HUBDIAM);
  ok &= schema.RDDPV("HUBTHK", shop.HUBTHK);
  ok &= schema.RDDPV("BORE", shop.BORE);
  ok &= schema.RDDPV("BOLTCIR", shop.BOLTCIR);
  ok &= schema.READV(kTypeInteger, "NBOLT", shop.NBOLT);
  ok &= schema.RDDPV("BOLTDIA", shop.BOLTDIA);
  ok &= schema.RDDPV("LAMTHK", shop.LAMTHK);
  ok &= schema.RDDPV("WOODRHO", shop.WOODRHO);
  ok &= schema.RDDPV("WOODMOR", shop.WOODMOR);
  ok &= schema.RDDPV("WOODCMP", shop.WOODCMP);
  ok &= schema.RDDPV("SAFETY", shop.SAFETY);
  ok &= schema.READV(kTypeLogical, "LEFTHND", shop.LEFTHND);
  ok &= schema.READV(kTypeLogical, "PUSHER", shop.PUSHER);
  ok &= schema.READV(kTypeLogical, "STLMM", shop.STLMM);
  return ok;
}

}  // namespace helixor

// Input checks of the workshop's inputs (the SHOP group): sizes that a
// hub, its bolt pattern and a laminated blank can have.
#ifndef HELIXOR_MODEL_SHOP_CHECKS_H_
#define HELIXOR_MODEL_SHOP_CHECKS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "state/design_state.h"

namespace helixor {

// The thinnest board accepted, inches: thinner ones would make a blank of
// hundreds of layers (and as many drawing pages).
inline constexpr double kMinimumLamination = 0.0625;
inline constexpr std::int32_t kFewestBolts = 1;
inline constexpr std::int32_t kMostBolts = 24;

// One message line per input that is wrong, in the order of the group, each
// an input error: a size, board thickness, density or bolt count outside the
// range a propeller shop needs (HUBDIAM 2 to 24 in, HUBTHK 1 to 24, BORE
// 0.25 to 12, BOLTCIR 1 to 20, BOLTDIA 0.0625 to 2, LAMTHK 0.0625 to 12,
// WOODRHO 5 to 80 lb/cu ft, WOODMOR 1,000 to 40,000 psi, WOODCMP 500 to
// 20,000 psi, SAFETY 1 to 20, NBOLT 1 to 24); then, when the sizes of the hub
// and its bolts are in range, bolt holes that reach the bore, the hub's rim
// or each other.
std::vector<std::string> shop_input_errors(const ShopInputs& shop);

}  // namespace helixor

#endif  // HELIXOR_MODEL_SHOP_CHECKS_H_

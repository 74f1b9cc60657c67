// Input checks of the workshop's inputs (the SHOP group): sizes that a
// hub, its bolt pattern and a laminated blank can have.
#ifndef HELIXOR_MODEL_SHOP_CHECKS_H_
#define HELIXOR_MODEL_SHOP_CHECKS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "state/design_state.h"

namespace helixor {

// The smallest board thickness accepted, inches: thinner boards would make
// a blank of hundreds of layers (and as many drawing pages).
inline constexpr double kMinimumLamination = 0.0625;

// One message line per input that is wrong, in the order of the group, each
// an input error: a length that is not positive, fewer than one bolt, bolt
// holes that overlap each other, the bore or the hub's rim, a board thinner
// than kMinimumLamination.
std::vector<std::string> shop_input_errors(const ShopInputs& shop);

}  // namespace helixor

#endif  // HELIXOR_MODEL_SHOP_CHECKS_H_

// The SHOP group: the workshop's inputs (hub, bolts, boards, the wood and
// its strength, rotation), declared after every other group, with their
// definition texts.
#ifndef HELIXOR_INPUT_SHOP_SCHEMA_H_
#define HELIXOR_INPUT_SHOP_SCHEMA_H_

#include <array>
#include <string_view>

#include "input/commander.h"
#include "state/design_state.h"

namespace helixor {

// Declares the group SHOP and its inputs, bound to s.shop. Returns false
// when a declaration was refused (a programming error).
bool declare_shop_inputs(Schema& schema, DesignState& s);

// The definition texts of the SHOP inputs, in the layout of the program's
// definition table.
// clang-format off
inline constexpr std::array<std::string_view, 30> kShopDefinitionLines = {
    "HUBDIAM Hub diameter, inches (default 6.5). Must exceed the bolt",
    "        circle plus one hole and stay inside the root station.",
    "HUBTHK  Hub thickness, inches: the blank's depth at the hub",
    "        (default 4.5). A deeper root section deepens the blank.",
    "BORE    Centre bore diameter, inches (default 2.25); it must",
    "        clear the bolt holes.",
    "BOLTCIR Bolt circle diameter, inches (default 4.75).",
    "NBOLT   Number of bolt holes on the bolt circle (default 6).",
    "BOLTDIA Bolt-hole diameter, inches (default 0.4375, for 7/16 in",
    "        bolts; drill larger for drive bushings).",
    "LAMTHK  Thickness of one lamination board, inches (default 0.75),",
    "        at least 0.0625. The blank is glued up from boards of",
    "        this thickness, stacked from the face (the flat side).",
    "WOODRHO Wood density, lb per cubic foot (default 43, yellow",
    "        birch): the weight of the blank and of the propeller.",
    "WOODMOR Modulus of rupture of the wood, psi (default 16600, yellow",
    "        birch at 12% moisture): the strength check's tension limit.",
    "WOODCMP Compressive strength of the wood parallel to the grain, psi",
    "        (default 8170, yellow birch at 12% moisture).",
    "SAFETY  Safety factor of the strength check (default 4): the blade's",
    "        stresses times SAFETY must stay within WOODMOR and WOODCMP.",
    "        It allows for what is not analysed; it is not a fatigue check.",
    "LEFTHND .T.: the propeller turns anticlockwise seen from behind",
    "        the aircraft looking forward. .F. (default): clockwise.",
    "PUSHER  .T.: a pusher, behind the engine, its face (thrust side)",
    "        away from the engine. .F. (default): a tractor, its face",
    "        towards the engine.",
    "STLMM   .T.: BLADE.STL in millimetres, as 3-D printers and slicers",
    "        assume. .F. (default): in inches, or in millimetres in an SI",
    "        run with the propeller in mm.",
};
// clang-format on

}  // namespace helixor

#endif  // HELIXOR_INPUT_SHOP_SCHEMA_H_

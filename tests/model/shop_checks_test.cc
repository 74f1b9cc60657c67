/*
 * Checks the text that shop_input_errors returns for a set of hub, bolt, board and wood inputs. An
 * untouched ShopInputs must give no message, and that is the baseline for a table of cases which
 * each spoil one or two fields. Some cases put a value outside its own range, others keep each
 * size in range but make the bolt pattern impossible. A change to a default, a limit or the number
 * format can therefore break cases here.
 */
#include "model/shop_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace helixor {
namespace {

TEST(ShopChecks, TheDefaultsMakeAHub) { EXPECT_TRUE(shop_input_errors(ShopInputs{}).empty()); }

// One message per input that is wrong; the bolt pattern is checked only
// when every size in it lies in its range.
TEST(ShopChecks, EachWrongInputHasItsMessage) {
  // A case edits the defaults, so its messages come from the fields it sets and from their fit
  // with the defaults it leaves alone.
  struct Case {
    const char* what;
    std::function<void(ShopInputs&)> set;
    // The whole list in the order reported, with the padding of the number columns.
    std::vector<std::string> messages;
  };
  // A hub diameter of 0 is also smaller than the bolt circle, yet its case lists the range message
  // alone, because a size out of range stops the pattern check.
  const Case cases[] = {
      {"hub diameter 0",
       [](ShopInputs& s) { s.HUBDIAM = 0.0; },
       {" ***ERROR...HUBDIAM=  0.00000     OUTSIDE ITS RANGE: 2 TO 24 IN"}},
      {"negative hub thickness",
       [](ShopInputs& s) { s.HUBTHK = -4.5; },
       {" ***ERROR... HUBTHK= -4.50000     OUTSIDE ITS RANGE: 1 TO 24 IN"}},
      {"a hub thickness of a thousand boards",
       [](ShopInputs& s) { s.HUBTHK = 750.0; },
       {" ***ERROR... HUBTHK=  750.000     OUTSIDE ITS RANGE: 1 TO 24 IN"}},
      {"no bolts",
       [](ShopInputs& s) { s.NBOLT = 0; },
       {" ***ERROR...NBOLT  =            0 OUTSIDE ITS RANGE: 1 TO 24"}},
      {"bolt hole 0",
       [](ShopInputs& s) { s.BOLTDIA = 0.0; },
       {" ***ERROR...BOLTDIA=  0.00000     OUTSIDE ITS RANGE: 0.0625 TO 2 IN"}},
      {"paper-thin boards",
       [](ShopInputs& s) { s.LAMTHK = 0.03; },
       {" ***ERROR... LAMTHK= 0.300000E-01 OUTSIDE ITS RANGE: 0.0625 TO 12 IN"}},
      {"no density",
       [](ShopInputs& s) { s.WOODRHO = 0.0; },
       {" ***ERROR...WOODRHO=  0.00000     OUTSIDE ITS RANGE: 5 TO 80 LB/CU FT"}},
      {"density not a number",
       [](ShopInputs& s) { s.WOODRHO = std::nan(""); },
       {" ***ERROR...WOODRHO=          NaN OUTSIDE ITS RANGE: 5 TO 80 LB/CU FT"}},
      {"modulus of rupture given in MPa",
       [](ShopInputs& s) { s.WOODMOR = 114.5; },
       {" ***ERROR...WOODMOR=  114.500     OUTSIDE ITS RANGE: 1000 TO 40000 PSI"}},
      {"compressive strength of a steel",
       [](ShopInputs& s) { s.WOODCMP = 36000.0; },
       {" ***ERROR...WOODCMP=  36000.0     OUTSIDE ITS RANGE: 500 TO 20000 PSI"}},
      // A factor below 1 would pass a blade weaker than its loads.
      {"safety factor below one, and the bolt pattern still checked",
       [](ShopInputs& s) {
         // SAFETY is no size of the bolt pattern, so its range error must not hide the bore error,
         // which follows it.
         s.SAFETY = 0.5;
         s.BORE = 4.4;
       },
       {" ***ERROR... SAFETY= 0.500000     OUTSIDE ITS RANGE: 1 TO 20",
        " ***ERROR...   BORE=  4.40000     MUST CLEAR THE BOLT HOLES (BOLTCIR - BOLTDIA)"}},
      {"bore into the bolt holes",
       [](ShopInputs& s) { s.BORE = 4.4; },
       {" ***ERROR...   BORE=  4.40000     MUST CLEAR THE BOLT HOLES (BOLTCIR - BOLTDIA)"}},
      {"bolt holes through the rim",
       [](ShopInputs& s) { s.HUBDIAM = 5.0; },
       {" ***ERROR...HUBDIAM=  5.00000     MUST EXCEED BOLTCIR + BOLTDIA"}},
      // Twelve 1.3 in holes on the 4.75 in circle stand 1.23 in apart.
      {"holes into each other",
       [](ShopInputs& s) {
         // Only the overlap may be reported, so the default bore has to clear 4.75 - 1.3 = 3.45 in
         // and the default hub has to exceed 4.75 + 1.3 = 6.05 in.
         s.NBOLT = 12;
         s.BOLTDIA = 1.3;
       },
       {" ***ERROR...BOLTDIA=  1.30000     MAKES NEIGHBOURING BOLT HOLES OVERLAP"}},
      {"two sizes out of range, no pattern check",
       [](ShopInputs& s) {
         s.BORE = -1.0;
         // On a circle of 0 the holes would coincide, so a pattern check run here would add an
         // overlap message to the two.
         s.BOLTCIR = 0.0;
       },
       {" ***ERROR...   BORE= -1.00000     OUTSIDE ITS RANGE: 0.25 TO 12 IN",
        " ***ERROR...BOLTCIR=  0.00000     OUTSIDE ITS RANGE: 1 TO 20 IN"}},
  };
  for (const Case& c : cases) {
    // Fresh defaults for each case keep one case's edits out of the next.
    ShopInputs shop;
    c.set(shop);
    EXPECT_EQ(shop_input_errors(shop), c.messages) << c.what;
  }
}

}  // namespace
}  // namespace helixor

#include "state/design_state.h"

#include <gtest/gtest.h>

namespace helixor {
namespace {

// The limits whose constraints are off while 0 start at 0.
TEST(DesignStateTest, OptionalConstraintLimitsStartOff) {
  DesignState s;
  EXPECT_EQ(s.prop.TPMACH, 0.0);
  EXPECT_EQ(s.prop.VELREF, 0.0);
  EXPECT_EQ(s.limits.HPRRQD, 0.0);
  EXPECT_EQ(s.limits.THRRQD, 0.0);
  EXPECT_EQ(s.limits.RPMRRQ, 0.0);
}

// The tables that are only partly given are filled as their readers expect:
// stations beyond the ninth at the tip, engine tables repeating their last value.
TEST(DesignStateTest, PartlyGivenTablesAreFilledOut) {
  DesignState s;
  EXPECT_EQ(s.counts.NSTA, 9);
  EXPECT_EQ(s.prop.CHORD(9), 1.8);
  EXPECT_EQ(s.prop.CHORD(10), 0.0);
  EXPECT_EQ(s.prop.STA(17), 1.0);
  EXPECT_EQ(s.prop.TOC(9), 0.1244);
  EXPECT_EQ(s.prop.TOC(10), 0.0);
  EXPECT_EQ(s.prop.SHAPE(17), 1.0);
  EXPECT_EQ(s.engine.NRPM, 8);
  EXPECT_EQ(s.engine.RPMTAB(8), 2800.0);
  EXPECT_EQ(s.engine.RPMTAB(20), 2800.0);
  EXPECT_EQ(s.engine.HPTAB(20), 103.0);
  EXPECT_EQ(s.engine.SFCTAB(20), 0.57);
  EXPECT_EQ(s.prop.ALPHAT(20), 90.0);
  EXPECT_EQ(s.airfoil.YU(13), 0.16);
}

}  // namespace
}  // namespace helixor

#include "drawing/blade_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "blade_fixture.h"

namespace helixor {
namespace {

using testing_fixture::sample_design;
using testing_fixture::station_figures;

constexpr double kHandTolerance = 5e-5;  // inches; the hand figures carry 5 decimals

// Hand-computed, in the blank's frame (face = plane of rotation through the
// lowest point, leading edge raised):
//   LE height = chord sin(angle) + 0.295 T cos(angle)   (the trailing edge's
//               chord-line corner is the lowest point)
//   depth     = the highest point, here the second upper point
//               (chord - 0.025 chord) sin(angle) + 0.549 T cos(angle)
//   width     = from the second lower point to the upper trailing-edge corner
//               along the face: (chord cos + 0.16 T sin) - (0.025 chord cos + 0.1281 T sin)
TEST(CarverFigures, MatchHandComputedDrops) {
  struct Case {
    const char* name;
    double sta, chord, toc, pitch;
    double le, depth, width;
  };
  const Case cases[] = {
      // 60 in diameter, r = 6 in, angle = atan(60 / (2 pi 6)) = 57.85809 deg, T = 1.2 in.
      {"root", 0.2, 4.5, 0.5365, 60.0, 3.99863, 4.06553, 2.36664},
      // Zero pitch: the flat bottom lies on the face, the nose stands at 0.295 T.
      {"flat", 0.5, 3.0, 0.5 / 3.0, 0.0, 0.14750, 0.49750, 3.00000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StationFigures st = station_figures(60.0, c.pitch, 0.02, c.sta, c.chord, c.toc);
    const CarverFigures f = carver_figures(st);
    EXPECT_NEAR(f.le_height, c.le, kHandTolerance);
    EXPECT_EQ(f.te_height, 0.0);
    EXPECT_NEAR(f.depth, c.depth, kHandTolerance);
    EXPECT_NEAR(f.width, c.width, kHandTolerance);
  }
}

TEST(CarverFigures, LowestPointIsTheTrailingEdgeCornerForEveryStation) {
  for (const StationFigures& st : sample_design().stations) {
    const SectionPoint low = lowest_point(st);
    EXPECT_EQ(low.x, st.chord) << "station at r = " << st.radius;
    EXPECT_EQ(low.y, 0.0);
  }
}

TEST(CarverFigures, HeightsStayWithinTheBlankDepth) {
  for (const StationFigures& st : sample_design().stations) {
    const CarverFigures f = carver_figures(st);
    EXPECT_GT(f.le_height, 0.0);
    EXPECT_LE(f.le_height, f.depth);
    EXPECT_GT(f.width, 0.0);
    EXPECT_LE(f.width, std::hypot(st.chord, st.thickness));
  }
}

TEST(CheckFigures, AcceptsAReportedDesign) { EXPECT_EQ(check_figures(sample_design()), ""); }

TEST(CheckFigures, RejectsFiguresThatCannotBeDrawn) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    void (*spoil)(BladeDrawing&, double);
    const char* message;
  };
  const Case cases[] = {
      {"no stations", [](BladeDrawing& d, double) { d.stations.clear(); },
       "THE DESIGN HAS NO BLADE STATIONS"},
      {"zero diameter", [](BladeDrawing& d, double) { d.diameter = 0.0; },
       "THE DIAMETER IS NOT A POSITIVE NUMBER"},
      {"NaN merit", [](BladeDrawing& d, double n) { d.merit_value = n; },
       "THE DESIGN FIGURES ARE NOT ALL NUMBERS"},
      {"NaN ordinate", [](BladeDrawing& d, double n) { d.stations[2].yu[5] = n; },
       "STATION 3 HAS A VALUE THAT IS NOT A NUMBER"},
      {"infinite chord", [](BladeDrawing& d, double) { d.stations[0].chord = HUGE_VAL; },
       "STATION 1 HAS A VALUE THAT IS NOT A NUMBER"},
      {"zero chord", [](BladeDrawing& d, double) { d.stations[8].chord = 0.0; },
       "STATION 9 HAS NO POSITIVE CHORD"},
      {"angle 90", [](BladeDrawing& d, double) { d.stations[1].chord_angle_deg = 90.0; },
       "STATION 2 HAS A CHORD ANGLE OUTSIDE 0 TO 90 DEGREES"},
      {"negative angle", [](BladeDrawing& d, double) { d.stations[1].chord_angle_deg = -1.0; },
       "STATION 2 HAS A CHORD ANGLE OUTSIDE 0 TO 90 DEGREES"},
      {"zero thickness", [](BladeDrawing& d, double) { d.stations[4].thickness = 0.0; },
       "STATION 5 HAS NO POSITIVE THICKNESS"},
      {"negative edge", [](BladeDrawing& d, double) { d.stations[6].le_radius = -0.1; },
       "STATION 7 HAS A NEGATIVE EDGE SIZE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BladeDrawing d = sample_design();
    c.spoil(d, nan);
    EXPECT_EQ(check_figures(d), c.message);
  }
}

TEST(FormatFixed, FixedDecimalsWithoutLocaleOrNegativeZero) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {57.858092, 3, "57.858"},
      {0.0, 4, "0.0000"},
      {-0.00004, 4, "0.0000"},
      {-1.25, 1, "-1.2"},
      {2700.0, 1, "2700.0"},
      {1234.5678, 3, "1234.568"},
      {0.5, 0, "0"},
      {1e20, 2, "100000000000000000000.00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(format_fixed(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
  }
}

}  // namespace
}  // namespace helixor

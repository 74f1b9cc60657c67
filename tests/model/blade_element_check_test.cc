// The check block's text from a check of chosen figures, the notes it adds
// as the figures differ, and the blade and station loads the check takes
// from the design state.
#include "model/blade_element_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/input_prep.h"
#include "model/model_fixture.h"

namespace helixor {
namespace {

// The base case of the text tests: the two models are close enough for no note to be added. The
// differences are fields of their own, so they have to be kept in step with the figures by hand:
// 0.033 over 0.032 is 3.1% up, 2610 over 2600 is 0.4% and 2010 over 2000 is 0.5%.
BladeElementCheck agreeing_check() {
  BladeElementCheck c;
  c.speed_mph = 150.0;
  c.advance_ratio = 0.9;
  c.engine_rpm = 2600.0;
  c.propeller_rpm = 2600.0;
  c.tip_mach = 0.7;
  c.static_altitude = 0.0;
  // The members are set by position, in the order of the printed rows from CT to static thrust, so
  // swapping two numbers would still compile. The flag before the efficiency tells whether there
  // is one to print.
  c.chart = {
      0.03, 0.032, true, 0.84, 120.0, 70.0, {2600.0, RpmClamp::kNone}, {2000.0, RpmClamp::kNone},
      250.0};
  c.blade_element = {
      0.031, 0.033, true, 0.845, 123.0, 71.5, {2610.0, RpmClamp::kNone}, {2010.0, RpmClamp::kNone},
      240.0};
  c.stalled_fraction = 0.0;
  c.stalled_fraction_static = 0.95;
  c.cp_difference = 0.033 / 0.032 - 1.0;
  c.full_power_rpm_difference = 2610.0 / 2600.0 - 1.0;
  c.static_rpm_difference = 2010.0 / 2000.0 - 1.0;
  return c;
}

// Puts a line break after each line, so a phrase that runs over from one line to the next is not
// found by a plain search.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Compares the whole block, so an unwanted note, a missing blank line or a lost trailing blank
// fails the test.
TEST(BladeElementCheckText, TwoModelsSideBySide) {
  const std::vector<std::string> expected = {
      " BLADE-ELEMENT CHECK: THE BLADE IN 40 ELEMENTS",
      "",
      " AT THE DESIGN POINT: 150.000 MPH, 2600.00 ENGINE RPM, J = 0.900000",
      "",
      "                         CHART MODEL BLADE-ELEMENT",
      " THRUST COEF, CT      = 0.300000E-01  0.310000E-01 ",
      " POWER COEF, CP       = 0.320000E-01  0.330000E-01 ",
      " EFFICIENCY, ETA      = 0.840000      0.845000     ",
      " THRUST, POUNDS       =  120.000       123.000     ",
      " POWER ABSORBED, HP   =  70.0000       71.5000     ",
      " FULL-POWER ENGINE RPM=  2600.00       2610.00     ",
      " STATIC ENGINE RPM    =  2000.00       2010.00     ",
      " STATIC THRUST, POUNDS=  250.000       240.000     ",
      " STALLED SHARE, DESIGN=                0.00000    ",
      " STALLED SHARE AT REST=               0.950000    ",
      "",
      " FULL POWER AT THE DESIGN SPEED, STATIC FIGURES AT 0.00000 FT; STALLED SHARE",
      " OF THE BLADE'S SPAN.",
      "",
  };
  EXPECT_EQ(blade_element_check_lines(agreeing_check()), expected);
}

TEST(BladeElementCheckText, MarksAndNotesFollowTheFigures) {
  struct Case {
    const char* what;
    // Alters a copy of the agreeing check. A case that sets a difference leaves the two models'
    // figures alone, as the notes take their percentages from the difference fields.
    void (*change)(BladeElementCheck&);
    std::vector<std::string> present;
    // Texts that must not appear, which shows that a note stays out when its own condition is not
    // met.
    std::vector<std::string> absent;
  };
  const Case cases[] = {
      {"clamped rpm",
       [](BladeElementCheck& c) { c.chart.full_power.clamp = RpmClamp::kTop; },
       {"  2600.00    T  2610.00", " T: HELD AT THE TOP OF RPMTAB"},
       {"*** THE MODELS DIFFER"}},
      {"power coefficient 12% above",
       [](BladeElementCheck& c) { c.cp_difference = 0.12; },
       {"COEFFICIENT IS 12.0% ABOVE", "A SMALLER PITCH"},
       {"TIP MACH", "AT FULL THROTTLE", "T: HELD"}},
      {"full-power rpm 4% below at tip Mach 0.8",
       [](BladeElementCheck& c) {
         // The sign turns into a word in the note: -0.04 is printed as 4.0% BELOW. Tip Mach 0.8
         // also brings in the tip Mach note, which the case before this one rules out at 0.7.
         c.full_power_rpm_difference = -0.04;
         c.tip_mach = 0.8;
       },
       {"ENGINE 4.0% BELOW", "SMALLER PITCH", "TIP MACH NUMBER OF 0.800000", "UNCERTAINTY"},
       {"COEFFICIENT IS"}},
      {"lighter blade",
       [](BladeElementCheck& c) { c.cp_difference = -0.2; },
       {"20.0% BELOW", "A LARGER PITCH"},
       {"SMALLER"}},
      {"static rpms apart",
       [](BladeElementCheck& c) { c.static_rpm_difference = 0.5; },
       {"AT REST THE STATIC RPMS OF THE TWO MODELS DIFFER BY 50.0%", "UNCERTAINTY"},
       {"THE MODELS DIFFER:"}},
      {"elements without a root",
       [](BladeElementCheck& c) {
         c.elements_without_root = 2;
         c.elements_without_root_static = 3;
       },
       {"2 ELEMENTS AT THE DESIGN POINT AND 3 AT REST HAVE NO ROOT"},
       {}},
      {"no efficiency",
       [](BladeElementCheck& c) { c.blade_element.has_efficiency = false; },
       {" EFFICIENCY, ETA      = 0.840000                 -"},
       {}},
  };
  for (const Case& c : cases) {
    BladeElementCheck check = agreeing_check();
    c.change(check);
    const std::vector<std::string> lines = blade_element_check_lines(check);
    const std::string text = joined(lines);
    for (const std::string& s : c.present)
      EXPECT_NE(text.find(s), std::string::npos) << c.what << ": " << s << "\n" << text;
    for (const std::string& s : c.absent)
      EXPECT_EQ(text.find(s), std::string::npos) << c.what << ": " << s << "\n" << text;
    // The width limit of 80 characters covers the added notes as well as the table.
    for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << c.what << ": " << line;
  }
}

using BladeFromState = testing::ModelFixture;

// At a given diameter the activity factor grows in proportion to the chord, so doubling AFB has to
// double the chords. The state is changed after prepare(), so the geometry must come from its
// present values.
TEST_F(BladeFromState, ChordsOfTheActivityFactorAndThicknessOfTheCoordinates) {
  s_.prop.RPMREF = 2600.0;
  ASSERT_EQ(prepare(), 0);
  s_.prop.NB = 2;
  s_.prop.AFB = 2.0 * AFBLD(s_);  // the optimiser has doubled the activity factor
  s_.airfoil.TDMAX = 0.015;
  const BladeGeometry b = blade_geometry(s_);
  ASSERT_EQ(b.stations, s_.prop.NSTAT);
  for (int i = 1; i <= b.stations; ++i) {
    const auto k = static_cast<std::size_t>(i - 1);
    const double chord = 2.0 * s_.prop.CHORD(i);
    EXPECT_NEAR(b.chord_in[k], chord, 1e-12) << i;
    // The thickness is TOC times the new chord but at most 0.015 times the diameter, and the ratio
    // is taken after that limit. For example, at a diameter of 60 the limit is 0.9: a chord of 5
    // with a TOC of 0.2 would be 1.0 thick, so its ratio falls to 0.9 / 5 = 0.18.
    EXPECT_NEAR(b.thickness_ratio[k],
                std::min(0.015 * s_.prop.DIAM, s_.prop.TOC(i) * chord) / chord, 1e-15)
        << i;
  }
  EXPECT_EQ(b.hub_diameter_in, s_.shop.HUBDIAM);
}

// The station loads are those of one blade per inch: over the elements'
// widths and all blades they sum to the propeller's thrust and torque.
TEST(BladeStationLoads, PerBladePerInchSumToTheTotals) {
  BladeGeometry b;
  b.stations = 3;
  b.fraction = {0.2, 0.6, 1.0};
  b.chord_in = {4.0, 5.0, 2.0};
  b.thickness_ratio = {0.3, 0.15, 0.12};
  b.diameter_in = 60.0;
  b.pitch_in = 55.0;
  b.blades = 3;
  b.hub_diameter_in = 6.0;
  const BladeAnalysis a = analyse_blade(b, {160.0, 2500.0, 0.0020, 1100.0});
  const BladeStations st = blade_stations(a, b.blades);
  ASSERT_EQ(st.count, kBladeElements);
  double thrust = 0.0, power = 0.0;
  for (int k = 0; k < st.count; ++k) {
    const ElementResult& e = a.element[static_cast<std::size_t>(k)];
    const BladeStation& s = st.station[static_cast<std::size_t>(k)];
    EXPECT_NEAR(s.radius_in, 12.0 * e.radius_ft, 1e-12);
    // 12 times the width in feet is the width in inches, which turns the load per inch into the
    // load on one blade's element; the number of blades makes it the propeller's.
    thrust += s.thrust_lb_per_in * 12.0 * e.width_ft * b.blades;
    // Power is torque times angular speed: 2500 / 60 turns per second times 2 pi is about 261.8
    // radians per second. The 2500 repeats the rpm given to analyse_blade and has to change with
    // it.
    power += s.torque_lbft_per_in * 12.0 * e.width_ft * b.blades * 2.0 * 3.141592653589793 *
             2500.0 / 60.0;
  }
  EXPECT_NEAR(thrust, a.thrust_lb, 1e-9 * a.thrust_lb);
  EXPECT_NEAR(power, a.power_ftlb_per_s, 1e-9 * a.power_ftlb_per_s);
}

}  // namespace
}  // namespace helixor

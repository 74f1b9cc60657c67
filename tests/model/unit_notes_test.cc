#include "model/unit_notes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "model/input_checks.h"
#include "model/model_fixture.h"
#include "model/objective.h"
#include "support/unit_factors.h"

namespace helixor {
namespace {

// A note's lines joined into its text, for searching.
std::string text_of(const DesignNote& note) {
  std::string text;
  for (const std::string& line : note.lines) text += (text.empty() ? "" : " ") + line;
  return text;
}

// The default analysis, evaluated: a consistent design whose inputs the
// cases change one at a time into a slip of units.
class UnitNotesTest : public testing::ModelFixture {
 protected:
  void SetUp() override {
    s_.prop.RPMREF = 2600.0;
    s_.run.NPAYOFF = 1;
    ASSERT_EQ(prepare(), 0);
    evaluate_design(model_);
  }
};

TEST_F(UnitNotesTest, EachSlipOfUnitsGivesItsNoteAndTheRightInputsNone) {
  struct Case {
    const char* what;
    std::function<void(DesignState&)> set;
    std::string subject;                // empty: no note
    std::vector<std::string> contains;  // the value and its other reading
  };
  // The default engine peaks at 103 hp.
  const Case cases[] = {
      {"the default aircraft", [](DesignState&) {}, "", {}},
      {"SFCTAB in kg/kWh",
       [](DesignState& s) { s.engine.SFCTAB(3) = 0.27; },
       "SFCTAB",
       {"SFCTAB(3)= 0.270000 lb/hp/h", "164.2 g/kWh", "kg/kWh, this value is 0.4439 lb/hp/h"}},
      {"SFCTAB just above 1.0", [](DesignState& s) { s.engine.SFCTAB(1) = 1.01; }, "SFCTAB", {}},
      {"SFCTAB at 1.0 and 0.3",
       [](DesignState& s) {
         s.engine.SFCTAB(1) = 1.0;
         s.engine.SFCTAB(2) = 0.3;
       },
       "",
       {}},
      {"an SFCTAB value beyond the table's length is not read",
       [](DesignState& s) { s.engine.SFCTAB(9) = 0.1; },
       "",
       {}},
      {"ADRAG in m^2",
       [](DesignState& s) { s.prop.ADRAG = 0.35; },
       "ADRAG",
       {"ADRAG= 0.350000 sq ft", "it is 3.767 sq ft"}},
      {"ADRAG at 1.2 sq ft", [](DesignState& s) { s.prop.ADRAG = 1.2; }, "", {}},
      {"a speed no 103 hp reaches, without VELREF",
       [](DesignState& s) { s.point.VMPH = 290.0; },
       "ADRAG",
       {"290 mph", "= 281.3 mph", "103 hp peak"}},
      {"the same speed from VELREF in km/h",
       [](DesignState& s) {
         s.point.VMPH = 290.0;
         s.prop.VELREF = 290.0;
       },
       "VELREF",
       {"VELREF= 290.000 was typed in km/h, it is 180.2 mph"}},
      {"a speed just below the bound", [](DesignState& s) { s.point.VMPH = 281.0; }, "", {}},
      {"ALT above 18,000 ft without TURBO",
       [](DesignState& s) { s.atmos.ALT = 20000.0; },
       "ALT",
       {"ALT= 20000.0 ft (6096 m)"}},
      {"ALT above 18,000 ft with TURBO",
       [](DesignState& s) {
         s.atmos.ALT = 20000.0;
         s.payoff.TURBO = true;
         s.prop.ALTCRT = 16000.0;
       },
       "",
       {}},
      {"ALTS above 18,000 ft without TURBO",
       [](DesignState& s) { s.statics.ALTS = 18500.0; },
       "ALTS",
       {"ALTS= 18500.0 ft (5639 m)"}},
      {"ALTS without the static condition",
       [](DesignState& s) {
         s.statics.ALTS = 18500.0;
         s.payoff.NOSTAT = true;
       },
       "",
       {}},
      {"TURBO with ALTCRT left at 0",
       [](DesignState& s) { s.payoff.TURBO = true; },
       "ALTCRT",
       {"TURBO=.T. with ALTCRT= 0"}},
      {"WEIGHT in kg",
       [](DesignState& s) { s.airframe.WEIGHT = 400.0; },
       "WEIGHT",
       {"power loading of 3.883 lb/hp", "in kg, it is 881.8 lb (8.562 lb/hp)"}},
      {"WEIGHT in newtons",
       [](DesignState& s) { s.airframe.WEIGHT = 6000.0; },
       "WEIGHT",
       {"58.25 lb/hp", "in newtons, it is 1349 lb (13.1 lb/hp)"}},
      {"a power loading of 16 lb/hp", [](DesignState& s) { s.airframe.WEIGHT = 1648.0; }, "", {}},
  };
  for (const Case& c : cases) {
    DesignState s = s_;
    c.set(s);
    std::vector<DesignNote> notes;
    unit_mistake_notes(s, notes);
    if (c.subject.empty()) {
      EXPECT_TRUE(notes.empty()) << c.what << ": " << (notes.empty() ? "" : text_of(notes[0]));
      continue;
    }
    ASSERT_EQ(notes.size(), 1u) << c.what;
    EXPECT_EQ(notes[0].subject, c.subject) << c.what;
    EXPECT_EQ(notes[0].kind, NoteKind::kNote) << c.what;
    const std::string text = text_of(notes[0]);
    for (const std::string& part : c.contains) {
      EXPECT_NE(text.find(part), std::string::npos) << c.what << ": " << text;
    }
    // The notes come first among the design's notes.
    const std::vector<DesignNote> all = design_notes(s, nullptr);
    ASSERT_FALSE(all.empty()) << c.what;
    EXPECT_EQ(text_of(all[0]), text) << c.what;
  }
}

// An SI run reads the units the hints would suggest: its notes say what the
// value was given as instead.
TEST_F(UnitNotesTest, AnSiRunSaysWhatTheValueWasGivenAs) {
  DesignState s = s_;
  s.units.choice.system = unit::UnitSystem::kSi;
  s.prop.ADRAG = 0.5;
  s.airframe.WEIGHT = 300.0;
  std::vector<DesignNote> notes;
  unit_mistake_notes(s, notes);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_NE(text_of(notes[0]).find("ADRAG was given as 0.04645 m^2 and is read in m^2."),
            std::string::npos)
      << text_of(notes[0]);
  EXPECT_EQ(text_of(notes[0]).find("If it was typed"), std::string::npos);
  EXPECT_NE(text_of(notes[1]).find("WEIGHT was given as 136.1 kg"), std::string::npos)
      << text_of(notes[1]);
}

TEST_F(UnitNotesTest, TheBoundsFollowFromTheUnitsTheyGuard) {
  // One lb/hp/h is 608.3 g/kWh, one m^2 10.76 sq ft: the hints the notes
  // and the error give are the factors of the unit table.
  EXPECT_NEAR(unit::kGkwhPerLbhph, 608.277, 1e-3);
  EXPECT_NEAR(1.0 / unit::kSqMPerSqFt, 10.7639, 1e-4);
  EXPECT_NEAR(unit::kNPerLbf, 4.4482216152605, 1e-12);
  EXPECT_DOUBLE_EQ(unit::kWPerHp, 550.0 * unit::kMPerFt * unit::kNPerLbf);
  // The bound on the speed rises with the cube root of the power.
  EXPECT_NEAR(kFastestSpeedFactor * std::cbrt(103.0), 281.25, 0.01);
}

// Input preparation stops a fuel table outside every piston engine's, with
// one message; a value at 0 keeps its own message alone.
TEST(FuelConsumptionRangeTest, OutsideTheRangeIsOneInputError) {
  struct Case {
    const char* what;
    double sfc3;
    int errors;
    std::string message;  // a part of the message, or empty
  };
  const Case cases[] = {
      {"a table in lb/hp/h", 0.6, 0, ""},
      {"at the lower end", kLeastSfc, 0, ""},
      {"at the upper end", kGreatestSfc, 0, ""},
      {"in g/kWh", 285.0, 1,
       "SFCTAB( 3)=  285.000     OUTSIDE ITS RANGE: 0.2 TO 1.5 LB/HP/H (G/KWH IS ABOUT 600 "
       "TIMES LARGER)"},
      {"below the range", 0.19, 1, "OUTSIDE ITS RANGE: 0.2 TO 1.5 LB/HP/H"},
      {"zero", 0.0, 1, "MUST BE POSITIVE"},
  };
  for (const Case& c : cases) {
    DesignState s;
    s.prop.RPMREF = 2600.0;
    s.run.NPAYOFF = 1;
    s.limits.diam_lower = 40.0;
    s.limits.diam_upper = 80.0;
    s.limits.pitch_lower = 30.0;
    s.limits.pitch_upper = 120.0;
    s.engine.SFCTAB(3) = c.sfc3;
    testing::CaseModel m(s);
    EXPECT_EQ(m.prepare(), c.errors) << c.what << "\n" << m.output.str();
    if (!c.message.empty()) {
      EXPECT_NE(m.output.str().find(c.message), std::string::npos) << c.what << "\n"
                                                                   << m.output.str();
    }
  }
}

}  // namespace
}  // namespace helixor

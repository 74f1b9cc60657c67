/*
 * Checks how a design's state is turned into the reasons it may not be built. Each test writes
 * figures straight into a fresh DesignState, with no model evaluation, and hands the Model built
 * on it to construction_verdict with an optional optimiser outcome, the design's notes and an
 * optional list of strength failures. The verdict's reasons, fitness, failure count and note texts
 * are then compared with exact expectations.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "driver/blade_files.h"
#include "model/model.h"
#include "state/design_state.h"
#include "support/units.h"

namespace helixor {
namespace {

// A design that is fit to build, changed one way per case.
struct Case {
  const char* what;
  // When false, the verdict gets a null outcome, so the status below cannot produce a reason.
  bool optimised = true;
  SqpStatus status = SqpStatus::kConverged;
  // The limit itself already fails: 0.9 gives a reason, 0.8999 gives none. The static figure is
  // judged the same way unless no_static leaves it out.
  double tip_mach = 0.7;
  double static_tip_mach = 0.6;
  bool no_static = false;
  // An analysis at 100.5 hp is short of power. An optimum at 100 + 1e-9 still passes, while one at
  // 101 does not.
  double hp_required = 90.0;  // against 100 hp available
  bool level_flight_missed = false;
  // Each entry is expected back word for word among the reasons.
  std::vector<std::string> strength = {};
  std::vector<std::string> reasons = {};  // expected
};

TEST(ConstructionVerdict, EachConditionGivesItsReasonAndNothingElseDoes) {
  // Shared by a power shortage and a missed level-flight point, which must read alike.
  const std::string no_level = "THE AIRCRAFT CANNOT FLY LEVEL AT THE DESIGN POINT";
  const Case cases[] = {
      {.what = "fit"},
      {.what = "not converged",
       .status = SqpStatus::kMaxIterations,
       .reasons = {"THE OPTIMISER DID NOT CONVERGE"}},
      {.what = "an analysis is never unconverged",
       .optimised = false,
       .status = SqpStatus::kMaxIterations},
      {.what = "tip Mach at the limit",
       .tip_mach = 0.9,
       .reasons = {"HELICAL TIP MACH NUMBER 0.900 AT THE DESIGN POINT (0.90 OR MORE)"}},
      {.what = "tip Mach just under", .tip_mach = 0.8999},
      {.what = "static tip Mach",
       .static_tip_mach = 0.95,
       .reasons = {"HELICAL TIP MACH NUMBER 0.950 AT THE STATIC CONDITION (0.90 OR MORE)"}},
      {.what = "static condition left out", .static_tip_mach = 0.95, .no_static = true},
      {.what = "analysis short of power",
       .optimised = false,
       .hp_required = 100.5,
       .reasons = {no_level}},
      // An active limit meets its bound only to rounding after an optimisation.
      {.what = "optimum on the power limit", .hp_required = 100.0 + 1e-9},
      {.what = "optimum short of power", .hp_required = 101.0, .reasons = {no_level}},
      {.what = "no level-flight point", .level_flight_missed = true, .reasons = {no_level}},
      {.what = "strength",
       .strength = {"STATION 3 FAILS THE STRENGTH CHECK"},
       .reasons = {"STATION 3 FAILS THE STRENGTH CHECK"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::istringstream keyboard;
    std::ostringstream console;
    // Built anew for each case, so no figure carries over from the one before.
    DesignState s;
    Units units(keyboard, console, false, ::testing::TempDir());
    Model model(s, units);
    s.prop.TIPM = c.tip_mach;
    s.statics.TIPMS = c.static_tip_mach;
    s.payoff.NOSTAT = c.no_static;
    s.atmos.HPAV = 100.0;
    s.atmos.HPREQ = c.hp_required;
    model.memory.level_flight_missed = c.level_flight_missed;
    SqpResult outcome;
    outcome.status = c.status;
    // The strength list is passed even when empty, which means a check was made and nothing
    // failed.
    const ConstructionVerdict verdict =
        construction_verdict(model, c.optimised ? &outcome : nullptr, {}, c.strength);
    EXPECT_EQ(verdict.reasons, c.reasons);
    EXPECT_EQ(verdict.fit(), c.reasons.empty());
  }
}

// Page 1 learns from the verdict whether the strength check was made and
// how many stations fail it.
TEST(ConstructionVerdict, CarriesHowManyStationsFailTheStrengthCheck) {
  std::istringstream keyboard;
  std::ostringstream console;
  DesignState s;
  Units units(keyboard, console, false, ::testing::TempDir());
  Model model(s, units);
  // Power to spare, 90 of 100 hp, leaves the strength list as the only thing that can make the
  // design unfit.
  s.atmos.HPAV = 100.0;
  s.atmos.HPREQ = 90.0;
  // Without the strength argument the count has no value, which differs from the zero an empty
  // list gives.
  EXPECT_FALSE(construction_verdict(model, nullptr, {}).strength_failing.has_value());
  const ConstructionVerdict passed =
      construction_verdict(model, nullptr, {}, std::vector<std::string>{});
  EXPECT_EQ(passed.strength_failing, 0);
  EXPECT_TRUE(passed.fit());
  const ConstructionVerdict failed = construction_verdict(
      model, nullptr, {}, std::vector<std::string>{"STATION 1 FAILS", "STATION 2 FAILS"});
  EXPECT_EQ(failed.strength_failing, 2);
  EXPECT_FALSE(failed.fit());
}

// Each note becomes one text, its kind first and its lines joined.
TEST(ConstructionVerdict, NotesAreOneTextEach) {
  std::istringstream keyboard;
  std::ostringstream console;
  DesignState s;
  Units units(keyboard, console, false, ::testing::TempDir());
  Model model(s, units);
  s.atmos.HPAV = 100.0;
  s.atmos.HPREQ = 90.0;
  // The blank ending the first line and the two starting the second must shrink to one in the
  // joined text.
  const std::vector<DesignNote> notes = {
      {NoteKind::kWarning, {"THE FIRST LINE ", "  AND THE SECOND."}, ""},
      {NoteKind::kNote, {"ONE LINE."}, ""},
  };
  const ConstructionVerdict verdict = construction_verdict(model, nullptr, notes);
  EXPECT_EQ(verdict.notes, (std::vector<std::string>{"WARNING: THE FIRST LINE AND THE SECOND.",
                                                     "NOTE: ONE LINE."}));
  EXPECT_EQ(not_for_construction_line({{"A", "B"}, {}, std::nullopt}),
            "*** NOT FOR CONSTRUCTION: A; B");
}

}  // namespace
}  // namespace helixor

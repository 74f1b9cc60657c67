#include "model/design_notes.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "model/blade_element_model.h"
#include "model/model_fixture.h"
#include "model/objective.h"

namespace helixor {
namespace {

// The default analysis, evaluated: a consistent design state that the
// cases below push over one threshold at a time.
class DesignNotesTest : public testing::ModelFixture {
 protected:
  void SetUp() override {
    s_.prop.RPMREF = 2600.0;
    s_.run.NPAYOFF = 1;
    ASSERT_EQ(prepare(), 0);
    evaluate_design(model_);
    output_.str("");
    console_.str("");
  }
};

// The first line of each note, for comparison with what a case expects.
std::vector<std::string> first_lines(const std::vector<DesignNote>& notes) {
  std::vector<std::string> lines;
  for (const DesignNote& note : notes) lines.push_back(note_lines(note).front());
  return lines;
}

// One pitch variable loaded as input preparation loads it, at X.
void pitch_free_at(DesignState& s, double x) {
  s.dv.NXX = 1;
  s.dv.name(1) = "PITCH  ";
  s.dv.lower(1) = 30.0;
  s.dv.upper(1) = 120.0;
  s.opt.X(1) = x;
  s.prop.PITCH = 30.0 + 90.0 * x;
}

TEST_F(DesignNotesTest, EachNoteAppearsExactlyBeyondItsThreshold) {
  struct Case {
    const char* what;
    bool optimised;
    int IFAIL;  // the code the note prints
    std::function<void(DesignState&)> set;
    std::vector<std::string> expected;  // the start of each note's first line
  };
  const double hpav = s_.atmos.HPAV;
  const double afbmax = s_.limits.AFBMAX;
  const Case cases[] = {
      {"analysis as it stands", false, 0, [](DesignState&) {}, {}},
      {"converged optimisation inside every limit",
       true,
       0,
       [](DesignState& s) { pitch_free_at(s, 0.5); },
       {}},
      {"tip Mach 0.85",
       false,
       0,
       [](DesignState& s) { s.prop.TIPM = 0.85; },
       {" *** WARNING: The helical tip Mach number is 0.850000:"}},
      {"tip Mach just below 0.85", false, 0, [](DesignState& s) { s.prop.TIPM = 0.8499; }, {}},
      {"analysis short of power",
       false,
       0,
       [hpav](DesignState& s) { s.atmos.HPREQ = hpav * 1.01; },
       {" *** WARNING: The engine cannot hold this level-flight point at RPMREF="}},
      {"analysis with power to spare",
       false,
       0,
       [hpav](DesignState& s) { s.atmos.HPREQ = hpav * 0.99; },
       {}},
      {"optimised design 0.05% short of power",
       true,
       0,
       [hpav](DesignState& s) { s.atmos.HPREQ = hpav * 1.0005; },
       {}},
      {"optimised design 0.2% short of power",
       true,
       0,
       [hpav](DesignState& s) { s.atmos.HPREQ = hpav * 1.002; },
       {" *** WARNING: The design violates the constraint HPREQ:"}},
      {"blade activity factor 2% above its limit",
       false,
       0,
       [afbmax](DesignState& s) { s.prop.AFB = afbmax * 1.02; },
       {" *** WARNING: The design violates the constraint AFBMAX: 153.000 where it"}},
      {"measured speed missed by 0.2% by an optimisation",
       true,
       0,
       [](DesignState& s) { s.prop.VELREF = s.point.VMPH * 1.002; },
       {" *** WARNING: The design violates the constraint VELREF:"}},
      // An analysis with a measured speed calibrates the drag area: its
      // VELREF row is a comparison, reported with the calibration.
      {"measured speed missed by 10% by an analysis",
       false,
       0,
       [](DesignState& s) { s.prop.VELREF = s.point.VMPH * 1.1; },
       {}},
      {"measured speed met within 0.05%",
       false,
       0,
       [](DesignState& s) { s.prop.VELREF = s.point.VMPH * 1.0005; },
       {}},
      {"pitch on its lower limit",
       true,
       0,
       [](DesignState& s) { pitch_free_at(s, 0.0); },
       {" *** NOTE: PITCH ended at its lower limit, 30.0000 in:"}},
      {"pitch within 1e-6 of its upper limit",
       true,
       0,
       [](DesignState& s) { pitch_free_at(s, 1.0 - 0.5e-6); },
       {" *** NOTE: PITCH ended at its upper limit, 120.000 in:"}},
      {"pitch 2e-6 of its range from a limit",
       true,
       0,
       [](DesignState& s) { pitch_free_at(s, 2e-6); },
       {}},
      {"pitch on a limit in an analysis",
       false,
       0,
       [](DesignState& s) { pitch_free_at(s, 0.0); },
       {}},
      {"iteration limit reached",
       true,
       1,
       [](DesignState& s) { pitch_free_at(s, 0.5); },
       {" *** WARNING: The optimiser did not converge (IFAIL= 1): it reached its"}},
      {"failed subproblem",
       true,
       12,
       [](DesignState& s) { pitch_free_at(s, 0.5); },
       {" *** WARNING: The optimiser did not converge (IFAIL= 12): it could not solve a"}},
      {"diameter 21% above its start",
       true,
       0,
       [](DesignState& s) { s.prop.DIAM = s.prop.DREF * 1.21; },
       {" *** NOTE: The final diameter, 62.9200 in, differs from the starting DIAM,"}},
      {"diameter 21% above its start with the blade-element model (no size factor)",
       true,
       0,
       [](DesignState& s) {
         s.prop.DIAM = s.prop.DREF * 1.21;
         s.run.MODEL = kBladeElementModelCode;
       },
       {}},
      {"diameter 19% below its start",
       true,
       0,
       [](DesignState& s) { s.prop.DIAM = s.prop.DREF * 0.81; },
       {}},
      {"everything at once, in order",
       true,
       1,
       [hpav](DesignState& s) {
         pitch_free_at(s, 1.0);
         s.atmos.HPREQ = hpav * 1.1;
         s.prop.TIPM = 0.9;
         s.prop.DIAM = s.prop.DREF * 1.5;
       },
       {" *** NOTE: PITCH ended at its upper limit", " *** WARNING: The design violates the",
        " *** WARNING: The optimiser did not converge", " *** WARNING: The helical tip Mach",
        " *** NOTE: The final diameter"}},
  };
  for (const Case& c : cases) {
    DesignState s = s_;
    c.set(s);
    SqpResult outcome;
    outcome.status = c.IFAIL >= 10 ? SqpStatus::kSubproblemFailed : static_cast<SqpStatus>(c.IFAIL);
    outcome.subproblem_code = c.IFAIL >= 10 ? c.IFAIL - 10 : 0;
    const std::vector<std::string> lines =
        first_lines(design_notes(s, c.optimised ? &outcome : nullptr));
    ASSERT_EQ(lines.size(), c.expected.size()) << c.what << (lines.empty() ? "" : ": " + lines[0]);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].rfind(c.expected[i], 0), 0u) << c.what << ": " << lines[i];
    }
  }
}

// A line search that ran out of evaluations names MAXFUN, which is no
// input: the note says in plain words what the limit is and what happened.
TEST_F(DesignNotesTest, MaxfunIsExplainedInPlainWords) {
  SqpResult outcome;
  outcome.status = SqpStatus::kLineSearchFailed;
  outcome.line_search_limit = 30;
  const std::vector<DesignNote> notes = design_notes(s_, &outcome);
  ASSERT_EQ(notes.size(), 1u);
  std::string text;
  for (const std::string& line : notes[0].lines) text += line + " ";
  EXPECT_NE(text.find("needed more than MAXFUN= 30 evaluations in one line search. MAXFUN is "
                      "the optimiser's own limit, not an input: along its last search direction "
                      "it tried 30 steps without finding a better design, so it stopped there."),
            std::string::npos)
      << text;
}

// An optimisation that did not converge says how far its last point was
// from the stopping tests, and that the design is the best point found.
TEST_F(DesignNotesTest, UnconvergedNoteGivesTheDistanceFromTheTests) {
  DesignState s = s_;
  pitch_free_at(s, 0.5);
  SqpResult outcome;
  outcome.status = SqpStatus::kLineSearchFailed;
  outcome.kuhn_tucker = 2.5e-6;
  outcome.kuhn_tucker_limit = 1.0e-8;
  outcome.violation = 0.0;
  outcome.violation_limit = 1.0e-8;
  std::string text;
  for (const DesignNote& note : design_notes(s, &outcome)) {
    for (const std::string& line : note_lines(note))
      text += line.substr(line.find_first_not_of(' ')) + " ";
  }
  EXPECT_NE(text.find("Its last point missed the tests: Kuhn-Tucker measure"), std::string::npos)
      << text;
  EXPECT_NE(text.find("constraint violation"), std::string::npos) << text;
  EXPECT_NE(text.find("The design shown is the best point found, not an optimum."),
            std::string::npos)
      << text;
}

// The rows the notes judge are the rows the optimiser's problem loads: the
// same order and the same constraint values as the printed table.
// A note carries the name of the input, design variable or constraint row
// it is about, the name its text gives; a note about none carries none.
TEST_F(DesignNotesTest, EachNoteNamesWhatItIsAbout) {
  struct Case {
    const char* what;
    bool optimised;
    std::function<void(DesignState&)> set;
    const char* subject;
  };
  const double hpav = s_.atmos.HPAV;
  const double afbmax = s_.limits.AFBMAX;
  const Case cases[] = {
      {"tip Mach", false, [](DesignState& s) { s.prop.TIPM = 0.9; }, ""},
      {"analysis short of power", false, [hpav](DesignState& s) { s.atmos.HPREQ = hpav * 1.01; },
       "RPMREF"},
      {"violated row", false, [afbmax](DesignState& s) { s.prop.AFB = afbmax * 1.02; }, "AFBMAX"},
      {"variable on a limit", true, [](DesignState& s) { pitch_free_at(s, 0.0); }, "PITCH"},
      {"diameter far from its start", true,
       [](DesignState& s) {
         pitch_free_at(s, 0.5);
         s.prop.DIAM = s.prop.DREF * 1.21;
       },
       "DIAM"},
  };
  for (const Case& c : cases) {
    DesignState s = s_;
    c.set(s);
    SqpResult outcome;
    const std::vector<DesignNote> notes = design_notes(s, c.optimised ? &outcome : nullptr);
    ASSERT_EQ(notes.size(), 1u) << c.what;
    EXPECT_EQ(notes[0].subject, c.subject) << c.what;
    if (*c.subject != '\0') {
      bool named = false;
      for (const std::string& line : notes[0].lines) {
        named = named || line.find(c.subject) != std::string::npos;
      }
      EXPECT_TRUE(named) << c.what;
    }
  }
  // The optimiser's note is about no one input.
  DesignState s = s_;
  pitch_free_at(s, 0.5);
  SqpResult stopped;
  stopped.status = SqpStatus::kMaxIterations;
  const std::vector<DesignNote> notes = design_notes(s, &stopped);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].subject, "");
}

TEST_F(DesignNotesTest, ConstraintRowsAgreeWithTheProblem) {
  s_.prop.VELREF = 110.0;
  s_.prop.TPMACH = 0.6;
  s_.limits.THRRQD = 40.0;
  evaluate_design(model_);
  const std::vector<ConstraintRow> rows = constraint_rows(s_);
  const std::vector<std::string> names = {"VELREF", "AFBMAX", "HPREQ", "TPMACH", "THRRQD"};
  ASSERT_EQ(rows.size(), names.size());
  for (std::size_t j = 0; j < rows.size(); ++j) {
    EXPECT_EQ(rows[j].name, names[j]);
    EXPECT_DOUBLE_EQ(rows[j].g(), s_.opt.G(static_cast<int>(j) + 1)) << names[j];
  }
  // The power row by hand: a thousandth-relative margin below HPAV.
  EXPECT_NEAR(rows[2].g(), (s_.atmos.HPAV - s_.atmos.HPREQ) / (0.001 * s_.atmos.HPAV), 1e-9);
}

// Every row at once fills the problem's capacity; the take-off rows carry
// the figures of the TAKE-OFF block, and a strip too short is a note.
TEST_F(DesignNotesTest, EveryRowAtOnceFitsTheProblem) {
  s_.prop.VELREF = 110.0;
  s_.prop.TPMACH = 0.6;
  s_.limits.HPRRQD = 50.0;
  s_.limits.THRRQD = 40.0;
  s_.limits.RPMRRQ = 2000.0;
  s_.airframe.WEIGHT = 1500.0;
  s_.takeoff.VSTALL = 55.0;
  s_.takeoff.TODMAX = 400.0;
  s_.takeoff.ROCMIN = 500.0;
  evaluate_design(model_);
  const std::vector<ConstraintRow> rows = constraint_rows(s_);
  const std::vector<std::string> names = {"VELREF", "AFBMAX", "HPREQ",  "TPMACH", "HPRRQD",
                                          "THRRQD", "RPMRRQ", "TODMAX", "ROCMIN"};
  ASSERT_EQ(rows.size(), names.size());
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(OptimiserArrays::kMMAX));
  for (std::size_t j = 0; j < rows.size(); ++j) {
    EXPECT_EQ(rows[j].name, names[j]);
    EXPECT_DOUBLE_EQ(rows[j].g(), s_.opt.G(static_cast<int>(j) + 1)) << names[j];
  }
  const TakeoffReport& t = model_.memory.final_takeoff;
  ASSERT_TRUE(t.computed && t.lifts_off && t.climbs);
  EXPECT_EQ(rows[7].value, t.total_ft);
  EXPECT_EQ(rows[8].value, t.best_climb_fpm);
  EXPECT_EQ(rows[7].type, 1);
  EXPECT_EQ(rows[8].type, -1);
  bool noted = false;
  for (const DesignNote& note : design_notes(s_, nullptr)) {
    noted = noted || note_lines(note).front().find("constraint TODMAX") != std::string::npos;
  }
  EXPECT_TRUE(noted);
}

// Printed form: the prefix on the first line, the text indented beneath
// it, no record wider than the screen; OUTPUT first, then the console,
// each note after an empty line.
TEST_F(DesignNotesTest, NotesArePrintedOnOutputAndConsole) {
  s_.prop.TIPM = 0.91;
  s_.atmos.HPREQ = s_.atmos.HPAV * 1.2;
  const std::vector<DesignNote> notes = design_notes(s_, nullptr);
  ASSERT_EQ(notes.size(), 2u);
  std::string expected_output;
  for (const DesignNote& note : notes) {
    EXPECT_EQ(note.kind, NoteKind::kWarning);
    const std::vector<std::string> lines = note_lines(note);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind(" *** WARNING: ", 0), 0u);
    expected_output += "\n";
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_LE(lines[i].size(), 79u) << lines[i];
      if (i > 0) {
        EXPECT_EQ(lines[i].rfind(std::string(14, ' '), 0), 0u) << lines[i];
        EXPECT_NE(lines[i][14], ' ') << lines[i];
      }
      expected_output += lines[i] + "\n";
    }
  }
  write_design_notes(units_, s_.io, notes);
  EXPECT_EQ(output_.str(), expected_output);
  EXPECT_NE(console_.str().find("*** WARNING: The engine cannot hold"), std::string::npos);
  EXPECT_NE(console_.str().find("*** WARNING: The helical tip Mach number is 0.910000"),
            std::string::npos);
}

}  // namespace
}  // namespace helixor

/*
 * Checks the step that turns raw inputs into a state the model can evaluate. A test edits a
 * DesignState, runs prepare(), and then reads the returned error count, the derived figures in the
 * state and the text on the output and console streams. Preparation derives blade geometry and
 * atmosphere, checks ranges and table lengths, and loads the free design variables into s_.opt.X.
 * Error tests compare the exact count as well as the message, so a fault that sets off a second
 * error also fails. The helpers AFBLD and SINTAB are tested directly, without a fixture.
 */
#include "model/input_prep.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "model/model_fixture.h"
#include "support/fields.h"

namespace helixor {
namespace {

using InputPrepTest = testing::ModelFixture;

// The figures hang together: the equivalent chord is AFB * DIAM / 1560 = 106.149 * 52 / 1560 =
// 3.538, and the total activity factor counts two blades because no blade count was given.
TEST_F(InputPrepTest, InitialTablesGiveTheActivityFactorChordAndThicknessRatio) {
  s_.prop.RPMREF = 2600.0;
  EXPECT_EQ(prepare(), 0);

  EXPECT_NEAR(s_.prop.AFB, 106.1, 0.05);
  EXPECT_NEAR(model_.memory.CEQ, 3.54, 0.005);
  EXPECT_DOUBLE_EQ(s_.prop.AFTOT, 2.0 * s_.prop.AFB);
  // The 75% station falls midway between two table stations, so linear interpolation gives their
  // mean, 0.16685.
  EXPECT_NEAR(s_.prop.TOC75, (0.1651 + 0.1686) / 2.0, 1e-15);
  EXPECT_EQ(s_.prop.NSTAT, 9);
  // NSTA is the count of stations entered and is cleared once used; NSTAT keeps the number for the
  // model. With NSTA at 0 the geometry is not derived.
  EXPECT_EQ(s_.counts.NSTA, 0);  // done once
  // A shape factor is the station's chord divided by the equivalent chord, here 4.5 / 3.538, or
  // about 1.27.
  EXPECT_DOUBLE_EQ(s_.prop.SHAPE(1), 4.5 / model_.memory.CEQ);
  EXPECT_EQ(s_.engine_state.RPM, 2600.0);
  EXPECT_EQ(s_.prop.DREF, 52.0);
  EXPECT_DOUBLE_EQ(s_.prop.DROOT, 0.2 * 52.0);

  // The lines an independent computation of the same input writes.
  const std::vector<std::string> expected = {
      "",
      " COMPUTED AF=  106.1    ",
      " EQUIVALENT CONSTANT CHORD .2R TO TIP= 3.538    ",
      "",
      " THICKNESS RATIO AT 75% STATION =  0.1668    ",
      "",
  };
  // Comparing the whole list also catches extra lines and changes of order, which a search for
  // single messages would miss.
  EXPECT_EQ(lines_of(output_.str()), expected);
  EXPECT_NE(console_.str().find("COMPUTED AF=  106.1"), std::string::npos);
  // The thickness ratio goes to the output stream only, unlike the activity factor.
  EXPECT_EQ(console_.str().find("THICKNESS RATIO"), std::string::npos);
}

TEST_F(InputPrepTest, AtmosphereAt8500Feet) {
  s_.prop.RPMREF = 2600.0;
  prepare();
  EXPECT_NEAR(s_.atmos.SIGMA, 0.77, 0.005);
  // Comparing the formatted texts ignores differences beyond six significant digits.
  EXPECT_EQ(format_g(s_.prop.VSOUND, 13, 6), format_g(1083.3132035155288, 13, 6));
  // With three significant digits 1083 no longer fits the fixed form of the field, so it switches
  // to an exponent.
  EXPECT_EQ(format_g(s_.prop.VSOUND, 10, 3), " 0.108E+04");
  // The critical and static altitudes are sea level: density ratio 1.
  EXPECT_EQ(s_.prop.SIGCRT, 1.0);
  EXPECT_EQ(s_.statics.SIGS, 1.0);
}

// NNB = 1 marks NB as given by the user. The total is then 3 * 106.149, about 318.4, instead of
// the two-blade figure.
TEST_F(InputPrepTest, GivenBladeCountSetsTheTotalActivityFactor) {
  s_.prop.RPMREF = 2600.0;
  s_.prop.NB = 3;
  s_.prop.NNB = 1;
  prepare();
  EXPECT_DOUBLE_EQ(s_.prop.AFTOT, 3.0 * s_.prop.AFB);
}

// A given count of 0 withdraws the mark: NNB returns to 0 and two blades are assumed for the
// total.
TEST_F(InputPrepTest, BladeCountZeroGivenMeansChosenByTheProgram) {
  s_.prop.RPMREF = 2600.0;
  s_.prop.NB = 0;
  s_.prop.NNB = 1;
  prepare();
  EXPECT_EQ(s_.prop.NNB, 0);
  EXPECT_DOUBLE_EQ(s_.prop.AFTOT, 2.0 * s_.prop.AFB);
}

// An entered total of 0 lies below the lower limit of 140 and could not be scaled into the box. It
// is replaced by the middle of the range, (140 + 1100) / 2 = 620, which loads as 480 / 960 = 0.5.
TEST_F(InputPrepTest, SmallTotalActivityFactorIsReplacedBeforeLoading) {
  s_.prop.RPMREF = 2600.0;
  s_.counts.NSTA = 0;  // no station table: AFTOT stays the entered 0
  s_.run.NIOPT = 1;
  s_.run.IOPT(1) = 1;
  s_.run.NPAYOFF = 1;
  EXPECT_EQ(prepare(), 0);
  EXPECT_EQ(s_.prop.AFTOT, 620.0);
  EXPECT_EQ(s_.dv.NXX, 1);
  EXPECT_DOUBLE_EQ(s_.opt.X(1), (620.0 - 140.0) / 960.0);
  // Without the station table nothing is printed but the thickness ratio.
  EXPECT_EQ(output_.str().find("COMPUTED AF="), std::string::npos);
}

// An 80 in propeller with the initial chords has a total activity factor
// just below the lower limit (two blades of about 69). Only a free activity
// factor is moved to the middle of its range; a fixed one is the user's
// blade and stands.
TEST_F(InputPrepTest, ActivityFactorBelowItsLimitIsResetOnlyWhenFree) {
  // The codes in iopt are 1 for activity factor, 2 for diameter, 3 for pitch and 4 for rpm. The
  // last row puts code 1 second to show that the reset does not depend on its place in the list.
  struct Case {
    const char* what;
    std::vector<int> iopt;
    bool reset;
  };
  const Case cases[] = {
      {"analysis", {}, false},
      {"diameter and pitch free", {2, 3}, false},
      {"activity factor free", {1}, true},
      {"activity factor free after pitch", {3, 1}, true},
  };
  for (const Case& c : cases) {
    // A new state for each row matters because preparation changes its inputs, for example by
    // clearing the station count. Only the limits are taken over from the fixture.
    DesignState s;
    s.limits = s_.limits;
    s.prop.RPMREF = 2600.0;
    s.prop.DIAM = 80.0;
    s.run.NPAYOFF = 1;
    s.run.NIOPT = static_cast<std::int32_t>(c.iopt.size());
    for (std::size_t k = 0; k < c.iopt.size(); ++k) {
      s.run.IOPT(static_cast<int>(k) + 1) = c.iopt[k];
    }
    testing::CaseModel run(s);
    const std::int32_t errors = run.prepare();
    ASSERT_EQ(errors, 0) << c.what;
    const double computed = 2.0 * s.prop.AFB;
    // This is the precondition of the test: without a computed total below 140 there would be
    // nothing to reset.
    ASSERT_LT(computed, 140.0) << c.what;
    // The activity factor varies inversely with diameter, so the 52 in figure scales to 106.149 *
    // 52 / 80 = 68.997 per blade, or 137.99 for two.
    EXPECT_NEAR(computed, 2.0 * 106.14907923053396 * 52.0 / 80.0, 1e-9) << c.what;
    EXPECT_EQ(s.prop.AFTOT, c.reset ? 620.0 : computed) << c.what;
  }
}

// The place in IOPT, not the code itself, decides the element of X. Code 2 comes first and fills
// X(1) with 0.3, rpm is third with 1800 / 2000 = 0.9, and the activity factor is last although its
// code is 1.
TEST_F(InputPrepTest, DesignVariablesAreLoadedInListOrder) {
  s_.prop.RPMREF = 2600.0;
  s_.run.NPAYOFF = 2;
  s_.run.NIOPT = 4;
  s_.run.IOPT(1) = 2;
  s_.run.IOPT(2) = 3;
  s_.run.IOPT(3) = 4;
  s_.run.IOPT(4) = 1;
  EXPECT_EQ(prepare(), 0);
  EXPECT_EQ(s_.dv.NXX, 4);
  EXPECT_DOUBLE_EQ(s_.opt.X(1), (52.0 - 40.0) / 40.0);
  EXPECT_DOUBLE_EQ(s_.opt.X(2), (42.0 - 30.0) / 90.0);
  EXPECT_DOUBLE_EQ(s_.opt.X(3), (2600.0 - 800.0) / 2000.0);
  EXPECT_EQ(s_.dv.name(3), "RPM    ");
  EXPECT_EQ(s_.dv.name(4), "AFTOT  ");
}

// Unlike a starting value outside its limits, an unknown code does not hold back the loading. Code
// 5 adds one error and takes no place, so the pitch behind it becomes the first variable.
TEST_F(InputPrepTest, InvalidOptionCodeIsCountedAndSkipped) {
  s_.prop.RPMREF = 2600.0;
  s_.run.NPAYOFF = 1;
  s_.run.NIOPT = 2;
  s_.run.IOPT(1) = 5;
  s_.run.IOPT(2) = 3;
  EXPECT_EQ(prepare(), 1);
  EXPECT_EQ(s_.dv.NXX, 1);
  EXPECT_NE(output_.str().find(" ERROR...   IOPT=  5 IS AN INVALID OPTION FLAG"),
            std::string::npos);
}

// A table shorter or longer than the one it belongs to would make the
// spline read values the user never gave: each disagreement is an input
// error on OUTPUT and the console.
TEST_F(InputPrepTest, MismatchedTableLengthsAreInputErrors) {
  // Five counts disagree with the table they belong to. A SHAPE count of 0 is no sixth error: it
  // is filled in from the nine stations.
  s_.prop.RPMREF = 2600.0;
  s_.counts.NHP = 7;
  s_.counts.NSFC = 9;
  s_.counts.NCHORD = 8;
  s_.counts.NSHAPE = 0;  // no input: its count follows STA
  s_.counts.NTOC = 8;
  s_.counts.NHPV = 2;
  EXPECT_EQ(prepare(), 5);
  for (const char* message : {
           " ***ERROR: # OF HPTAB VALUES NE RPMTAB: HPTAB HAS  7, RPMTAB HAS  8\n",
           " ***ERROR: # OF SFCTAB VALUES NE RPMTAB: SFCTAB HAS  9, RPMTAB HAS  8\n",
           " ***ERROR: # OF HPVTAB VALUES NE VELTAB: HPVTAB HAS  2, VELTAB HAS  0\n",
           " ***ERROR: # OF CHORD VALUES NE STA: CHORD HAS  8, STA HAS  9\n",
           " ***ERROR: # OF TOC VALUES NE STA: TOC HAS  8, STA HAS  9\n",
       }) {
    EXPECT_NE(output_.str().find(message), std::string::npos) << message;
    // The console shows the line without its carriage-control blank.
    EXPECT_NE(console_.str().find(std::string(message).substr(1)), std::string::npos) << message;
  }
  EXPECT_EQ(console_.str().find("SHAPE"), std::string::npos);
  EXPECT_EQ(s_.counts.NSHAPE, 9);
}

// PPINP adds to the count it is given. It is called directly here so that errors found earlier can
// be passed in, and with good inputs the 2 comes back unchanged.
TEST_F(InputPrepTest, ErrorCountFromTheInputCommanderIsShownOnTheConsole) {
  s_.prop.RPMREF = 2600.0;
  std::int32_t errors = 2;
  PPINP(model_, errors);
  EXPECT_EQ(errors, 2);
  EXPECT_NE(console_.str().find("\n*** IERR=  2"), std::string::npos);
}

// One row is one fault: set changes the otherwise good state, and message is the expected record
// without its newline.
struct InputErrorCase {
  const char* what;
  std::function<void(DesignState&)> set;
  const char* message;
};

// Inputs for which the model would compute NaN or infinity are input errors.
TEST_F(InputPrepTest, InputsTheModelCannotEvaluateAreCountedAsInputErrors) {
  const InputErrorCase cases[] = {
      {"RPMREF 0 without rpm as design variable", [](DesignState&) {},
       " ***ERROR... RPMREF=  0.00000     MUST BE POSITIVE: GIVE THE ENGINE RPM TO START FROM"},
      {"zero diameter", [](DesignState& s) { s.prop.DIAM = 0.0; },
       " ***ERROR...   DIAM=  0.00000     OUTSIDE ITS RANGE: 12 TO 240 IN"},
      {"negative drag area", [](DesignState& s) { s.prop.ADRAG = -1.0; },
       " ***ERROR...  ADRAG= -1.00000     OUTSIDE ITS RANGE: 0.1 TO 50 SQ FT"},
      {"zero pitch", [](DesignState& s) { s.prop.PITCH = 0.0; },
       " ***ERROR...  PITCH=  0.00000     OUTSIDE ITS RANGE: 6 TO 240 IN"},
      {"altitude beyond the atmosphere", [](DesignState& s) { s.atmos.ALT = 150000.0; },
       " ***ERROR...    ALT=  150000.     OUTSIDE ITS RANGE: -5000 TO 36000 FT"},
      {"one-point rpm table",
       [](DesignState& s) { s.engine.NRPM = s.counts.NHP = s.counts.NSFC = 1; },
       " ***ERROR...NRPM=  1 RPMTAB NEEDS AT LEAST 2 VALUES"},
      {"rpm table not ascending", [](DesignState& s) { s.engine.RPMTAB(4) = 1700.0; },
       " ***ERROR...RPMTAB NOT STRICTLY ASCENDING: RPMTAB( 3)=  1700.00     RPMTAB( 4)=  "
       "1700.00    "},
      {"rpm table from 0 with rpm as design variable",
       [](DesignState& s) {
         // The table is still strictly ascending, so the zero is a fault only because code 4 makes
         // the rpm a design variable.
         s.engine.RPMTAB(1) = 0.0;
         s.run.NIOPT = 1;
         s.run.IOPT(1) = 4;
       },
       " ***ERROR...RPMTAB( 1)=  0.00000     MUST BE POSITIVE WITH RPM AS A DESIGN VARIABLE"},
      {"invalid merit function with design variables",
       [](DesignState& s) {
         // The value is refused only together with a design variable, which is why the row also
         // frees the pitch.
         s.run.NPAYOFF = 5;
         s.run.NIOPT = 1;
         s.run.IOPT(1) = 3;
       },
       " ***ERROR...NPAYOFF=  5 IS AN INVALID MERIT FUNCTION WITH DESIGN VARIABLES"},
      {"a hub whose bore reaches the bolt holes", [](DesignState& s) { s.shop.BORE = 4.5; },
       " ***ERROR...   BORE=  4.50000     MUST CLEAR THE BOLT HOLES (BOLTCIR - BOLTDIA)"},
  };
  for (const InputErrorCase& c : cases) {
    DesignState s;
    s.limits = s_.limits;
    // The row's text takes part in the set-up: a name containing "RPMREF" leaves the reference rpm
    // at 0, and one containing "merit" leaves NPAYOFF alone. Renaming a row can therefore change
    // what it tests.
    if (std::string(c.what).find("RPMREF") == std::string::npos) s.prop.RPMREF = 2600.0;
    if (std::string(c.what).find("merit") == std::string::npos) s.run.NPAYOFF = 1;
    // The row's change comes after the defaults so that it can override them.
    c.set(s);
    testing::CaseModel run(s);
    const std::int32_t errors = run.prepare();
    // Exactly one error is expected, so a row must not cause a side effect. The one-point rpm
    // table, for instance, shortens the power and fuel tables with it, or their lengths would be
    // reported too.
    EXPECT_EQ(errors, 1) << c.what;
    // The added newline makes the match reach the end of the record, so trailing text would fail.
    EXPECT_NE(run.output.str().find(std::string(c.message) + "\n"), std::string::npos)
        << c.what << "\n"
        << run.output.str();
  }
}

// The take-off inputs: each needs the weight, the distance also the stall
// speed, and each has its range; one message per fault.
TEST_F(InputPrepTest, TakeoffInputsNeedTheirCompanionsAndRanges) {
  // The length of messages is also the expected error count, so an empty list stands for a good
  // input.
  struct Case {
    const char* what;
    std::function<void(DesignState&)> set;
    std::vector<const char*> messages;
  };
  // Supplies both companions, weight and stall speed, so that rows testing a range do not also
  // report a missing input.
  auto weighed = [](DesignState& s) {
    s.airframe.WEIGHT = 1650.0;
    s.takeoff.VSTALL = 55.0;
  };
  const Case cases[] = {
      {"everything given",
       [&](DesignState& s) {
         weighed(s);
         s.takeoff.TODMAX = 1500.0;
         s.takeoff.ROCMIN = 500.0;
         s.takeoff.MUROLL = 0.06;
         s.run.NPAYOFF = 4;
       },
       {}},
      {"stall speed without weight",
       [](DesignState& s) { s.takeoff.VSTALL = 55.0; },
       {" ***ERROR... VSTALL=  55.0000     NEEDS WEIGHT: THE TAKE-OFF DEPENDS ON IT"}},
      {"distance without stall speed",
       [](DesignState& s) {
         // The weight alone is not enough for a distance. Giving it here leaves the stall speed as
         // the one thing missing.
         s.airframe.WEIGHT = 1650.0;
         s.takeoff.TODMAX = 1500.0;
       },
       {" ***ERROR... TODMAX=  1500.00     NEEDS VSTALL: THE TAKE-OFF SPEEDS FOLLOW IT"}},
      {"distance without either",
       [](DesignState& s) { s.takeoff.TODMAX = 1500.0; },
       {" ***ERROR... TODMAX=  1500.00     NEEDS WEIGHT: THE TAKE-OFF DEPENDS ON IT",
        " ***ERROR... TODMAX=  1500.00     NEEDS VSTALL: THE TAKE-OFF SPEEDS FOLLOW IT"}},
      {"climb rate without weight",
       [](DesignState& s) { s.takeoff.ROCMIN = 500.0; },
       {" ***ERROR... ROCMIN=  500.000     NEEDS WEIGHT: THE RATE OF CLIMB DEPENDS ON IT"}},
      {"climb merit without weight",
       [](DesignState& s) { s.run.NPAYOFF = 4; },
       {" ***ERROR...NPAYOFF=  4 (RATE OF CLIMB) NEEDS WEIGHT"}},
      {"stall speed too low",
       [&](DesignState& s) {
         // The order matters: weighed sets a good stall speed of 55, which the next line then
         // replaces with one below the lowest allowed value of 20.
         weighed(s);
         s.takeoff.VSTALL = 5.0;
       },
       {" ***ERROR... VSTALL=  5.00000     OUTSIDE ITS RANGE: 0 (OFF) OR 20 TO 200 MPH"}},
      {"negative friction",
       [](DesignState& s) { s.takeoff.MUROLL = -0.01; },
       {" ***ERROR... MUROLL=-0.100000E-01 OUTSIDE ITS RANGE: 0 TO 0.5"}},
      {"friction of a ploughed field",
       [](DesignState& s) { s.takeoff.MUROLL = 0.8; },
       {" ***ERROR... MUROLL= 0.800000     OUTSIDE ITS RANGE: 0 TO 0.5"}},
      {"a strip of a few feet",
       [&](DesignState& s) {
         // A limit of 20 ft is neither 0, which switches it off, nor at least 100. With the
         // companions given, the range is the only complaint.
         weighed(s);
         s.takeoff.TODMAX = 20.0;
       },
       {" ***ERROR... TODMAX=  20.0000     OUTSIDE ITS RANGE: 0 (OFF) OR 100 TO 50000 FT"}},
      {"negative climb rate",
       [&](DesignState& s) {
         weighed(s);
         s.takeoff.ROCMIN = -100.0;
       },
       {" ***ERROR... ROCMIN= -100.000     OUTSIDE ITS RANGE: 0 (OFF) OR 1 TO 20000 FT/MIN"}},
  };
  for (const Case& c : cases) {
    DesignState s;
    s.limits = s_.limits;
    s.prop.RPMREF = 2600.0;
    s.run.NPAYOFF = 1;
    c.set(s);
    testing::CaseModel run(s);
    // The count and the search below work together: the search finds the listed messages, and the
    // equal count shows that no further error was added.
    EXPECT_EQ(run.prepare(), static_cast<std::int32_t>(c.messages.size())) << c.what << "\n"
                                                                           << run.output.str();
    for (const char* message : c.messages) {
      EXPECT_NE(run.output.str().find(std::string(message) + "\n"), std::string::npos)
          << c.what << "\n"
          << run.output.str();
    }
  }
}

// Without design variables nothing is optimised, so an NPAYOFF that names no merit function does
// no harm and is accepted.
TEST_F(InputPrepTest, InvalidMeritFunctionWithoutDesignVariablesIsNoInputError) {
  s_.prop.RPMREF = 2600.0;
  s_.run.NPAYOFF = 0;
  EXPECT_EQ(prepare(), 0);
}

// The ends of RPMTAB serve as the limits of a free rpm, and they are inclusive: 800 maps to (800 -
// 800) / 2000 = 0.
TEST_F(InputPrepTest, RpmDesignVariableMayStartFromTheTable) {
  s_.prop.RPMREF = 800.0;  // on the table's lower limit
  s_.run.NPAYOFF = 1;
  s_.run.NIOPT = 1;
  s_.run.IOPT(1) = 4;
  EXPECT_EQ(prepare(), 0);
  EXPECT_EQ(s_.opt.X(1), 0.0);
}

// A starting design the optimiser cannot start from is the input's fault:
// one counted error each, with the value and its limits, and nothing is
// loaded (the mapping would stop the run before the errors are listed).
TEST_F(InputPrepTest, StartingDesignFaultsAreInputErrors) {
  // The list in iopt decides which check applies. A diameter of 90 is an error when code 2 frees
  // it, because it must start between 40 and 80, but is accepted as a fixed value.
  struct Case {
    const char* what;
    std::vector<int> iopt;
    std::function<void(DesignState&)> set;
    int errors;
    const char* message;  // the one message, or "" for none
  };
  const char* const rpmref_missing =
      " ***ERROR... RPMREF=  0.00000     MUST BE POSITIVE: GIVE THE ENGINE RPM TO START FROM";
  const Case cases[] = {
      {"RPMREF missing, analysis",
       {},
       [](DesignState& s) { s.prop.RPMREF = 0.0; },
       1,
       rpmref_missing},
      {"RPMREF missing, rpm free",
       {4},
       [](DesignState& s) { s.prop.RPMREF = 0.0; },
       1,
       rpmref_missing},
      {"RPMREF negative, rpm free",
       {4},
       [](DesignState& s) { s.prop.RPMREF = -100.0; },
       1,
       " ***ERROR... RPMREF= -100.000     MUST BE POSITIVE: GIVE THE ENGINE RPM TO START FROM"},
      {"RPMREF above the rpm table, rpm free",
       {4},
       [](DesignState& s) { s.prop.RPMREF = 3000.0; },
       1,
       " ***ERROR... RPMREF=  3000.00     OUTSIDE LIMITS: XL=  800.000     XU=  2800.00    "},
      // The engine tables are not extrapolated: a fixed rpm beyond them is
      // an input error of its own.
      {"RPMREF above the rpm table, rpm fixed",
       {3},
       [](DesignState& s) { s.prop.RPMREF = 3000.0; },
       1,
       " ***ERROR... RPMREF=  3000.00     OUTSIDE THE ENGINE TABLE: RPMTAB FROM 800 TO 2800"},
      {"diameter above its limit, free",
       {2},
       [](DesignState& s) { s.prop.DIAM = 90.0; },
       1,
       " ***ERROR...   DIAM=  90.0000     OUTSIDE LIMITS: XL=  40.0000     XU=  80.0000    "},
      {"diameter above its limit, fixed", {3}, [](DesignState& s) { s.prop.DIAM = 90.0; }, 0, ""},
      {"diameter on its limit, free", {2}, [](DesignState& s) { s.prop.DIAM = 40.0; }, 0, ""},
      {"zero diameter, free",
       {2},
       [](DesignState& s) { s.prop.DIAM = 0.0; },
       1,
       " ***ERROR...   DIAM=  0.00000     OUTSIDE ITS RANGE: 12 TO 240 IN"},
      {"pitch below its limit, free",
       {2, 3},
       [](DesignState& s) { s.prop.PITCH = 25.0; },
       1,
       " ***ERROR...  PITCH=  25.0000     OUTSIDE LIMITS: XL=  30.0000     XU=  120.000    "},
      {"activity factor above its limit, free",
       {1},
       [](DesignState& s) {
         // Chords twice the initial ones on six blades: 12 blades' worth.
         for (int i = 1; i <= 9; ++i) s.prop.CHORD(i) *= 2.0;
         // Doubling the chords doubles the activity factor of a blade to 212.3, and six blades
         // bring the total to 1273.79, above the limit of 1100. NNB must be set for the six to
         // count.
         s.prop.NB = 6;
         s.prop.NNB = 1;
       },
       1,
       " ***ERROR...  AFTOT=  1273.79     OUTSIDE LIMITS: XL=  140.000     XU=  1100.00    "},
      {"two faults, both listed",
       {2, 3},
       [](DesignState& s) {
         // Both values are outside their limits. Only the pitch message is looked up, and the
         // expected count of 2 covers the diameter's.
         s.prop.DIAM = 90.0;
         s.prop.PITCH = 130.0;
       },
       2,
       " ***ERROR...  PITCH=  130.000     OUTSIDE LIMITS: XL=  30.0000     XU=  120.000    "},
  };
  for (const Case& c : cases) {
    DesignState s;
    s.limits = s_.limits;
    s.prop.RPMREF = 2600.0;
    s.run.NPAYOFF = 1;
    s.run.NIOPT = static_cast<std::int32_t>(c.iopt.size());
    for (std::size_t k = 0; k < c.iopt.size(); ++k) {
      s.run.IOPT(static_cast<int>(k) + 1) = c.iopt[k];
    }
    // Runs after RPMREF has been given a good value, so the rows about a missing rpm have to set
    // it back to 0.
    c.set(s);
    testing::CaseModel run(s);
    const std::int32_t errors = run.prepare();
    EXPECT_EQ(errors, c.errors) << c.what << "\n" << run.output.str();
    if (c.errors > 0) {
      const std::string line = std::string(c.message) + "\n";
      EXPECT_NE(run.output.str().find(line), std::string::npos) << c.what << "\n"
                                                                << run.output.str();
      // The console lacks the first character of the record, so the search text drops it as well.
      EXPECT_NE(run.console.str().find(std::string(c.message).substr(1)), std::string::npos)
          << c.what;
      // One fault keeps the whole list empty, including variables whose own start is good, such as
      // the diameter in the row with the low pitch.
      EXPECT_EQ(s.dv.NXX, 0) << c.what;
    } else {
      // Without errors every code in the row has become a design variable.
      EXPECT_EQ(s.dv.NXX, static_cast<int>(c.iopt.size())) << c.what;
    }
  }
}

// Each strip between two stations contributes its area times the cube of its centroid's radius,
// and the sum is scaled by 6250 / DIAM.
TEST(AfbldTest, TrapezoidsTakenAtTheirCentroids) {
  DesignState s;
  s.prop.NSTAT = 2;
  s.prop.STA(1) = 0.2;
  s.prop.STA(2) = 1.0;
  s.prop.DIAM = 50.0;
  // Constant chord: the centroid is the middle, 0.6.
  s.prop.CHORD(1) = 4.0;
  s.prop.CHORD(2) = 4.0;
  // The area is 8 * 0.8 * 0.5 = 3.2 and 0.6 cubed is 0.216, so the result is 3.2 * 0.216 * 125 =
  // 86.4.
  EXPECT_DOUBLE_EQ(AFBLD(s), 8.0 * 0.8 * 0.5 * 0.216 * 6250.0 / 50.0);
  // A tapered trapezoid's centroid lies towards its wider end.
  s.prop.CHORD(1) = 6.0;
  s.prop.CHORD(2) = 2.0;
  // Measured from the inner station, the centroid lies at 10 * 0.8 / 24 = 0.333 instead of the
  // middle, 0.4. The radius is then 0.533, and the same area gives about 60.7 instead of 86.4.
  const double xbar = (2.0 * 2.0 + 6.0) * 0.8 / (3.0 * 8.0);
  const double r = 0.2 + xbar;
  EXPECT_DOUBLE_EQ(AFBLD(s), 8.0 * 0.8 * 0.5 * r * r * r * 6250.0 / 50.0);
}

TEST(AfbldTest, FineConstantChordApproachesTheEquivalentChordRelation) {
  // AF = 1560 c / D for a constant chord c from 0.2 radius to the tip.
  DesignState s;
  // The 17 stations make 16 strips of 0.05. Taking a strip at its centroid slightly underrates the
  // cube of the radius, which leaves the sum about 0.094 below the exact 78. That is just within
  // the tolerance of 0.1, so a coarser table would fail.
  s.prop.NSTAT = 17;
  s.prop.DIAM = 60.0;
  for (int i = 1; i <= 17; ++i) {
    s.prop.STA(i) = 0.2 + 0.05 * (i - 1);
    s.prop.CHORD(i) = 3.0;
  }
  EXPECT_NEAR(AFBLD(s), 1560.0 * 3.0 / 60.0, 0.1);
}

// xlast, frac, klo and nout carry over from one call to the next, so the rows depend on their
// order: nout is a running total, not a flag for the current row. Both ends of the table count as
// inside.
TEST(SintabTest, InterpolatesExtendsAndCounts) {
  const std::array<double, 4> xa{0.0, 1.0, 2.0, 4.0};
  const std::array<double, 4> ya{0.0, 10.0, 30.0, 30.0};
  double xlast = 0.0, frac = 0.0, y = 0.0;
  std::int32_t klo = 0, nout = 0;
  struct Case {
    double x, y;
    int nout;
  };
  // Outside the table the end interval is extended: -1 follows the first slope of 10 down to -10,
  // while 5 follows the flat last interval and stays at 30. These two rows raise the count to 1
  // and 2, and later rows inside leave it at 2.
  const Case cases[] = {
      {0.5, 5.0, 0},    {1.5, 20.0, 0}, {3.0, 30.0, 0}, {0.0, 0.0, 0},   {4.0, 30.0, 0},
      {-1.0, -10.0, 1}, {5.0, 30.0, 2}, {2.5, 30.0, 2}, {1.25, 15.0, 2},
  };
  for (const Case& c : cases) {
    SINTAB(c.x, xa.data(), ya.data(), xlast, frac, klo, 4, y, nout);
    EXPECT_DOUBLE_EQ(y, c.y) << "x=" << c.x;
    EXPECT_EQ(nout, c.nout) << "x=" << c.x;
  }
}

// This lets several tables over the same xa share one search. The saved position belongs to that
// xa and length, so the state variables must not be mixed between different argument tables.
TEST(SintabTest, TheSameArgumentReusesTheFractionWithoutCountingAgain) {
  const std::array<double, 3> xa{0.0, 1.0, 2.0};
  const std::array<double, 3> ya{0.0, 1.0, 4.0};
  const std::array<double, 3> other{0.0, 2.0, 8.0};
  double xlast = 0.0, frac = 0.0, y = 0.0;
  std::int32_t klo = 0, nout = 0;
  // Beyond the last point the final slope of 3 continues: 4 + 3 = 7.
  SINTAB(3.0, xa.data(), ya.data(), xlast, frac, klo, 3, y, nout);
  EXPECT_DOUBLE_EQ(y, 7.0);
  EXPECT_EQ(nout, 1);
  // The other table gives 8 + 6 = 14 from the saved position. The argument is unchanged, so being
  // outside the table is not counted a second time.
  SINTAB(3.0, xa.data(), other.data(), xlast, frac, klo, 3, y, nout);
  EXPECT_DOUBLE_EQ(y, 14.0);
  EXPECT_EQ(nout, 1);
}

}  // namespace
}  // namespace helixor

namespace helixor {
namespace {

// A blade of the user's own: five stations, as the schema stores them.
class UserBladeTest : public testing::ModelFixture {
 protected:
  // Only the first five entries of the initial tables are overwritten, so the counts must be
  // lowered to 5 as well. All three have to agree, because a chord or thickness count that differs
  // from the stations is an input error.
  void SetUp() override {
    s_.prop.RPMREF = 2600.0;
    const double sta[] = {0.25, 0.4, 0.6, 0.8, 1.0};
    const double chord[] = {5.0, 6.0, 5.5, 4.0, 2.0};
    const double toc[] = {0.4, 0.25, 0.18, 0.15, 0.12};
    for (int i = 1; i <= 5; ++i) {
      s_.prop.STA(i) = sta[i - 1];
      s_.prop.CHORD(i) = chord[i - 1];
      s_.prop.TOC(i) = toc[i - 1];
    }
    s_.counts.NSTA = 5;
    s_.counts.NCHORD = 5;
    s_.counts.NTOC = 5;
  }
};

// Repeats the derivation by hand for unequal station spacing, which the evenly spaced initial
// blade does not exercise.
TEST_F(UserBladeTest, DerivesTheActivityFactorChordAndThicknessOfThatBlade) {
  ASSERT_EQ(prepare(), 0);
  EXPECT_EQ(s_.prop.NSTAT, 5);
  EXPECT_EQ(s_.counts.NSHAPE, 5);  // the shape factors follow the stations given
  // The activity factor of the five trapezoids, each taken at its centroid.
  double af = 0.0;
  const double sta[] = {0.25, 0.4, 0.6, 0.8, 1.0};
  const double chord[] = {5.0, 6.0, 5.5, 4.0, 2.0};
  for (int i = 0; i < 4; ++i) {
    const double c1 = chord[i], c2 = chord[i + 1], dx = sta[i + 1] - sta[i];
    // The centroid moves towards the wider chord. From 0.25 to 0.4 with chords 5 and 6 it lies 17
    // * 0.15 / 33 = 0.0773 beyond the inner station, slightly more than half the width.
    const double r = sta[i] + (2.0 * c2 + c1) * dx / (3.0 * (c1 + c2));
    af += (c1 + c2) * dx * 0.5 * r * r * r;
  }
  af *= 6250.0 / 52.0;
  EXPECT_NEAR(s_.prop.AFB, af, 1e-12);
  // Guards against the initial blade's figure of about 106.15 having been left in place.
  EXPECT_GT(s_.prop.AFB, 106.2);  // wider than the initial blade
  // This is AF = 1560 c / D solved for the chord c.
  EXPECT_NEAR(model_.memory.CEQ, af * 52.0 / 1560.0, 1e-12);
  // Linear between the stations 0.6 and 0.8.
  EXPECT_NEAR(s_.prop.TOC75, 0.18 + (0.15 - 0.18) * 0.75, 1e-15);
  for (int i = 1; i <= 5; ++i) {
    EXPECT_DOUBLE_EQ(s_.prop.SHAPE(i), chord[i - 1] / model_.memory.CEQ) << i;
  }
  // The size factor's root diameter is the first station's.
  EXPECT_DOUBLE_EQ(s_.prop.DROOT, 0.25 * 52.0);
  // The expected text is built with the same field formatter, so the test follows the computed
  // value and does not fix its digits.
  EXPECT_NE(output_.str().find(Line(" COMPUTED AF= ").g(af, 10, 4).str()), std::string::npos);
  EXPECT_NE(output_.str().find(Line(" THICKNESS RATIO AT 75% STATION =").g(0.1575, 12, 4).str()),
            std::string::npos);
}

// The merit function has to be set along with the code, because design variables without a valid
// one are an input error of their own and would spoil the count of one.
void free_variable(DesignState& s, std::int32_t code) {
  s.run.NPAYOFF = 1;
  s.run.NIOPT = 1;
  s.run.IOPT(1) = code;
}

// Each fault of the new inputs is one input error with its own message.
TEST(DesignInputChecks, EachFaultIsOneCountedMessage) {
  struct Case {
    const char* what;
    std::function<void(DesignState&)> set;
    const char* message;
  };
  const Case cases[] = {
      {"gear", [](DesignState& s) { s.prop.GEAR = -1.0; },
       " ***ERROR...   GEAR= -1.00000     OUTSIDE ITS RANGE: 0.2 TO 10"},
      {"critical altitude without turbo", [](DesignState& s) { s.prop.ALTCRT = 6000.0; },
       " ***ERROR... ALTCRT=  6000.00     NEEDS TURBO=.T. (A TURBOCHARGED ENGINE)"},
      {"critical altitude beyond the atmosphere",
       [](DesignState& s) {
         // The turbo flag is needed here: without it the critical altitude would be refused for
         // the missing turbocharger, not for lying too high.
         s.payoff.TURBO = true;
         s.prop.ALTCRT = 150000.0;
       },
       " ***ERROR... ALTCRT=  150000.     LIES BEYOND THE STANDARD ATMOSPHERE"},
      {"static rpm limit", [](DesignState& s) { s.limits.RPMRRQ = -1.0; },
       " ***ERROR... RPMRRQ= -1.00000     MUST NOT BE NEGATIVE (0 = OFF)"},
      {"static power limit", [](DesignState& s) { s.limits.HPRRQD = -1.0; },
       " ***ERROR... HPRRQD= -1.00000     MUST NOT BE NEGATIVE (0 = OFF)"},
      {"diameter limit too small",
       [](DesignState& s) {
         // The diameter is freed first because the limits of a fixed variable are not checked.
         free_variable(s, 2);
         s.limits.diam_lower = 6.0;
       },
       " ***ERROR... DIAMLO=  6.00000     OUTSIDE ITS RANGE: 12 TO 240 IN"},
      {"pitch limits equal",
       [](DesignState& s) {
         free_variable(s, 3);
         s.limits.pitch_lower = 50.0;
         s.limits.pitch_upper = 50.0;
       },
       " ***ERROR...PITCHLO=  50.0000     MUST BE BELOW PITCHHI=  50.0000    "},
      {"activity limit negative",
       [](DesignState& s) {
         free_variable(s, 1);
         s.limits.aftot_lower = -5.0;
       },
       " ***ERROR...AFTOTLO= -5.00000     MUST BE POSITIVE"},
      {"the limits of a fixed variable are not used",
       [](DesignState& s) {
         // Two bad values but one error: the pitch is fixed, so its negative lower limit is
         // ignored, while AFBMAX is checked without any design variable.
         s.limits.pitch_lower = -1.0;
         s.limits.AFBMAX = 0.0;
       },
       " ***ERROR... AFBMAX=  0.00000     MUST BE POSITIVE"},
      {"crossed limits of a free diameter: the start is not also compared",
       [](DesignState& s) {
         // The starting diameter of 52 lies below the lower limit of 70, yet only the crossed
         // limits are reported. Comparing a start with limits that contradict each other would add
         // a second, misleading message.
         free_variable(s, 2);
         s.limits.diam_lower = 70.0;
         s.limits.diam_upper = 60.0;
       },
       " ***ERROR... DIAMLO=  70.0000     MUST BE BELOW DIAMHI=  60.0000    "},
      {"velocity factors short",
       [](DesignState& s) {
         s.prop.NVEL = 3;
         s.prop.VELTAB(2) = 100.0;
         s.prop.VELTAB(3) = 200.0;
         s.counts.NHPV = 2;
       },
       " ***ERROR: # OF HPVTAB VALUES NE VELTAB: HPVTAB HAS  2, VELTAB HAS  3"},
      {"blade station beyond the tip", [](DesignState& s) { s.prop.STA(9) = 1.1; },
       " ***ERROR...STA( 9)=  1.10000     THE LAST STATION MUST BE 1.0"},
  };
  for (const Case& c : cases) {
    // Unlike the fixture's tests, these rows run on the limits a new DesignState brings with it,
    // except where a row changes them.
    DesignState s;
    // A valid rpm is needed in every row, since 0 is an input error itself.
    s.prop.RPMREF = 2600.0;
    c.set(s);
    testing::CaseModel run(s);
    const std::int32_t errors = run.prepare();
    EXPECT_EQ(errors, 1) << c.what << "\n" << run.output.str();
    EXPECT_NE(run.output.str().find(std::string(c.message) + "\n"), std::string::npos)
        << c.what << "\n"
        << run.output.str();
    // Nothing derived from a faulty input is printed as a figure.
    EXPECT_EQ(run.output.str().find("NaN"), std::string::npos) << c.what;
  }
}

}  // namespace
}  // namespace helixor

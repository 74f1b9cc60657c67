#include "model/report.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "model/model.h"
#include "state/design_state.h"
#include "support/units.h"
#include "test_files.h"

namespace helixor {
namespace {

using testing::read_file;

constexpr std::string_view kClearScreen = "\x1b[2J\x1b[H";

// A design state holding an analysed design: the default aircraft and
// engine at 2600 rpm, with the figures its evaluation produces.
void set_default_design(DesignState& s, ModelMemory& kept) {
  s.prop.NB = 2;
  s.prop.DIAM = 52.0;
  s.prop.PITCH = 42.0;
  s.prop.AFB = 106.14907923053396;
  s.prop.AFTOT = 212.2981584610679;
  s.advance.ADVJ = 0.821519147032084;
  s.blade.BETA75 = 18.92147178674731 / MathConstants::RADDEG;
  s.blade.ALPHAD = -0.3003286957221258;
  s.blade.CT = 0.03144845827717502;
  s.blade.CP = 0.030359550469278063;
  s.point.ETA = 0.8268733419704785;
  s.point.CMPF = 1.0;
  kept.CEQ = 3.5383026410177982;
  s.prop.VSOUND = 1083.3132035155288;
  s.point.VTIP = 609.7574990293191;
  s.prop.TIPM = 0.5628635348028217;
  s.point.VMPH = 105.17934533971355;
  s.atmos.ALT = 8500.0;
  s.prop.RHOAIR = 0.0018397897403169478;
  s.engine_state.THRUST = 38.30894021247841;
  s.prop.DRAG = 38.30892480263663;
  s.atmos.THP = 12.626344094228347;
  s.atmos.HPREQ = 15.269985683828153;
  s.atmos.HPAV = 69.99640892407972;
  s.engine_state.RPM = 2600.0;
  s.prop.GEAR = 1.0;
  kept.SFC = 0.579;
  s.fuel.MPG = 71.37802386012665;
  s.point.FUELPH = 8.8413217109365;
  kept.FUELGPH = 1.4735536184894167;
  kept.CAFE = 2845.7407916861707;
  const double shape[9] = {1.2717962414615749, 1.2717962414615749, 1.4131069349573055,
                           1.4639787846157684, 1.4215855765670493, 1.3085370217704648,
                           1.1135282647463567, 0.8393855193646395, 0.50871849658463};
  for (int i = 1; i <= 9; ++i) s.prop.SHAPE(i) = shape[i - 1];
}

// The OUTPUT file and a terminal console of one report, with each clear
// screen shown as a "<CLS>" line.
class ReportTest : public ::testing::Test {
 protected:
  ReportTest() : units_(keyboard_, console_, /*terminal=*/true), model_(state_, units_) {
    units_.attach_output(Units::kOutput, output_);
    set_default_design(state_, model_.memory);
  }

  std::string console() const {
    std::string text = console_.str();
    std::string shown;
    for (std::size_t at = 0; at < text.size();) {
      if (text.compare(at, kClearScreen.size(), kClearScreen) == 0) {
        shown += "<CLS>\n";
        at += kClearScreen.size();
      } else {
        shown += text[at++];
      }
    }
    return shown;
  }
  std::string output() const { return output_.str(); }

  std::istringstream keyboard_{""};
  std::ostringstream console_;
  std::ostringstream output_;
  DesignState state_;
  Units units_;
  Model model_;
};

// The golden text holds, one after another, the OUTPUT file and the console
// of three reports of the default design: the final design with airfoil
// coordinates, the initial design, and the final design on one unit.
TEST_F(ReportTest, LayoutMatchesGoldenText) {
  std::string actual;
  state_.airfoil.TDMAX = 0.015;
  state_.io.PRFLAG = PrintFlag::kFinal;
  report_design(model_);
  actual += "=== OUTPUT: PRFLAG 2, TDMAX 0.015 ===\n" + output();
  actual += "=== CONSOLE: PRFLAG 2, TDMAX 0.015 ===\n" + console() + "\n";

  output_.str("");
  console_.str("");
  state_.io.PRFLAG = PrintFlag::kInitial;
  report_design(model_);
  actual += "=== OUTPUT: PRFLAG 1, TDMAX 0.015 ===\n" + output();
  actual += "=== CONSOLE: PRFLAG 1, TDMAX 0.015 ===\n" + console() + "\n";

  console_.str("");
  state_.io.PRFLAG = PrintFlag::kFinal;
  state_.io.IOUT = Units::kConsole;
  report_design(model_);
  actual += "=== CONSOLE AS OUTPUT: PRFLAG 2, TDMAX 0.015 ===\n" + console() + "\n";

  std::string golden_path = std::string(HELIXOR_TEST_DATA) + "/model/report_default.txt";
  std::string golden = read_file(golden_path);
  if (actual != golden) {
    std::string actual_path = ::testing::TempDir() + "report_default.actual.txt";
    std::ofstream(actual_path) << actual;
    ADD_FAILURE() << "report differs from " << golden_path << "; actual text in " << actual_path;
  }
}

TEST_F(ReportTest, NothingWithoutPrintFlag) {
  state_.io.PRFLAG = PrintFlag::kSilent;
  state_.airfoil.TDMAX = 0.015;
  report_design(model_);
  EXPECT_EQ(output(), "");
  EXPECT_EQ(console_.str(), "");
}

TEST_F(ReportTest, NoAirfoilCoordinatesWithoutThicknessLimit) {
  state_.io.PRFLAG = PrintFlag::kFinal;
  state_.airfoil.TDMAX = 0.0;
  report_design(model_);
  EXPECT_EQ(output().find("AIRFOIL"), std::string::npos);
  EXPECT_EQ(output().find("NOTE:"), std::string::npos);
  EXPECT_NE(output().find("  STA FRACTION"), std::string::npos);
}

// The thickness of a section is its thickness ratio times its chord, capped
// by TDMAX times the diameter; leading-edge radius 0.13 T, trailing edge
// 0.16 T (the last upper ordinate).
TEST_F(ReportTest, SectionThicknessIsCappedByThicknessLimit) {
  state_.io.PRFLAG = PrintFlag::kFinal;
  state_.prop.NSTAT = 1;
  state_.prop.CHORD(1) = 4.0;
  state_.prop.TOC(1) = 0.25;  // 1 inch of thickness from the ratio
  struct Case {
    double tdmax;
    const char* last_point;
    const char* leading_edge;
    const char* trailing_edge;
  };
  const Case cases[] = {
      // 0.01 * 52 = 0.52 inch < 1 inch: the cap decides.
      {0.01, "      4.000         0.8320E-01      0.000    ",
       " LEADING EDGE RADIUS      0.6760E-01",
       " SQUARED OFF TRAILING EDGE THICKNESS     0.8320E-01"},
      // 0.05 * 52 = 2.6 inch > 1 inch: the ratio decides.
      {0.05, "      4.000         0.1600          0.000    ",
       " LEADING EDGE RADIUS      0.1300    ",
       " SQUARED OFF TRAILING EDGE THICKNESS     0.1600    "},
  };
  for (const Case& c : cases) {
    output_.str("");
    state_.airfoil.TDMAX = c.tdmax;
    report_design(model_);
    std::string text = output();
    EXPECT_NE(text.find(std::string(c.last_point) + "\n"), std::string::npos)
        << "TDMAX " << c.tdmax << "\n"
        << text;
    EXPECT_NE(text.find(std::string(c.leading_edge) + "\n"), std::string::npos) << c.tdmax;
    EXPECT_NE(text.find(std::string(c.trailing_edge) + "\n"), std::string::npos) << c.tdmax;
  }
}

// The warning needs a measured reference condition (VELREF > 0) and a power
// required more than 3% short of the power available.
TEST_F(ReportTest, EfficiencyWarningOnlyForMeasuredShortfall) {
  struct Case {
    double velref;
    double hpreq;
    double hpav;
    bool warned;
  };
  const Case cases[] = {
      {0.0, 50.0, 100.0, false},     // no reference condition
      {120.0, 50.0, 100.0, true},    // 50% short
      {120.0, 97.5, 100.0, false},   // 2.5% short
      {120.0, 96.0, 100.0, true},    // 4% short
      {120.0, 110.0, 100.0, false},  // more than available
  };
  const std::string warning =
      "\n"
      " *** WARNING: Measured and predicted efficiencies differsignificantly-\n"
      "              Check measured ALT, AF, DIAM, PITCH, HP available,\n"
      "              RPMREF, VELREF and ADRAG.\n"
      "\n";
  state_.io.PRFLAG = PrintFlag::kInitial;
  for (const Case& c : cases) {
    output_.str("");
    state_.prop.VELREF = c.velref;
    state_.atmos.HPREQ = c.hpreq;
    state_.atmos.HPAV = c.hpav;
    report_design(model_);
    std::string text = output();
    bool warned = text.find(warning) != std::string::npos;
    EXPECT_EQ(warned, c.warned) << "VELREF " << c.velref << " HPREQ " << c.hpreq << " HPAV "
                                << c.hpav;
    if (c.warned) {
      // Between the design block and the station table.
      EXPECT_LT(text.find("CAFE SCORE"), text.find(warning));
      EXPECT_LT(text.find(warning), text.find("STA FRACTION"));
    }
  }
}

}  // namespace
}  // namespace helixor

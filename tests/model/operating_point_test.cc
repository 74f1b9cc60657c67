#include "model/operating_point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <span>
#include <sstream>
#include <string>

#include "model/model_fixture.h"
#include "support/fields.h"

namespace helixor {
namespace {

using OperatingPointTest = testing::ModelFixture;

std::map<std::string, double> read_figures(const std::string& name) {
  std::map<std::string, double> figures;
  std::ifstream in(std::string(HELIXOR_TEST_DATA) + "/model/" + name + ".tsv");
  std::string key;
  double value = 0.0;
  while (in >> key >> value) figures[key] = value;
  return figures;
}

std::span<const double> x_of(DesignState& s) { return {s.opt.X.data(), 6}; }

// Every figure of the design report, by the names of the reference files.
std::map<std::string, double> model_figures(const DesignState& s, const ModelMemory& m) {
  return {
      {"NB", s.prop.NB},
      {"DIAM", s.prop.DIAM},
      {"PITCH", s.prop.PITCH},
      {"AFB", s.prop.AFB},
      {"AFTOT", s.prop.AFTOT},
      {"ADVJ", s.advance.ADVJ},
      {"BETA75_DEG", s.blade.BETA75 * MathConstants::RADDEG},
      {"ALPHAD", s.blade.ALPHAD},
      {"CT", s.blade.CT},
      {"CP", s.blade.CP},
      {"ETA", s.point.ETA},
      {"CMPF", s.point.CMPF},
      {"CEQ", m.CEQ},
      {"VSOUND", s.prop.VSOUND},
      {"VTIP", s.point.VTIP},
      {"TIPM", s.prop.TIPM},
      {"VMPH", s.point.VMPH},
      {"ALT", s.atmos.ALT},
      {"RHOAIR", s.prop.RHOAIR},
      {"THRUST", s.engine_state.THRUST},
      {"DRAG", s.prop.DRAG},
      {"THP", s.atmos.THP},
      {"HPREQ", s.atmos.HPREQ},
      {"HPAV", s.atmos.HPAV},
      {"PROP_RPM", s.engine_state.RPM / s.prop.GEAR},
      {"RPM", s.engine_state.RPM},
      {"GEAR", s.prop.GEAR},
      {"SFC", m.SFC},
      {"MPG", s.fuel.MPG},
      {"FUELPH", s.point.FUELPH},
      {"FUELGPH", m.FUELGPH},
      {"CAFE", m.CAFE},
  };
}

// The report prints every figure in a general field of 6 significant
// digits: the model must agree with the reference to those digits.
void expect_printed_digits_agree(const std::string& example, const DesignState& s,
                                 const ModelMemory& m) {
  const std::map<std::string, double> reference = read_figures(example);
  ASSERT_EQ(reference.size(), 32u) << example;
  const std::map<std::string, double> mine = model_figures(s, m);
  for (const auto& [name, value] : reference) {
    ASSERT_EQ(mine.count(name), 1u) << name;
    EXPECT_EQ(format_g(mine.at(name), 13, 6), format_g(value, 13, 6))
        << example << " " << name << ": " << mine.at(name) << " vs " << value;
  }
}

TEST_F(OperatingPointTest, DefaultAnalysisAgreesWithTheReference) {
  s_.run.NPAYOFF = 1;
  s_.prop.RPMREF = 2600.0;
  ASSERT_EQ(prepare(), 0);
  s_.io.PRFLAG = PrintFlag::kFinal;
  double f = 0.0;
  PPDES(model_, x_of(s_), f);
  expect_printed_digits_agree("default-analysis", s_, model_.memory);
  EXPECT_NEAR(s_.engine_state.THRUST, s_.prop.DRAG, 1e-3);
  // The matched chord distribution is the one entered: its activity factor
  // is the blade's.
  const double chords[] = {4.5, 4.5, 5.0, 5.18, 5.03, 4.63, 3.94, 2.97, 1.8};
  for (int i = 1; i <= 9; ++i) {
    EXPECT_EQ(format_g(s_.prop.CHORD(i), 15, 4), format_g(chords[i - 1], 15, 4)) << i;
  }
}

TEST_F(OperatingPointTest, PitchForMpgInitialDesignAgreesWithTheReference) {
  s_.run.NIOPT = 1;
  s_.run.IOPT(1) = 3;
  s_.run.NPAYOFF = 3;
  s_.prop.ADRAG = 1.4;
  s_.atmos.ALT = 6000.0;
  s_.prop.RPMREF = 3200.0;
  s_.prop.NB = 2;
  s_.prop.NNB = 1;
  s_.engine.NRPM = 4;
  const double rpm[] = {2000.0, 2600.0, 3200.0, 3600.0};
  const double hp[] = {35.0, 46.0, 55.0, 60.0};
  const double sfc[] = {0.58, 0.53, 0.51, 0.52};
  for (int i = 1; i <= 4; ++i) {
    s_.engine.RPMTAB(i) = rpm[i - 1];
    s_.engine.HPTAB(i) = hp[i - 1];
    s_.engine.SFCTAB(i) = sfc[i - 1];
  }
  s_.counts.NHP = 4;
  s_.counts.NSFC = 4;
  ASSERT_EQ(prepare(), 0);
  s_.io.PRFLAG = PrintFlag::kInitial;
  double f = 0.0;
  PPDES(model_, x_of(s_), f);
  expect_printed_digits_agree("pitch-for-mpg", s_, model_.memory);
}

// The figure printed after a report label, as a reader of OUTPUT sees it.
double printed(const std::string& report, const std::string& label) {
  const std::size_t at = report.find(label);
  EXPECT_NE(at, std::string::npos) << label;
  if (at == std::string::npos) return 0.0;
  return std::strtod(report.c_str() + at + label.size(), nullptr);
}

// A designer's check of the printed report: thrust times speed is the thrust
// horsepower, thrust horsepower over horsepower required is the efficiency,
// and the shaft power of CP, less the loss factors, is the horsepower
// required. Each relation holds to the rounding of six printed digits.
TEST_F(OperatingPointTest, PrintedPowersAgreeWithAHandCheck) {
  struct Case {
    const char* what;
    double rpm;
    bool unit_size_factor;  // reference diameter moved so that SF = 1
  };
  const Case cases[] = {
      {"default analysis", 2600.0, false},
      {"compressibility loss", 4300.0, false},
      {"no losses", 2600.0, true},
  };
  for (const Case& c : cases) {
    DesignState s;
    s.limits = s_.limits;
    s.run.NPAYOFF = 1;
    s.prop.RPMREF = 2600.0;
    testing::CaseModel run(s);
    const std::int32_t errors = run.prepare();
    ASSERT_EQ(errors, 0);
    // Beyond the engine table (an input error of a run) the model is driven
    // directly.
    s.prop.RPMREF = c.rpm;
    s.engine_state.RPM = c.rpm;
    double sf = 1.005 - 1.0 / 30.0;  // at the diameter the inputs were prepared with
    if (c.unit_size_factor) {
      // 30^-XS = 0.005 makes the size factor exactly 1.005 - 0.005.
      const double xs = std::log(200.0) / std::log(30.0);
      s.prop.DREF = s.prop.DROOT + (s.prop.DIAM - s.prop.DROOT) / xs;
      sf = 1.0;
    }
    run.output.str("");
    s.io.PRFLAG = PrintFlag::kFinal;
    double f = 0.0;
    PPDES(run.model, x_of(s), f);
    const std::string report = run.output.str();

    const double thrust = printed(report, "THRUST, POUNDS =");
    const double vmph = printed(report, "VELOCITY, MPH  =");
    const double thp = printed(report, "THRUST HP      =");
    const double hpreq = printed(report, "HP REQUIRED    =");
    const double eta = printed(report, "EFFICIENCY, ETA      =");
    const double cp = printed(report, "POWER COEF, CP       =");
    const double cmpf = printed(report, "COMPRESS LOSS FACTOR =");
    const double rho = printed(report, "DENSITY, SLUGS =");
    const double rps = printed(report, "PROPELLER RPM  =") / 60.0;
    const double dft = printed(report, "DIAMETER, INCHES     =") / 12.0;
    if (c.rpm > 3000.0) {
      EXPECT_LT(cmpf, 1.0) << c.what;
    }
    if (c.unit_size_factor) {
      ASSERT_EQ(cmpf, 1.0) << c.what;
      EXPECT_NEAR(s.point.SF, 1.0, 1e-15) << c.what;
    }

    const double rel = 5e-5;
    EXPECT_NEAR(thrust * (vmph * 88.0 / 60.0) / 550.0, thp, rel * thp) << c.what;
    EXPECT_NEAR(thp / hpreq, eta, rel * eta) << c.what;
    const double shaft = cp * rho * std::pow(rps, 3) * std::pow(dft, 5) / 550.0;
    EXPECT_NEAR(shaft / (cmpf * sf), hpreq, rel * hpreq) << c.what;
    // Momentum theory bounds the efficiency of any propeller carrying this
    // thrust at this speed: the ideal efficiency of its actuator disc.
    const double v = vmph * 88.0 / 60.0;
    const double area = MathConstants::PI * dft * dft / 4.0;
    const double ideal = 2.0 / (1.0 + std::sqrt(1.0 + 2.0 * thrust / (rho * area * v * v)));
    EXPECT_LT(eta, ideal) << c.what;
  }
}

TEST_F(OperatingPointTest, SilentEvaluationSkipsTheChordMatchAndTheCafeScore) {
  s_.run.NPAYOFF = 2;
  s_.prop.RPMREF = 2600.0;
  s_.run.NIOPT = 1;
  s_.run.IOPT(1) = 2;
  ASSERT_EQ(prepare(), 0);
  s_.opt.X(1) = 0.75;      // DIAM 70
  s_.prop.CHORD(1) = 9.0;  // marks the distribution of the last printed evaluation
  model_.memory.CAFE = -1.0;
  output_.str("");
  console_.str("");
  double f = 0.0;
  PPDES(model_, x_of(s_), f);
  EXPECT_EQ(s_.prop.DIAM, 70.0);
  EXPECT_EQ(s_.prop.CHORD(1), 9.0);
  EXPECT_EQ(model_.memory.CAFE, -1.0);
  EXPECT_TRUE(output_.str().empty());
  EXPECT_TRUE(console_.str().empty());
  EXPECT_NEAR(s_.engine_state.THRUST, s_.prop.DRAG, 1e-3 * s_.prop.DRAG);
  EXPECT_DOUBLE_EQ(s_.point.VMPH, s_.blade.VFPS / MathConstants::FPSMPH);
  EXPECT_DOUBLE_EQ(s_.fuel.MPG, s_.point.VMPH / (model_.memory.SFC * s_.atmos.HPREQ / 6.0));
}

TEST_F(OperatingPointTest, BladeCountFollowsTheTotalActivityFactor) {
  struct Case {
    double aftot;
    int nb;
    double afb;
  };
  const Case cases[] = {{620.0, 5, 124.0}, {140.0, 2, 70.0}, {300.0, 3, 100.0}, {1100.0, 8, 137.5}};
  s_.run.NPAYOFF = 2;
  s_.prop.RPMREF = 2600.0;
  s_.run.NIOPT = 1;
  s_.run.IOPT(1) = 1;
  ASSERT_EQ(prepare(), 0);
  for (const Case& c : cases) {
    s_.opt.X(1) = (c.aftot - 140.0) / 960.0;
    double f = 0.0;
    PPDES(model_, x_of(s_), f);
    EXPECT_EQ(s_.prop.NB, c.nb) << "AFTOT=" << c.aftot;
    EXPECT_DOUBLE_EQ(s_.prop.AFB, c.afb) << "AFTOT=" << c.aftot;
  }
}

TEST_F(OperatingPointTest, GivenBladeCountIsNeverChanged) {
  s_.run.NPAYOFF = 2;
  s_.prop.RPMREF = 2600.0;
  s_.prop.NB = 3;
  s_.prop.NNB = 1;
  s_.run.NIOPT = 1;
  s_.run.IOPT(1) = 1;
  ASSERT_EQ(prepare(), 0);
  s_.opt.X(1) = 1.0;  // AFTOT 1100
  double f = 0.0;
  PPDES(model_, x_of(s_), f);
  EXPECT_EQ(s_.prop.NB, 3);
  EXPECT_DOUBLE_EQ(s_.prop.AFB, 1100.0 / 3.0);
}

TEST_F(OperatingPointTest, AdvanceRatioBracketFollowsThePitchAngle) {
  s_.run.NPAYOFF = 2;
  s_.prop.RPMREF = 2600.0;
  s_.prop.PITCH = 60.0;
  ASSERT_EQ(prepare(), 0);
  double f = 0.0;
  PPDES(model_, x_of(s_), f);
  const double beta = std::atan(60.0 / (52.0 * 2.35619449));
  EXPECT_DOUBLE_EQ(s_.blade.BETA75, beta);
  EXPECT_DOUBLE_EQ(model_.memory.JHI,
                   std::tan(beta + 3.5 * MathConstants::DEGRAD) * 2.358490566037736);
  EXPECT_DOUBLE_EQ(model_.memory.JLO,
                   std::tan(beta - 20.0 * MathConstants::DEGRAD) * 2.358490566037736);
  EXPECT_GT(s_.advance.ADVJ, model_.memory.JLO);
  EXPECT_LT(s_.advance.ADVJ, model_.memory.JHI);

  // A pitch angle below 20 deg would put the lower end below zero.
  s_.prop.PITCH = 42.0;
  PPDES(model_, x_of(s_), f);
  EXPECT_EQ(model_.memory.JLO, 1.0E-13);
}

TEST_F(OperatingPointTest, MatchingFunctionsAreRelativeResiduals) {
  s_.run.NPAYOFF = 2;
  s_.prop.RPMREF = 2600.0;
  ASSERT_EQ(prepare(), 0);
  double f = 0.0;
  PPDES(model_, x_of(s_), f);

  double fval = 0.0;
  FMATCH(model_, fval, 0.5);
  EXPECT_DOUBLE_EQ(fval, (s_.engine_state.THRUST - s_.prop.DRAG) / s_.prop.DRAG);
  EXPECT_DOUBLE_EQ(s_.prop.DRAG, 1.75 * s_.prop.RHOAIR * s_.blade.VFPS * s_.blade.VFPS * 0.5);

  // Scaling the shape to the equivalent chord of the blade's own activity
  // factor gives a residual of about 0 with the entered distribution.
  const double afb = s_.prop.AFB;
  CMATCH(model_, fval, 1.0);
  EXPECT_DOUBLE_EQ(s_.prop.CHORD(3), s_.prop.SHAPE(3));
  EXPECT_DOUBLE_EQ(fval, (AFBLD(s_) - afb) / afb);
}

}  // namespace
}  // namespace helixor

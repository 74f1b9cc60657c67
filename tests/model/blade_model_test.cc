#include "model/blade_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>

#include "model/blade_element.h"
#include "model/blade_element_check.h"
#include "model/blade_element_model.h"
#include "model/chart.h"
#include "model/input_prep.h"
#include "model/model_fixture.h"
#include "model/objective.h"
#include "model/operating_point.h"

namespace helixor {
namespace {

// The default propeller prepared at sea level, as the chart tests use it.
class BladeModelTest : public testing::ModelFixture {
 protected:
  void SetUp() override {
    s_.prop.RPMREF = 2600.0;
    ASSERT_EQ(prepare(), 0);
    s_.blade.DFT = 52.0 / 12.0;
    s_.blade.SIGF = 1.0;
    s_.prop.RHOAIR = 0.002377;
  }
};

// Through the interface the chart gives exactly the figures F leaves in the
// design state, and counts what F counts under TALPHA: inside the chart,
// below it (the polynomials, nothing counted) and above it (both look-ups
// extrapolated).
TEST_F(BladeModelTest, ChartThroughTheInterfaceMatchesTheState) {
  struct Case {
    double alpha_deg;
    double J;
    std::int32_t extrapolated;
  };
  const Case cases[] = {{10.0, 0.0, 0}, {12.0, 0.6, 0}, {-6.0, 0.0, 0}, {95.0, 0.3, 2}};
  for (const Case& c : cases) {
    s_.blade.BETA75 = c.alpha_deg / MathConstants::RADDEG + std::atan(c.J * 0.42441318);
    const BladeCoefficients got =
        model_.chart.coefficients(blade_at_point(s_), c.J, 2600.0 * s_.prop.GEAR);
    const std::int32_t before = s_.warnings.counters(TableWarnings::kTalpha);
    double thrust = 0.0;
    F(model_, c.J, 2600.0 * s_.prop.GEAR, thrust);
    EXPECT_EQ(s_.warnings.counters(TableWarnings::kTalpha) - before, c.extrapolated) << c.alpha_deg;
    EXPECT_EQ(got.extrapolated, c.extrapolated) << c.alpha_deg;
    EXPECT_NEAR(got.ALPHAD, c.alpha_deg, 1e-9);
    const double pairs[][2] = {
        {got.RPS, s_.point.RPS},      {got.PHI, s_.inflow.PHI},  {got.ALPHAR, s_.blade.ALPHAR},
        {got.CLE, s_.blade.CLE},      {got.CDE, s_.blade.CDE},   {got.GAMMA, s_.inflow.GAMMA},
        {got.CPHI2, s_.inflow.CPHI2}, {got.CT, s_.blade.CT},     {got.CP, s_.blade.CP},
        {got.VFPS, s_.blade.VFPS},    {got.VTIP, s_.point.VTIP}, {got.ETA, s_.point.ETA},
        {got.CMPF, s_.point.CMPF},    {got.SF, s_.point.SF},     {got.THRUST, thrust},
    };
    for (const auto& pair : pairs) EXPECT_EQ(pair[0], pair[1]) << c.alpha_deg;
  }
}

// A blade model of known answers: a thrust coefficient falling straight
// with the advance ratio, a constant power coefficient, the thrust of
// CT rho n^2 D^4 and an efficiency of CT J / CP.
class ConstantBlade final : public BladeModel {
 public:
  BladeCoefficients coefficients(const BladeAtPoint& blade, double J, double RPM) override {
    ++calls;
    BladeCoefficients c;
    c.RPS = RPM / (blade.GEAR * 60.0);
    c.CT = 0.12 - 0.1 * J;
    c.CP = 0.05;
    c.ETA = c.CT * J / c.CP;
    c.VFPS = c.RPS * blade.DFT * J;
    c.VTIP = std::hypot(c.VFPS, MathConstants::PI * c.RPS * blade.DFT);
    c.THRUST = c.CT * blade.RHOAIR * std::pow(blade.DFT, 4) * c.RPS * c.RPS;
    return c;
  }
  int calls = 0;
};

// A model installed in place of the chart is the one the operating point
// solves with: the level-flight point found is where that model's thrust
// equals the drag, its figures stand in the state, and the chart is not
// consulted.
TEST_F(BladeModelTest, AnInstalledModelDrivesTheOperatingPoint) {
  ConstantBlade constant;
  model_.blade_model = &constant;
  const std::int32_t index = model_.memory.chart_index;
  double f = 0.0;
  PPDES(model_, std::span<const double>(s_.opt.X.v), f);
  EXPECT_GT(constant.calls, 0);
  EXPECT_EQ(model_.memory.chart_index, index);
  ASSERT_TRUE(model_.memory.level_flight_found);
  // At the advance ratio of the point, within the search's tolerance.
  const double RPS = s_.point.RPS;
  const double J = s_.blade.VFPS / (RPS * s_.blade.DFT);
  EXPECT_NEAR(s_.blade.CT, 0.12 - 0.1 * J, 1e-6);
  EXPECT_EQ(s_.blade.CP, 0.05);
  const double expected_thrust =
      (0.12 - 0.1 * J) * s_.prop.RHOAIR * std::pow(s_.blade.DFT, 4) * RPS * RPS;
  EXPECT_NEAR(s_.engine_state.THRUST, expected_thrust, 1e-6 * expected_thrust);
  EXPECT_NEAR(s_.engine_state.THRUST, s_.prop.DRAG, 1e-6 * s_.prop.DRAG);
}

// The blade-element model as the run's model: F leaves the coefficients of
// the analysis of the design's blade, its chords those of the current
// activity factor (the input chords scaled by AFB over their own activity
// factor, built here by hand), with no compressibility or size factor, and
// the efficiency T V / P of the analysis itself.
TEST_F(BladeModelTest, TheBladeElementModelGivesTheAnalysisOfTheBladeOfAfb) {
  s_.run.MODEL = kBladeElementModelCode;
  model_.select_blade_model();
  ASSERT_TRUE(model_.designs_with_blade_element());
  s_.prop.PITCH = 48.0;
  s_.prop.VSOUND = 1116.4;
  const double input_af = AFBLD(s_);
  struct Case {
    double afb_ratio;  // AFB over the input chords' activity factor
    double J;
    double rpm;
  };
  const Case cases[] = {{1.0, 0.7, 2600.0}, {1.3, 0.4, 2400.0}, {0.8, 0.0, 2200.0}};
  for (const Case& c : cases) {
    s_.prop.AFB = c.afb_ratio * input_af;
    BladeGeometry blade;
    blade.stations = s_.prop.NSTAT;
    for (int i = 1; i <= s_.prop.NSTAT; ++i) {
      const auto k = static_cast<std::size_t>(i - 1);
      blade.fraction[k] = s_.prop.STA(i);
      blade.chord_in[k] = s_.prop.CHORD(i) * c.afb_ratio;
      blade.thickness_ratio[k] = s_.prop.TOC(i);
    }
    blade.diameter_in = s_.prop.DIAM;
    blade.pitch_in = s_.prop.PITCH;
    blade.blades = s_.prop.NB;
    blade.hub_diameter_in = s_.shop.HUBDIAM;
    BladeCondition air;
    air.propeller_rpm = c.rpm / s_.prop.GEAR;
    air.airspeed_fps = c.J * air.propeller_rpm / 60.0 * s_.blade.DFT;
    air.density = s_.prop.RHOAIR;
    air.sound_speed_fps = s_.prop.VSOUND;
    const BladeAnalysis expected = analyse_blade(blade, air);

    double thrust = 0.0;
    F(model_, c.J, c.rpm, thrust);
    EXPECT_NEAR(s_.blade.CT, expected.CT, 1e-12 * std::fabs(expected.CT)) << c.J;
    EXPECT_NEAR(s_.blade.CP, expected.CP, 1e-12 * std::fabs(expected.CP)) << c.J;
    EXPECT_NEAR(thrust, expected.thrust_lb, 1e-9 * std::fabs(expected.thrust_lb)) << c.J;
    EXPECT_EQ(s_.point.CMPF, 1.0);
    EXPECT_EQ(s_.point.SF, 1.0);
    const double eta = expected.has_efficiency ? expected.efficiency : 0.0;
    EXPECT_NEAR(s_.point.ETA, eta, 1e-9) << c.J;
  }
}

// Every call the blade-element model gets as the run's model, in the
// evaluations of an optimisation (the level-flight search, the static
// condition) and in the printed final design (its table and check), finds
// on every element the root of the full downward scan, whatever the order
// of the calls.
class FullScanWitness final : public BladeModel {
 public:
  explicit FullScanWitness(Model& model) : model_(model) {}
  BladeCoefficients coefficients(const BladeAtPoint& blade, double J, double RPM) override {
    const BladeCoefficients c = model_.blade_element.coefficients(blade, J, RPM);
    const BladeAnalysis& quick = model_.blade_element.last();
    BladeCondition at;
    at.propeller_rpm = RPM / blade.GEAR;
    at.airspeed_fps = c.VFPS;
    at.density = blade.RHOAIR;
    at.sound_speed_fps = blade.VSOUND;
    BladeElementSettings full;
    full.search = InflowSearch::kFullScan;
    const BladeAnalysis scan = analyse_blade(blade_geometry(model_.s), at, full);
    ++calls;
    for (int k = 0; k < scan.elements; ++k) {
      const auto i = static_cast<std::size_t>(k);
      if (quick.element[i].phi != scan.element[i].phi) ++disagreements;
    }
    return c;
  }
  int calls = 0;
  int disagreements = 0;

 private:
  Model& model_;
};

TEST(BladeElementSearch, EveryCallOfARunFindsTheFullScansRoots) {
  DesignState s;
  s.limits.diam_upper = 80.0;
  s.limits.pitch_lower = 30.0;
  s.limits.pitch_upper = 120.0;
  s.run.NIOPT = 4;
  for (int k = 1; k <= 4; ++k) s.run.IOPT(k) = k;
  s.run.NPAYOFF = 2;
  s.run.MODEL = kBladeElementModelCode;
  s.prop.ADRAG = 1.75;
  s.prop.RPMREF = 2600.0;
  s.prop.DIAM = 56.0;
  s.prop.PITCH = 48.0;
  s.limits.HPRRQD = 60.0;
  testing::CaseModel run(s);
  ASSERT_EQ(run.prepare(), 0);
  FullScanWitness witness(run.model);
  run.model.blade_model = &witness;
  OptimiserArrays& opt = s.opt;
  std::int32_t M = 0, NEC = 0, N = 0;
  // Corners and the middle of the design box, silent; then one printed
  // final design.
  const double points[][4] = {
      {0.5, 0.5, 0.5, 0.5}, {0.0, 1.0, 0.0, 1.0}, {1.0, 0.0, 1.0, 0.0}, {0.2, 0.9, 0.7, 0.95}};
  for (const auto& x : points) {
    for (int k = 0; k < 4; ++k) opt.X.v[k] = x[k];
    s.io.PRFLAG = PrintFlag::kSilent;
    NLFUNC(run.model, M, NEC, N, opt.F, std::span<double>(opt.G.v),
           std::span<const double>(opt.X.v), kEveryRow);
  }
  s.io.PRFLAG = PrintFlag::kFinal;
  NLFUNC(run.model, M, NEC, N, opt.F, std::span<double>(opt.G.v), std::span<const double>(opt.X.v),
         kEveryRow);
  EXPECT_GT(witness.calls, 100);
  EXPECT_EQ(witness.disagreements, 0) << witness.calls << " calls";
}

}  // namespace
}  // namespace helixor

// The blade-element model on the final blade of every example: the design is
// the one a whole run reports (read back from its RESULT.JSON), set up again
// from the example's INPUT and evaluated as a printed final design, and the
// blade analysed at its design point, at every row of its full-throttle
// table and at rest. The physics it must respect, the agreement of the quick
// root search with the full scan, and the check's own searches.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "driver/run.h"
#include "input/commander.h"
#include "input/schema.h"
#include "model/blade_element.h"
#include "model/blade_element_check.h"
#include "model/input_prep.h"
#include "model/model.h"
#include "model/objective.h"
#include "model/performance.h"
#include "model/power_balance.h"
#include "support/units.h"
#include "test_files.h"

namespace helixor {
namespace {

constexpr double kPi = 3.141592653589793;

const char* const kExamples[] = {
    "cafe-three-variables",  "default-analysis", "geared-short-strip",   "geared-static-analysis",
    "induced-drag-analysis", "pitch-for-mpg",    "speed-four-variables", "tourer-four-variables",
};

std::string example_input(const std::string& name) {
  return testing::read_file(std::filesystem::path(HELIXOR_EXAMPLES) / name / "INPUT");
}

// The final design a whole run of the input reports.
nlohmann::json final_design(const std::string& name, const std::string& input) {
  // A directory of its own: the tests of one example run at once in
  // separate processes.
  std::string pattern =
      (std::filesystem::path(::testing::TempDir()) / ("blade_element_" + name + "_XXXXXX"))
          .string();
  if (mkdtemp(pattern.data()) == nullptr) return nullptr;
  const std::filesystem::path dir = pattern;
  nlohmann::json design;
  {
    std::istringstream keyboard;
    std::ostringstream console;
    std::istringstream in(input);
    std::ostringstream out;
    Units units(keyboard, console, false, dir.string());
    units.set_batch();
    units.attach_input(Units::kInput, in);
    units.attach_output(Units::kOutput, out);
    run(units);
    design = nlohmann::json::parse(testing::read_file(dir / "RESULT.JSON"))["final_design"];
  }
  std::filesystem::remove_all(dir);
  return design;
}

// A model of the example's inputs with the reported design set and
// evaluated as a printed final design (static point, chords, table).
struct ExampleModel {
  explicit ExampleModel(const std::string& name)
      : input(example_input(name)),
        file(input.substr(input.find('\n') + 1)),
        units(keyboard, console, false, ::testing::TempDir()),
        model(s, units) {
    units.set_batch();
    units.attach_input(Units::kInput, file);
    units.attach_output(Units::kOutput, out);
    const nlohmann::json design = final_design(name, input);
    Commander commander(units, s.io);
    std::int32_t errors = 0;
    ok = DEMOIN(s, commander, errors) == SchemaOutcome::kRun;
    PPINP(model, errors);
    ok = ok && errors == 0 && design.is_object();
    if (!ok) return;
    s.prop.DIAM = design["geometry"]["diameter_in"].get<double>();
    s.prop.PITCH = design["geometry"]["pitch_in"].get<double>();
    s.prop.AFTOT = design["geometry"]["total_activity_factor"].get<double>();
    s.engine_state.RPM = design["performance"]["engine_rpm"].get<double>();
    s.run.NIOPT = 0;
    evaluate_design(model);
  }

  std::string input;
  std::istringstream keyboard;
  std::istringstream file;
  std::ostringstream console;
  std::ostringstream out;
  DesignState s;
  Units units;
  Model model;
  bool ok = false;
};

struct Point {
  std::string what;
  BladeCondition condition;
};

// The design point, the full-throttle table's rows, the static points of
// both models and the blade-element full-power point at the design speed.
std::vector<Point> points_of(Model& model) {
  DesignState& s = model.s;
  std::vector<Point> points;
  auto add = [&](std::string what, double V, double engine_rpm, double density, double sound) {
    points.push_back({std::move(what), {V, engine_rpm / s.prop.GEAR, density, sound}});
  };
  add("design point", s.blade.VFPS, s.engine_state.RPM, s.prop.RHOAIR, s.prop.VSOUND);
  const double rho_alt = s.atmos.SIGMA * kSeaLevelDensity;
  const double rho_alts = s.statics.SIGS * kSeaLevelDensity;
  for (const FullThrottleRow& row : model.memory.performance.table.rows) {
    add("row at " + std::to_string(row.VMPH) + " mph", row.VMPH * MathConstants::FPSMPH,
        row.engine_rpm, rho_alt, s.prop.VSOUND);
  }
  add("chart static", 0.0, s.static_rpm.RPMS, rho_alts, s.statics.VSOUNDS);
  const BladeElementCheck check = check_blade_element(model);
  add("blade-element static", 0.0, check.blade_element.statics.engine_rpm, rho_alts,
      s.statics.VSOUNDS);
  add("blade-element full power", s.blade.VFPS, check.blade_element.full_power.engine_rpm, rho_alt,
      s.prop.VSOUND);
  return points;
}

class BladeElementExample : public ::testing::TestWithParam<const char*> {};

TEST_P(BladeElementExample, QuickSearchFindsTheRootsOfTheFullScan) {
  ExampleModel e(GetParam());
  ASSERT_TRUE(e.ok) << e.console.str();
  const BladeGeometry blade = blade_geometry(e.s);
  BladeElementSettings full;
  full.search = InflowSearch::kFullScan;
  BladeElementSettings neighbour;
  neighbour.search = InflowSearch::kFromNeighbour;
  for (const Point& p : points_of(e.model)) {
    const BladeAnalysis quick = analyse_blade(blade, p.condition, neighbour);
    const BladeAnalysis scan = analyse_blade(blade, p.condition, full);
    for (int k = 0; k < quick.elements; ++k) {
      const ElementResult& a = quick.element[static_cast<std::size_t>(k)];
      const ElementResult& b = scan.element[static_cast<std::size_t>(k)];
      EXPECT_EQ(a.bracket, b.bracket) << GetParam() << ", " << p.what << ", element " << k;
      EXPECT_EQ(a.phi, b.phi) << GetParam() << ", " << p.what << ", element " << k;
    }
    EXPECT_EQ(quick.thrust_lb, scan.thrust_lb) << GetParam() << ", " << p.what;
  }
}

// Momentum theory bounds any propeller: below the ideal efficiency in flight,
// a figure of merit of at most 1 at rest.
TEST_P(BladeElementExample, EfficiencyBelowTheMomentumIdeal) {
  ExampleModel e(GetParam());
  ASSERT_TRUE(e.ok) << e.console.str();
  const BladeGeometry blade = blade_geometry(e.s);
  const double R = blade.diameter_in / 24.0;
  const double area = kPi * R * R;
  int rest = 0;
  for (const Point& p : points_of(e.model)) {
    const BladeAnalysis a = analyse_blade(blade, p.condition);
    const double V = p.condition.airspeed_fps;
    const double rho = p.condition.density;
    if (V > 0.0 && a.thrust_lb > 0.0) {
      ASSERT_TRUE(a.has_efficiency) << p.what;
      EXPECT_LT(a.efficiency, ideal_efficiency(a.thrust_lb, rho, V, area))
          << GetParam() << ", " << p.what;
    } else if (V == 0.0) {
      ++rest;
      const double merit =
          std::pow(a.thrust_lb, 1.5) / (a.power_ftlb_per_s * std::sqrt(2.0 * rho * area));
      EXPECT_LE(merit, 1.0) << GetParam() << ", " << p.what;
      EXPECT_GT(a.thrust_lb, 0.0) << GetParam() << ", " << p.what;
    }
  }
  EXPECT_GE(rest, 2);
}

// Twice the elements change the coefficients by little: 40 resolve the blade.
TEST_P(BladeElementExample, FortyElementsResolveTheBlade) {
  ExampleModel e(GetParam());
  ASSERT_TRUE(e.ok) << e.console.str();
  const BladeGeometry blade = blade_geometry(e.s);
  const std::vector<Point> points = points_of(e.model);
  BladeElementSettings doubled;
  doubled.elements = 2 * kBladeElements;
  struct Case {
    const Point& point;
    double tolerance;
  };
  for (const Case& c : {Case{points.front(), 0.003}, Case{points[points.size() - 3], 0.005},
                        Case{points[points.size() - 2], 0.005}}) {
    const BladeAnalysis n = analyse_blade(blade, c.point.condition);
    const BladeAnalysis n2 = analyse_blade(blade, c.point.condition, doubled);
    EXPECT_LT(std::fabs(n2.CT / n.CT - 1.0), c.tolerance) << GetParam() << ", " << c.point.what;
    EXPECT_LT(std::fabs(n2.CP / n.CP - 1.0), c.tolerance) << GetParam() << ", " << c.point.what;
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, BladeElementExample, ::testing::ValuesIn(kExamples),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                           std::string name = param.param;
                           for (char& ch : name) {
                             if (ch == '-') ch = '_';
                           }
                           return name;
                         });

// Without its Mach treatment the section model sees the tourer's blade as the
// chart does: the power coefficients at the design point agree within 2%.
TEST(BladeElementTourer, AtMachZeroThePowerCoefficientMatchesTheChart) {
  ExampleModel e("tourer-four-variables");
  ASSERT_TRUE(e.ok) << e.console.str();
  BladeElementSettings mach_zero;
  mach_zero.mach_in_sections = false;
  const BladeCondition design{e.s.blade.VFPS, e.s.engine_state.RPM / e.s.prop.GEAR, e.s.prop.RHOAIR,
                              e.s.prop.VSOUND};
  const BladeAnalysis a = analyse_blade(blade_geometry(e.s), design, mach_zero);
  EXPECT_NEAR(a.CP / e.s.blade.CP, 1.0, 0.02) << a.CP << " against " << e.s.blade.CP;
}

// The check's full-power rpm is a balance of the blade-element power with the
// engine's: at that rpm both agree, whichever way it was found.
TEST(BladeElementCheckSearch, FullPowerRpmBalancesThePowers) {
  ExampleModel e("speed-four-variables");
  ASSERT_TRUE(e.ok) << e.console.str();
  const BladeElementCheck c = check_blade_element(e.model);
  const BladeGeometry blade = blade_geometry(e.s);
  ASSERT_EQ(c.blade_element.full_power.clamp, RpmClamp::kNone);
  const double rpm = c.blade_element.full_power.engine_rpm;
  const BladeAnalysis a =
      analyse_blade(blade, {e.s.blade.VFPS, rpm / e.s.prop.GEAR, e.s.prop.RHOAIR, e.s.prop.VSOUND});
  // The power available there by the engine model, through the chart's own
  // balance held at that rpm.
  PowerBalanceRequest at_rpm;
  at_rpm.airspeed_fps = e.s.blade.VFPS;
  at_rpm.sigma = e.s.atmos.SIGMA;
  at_rpm.sound_speed_fps = e.s.prop.VSOUND;
  at_rpm.rpm_lo = rpm;
  at_rpm.rpm_hi = rpm;
  ZbrentMemory root;
  const PowerBalance pb = power_balance(e.model, at_rpm, root);
  EXPECT_NEAR(a.power_hp(), pb.hp_available, 1.0E-3 * pb.hp_available);
}

}  // namespace
}  // namespace helixor

// Whole runs of the take-off requirements and the climb merit: each
// constraint row drives the top-speed optimisation of a trainer to its
// limit, and the climb merit's optimum agrees with a brute-force scan of
// diameter and pitch through the model.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <span>
#include <sstream>
#include <string>

#include "driver/program_runner.h"
#include "model/model_fixture.h"
#include "model/operating_point.h"

namespace helixor {
namespace {

// A two-seat trainer off a short-grass strip at 4,000 ft.
constexpr const char* kTrainer =
    "TWO-SEAT TRAINER OFF A SHORT-GRASS STRIP\n"
    "CONTROL\n"
    "IOPT= 2 3\n"
    "NPAYOFF= %MERIT%\n"
    "DESVAR\n"
    "ADRAG= 4.0 ALT= 5000.0 DIAM= 69.0\n"
    "PITCH= 56.0 RPMREF= 2450.0\n"
    "NB= 2\n"
    "WEIGHT= 1650.0 SPAN= 33.0 EOSW= 0.75\n"
    "ALTS= 4000.0 VSTALL= 50.0 MUROLL= 0.06\n"
    "LIMITS\n"
    "%LIMITS%\n"
    "TABLES\n"
    "RPMTAB= 800.0 1200.0 1600.0 2000.0 2300.0 2500.0 2700.0\n"
    "HPTAB= 20.0 36.0 52.0 68.0 80.0 90.0 100.0\n"
    "SFCTAB= 0.55 0.5 0.47 0.46 0.46 0.48 0.5\n";

std::string trainer(const std::string& merit, const std::string& limits) {
  std::string text = kTrainer;
  text.replace(text.find("%MERIT%"), 7, merit);
  text.replace(text.find("%LIMITS%"), 8, limits);
  return text;
}

nlohmann::json run_trainer(const std::string& name, const std::string& merit,
                           const std::string& limits) {
  testing::ProgramRunner runner(name);
  runner.write_file("INPUT", trainer(merit, limits));
  EXPECT_EQ(runner.run("", "--batch"), 0) << runner.file("console.txt");
  return nlohmann::json::parse(runner.file("RESULT.JSON"));
}

const nlohmann::json* row_named(const nlohmann::json& design, const std::string& name) {
  for (const nlohmann::json& row : design["constraints"]) {
    if (row["name"] == name) return &row;
  }
  return nullptr;
}

TEST(TakeoffRunTest, EachRequirementHoldsTheTopSpeedOptimumAtItsLimit) {
  const nlohmann::json free_run = run_trainer("takeoff_free", "2", "");
  const nlohmann::json& free_takeoff = free_run["final_design"]["takeoff"];
  const double free_speed = free_run["final_design"]["performance"]["velocity_mph"];
  struct Case {
    const char* row;
    double limit;
    const char* figure;  // the take-off figure the row limits
  };
  for (const Case c : {Case{"TODMAX", 1500.0, "distance_over_50ft_ft"},
                       Case{"ROCMIN", 500.0, "best_climb_ft_per_min"}}) {
    // The free optimum misses the requirement, so the row must bind.
    const double free_figure = free_takeoff[c.figure];
    EXPECT_GT(std::abs(free_figure - c.limit), 0.1 * c.limit) << c.row;
    const nlohmann::json result = run_trainer(std::string("takeoff_") + c.row, "2",
                                              std::string(c.row) + "= " + std::to_string(c.limit));
    const nlohmann::json& design = result["final_design"];
    EXPECT_EQ(result["optimiser"]["meaning"], "converged") << c.row;
    const nlohmann::json* row = row_named(design, c.row);
    ASSERT_NE(row, nullptr) << c.row;
    EXPECT_EQ((*row)["limit"], c.limit) << c.row;
    // Active: within a printed unit (0.1%) of the limit, and satisfied.
    const double g = (*row)["g"];
    EXPECT_GT(g, -0.05) << c.row;
    EXPECT_LT(g, 1.0) << c.row;
    const double figure = design["takeoff"][c.figure];
    EXPECT_NEAR(figure, c.limit, 1e-3 * c.limit) << c.row;
    // The requirement costs cruise speed.
    EXPECT_LT(design["performance"]["velocity_mph"].get<double>(), free_speed) << c.row;
    EXPECT_EQ(design["payoff"]["constraints"], 3) << c.row;
  }
}

// The worked example: its TAKE-OFF block follows the full-throttle table on
// OUTPUT, and stays when NOPERF leaves the table out.
TEST(TakeoffRunTest, ExampleReportsItsTakeoffWithAndWithoutTheTable) {
  std::string input;
  {
    std::ifstream in(std::string(HELIXOR_EXAMPLES) + "/trainer-short-strip/INPUT");
    std::stringstream text;
    text << in.rdbuf();
    input = text.str();
  }
  ASSERT_NE(input.find("TODMAX= 1500."), std::string::npos);
  for (const bool noperf : {false, true}) {
    testing::ProgramRunner runner(noperf ? "takeoff_example_noperf" : "takeoff_example");
    std::string text = input;
    if (noperf) text.replace(text.find("CONTROL\n"), 8, "CONTROL\nNOPERF= .T.\n");
    runner.write_file("INPUT", text);
    ASSERT_EQ(runner.run("", "--batch"), 0) << noperf;
    const std::string output = runner.file("OUTPUT");
    const std::size_t block = output.find(" TAKE-OFF AT   4000. FT DENSITY ALTITUDE\n");
    ASSERT_NE(block, std::string::npos) << noperf;
    EXPECT_EQ(output.find("FULL-THROTTLE PERFORMANCE AT") == std::string::npos, noperf);
    if (!noperf) {
      EXPECT_LT(output.find("FULL-THROTTLE PERFORMANCE AT"), block);
    }
    EXPECT_NE(output.find(" THESE FIGURES CARRY NO SAFETY MARGIN: PILOTS ADD THEIR OWN.\n", block),
              std::string::npos);
    EXPECT_NE(output.find(" DISTANCE OVER 50 FT, FT            1500.\n", block), std::string::npos);
    // TODMAX in the ACTIVE column, ROCMIN satisfied with room to spare.
    EXPECT_NE(output.find("\n  TODMAX     1    "), std::string::npos);
    EXPECT_NE(output.find("\n  ROCMIN    -1                     290.4"), std::string::npos);
    const nlohmann::json result = nlohmann::json::parse(runner.file("RESULT.JSON"));
    const nlohmann::json& takeoff = result["final_design"]["takeoff"];
    EXPECT_NEAR(takeoff["distance_over_50ft_ft"].get<double>(), 1500.0, 1.5) << noperf;
    EXPECT_GT(takeoff["best_climb_ft_per_min"].get<double>(), 500.0) << noperf;
    EXPECT_EQ(takeoff["safety_margin"], "none");
  }
}

// Without a stall speed there is no take-off: no block and null in
// RESULT.JSON, though the weight gives the climb rates of the table.
TEST(TakeoffRunTest, NoTakeoffWithoutTheStallSpeed) {
  testing::ProgramRunner runner("takeoff_no_stall");
  std::string text = trainer("2", "");
  text.replace(text.find("VSTALL= 50.0 "), 13, "");
  runner.write_file("INPUT", text);
  ASSERT_EQ(runner.run("", "--batch"), 0);
  const std::string output = runner.file("OUTPUT");
  EXPECT_EQ(output.find("TAKE-OFF AT"), std::string::npos);
  EXPECT_NE(output.find("BEST RATE OF CLIMB AT ALTS="), std::string::npos);
  const nlohmann::json result = nlohmann::json::parse(runner.file("RESULT.JSON"));
  EXPECT_TRUE(result["final_design"]["takeoff"].is_null());
  EXPECT_EQ(result["inputs"]["VSTALL"], 0.0);
}

// The trainer's state, as the INPUT above gives it, for evaluations of
// the model at chosen diameters and pitches.
void set_trainer(DesignState& s) {
  s.run.NPAYOFF = 4;
  s.prop.ADRAG = 4.0;
  s.atmos.ALT = 5000.0;
  s.prop.DIAM = 69.0;
  s.prop.PITCH = 56.0;
  s.prop.RPMREF = 2450.0;
  s.prop.NB = 2;
  s.prop.NNB = 1;
  s.airframe = Airframe{1650.0, 33.0, 0.75};
  s.statics.ALTS = 4000.0;
  s.takeoff.VSTALL = 50.0;
  s.takeoff.MUROLL = 0.06;
  const double rpm[] = {800.0, 1200.0, 1600.0, 2000.0, 2300.0, 2500.0, 2700.0};
  const double hp[] = {20.0, 36.0, 52.0, 68.0, 80.0, 90.0, 100.0};
  const double sfc[] = {0.55, 0.5, 0.47, 0.46, 0.46, 0.48, 0.5};
  s.engine.NRPM = s.counts.NHP = s.counts.NSFC = 7;
  for (int i = 0; i < 7; ++i) {
    s.engine.RPMTAB(i + 1) = rpm[i];
    s.engine.HPTAB(i + 1) = hp[i];
    s.engine.SFCTAB(i + 1) = sfc[i];
  }
  s.limits.diam_lower = 40.0;
  s.limits.diam_upper = 80.0;
  s.limits.pitch_lower = 30.0;
  s.limits.pitch_upper = 120.0;
}

TEST(TakeoffRunTest, ClimbMeritOptimumAgreesWithABruteForceScan) {
  const nlohmann::json result = run_trainer("takeoff_climb", "4", "");
  const nlohmann::json& design = result["final_design"];
  EXPECT_EQ(design["payoff"]["label"], "(-ROC)");
  double diam = 0.0;
  double pitch = 0.0;
  for (const nlohmann::json& v : design["design_variables"]) {
    if (v["name"] == "DIAM") diam = v["optimised"];
    if (v["name"] == "PITCH") pitch = v["optimised"];
  }
  const double optimised_climb = design["takeoff"]["best_climb_ft_per_min"];

  DesignState s;
  set_trainer(s);
  testing::CaseModel cm(s);
  ASSERT_EQ(cm.prepare(), 0);
  auto climb_at = [&](double d, double p) {
    s.prop.DIAM = d;
    s.prop.PITCH = p;
    s.io.PRFLAG = PrintFlag::kSilent;
    double f = 0.0;
    PPDES(cm.model, std::span<const double>(s.opt.X.data(), 6), f);
    return s.takeoff.best_climb_fpm;
  };
  // A coarse scan of the whole box, then a fine one around its best point.
  double best = -1e30;
  double best_d = 0.0;
  double best_p = 0.0;
  auto scan = [&](double d_lo, double d_hi, double p_lo, double p_hi, double step) {
    for (double d = d_lo; d <= d_hi + 1e-9; d += step) {
      for (double p = p_lo; p <= p_hi + 1e-9; p += step) {
        const double climb = climb_at(d, p);
        if (climb > best) {
          best = climb;
          best_d = d;
          best_p = p;
        }
      }
    }
  };
  scan(40.0, 80.0, 30.0, 120.0, 2.0);
  scan(std::max(40.0, best_d - 2.0), std::min(80.0, best_d + 2.0), std::max(30.0, best_p - 2.0),
       std::min(120.0, best_p + 2.0), 0.1);
  EXPECT_NEAR(optimised_climb, best, 1.0) << "scan best at " << best_d << " x " << best_p;
  EXPECT_NEAR(diam, best_d, 0.5);
  EXPECT_NEAR(pitch, best_p, 0.5);
}

}  // namespace
}  // namespace helixor

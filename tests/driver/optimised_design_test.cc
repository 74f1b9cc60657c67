// Optimisations run through the program that must end converged, feasible
// and at the best design a multi-start search found for them.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "driver/program_runner.h"

namespace helixor {
namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct DesignCase {
  const char* name;
  // The merit quantity (NPAYOFF) of the final design, and the best value of
  // it that a search from many starting designs found.
  const char* merit;
  double best;
};

// The heavy design also needs the optimiser's full quasi-Newton matrix: with
// the factored form the run ends 1.5e-4 below the optimum.
TEST(OptimisedDesign, ConvergesFeasibleAtTheBestKnownDesign) {
  const DesignCase cases[] = {
      // Its optimum lies on the compressibility factor's step at the
      // critical tip speed.
      {"heavy-four-variables-12000ft", "velocity_mph", 234.94995},
      {"induced-drag-mpg", "miles_per_gallon", 40.143828},
  };
  for (const DesignCase& c : cases) {
    testing::ProgramRunner program(std::string("optimised_") + c.name);
    program.write_file(
        "INPUT", read_file(std::string(HELIXOR_TEST_DATA) + "/examples/" + c.name + "/INPUT"));
    ASSERT_EQ(program.run("", "--batch"), 0) << c.name << "\n" << program.file("console.txt");
    const nlohmann::json result = nlohmann::json::parse(program.file("RESULT.JSON"));
    EXPECT_EQ(result.at("optimiser").at("code"), 0) << c.name << " " << result.at("optimiser");
    const nlohmann::json& design = result.at("final_design");
    const double merit = design.at("performance").at(c.merit).get<double>();
    EXPECT_LE(std::fabs(merit - c.best) / c.best, 1e-4) << c.name << ": " << merit;
    for (const nlohmann::json& row : design.at("constraints")) {
      EXPECT_GE(row.at("g").get<double>(), -1e-6) << c.name << " " << row.at("name");
    }
  }
}

}  // namespace
}  // namespace helixor

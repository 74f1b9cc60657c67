// A model on in-memory units (keyboard, console and OUTPUT are strings),
// shared by the tests of the chart, the engine, input preparation, the
// operating point and the allocations.
#ifndef HELIXOR_TESTS_MODEL_MODEL_FIXTURE_H_
#define HELIXOR_TESTS_MODEL_MODEL_FIXTURE_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "model/input_prep.h"
#include "model/model.h"
#include "state/design_state.h"
#include "support/units.h"

namespace helixor::testing {

// Prepares the inputs the model's state holds; returns the input error
// count.
inline std::int32_t prepare_inputs(Model& model) {
  std::int32_t errors = 0;
  PPINP(model, errors);
  return errors;
}

class ModelFixture : public ::testing::Test {
 protected:
  ModelFixture()
      : units_(keyboard_, console_, /*terminal=*/false, ::testing::TempDir()), model_(s_, units_) {
    units_.attach_output(2, output_);
    // The limits the input schema sets before reading the inputs.
    s_.limits.diam_lower = 40.0;
    s_.limits.diam_upper = 80.0;
    s_.limits.pitch_lower = 30.0;
    s_.limits.pitch_upper = 120.0;
  }

  // Prepares the inputs the state holds; returns the input error count.
  std::int32_t prepare() { return prepare_inputs(model_); }

  static std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::istringstream keyboard_{""};
  std::ostringstream console_;
  std::ostringstream output_;
  Units units_;
  DesignState s_;
  Model model_;
};

// A model of its own over a state of the caller's, on in-memory units: for
// the cases of a table, each of which needs a fresh state.
struct CaseModel {
  explicit CaseModel(DesignState& s)
      : units(keyboard, console, /*terminal=*/false, ::testing::TempDir()), model(s, units) {
    units.attach_output(2, output);
  }

  std::int32_t prepare() { return prepare_inputs(model); }

  std::istringstream keyboard{""};
  std::ostringstream console;
  std::ostringstream output;
  Units units;
  Model model;
};

}  // namespace helixor::testing

#endif  // HELIXOR_TESTS_MODEL_MODEL_FIXTURE_H_

// A small schema with variables of every type and shape, and a harness that
// runs the commander over given INPUT records and keyboard lines.
#ifndef HELIXOR_TESTS_INPUT_INPUT_FIXTURE_H_
#define HELIXOR_TESTS_INPUT_INPUT_FIXTURE_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "input/commander.h"
#include "state/design_state.h"
#include "support/units.h"

namespace helixor::testing_input {

// Group ONE: scalars and vectors of every type. Group TWO: matrices, and a
// variable named like one of ONE's.
struct TestVariables {
  std::int32_t N = 7;
  std::int32_t IV[5] = {1, 2, 3, 0, 0};
  std::int32_t NIV = 3;
  float R = 1.5f;
  float RA[4] = {};
  std::int32_t NRA = 0;
  bool L = false;
  bool LA[3] = {};
  std::int32_t NLA = 0;
  char C[8] = {'O', 'L', 'D', ' ', ' ', ' ', ' ', ' '};
  char CA[3 * 4] = {};
  std::int32_t NCA[1] = {0};
  std::int32_t NJCA = 0;
  double D = 2.5;
  double DA[20] = {};
  std::int32_t NDA = 0;

  double DM[3 * 2] = {};
  std::int32_t NDM[2] = {0, 0};
  std::int32_t NJDM = 0;
  std::int32_t IM[2 * 3] = {};
  std::int32_t NIM[3] = {0, 0, 0};
  std::int32_t NJIM = 0;
  bool LM[2 * 2] = {};
  std::int32_t NLM[2] = {0, 0};
  std::int32_t NJLM = 0;
  float RM[2 * 2] = {};
  std::int32_t NRM[2] = {0, 0};
  std::int32_t NJRM = 0;
  char CM[2 * 2 * 3] = {};
  std::int32_t NCM[2] = {0, 0};
  std::int32_t NJCM = 0;
  std::int32_t N2 = 0;  // "N" of group TWO

  Schema schema;

  TestVariables() {
    schema.READC("ONE");
    schema.READV(kTypeInteger, "N", N);
    schema.READA(kTypeInteger, "IV", IV, 5, NIV);
    schema.READV(kTypeReal, "R", R);
    schema.READA(kTypeReal, "RA", RA, 4, NRA);
    schema.READV(kTypeLogical, "L", L);
    schema.READA(kTypeLogical, "LA", LA, 3, NLA);
    schema.RDCHRV("C", C, 8);
    schema.READD(kTypeCharacter, "CA", CA, 4, 3, 1, NCA, NJCA);
    schema.RDDPV("D", D);
    schema.RDDPA("DA", DA, 20, NDA);
    schema.READC("TWO");
    schema.RDDPD("DM", DM, 3, 2, NDM, NJDM);
    schema.READD(kTypeInteger, "IM", IM, 2, 3, NIM, NJIM);
    schema.READD(kTypeLogical, "LM", LM, 2, 2, NLM, NJLM);
    schema.READD(kTypeReal, "RM", RM, 2, 2, NRM, NJRM);
    schema.READD(kTypeCharacter, "CM", CM, 3, 2, 2, NCM, NJCM);
    schema.READV(kTypeInteger, "N", N2);
    schema.READC("EMPTY");
  }
  TestVariables(const TestVariables&) = delete;
};

struct Run {
  InputOutcome outcome = InputOutcome::kQuit;
  std::int32_t NERR = -1;
  std::string output;   // OUTPUT (unit 2)
  std::string console;  // the console
};

// Runs the commander over INPUT records (one per line) with the given
// keyboard lines, optionally with a front end.
inline Run run_input(TestVariables& t, const std::string& input, const std::string& keyboard = "",
                     Modes* modes = nullptr, IoControl* io_out = nullptr,
                     Commander** keep = nullptr) {
  // The streams outlive the units that write to them.
  std::istringstream kb(keyboard);
  std::ostringstream con;
  std::ostringstream out;
  std::istringstream in(input);
  Units units(kb, con, /*terminal=*/false, ::testing::TempDir());
  units.attach_output(2, out);
  units.attach_input(1, in);
  IoControl local_io;
  IoControl& io = io_out != nullptr ? *io_out : local_io;
  Commander c(units, io);
  if (modes != nullptr) c.set_modes(*modes);
  Run r;
  r.outcome = c.run(t.schema, r.NERR);
  (void)keep;
  r.output = out.str();
  r.console = con.str();
  return r;
}

}  // namespace helixor::testing_input

#endif  // HELIXOR_TESTS_INPUT_INPUT_FIXTURE_H_

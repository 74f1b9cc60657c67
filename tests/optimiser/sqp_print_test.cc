/*
 * Compares the text that the solver writes to a report unit, character by character, with expected
 * records. One path runs a complete small solve through report() at a chosen print level and
 * compares it with stored files; the other calls the printer directly for messages which that
 * solve does not reach. Both attach a string stream as the output unit, so the report can be read
 * back apart from the console stream. Any change of spacing, number format or print level shows up
 * as a failure.
 */
#include "optimiser/sqp_print.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "optimiser/sqp.h"
#include "test_files.h"

namespace helixor {
namespace {

using testing::read_file;

// min (x1 - 2)^2 + (x2 - 1)^2  s.t.  1 - x1 >= 0,  0 <= x <= 3, from
// (0, 0), with analytic gradients.
class Small : public NlpProblem {
 public:
  void evaluate(int& M, int& NEC, int& N, double& F, std::span<double> G, std::span<const double> X,
                std::span<const bool> ACTIVE) override {
    // The sizes are set on each call, since they are outputs of the callback.
    M = 1;
    NEC = 0;
    N = 2;
    F = (X[0] - 2.0) * (X[0] - 2.0) + (X[1] - 1.0) * (X[1] - 1.0);
    if (ACTIVE[0]) G[0] = 1.0 - X[0];
  }
  bool supplies_gradients() const override { return true; }
  void gradients(int, int, int MMAX, int, std::span<const double> X, std::span<double> DF,
                 std::span<double> DG, std::span<const bool> ACTIVE) override {
    DF[0] = 2.0 * (X[0] - 2.0);
    DF[1] = 2.0 * (X[1] - 1.0);
    if (ACTIVE[0]) {
      DG[0] = -1.0;
      // The derivative by x2 lies one column further on. The stride is the MMAX passed in, which
      // may exceed the single constraint used.
      DG[MMAX] = 0.0;
    }
  }
};

// The records written on the report unit (first character included) by a
// solve at print level ipt.
std::string report(int ipt) {
  std::istringstream kb("");
  std::ostringstream con;
  std::ostringstream out;
  Units units(kb, con, false, ".");
  constexpr int kReportUnit = 9;
  // Must precede the solve, so that the unit named in settings.console already leads to the string
  // stream.
  units.attach_output(kReportUnit, out);
  Small problem;
  // Capacity for more variables and constraints than the problem's 2 and 1, so array strides and
  // actual sizes differ.
  SqpSolver<5, 6> solver;
  SqpSettings settings;
  settings.print_level = ipt;
  settings.console = kReportUnit;
  double x[2] = {0.0, 0.0};
  const double xl[2] = {0.0, 0.0};
  const double xu[2] = {3.0, 3.0};
  solver.solve(units, problem, x, xl, xu, settings);
  return out.str();
}

// The whole report of one small solve at each print level, record by
// record (first character included), as stored in tests/data/nlp.
TEST(SqpPrint, ReportOfASmallSolveAtEveryLevel) {
  // Level 0 has no stored file; the report must be completely empty.
  EXPECT_EQ(report(0), "");
  for (int ipt = 1; ipt <= 4; ++ipt) {
    const std::string path =
        std::string(HELIXOR_TEST_DATA) + "/nlp/report_ipt" + std::to_string(ipt) + ".txt";
    const std::string expected = read_file(path);
    // Stops at once with the path if there is nothing stored to compare with, instead of showing a
    // long text difference.
    ASSERT_FALSE(expected.empty()) << path;
    EXPECT_EQ(report(ipt), expected) << "IPT = " << ipt;
  }
}

// The messages that the small solve does not reach, each with its level.
struct MessageCase {
  const char* name;
  int level;  // lowest print level that writes it
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  void (*write)(const SqpPrinter&);
  const char* records;
};

TEST(SqpPrint, MessagesAtTheirLevels) {
  // Five values on purpose of the layout: the expected records hold four to a line, so the fifth
  // shows the wrap. Static storage lets the captureless lambda use it.
  static const double r[5] = {1.0, 2.0, 3.0, 4.0, 0.5};
  const MessageCase cases[] = {
      {"objective scaled", 3, [](const SqpPrinter& p) { p.scaling(true, false); },
       " \n     OBJECTIVE FUNCTION WILL BE SCALED\n"},
      {"both scaled", 3, [](const SqpPrinter& p) { p.scaling(true, true); },
       " \n     OBJECTIVE AND CONSTRAINT FUNCTIONS WILL BE SCALED\n"},
      {"constraints scaled", 3, [](const SqpPrinter& p) { p.scaling(false, true); },
       " \n     CONSTRAINT FUNCTIONS WILL BE SCALED\n"},
      {"iteration limit", 1, [](const SqpPrinter& p) { p.too_many_iterations(); },
       "        **MORE THAN MAXIT ITERATIONS\n"},
      {"subproblem failed", 1, [](const SqpPrinter& p) { p.subproblem_failed(12); },
       "        **ERROR IN QL. IFAIL(QL) = 12\n"},
      {"extended subproblem", 3, [](const SqpPrinter& p) { p.extended_subproblem(0.95, 100.0); },
       "        ADDITIONAL VARIABLE TO PREVENT INCONSISTENCY:  DELTA =   0.9500E+00\n"
       "        PENALTY PARAMETER FOR DELTA:  RHO =   0.1000E+03\n"},
      {"fallback direction", 3, [](const SqpPrinter& p) { p.augmented_lagrangian_direction(); },
       "        **WARNING: AUGMENTED LAGRANGIAN SEARCH DIRECTION\n"},
      {"d'Bd underflow", 1, [](const SqpPrinter& p) { p.dbd_underflow(); },
       "        **UNDERFLOW IN D(T)*B*D AND INFEASIBLE ITERATE X\n"},
      {"penalties", 3, [](const SqpPrinter& p) { p.before_line_search(2.5e-3, r, 5); },
       "        PRODUCT OF SEARCH DIRECTION WITH BFGS-MATRIX:    DBD =   0.2500E-02\n"
       "        PENALTY PARAMETER:  R =\n"
       "           0.10000000E+01  0.20000000E+01  0.30000000E+01  0.40000000E+01\n"
       "           0.50000000E+00\n"},
      {"not profitable", 1, [](const SqpPrinter& p) { p.not_profitable(1.25e-3); },
       "        **SEARCH DIRECTION NOT PROFITABLE:  DPHI*P =   0.1250E-02\n"},
      {"trial", 4, [](const SqpPrinter& p) { p.line_search_trial(3, 0.0123, -2.5); },
       "       *** LINE SEARCH STEP  3: ALPHA =  0.1230E-01, MERIT FCT = -0.250000E+01\n"},
      {"line search budget", 1, [](const SqpPrinter& p) { p.too_many_function_calls(); },
       "        **MORE THAN MAXFUN FUNC-CALLS IN LINE SEARCH\n"},
      {"accepted after several trials", 3,
       [](const SqpPrinter& p) { p.line_search_success(4, 0.0625); },
       "        LINE SEARCH SUCCESSFUL AFTER  4 STEPS:  ALPHA =   0.6250E-01\n"},
      {"BFGS underflow", 1, [](const SqpPrinter& p) { p.bfgs_underflow(); },
       "        **UNDERFLOW IN BFGS-UPDATE\n"},
      {"wrong dimensions", 1, [](const SqpPrinter& p) { p.wrong_dimensions(6, 6, 2, 6, 14, 16); },
       " ***WRONG DIMENSIONS...N,NMAX,M,MMAX,MNN,MNN2=  6  6  2  6 14 16\n \n \n"
       " PLEASE REPORT THIS MESSAGE TO THE DEVELOPER OF THE PROGRAM,\n"
       " TOGETHER WITH THE INPUT FILE OF THE RUN.\n"},
      {"real work area", 1, [](const SqpPrinter& p) { p.real_work_too_small(150, 190); },
       " LWA= 150 TOO SMALL. SHOULD BE AT LEAST   190\n"},
  };
  for (const MessageCase& c : cases) {
    // Each message is tried at all levels from 0 to 4, so it is checked both for being silent
    // below its level and for being written from there on.
    for (int ipt = 0; ipt <= 4; ++ipt) {
      // New streams for each combination keep one message's text out of the next comparison.
      std::istringstream kb("");
      std::ostringstream con, out;
      Units units(kb, con, false, ".");
      units.attach_output(9, out);
      c.write(SqpPrinter(units, 9, ipt));
      // The expected text is empty below the message's level; the name and level identify the
      // failing combination.
      EXPECT_EQ(out.str(), ipt >= c.level ? c.records : "") << c.name << " at IPT " << ipt;
    }
  }
}

TEST(SqpPrint, CheckCodeMessageIsWrittenWhateverThePrintLevel) {
  std::istringstream kb("");
  std::ostringstream con, out;
  Units units(kb, con, false, ".");
  units.attach_output(9, out);
  // The two numbers show the field's fixed width of 17 characters: the negative value gives up its
  // leading zero to make room for the sign, while 0.333333333333333 keeps it. No print level is
  // passed.
  print_check_code(units, 9, -0.123456789012345, 1.0 / 3.0);
  EXPECT_EQ(out.str(),
            " \n ********** E R R O R **********\n \n ===== C H E C K   C O D E =====\n \n"
            " VERIFICATION OBJF=-.123456789012345    \n"
            " IS NOT IDENTICAL TO INITIAL OBJF=0.333333333333333    \n \n"
            " PLEASE REPORT THIS MESSAGE TO THE DEVELOPER OF THE PROGRAM,\n"
            " TOGETHER WITH THE INPUT FILE OF THE RUN.\n");
}

}  // namespace
}  // namespace helixor

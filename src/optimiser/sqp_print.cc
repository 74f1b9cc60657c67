/*
 * Turns values handed over by the optimiser into text records and writes them to one output unit.
 * The methods are const and keep nothing between calls, so the order of the report is simply the
 * order in which the caller calls them. Each public reporting method tests the print level first,
 * then builds its records field by field and passes them to put; arrays go through vector, which
 * relies on its caller for that test. print_check_code stands outside the class and takes the
 * units directly, because its message does not depend on a level.
 */
#include "optimiser/sqp_print.h"

#include <string>

#include "support/fields.h"

namespace helixor {
namespace {

// Spacing lines are records holding one blank, not zero-length records.
constexpr const char* kEmpty = " ";
// A rule of 75 dashes after `indent` blanks.
std::string rule(int indent) {
  // indent must not be negative: the cast would turn it into a huge length. rule(3) is 78
  // characters long, rule(2) 77.
  return std::string(static_cast<std::size_t>(indent), ' ') + std::string(75, '-');
}
// The two halves form one sentence and must be written in this order, one record each.
constexpr const char* kNotify1 = " PLEASE REPORT THIS MESSAGE TO THE DEVELOPER OF THE PROGRAM,";
constexpr const char* kNotify2 = " TOGETHER WITH THE INPUT FILE OF THE RUN.";

}  // namespace

// There is no level test here, so callers must return early before reaching it. With n <= 0 the
// label is still written and v is not read, so it may then be null.
void SqpPrinter::vector(const char* label, const double* v, int n) const {
  put(Line("        ").a(label).str());
  for (int k = 0; k < n; k += 4) {
    Line line("         ");
    // The test i < n cuts the last record short: n = 6 gives one record with v[0] to v[3] and one
    // with v[4] and v[5].
    for (int i = k; i < n && i < k + 4; ++i) line.e(v[i], 16, 8);
    put(line.str());
  }
}

void SqpPrinter::start(int MODE, double ACC, double SCBOU, int MAXFUN, int MAXIT) const {
  if (IPT_ <= 0) return;
  put(kEmpty);
  put(rule(3));
  put("     START OF THE SEQUENTIAL QUADRATIC PROGRAMMING ALGORITHM");
  put(rule(3));
  put(kEmpty);
  put("     PARAMETERS:");
  put(Line("        MODE =").i(MODE, 3).str());
  put(Line("        ACC =").e(ACC, 13, 4).str());
  put(Line("        SCBOU =").e(SCBOU, 13, 4).str());
  put(Line("        MAXFUN =").i(MAXFUN, 3).str());
  put(Line("        MAXIT =").i(MAXIT, 5).str());
  put(Line("        IPT =").i(IPT_, 4).str());
  // Tests for exactly 2, as summary() does; at level 3 and above the table heading would stand
  // without any rows.
  if (IPT_ != 2) return;
  put(kEmpty);
  put("     OUTPUT IN THE FOLLOWING ORDER:");
  // clang-format off
  put("        IT    - ITERATION NUMBER");
  put("        F     - OBJECTIVE FUNCTION VALUE");
  put("        SCV   - SUM OF CONSTRAINT VIOLATION");
  put("        NA    - NUMBER OF ACTIVE CONSTRAINTS");
  put("        I     - NUMBER OF LINE SEARCH ITERATIONS");
  put("        ALPHA - STEPLENGTH PARAMETER");
  put("        DELTA - ADDITIONAL VARIABLE TO PREVENT INCONSISTENCY");
  put("        DLAN  - MAXIMUM NORM OF LAGRANGIAN GRADIENT");
  put("        KT    - KUHN-TUCKER OPTIMALITY CRITERION");
  // clang-format on
  put(kEmpty);
  put(kEmpty);
  // The heading is aligned by hand with the field widths in summary(): 1 + 3 + 16 + 10 + 4 + 3 + 4
  // * 10 = 77 characters, also the length of rule(2). Change a width there and this text must
  // change too.
  put("  IT         F          SCV     NA  I    ALPHA    DELTA      DLAN      KT    ");
  put(rule(2));
}

void SqpPrinter::wrong_dimensions(int N, int NMAX, int M, int MMAX, int MNN, int MNN2) const {
  if (IPT_ <= 0) return;
  // The values must follow the order of the names in the label, since nothing else identifies
  // them. For N = 2 and M = 3 the last two are 7 and 9.
  put(Line(" ***WRONG DIMENSIONS...N,NMAX,M,MMAX,MNN,MNN2=")
          .i(N, 3)
          .i(NMAX, 3)
          .i(M, 3)
          .i(MMAX, 3)
          .i(MNN, 3)
          .i(MNN2, 3)
          .str());
  put(kEmpty);
  put(kEmpty);
  put(kNotify1);
  put(kNotify2);
}

void SqpPrinter::real_work_too_small(int LWA, int required) const {
  if (IPT_ <= 0) return;
  put(Line(" LWA=").i(LWA, 4).a(" TOO SMALL. SHOULD BE AT LEAST").i(required, 6).str());
}

void SqpPrinter::integer_work_too_small(int LKWA) const {
  if (IPT_ <= 0) return;
  // The minimum is fixed text here, unlike in real_work_too_small, where the caller passes it. If
  // the requirement changes, this string has to follow.
  put(Line(" LKWA=").i(LKWA, 4).a(" TOO SMALL. SHOULD BE AT LEAST 19").str());
}

void SqpPrinter::logical_work_too_small(int LAC) const {
  if (IPT_ <= 0) return;
  // MMAX is not passed in, so the requirement is printed as a formula and not as a number.
  put(Line(" LAC=").i(LAC, 3).a(" TOO SMALL. SHOULD BE >= 2*MMAX+15").str());
}

void SqpPrinter::termination_status(int IFAIL) const {
  if (IPT_ <= 0) return;
  put(Line("        SEARCH TERMINATION STATUS: IFL=").i(IFAIL, 2).str());
}

void SqpPrinter::scaling(bool objective, bool constraints) const {
  // Leaving when both flags are false avoids a stray blank line, and lets the final else below
  // mean constraints alone.
  if (IPT_ < 3 || (!objective && !constraints)) return;
  put(kEmpty);
  if (objective && constraints) {
    put("     OBJECTIVE AND CONSTRAINT FUNCTIONS WILL BE SCALED");
  } else if (objective) {
    put("     OBJECTIVE FUNCTION WILL BE SCALED");
  } else {
    put("     CONSTRAINT FUNCTIONS WILL BE SCALED");
  }
}

void SqpPrinter::iteration_start(int completed, double F, const double* X, int N, const double* V,
                                 int MNN, const double* G, int M) const {
  if (IPT_ < 3) return;
  put(kEmpty);
  put(kEmpty);
  put(Line("     ITERATION").i(completed, 3).str());
  put(kEmpty);
  put(kEmpty);
  put(Line("        FUNCTION VALUE:  F(X) =").e(F, 16, 8).str());
  vector("VARIABLE:  X =", X, N);
  vector("MULTIPLIERS:  U =", V, MNN);
  // With M = 0 the label still appears, without values; final_analysis() leaves it out in that
  // case.
  vector("CONSTRAINTS: G(X) =", G, M);
}

void SqpPrinter::too_many_iterations() const {
  if (IPT_ >= 1) put("        **MORE THAN MAXIT ITERATIONS");
}

void SqpPrinter::subproblem_failed(int code) const {
  if (IPT_ >= 1) put(Line("        **ERROR IN QL. IFAIL(QL) =").i(code, 3).str());
}

void SqpPrinter::extended_subproblem(double DELTA, double RHO) const {
  if (IPT_ < 3) return;
  put(Line("        ADDITIONAL VARIABLE TO PREVENT INCONSISTENCY:  DELTA =").e(DELTA, 13, 4).str());
  put(Line("        PENALTY PARAMETER FOR DELTA:  RHO =").e(RHO, 13, 4).str());
}

void SqpPrinter::augmented_lagrangian_direction() const {
  if (IPT_ >= 3) put("        **WARNING: AUGMENTED LAGRANGIAN SEARCH DIRECTION");
}

void SqpPrinter::summary(const SqpSummary& s) const {
  if (IPT_ != 2) return;
  // NAC is printed under the heading NA and NLG under DLAN; the order of the fields has to match
  // the heading written by start().
  put(Line(" ")
          .i(s.ITER, 3)
          .e(s.F, 16, 8)
          .e(s.SCV, 10, 2)
          .i(s.NAC, 4)
          .i(s.I, 3)
          .e(s.ALPHA, 10, 2)
          .e(s.DELTA, 10, 2)
          .e(s.NLG, 10, 2)
          .e(s.KT, 10, 2)
          .str());
}

void SqpPrinter::measures(double SCV, int NAC, double KT, double NLG) const {
  // Returning before the pads are built keeps the lower levels free of string construction.
  if (IPT_ < 3) return;
  const std::string pad19(19, ' ');
  const std::string pad9(9, ' ');
  // The pads line up the four names: 38 characters of text plus 19 here, and 48 plus 9 in the last
  // two records, both put the name after 57 characters.
  put(Line("        SUM OF CONSTRAINT VIOLATIONS: ").a(pad19).a("SCV =").e(SCV, 13, 4).str());
  put(Line("        NUMBER OF ACTIVE CONSTRAINTS: ").a(pad19).a("NAC =").i(NAC, 4).str());
  put(Line("        KUHN-TUCKER OPTIMALITY CONDITION:       ")
          .a(pad9)
          .a("KTO =")
          .e(KT, 13, 4)
          .str());
  put(Line("        NORM OF LAGRANGIAN GRADIENT:            ")
          .a(pad9)
          .a("NLG =")
          .e(NLG, 13, 4)
          .str());
}

void SqpPrinter::dbd_underflow() const {
  if (IPT_ >= 1) put("        **UNDERFLOW IN D(T)*B*D AND INFEASIBLE ITERATE X");
}

void SqpPrinter::before_line_search(double DBD, const double* R, int MNN) const {
  if (IPT_ < 3) return;
  put(Line("        PRODUCT OF SEARCH DIRECTION WITH BFGS-MATRIX:    DBD =").e(DBD, 13, 4).str());
  // R needs MNN entries, as many as the multipliers printed by iteration_start().
  vector("PENALTY PARAMETER:  R =", R, MNN);
}

void SqpPrinter::not_profitable(double DPHI) const {
  if (IPT_ < 1) return;
  put(Line("        **SEARCH DIRECTION NOT PROFITABLE:  DPHI*P =").e(DPHI, 13, 4).str());
}

void SqpPrinter::descent(double DLP) const {
  if (IPT_ < 3) return;
  put(Line("        PRODUCT LAGRANGIAN GRADIENT WITH SEARCH DIRECTION:  DLP =")
          .e(DLP, 13, 4)
          .str());
}

void SqpPrinter::line_search_trial(int I, double ALPHA, double merit) const {
  if (IPT_ < 4) return;
  put(Line("       *** LINE SEARCH STEP ")
          .i(I, 2)
          .a(": ALPHA = ")
          .e(ALPHA, 11, 4)
          .a(", MERIT FCT = ")
          .e(merit, 13, 6)
          .str());
}

void SqpPrinter::too_many_function_calls() const {
  if (IPT_ >= 1) put("        **MORE THAN MAXFUN FUNC-CALLS IN LINE SEARCH");
}

void SqpPrinter::line_search_success(int I, double ALPHA) const {
  if (IPT_ < 3) return;
  // ALPHA is ignored here: the text takes a first-trial success to mean a step of 1. A line search
  // starting from another step length would need this branch changed.
  if (I == 1) {
    put("        LINE SEARCH SUCCESSFUL AFTER ONE STEP:  ALPHA = 1.");
  } else {
    put(Line("        LINE SEARCH SUCCESSFUL AFTER")
            .i(I, 3)
            .a(" STEPS:  ALPHA =")
            .e(ALPHA, 13, 4)
            .str());
  }
}

void SqpPrinter::bfgs_underflow() const {
  if (IPT_ >= 1) put("        **UNDERFLOW IN BFGS-UPDATE");
}

void SqpPrinter::final_analysis(const SqpFinal& f) const {
  if (IPT_ < 1) return;
  put(kEmpty);
  put("     * FINAL CONVERGENCE ANALYSIS");
  put(Line("        OBJECTIVE FUNCTION VALUE:  F(X) =").e(f.F, 16, 8).str());
  // X and both distance arrays must hold N values and U must hold MNN; they are read without a
  // null test.
  vector("APPROXIMATION OF SOLUTION:  X =", f.X, f.N);
  vector("APPROXIMATION OF MULTIPLIERS:  U =", f.U, f.MNN);
  // Without constraints the label is skipped as well, and G may keep its null default.
  if (f.M > 0) vector("CONSTRAINT VALUES:  G(X) =", f.G, f.M);
  vector("DISTANCE FROM LOWER BOUND:  XL-X =", f.lower_distance, f.N);
  vector("DISTANCE FROM UPPER BOUND:  XU-X =", f.upper_distance, f.N);
  put(Line("        NUMBER OF FUNC-CALLS:  NFUNC =").i(f.NFUNC, 4).str());
  put(Line("        NUMBER OF GRAD-CALLS:  NGRAD =").i(f.NGRAD, 4).str());
  put(Line("        NUMBER OF QL-CALLS:    NQL   =").i(f.NQL, 4).str());
}

void print_check_code(Units& units, int unit, double S2, double S1) {
  units.write(unit, kEmpty);
  units.write(unit, " ********** E R R O R **********");
  units.write(unit, kEmpty);
  units.write(unit, " ===== C H E C K   C O D E =====");
  units.write(unit, kEmpty);
  // S2, the recomputed value, comes first and S1, the initial one, second. Swapping the arguments
  // would still compile but mislabel both.
  units.write(unit, Line(" VERIFICATION OBJF=").g(S2, 21, 15).str());
  units.write(unit, Line(" IS NOT IDENTICAL TO INITIAL OBJF=").g(S1, 21, 15).str());
  units.write(unit, kEmpty);
  units.write(unit, kNotify1);
  units.write(unit, kNotify2);
}

}  // namespace helixor

// The optimiser's progress report on the console, by print level IPT:
// 0 nothing, 1 messages and the final analysis, 2 also one summary line per
// iteration, 3 a detailed block per iteration instead, 4 also one line per
// line-search trial. Every method checks its own level and writes nothing
// (and allocates nothing) below it. All values passed are unscaled.
//
// Vectors are 0-based arrays of n values, printed on lines of 9 blanks and
// up to four values in exponent form 16.8 below their label.
#ifndef HELIXOR_OPTIMISER_SQP_PRINT_H_
#define HELIXOR_OPTIMISER_SQP_PRINT_H_

#include "support/units.h"

namespace helixor {

// The values of the one-line-per-iteration summary.
struct SqpSummary {
  int ITER = 0;
  double F = 0.0;
  double SCV = 0.0;
  int NAC = 0;
  int I = 0;  // trials of the previous line search
  double ALPHA = 0.0;
  double DELTA = 0.0;
  double NLG = 0.0;
  double KT = 0.0;
};

// The values of the final analysis.
struct SqpFinal {
  double F = 0.0;
  const double* X = nullptr;
  int N = 0;
  const double* U = nullptr;
  int MNN = 0;
  const double* G = nullptr;
  int M = 0;
  const double* lower_distance = nullptr;  // XL - X
  const double* upper_distance = nullptr;  // XU - X
  int NFUNC = 0;
  int NGRAD = 0;
  int NQL = 0;
};

class SqpPrinter {
 public:
  SqpPrinter(Units& units, int unit, int IPT) : units_(units), unit_(unit), IPT_(IPT) {}

  int level() const { return IPT_; }

  // Driver: banner and parameter block (and at level 2 the summary legend).
  void start(int MODE, double ACC, double SCBOU, int MAXFUN, int MAXIT) const;
  // MNN = 2N + M multipliers; MNN2 = MNN + 2 with the relaxed subproblem's.
  void wrong_dimensions(int N, int NMAX, int M, int MMAX, int MNN, int MNN2) const;
  void real_work_too_small(int LWA, int required) const;
  void integer_work_too_small(int LKWA) const;
  void logical_work_too_small(int LAC) const;
  void termination_status(int IFAIL) const;

  // Iteration.
  void scaling(bool objective, bool constraints) const;
  void iteration_start(int completed, double F, const double* X, int N, const double* V, int MNN,
                       const double* G, int M) const;
  void too_many_iterations() const;
  void subproblem_failed(int code) const;
  void extended_subproblem(double DELTA, double RHO) const;
  void augmented_lagrangian_direction() const;
  void summary(const SqpSummary& s) const;
  void measures(double SCV, int NAC, double KT, double NLG) const;
  void dbd_underflow() const;
  void before_line_search(double DBD, const double* R, int MNN) const;
  void not_profitable(double DPHI) const;
  void descent(double DLP) const;
  void line_search_trial(int I, double ALPHA, double merit) const;
  void too_many_function_calls() const;
  void line_search_success(int I, double ALPHA) const;
  void bfgs_underflow() const;
  void final_analysis(const SqpFinal& f) const;

 private:
  void put(const std::string& record) const { units_.write(unit_, record); }
  void put(const char* record) const { units_.write(unit_, record); }
  void vector(const char* label, const double* v, int n) const;

  Units& units_;
  int unit_;
  int IPT_;
};

// The reproducibility-check failure: the message on the console, whatever
// the print level. The caller then stops the run.
void print_check_code(Units& units, int unit, double S2, double S1);

}  // namespace helixor

#endif  // HELIXOR_OPTIMISER_SQP_PRINT_H_

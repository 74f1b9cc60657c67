// The problem that the SQP optimiser solves, seen through one callback:
//
//   minimise F(X)  subject to  G(j) = 0   for j = 1..NEC,
//                              G(j) >= 0  for j = NEC+1..M,
//                              XL <= X <= XU.
//
// The optimiser knows nothing else about the problem. What each evaluation
// is for (the first at the start point, one of the iteration or of its
// differences, the final one at the result) it tells an observer that the
// caller may install, so that a client printing its own reports keeps them
// in step with the optimiser; the problem itself carries no print flag.
//
// Memory is 0-based: constraint row j is G[j - 1], variable i is X[i - 1].
#ifndef HELIXOR_OPTIMISER_NLP_PROBLEM_H_
#define HELIXOR_OPTIMISER_NLP_PROBLEM_H_

#include <span>

namespace helixor {

// What an evaluation is for.
enum class EvaluationRole : int {
  kSilent = 0,  // the iteration, its differences, the checks after the first
  kStart = 1,   // the first evaluation at the start point
  kFinal = 2,   // the final evaluation at the result
};

// Told before every evaluation what it is for.
class EvaluationObserver {
 public:
  virtual ~EvaluationObserver() = default;
  virtual void evaluating(EvaluationRole role) = 0;
};

// Tells observer (when there is one) the role of the next evaluation.
inline void announce(EvaluationObserver* observer, EvaluationRole role) {
  if (observer != nullptr) observer->evaluating(role);
}

class NlpProblem {
 public:
  virtual ~NlpProblem() = default;

  // Evaluates the problem at X and reports its sizes: M constraints, the
  // first NEC of them equalities, N variables. Writes F and G[j - 1] for
  // every row j with ACTIVE[j - 1] true (rows with ACTIVE false may keep
  // their previous content). G and ACTIVE hold the row capacity of the
  // caller; X holds at least N values. Must not allocate in a silent
  // evaluation, and two evaluations at the same X must give the same values.
  virtual void evaluate(int& M, int& NEC, int& N, double& F, std::span<double> G,
                        std::span<const double> X, std::span<const bool> ACTIVE) = 0;

  // True when the two evaluations at the start point that check the
  // problem's reproducibility may also be the start values of the
  // iteration (saving an evaluation). A problem that computes its first,
  // printed evaluations less finely than the iteration's answers false.
  virtual bool check_values_start_the_iteration() const { return true; }

  // True when gradients() supplies analytic gradients; otherwise the
  // optimiser takes forward differences of evaluate() (NLGRAD).
  virtual bool supplies_gradients() const { return false; }

  // Gradients at X: DF[i - 1] = dF/dX(i) and, for every row j with
  // ACTIVE[j - 1] true, DG[(i - 1) * MMAX + (j - 1)] = dG(j)/dX(i) (column
  // major, leading dimension MMAX). Called only when supplies_gradients().
  virtual void gradients(int /*M*/, int /*NEC*/, int /*MMAX*/, int /*N*/,
                         std::span<const double> /*X*/, std::span<double> /*DF*/,
                         std::span<double> /*DG*/, std::span<const bool> /*ACTIVE*/) {}
};

}  // namespace helixor

#endif  // HELIXOR_OPTIMISER_NLP_PROBLEM_H_

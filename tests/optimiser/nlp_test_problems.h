// The classic constrained test problems of tests/data/nlp/problems.md: the
// start points, bounds and known optima are read from that file, the
// functions are written out here by name.
#ifndef HELIXOR_TESTS_OPTIMISER_NLP_TEST_PROBLEMS_H_
#define HELIXOR_TESTS_OPTIMISER_NLP_TEST_PROBLEMS_H_

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "optimiser/nlp_problem.h"

namespace helixor::testing {

struct NlpTestProblem {
  std::string name;
  int n = 0, m = 0, nec = 0;
  std::vector<double> xl, xu, x0, x_star;
  double f_star = 0.0;
};

// f and g_j (j = 1..m) of a named problem at x.
inline double objective(const std::string& name, const double* x) {
  const double x1 = x[0], x2 = x[1];
  const double x3 = x[2], x4 = x[3], x5 = x[4];
  if (name == "T01") return 100.0 * std::pow(x2 - x1 * x1, 2) + std::pow(1.0 - x1, 2);
  if (name == "T02") return std::pow(x1 + 1.0, 3) / 3.0 + x2;
  if (name == "T03") return std::pow(1.0 - x1, 2);
  if (name == "T04") return x1 - x2;
  if (name == "T05") return std::pow(x1 - 2.0, 2) + std::pow(x2 - 1.0, 2);
  if (name == "T06")
    return (std::pow(x1 - 3.0, 2) - 9.0) * std::pow(x2, 3) / (27.0 * std::sqrt(3.0));
  if (name == "T07") return std::pow(x1 + x2, 2) + std::pow(x2 + x3, 2);
  if (name == "T08") {
    return 9.0 - 8.0 * x1 - 6.0 * x2 - 4.0 * x3 + 2.0 * x1 * x1 + 2.0 * x2 * x2 + x3 * x3 +
           2.0 * x1 * x2 + 2.0 * x1 * x3;
  }
  if (name == "T09") {
    return x1 * x1 + x2 * x2 + 2.0 * x3 * x3 + x4 * x4 - 5.0 * x1 - 5.0 * x2 - 21.0 * x3 + 7.0 * x4;
  }
  if (name == "T10") {
    return std::pow(x1 - x2, 2) + std::pow(x3 - 1.0, 2) + std::pow(x4 - 1.0, 4) +
           std::pow(x5 - 1.0, 6);
  }
  if (name == "T11") {
    return std::pow(x1 - x2, 2) + std::pow(x1 + x2 - 10.0, 2) / 9.0 + std::pow(x3 - 5.0, 2);
  }
  if (name == "T12") return x1 * x4 * (x1 + x2 + x3) + x3;
  return 0.0;
}

inline double constraint(const std::string& name, int j, const double* x) {
  const double x1 = x[0], x2 = x[1];
  const double x3 = x[2], x4 = x[3], x5 = x[4];
  const double r3 = std::sqrt(3.0);
  if (name == "T03") return 10.0 * (x2 - x1 * x1);
  if (name == "T04") return -3.0 * x1 * x1 + 2.0 * x1 * x2 - x2 * x2 + 1.0;
  if (name == "T05") return j == 1 ? x1 - 2.0 * x2 + 1.0 : -x1 * x1 / 4.0 - x2 * x2 + 1.0;
  if (name == "T06") {
    if (j == 1) return x1 / r3 - x2;
    if (j == 2) return x1 + r3 * x2;
    return 6.0 - x1 - r3 * x2;
  }
  if (name == "T07") return x1 + 2.0 * x2 + 3.0 * x3 - 1.0;
  if (name == "T08") return 3.0 - x1 - x2 - 2.0 * x3;
  if (name == "T09") {
    if (j == 1) return 8.0 - x1 * x1 - x2 * x2 - x3 * x3 - x4 * x4 - x1 + x2 - x3 + x4;
    if (j == 2) return 10.0 - x1 * x1 - 2.0 * x2 * x2 - x3 * x3 - 2.0 * x4 * x4 + x1 + x4;
    return 5.0 - 2.0 * x1 * x1 - x2 * x2 - x3 * x3 - 2.0 * x1 + x2 + x4;
  }
  if (name == "T10") {
    if (j == 1) return x1 * x1 * x4 + std::sin(x4 - x5) - 1.0;
    return x2 + std::pow(x3, 4) * x4 * x4 - 2.0;
  }
  if (name == "T11") return 48.0 - x1 * x1 - x2 * x2 - x3 * x3;
  if (name == "T12") {
    if (j == 1) return x1 * x1 + x2 * x2 + x3 * x3 + x4 * x4 - 40.0;
    return x1 * x2 * x3 * x4 - 25.0;
  }
  return 0.0;
}

inline std::vector<double> parse_list(const std::string& text) {
  std::vector<double> values;
  std::string body = text.substr(text.find('[') + 1);
  body = body.substr(0, body.find(']'));
  std::stringstream in(body);
  std::string item;
  while (std::getline(in, item, ',')) values.push_back(std::stod(item));
  return values;
}

// Reads every problem of the file.
inline std::vector<NlpTestProblem> read_problems(const std::string& path) {
  std::vector<NlpTestProblem> problems;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("## ", 0) == 0) {
      NlpTestProblem p;
      p.name = line.substr(3, 3);
      std::sscanf(line.c_str() + line.find('('), "(n = %d, m = %d, NEC = %d)", &p.n, &p.m, &p.nec);
      problems.push_back(p);
      continue;
    }
    if (problems.empty() || line.rfind("- ", 0) != 0) continue;
    NlpTestProblem& p = problems.back();
    const std::string value = line.substr(line.find('=') + 1);
    if (line.rfind("- xl =", 0) == 0) p.xl = parse_list(value);
    if (line.rfind("- xu =", 0) == 0) p.xu = parse_list(value);
    if (line.rfind("- x0 =", 0) == 0) p.x0 = parse_list(value);
    if (line.rfind("- x* =", 0) == 0) p.x_star = parse_list(value);
    if (line.rfind("- f* =", 0) == 0) p.f_star = std::stod(value);
  }
  return problems;
}

// The problem as the optimiser sees it, counting evaluations. With
// supplied gradients, they are central differences with a tiny step
// (accurate to about 1e-9), standing in for analytic ones.
class NlpTestCallback : public NlpProblem {
 public:
  NlpTestCallback(const NlpTestProblem& p, bool supplied) : p_(p), supplied_(supplied) {}

  void evaluate(int /*print_flag*/, int& M, int& NEC, int& N, double& F, std::span<double> G,
                std::span<const double> X, std::span<const bool> ACTIVE) override {
    M = p_.m;
    NEC = p_.nec;
    N = p_.n;
    const std::array<double, 6> x = point(X);
    F = objective(p_.name, x.data());
    for (int j = 1; j <= p_.m; ++j) {
      if (ACTIVE[j - 1]) G[j - 1] = constraint(p_.name, j, x.data());
    }
    ++evaluations;
  }
  bool supplies_gradients() const override { return supplied_; }
  void gradients(int M, int /*NEC*/, int MMAX, int N, std::span<const double> X,
                 std::span<double> DF, std::span<double> DG,
                 std::span<const bool> ACTIVE) override {
    for (int i = 0; i < N; ++i) {
      std::array<double, 6> up = point(X);
      std::array<double, 6> down = up;
      const double h = 1.0e-6 * std::max(1.0, std::fabs(up[i]));
      up[i] += h;
      down[i] -= h;
      DF[i] = (objective(p_.name, up.data()) - objective(p_.name, down.data())) / (2.0 * h);
      for (int j = 1; j <= M; ++j) {
        if (!ACTIVE[j - 1]) continue;
        DG[i * MMAX + (j - 1)] =
            (constraint(p_.name, j, up.data()) - constraint(p_.name, j, down.data())) / (2.0 * h);
      }
    }
    ++gradient_calls;
  }

  int evaluations = 0;
  int gradient_calls = 0;

 private:
  std::array<double, 6> point(std::span<const double> X) const {
    std::array<double, 6> x{};
    for (int i = 0; i < p_.n; ++i) x[i] = X[i];
    return x;
  }
  const NlpTestProblem& p_;
  bool supplied_;
};

}  // namespace helixor::testing

#endif  // HELIXOR_TESTS_OPTIMISER_NLP_TEST_PROBLEMS_H_

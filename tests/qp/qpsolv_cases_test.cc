// The dense convex QP cases with verified answers in tests/data/qp: every
// case is solved in full-matrix mode and, where a factor is given, in factor
// mode, and judged by the optimality conditions and, where the answer is
// unique, by agreement with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "qp/qpsolv.h"
#include "qp_testing.h"

namespace helixor {
namespace {

using qp_testing::DenseQp;
using qp_testing::kkt_violation;
using qp_testing::run_qpsolv;

struct StoredCase {
  std::string name;
  std::string note;
  DenseQp qp;
  double tol = 1e-8;
  double xscale = 1.0;
  int status = 0;
  std::vector<int> conflict;
  bool unique_x = false;
  bool unique_u = false;
  std::vector<double> x;
  std::vector<double> u;
};

double parse_number(const std::string& word) {
  if (word == "inf") return std::numeric_limits<double>::infinity();
  if (word == "-inf") return -std::numeric_limits<double>::infinity();
  return std::stod(word);
}

std::vector<double> numbers(std::istringstream& in) {
  std::vector<double> out;
  std::string word;
  while (in >> word) out.push_back(parse_number(word));
  return out;
}

// Row-by-row r x c values to column-major storage with leading dimension r.
std::vector<double> by_columns(const std::vector<double>& rows, int r, int c) {
  std::vector<double> out(static_cast<std::size_t>(r * c));
  for (int i = 0; i < r; ++i)
    for (int j = 0; j < c; ++j) out[j * r + i] = rows[i * c + j];
  return out;
}

std::vector<StoredCase> load_cases(const std::string& name) {
  std::ifstream file(std::string(HELIXOR_TEST_DATA) + "/qp/" + name);
  std::vector<StoredCase> cases;
  std::string line;
  StoredCase current;
  std::vector<double> c_rows, r_rows, a_rows;
  while (std::getline(file, line)) {
    std::istringstream in(line);
    std::string key;
    in >> key;
    if (key == "case") {
      current = StoredCase{};
      in >> current.name;
    } else if (key == "note") {
      std::getline(in, current.note);
    } else if (key == "dims") {
      in >> current.qp.n >> current.qp.m >> current.qp.me;
    } else if (key == "tol") {
      in >> current.tol;
    } else if (key == "xscale") {
      in >> current.xscale;
    } else if (key == "C") {
      c_rows = numbers(in);
    } else if (key == "R") {
      r_rows = numbers(in);
    } else if (key == "d") {
      current.qp.d = numbers(in);
    } else if (key == "A") {
      a_rows = numbers(in);
    } else if (key == "b") {
      current.qp.b = numbers(in);
    } else if (key == "xl") {
      current.qp.xl = numbers(in);
    } else if (key == "xu") {
      current.qp.xu = numbers(in);
    } else if (key == "status") {
      in >> current.status;
    } else if (key == "conflict") {
      int k = 0;
      while (in >> k) current.conflict.push_back(k);
    } else if (key == "unique") {
      int ux = 0, uu = 0;
      in >> ux >> uu;
      current.unique_x = ux == 1;
      current.unique_u = uu == 1;
    } else if (key == "x") {
      current.x = numbers(in);
    } else if (key == "u") {
      current.u = numbers(in);
    } else if (key == "end") {
      const int n = current.qp.n;
      current.qp.C = by_columns(c_rows, n, n);
      current.qp.R = r_rows.empty() ? std::vector<double>{} : by_columns(r_rows, n, n);
      current.qp.A = by_columns(a_rows, current.qp.m, n);
      cases.push_back(current);
      c_rows.clear();
      r_rows.clear();
      a_rows.clear();
    }
  }
  return cases;
}

// Multipliers that double precision cannot deliver to the stored tolerance.
// c062: two active rows 1e-5 rad apart. The difference of their multipliers
// has a condition number near 1e10: a change of the data by one rounding
// unit moves it by about 1e-6, and a solution whose constraint and
// stationarity residuals are at rounding level (1e-16) still differs from
// the exact multipliers by some 1e-7.
struct Override {
  const char* name;
  double u_tol;
};
constexpr Override kOverrides[] = {{"c062", 1e-6}};

double multiplier_tolerance(const StoredCase& c) {
  for (const Override& o : kOverrides)
    if (c.name == o.name) return o.u_tol;
  return c.tol;
}

void check_case(const StoredCase& c, bool factor) {
  SCOPED_TRACE(c.name + (factor ? " (factor mode)" : " (full matrix)") + ":" + c.note);
  qp_testing::RunOptions options;
  options.factor = factor;
  options.extra_rows = 1;
  options.extra_vars = 2;
  const qp_testing::QpRun run = run_qpsolv(c.qp, options);
  if (c.status == 0) {
    ASSERT_EQ(run.ifail, kQpSolved);
    EXPECT_EQ(kkt_violation(c.qp, run.x, run.u, c.tol, c.xscale), "");
    const std::vector<double> no_answer;
    EXPECT_EQ(qp_testing::answer_difference(c.qp, run.x, run.u, c.unique_x ? c.x : no_answer,
                                            c.unique_u ? c.u : no_answer, c.tol,
                                            multiplier_tolerance(c), c.xscale),
              "");
  } else {
    ASSERT_GE(run.ifail, kQpInconsistentBase);
    const int k = run.ifail - kQpInconsistentBase;
    EXPECT_NE(std::find(c.conflict.begin(), c.conflict.end(), k), c.conflict.end())
        << "constraint " << k << " is not in the infeasible subsystem";
    for (double u : run.u) EXPECT_EQ(u, options.u_fill) << "u was changed after a failure";
  }
  EXPECT_TRUE(run.diagonal_restored);
}

TEST(QpsolvCasesTest, EveryStoredCaseIsSolvedOrFoundInconsistent) {
  const std::vector<StoredCase> cases = load_cases("cases.txt");
  ASSERT_EQ(cases.size(), 99u);
  int factor_cases = 0;
  for (const StoredCase& c : cases) {
    check_case(c, /*factor=*/false);
    if (!c.qp.R.empty()) {
      check_case(c, /*factor=*/true);
      ++factor_cases;
    }
  }
  EXPECT_EQ(factor_cases, 8);
}

// Degenerate problems with exact integer constraint data on which rounding
// in the iterate can lead the algorithm astray.
TEST(QpsolvCasesTest, RegressionCases) {
  const std::vector<StoredCase> cases = load_cases("regressions.txt");
  ASSERT_EQ(cases.size(), 2u);
  for (const StoredCase& c : cases) {
    check_case(c, /*factor=*/false);
    check_case(c, /*factor=*/true);
  }
}

}  // namespace
}  // namespace helixor

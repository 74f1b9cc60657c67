// The classic constrained test problems of tests/data/nlp/problems.md: the
// start points, bounds and known optima are read from that file, the
// functions are written out here by name, once, over a scalar type that is
// either a double or a number carrying its gradient (exact derivatives for
// the runs with supplied gradients).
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

// Sizes every padded point and the gradient array in Dual, so a problem's n may not exceed it.
// hs113 already reads x[9] and writes g[7], which uses both limits in full; a larger problem needs
// these raised first.
inline constexpr int kMaxVariables = 10;
inline constexpr int kMaxConstraints = 8;

// A value and its gradient with respect to the problem's variables.
struct Dual {
  double v = 0.0;
  // Zero by default, so a plain constant has no gradient and a variable gets one only when its own
  // entry is seeded with 1.
  std::array<double, kMaxVariables> d{};
  Dual() = default;
  // The conversion is implicit because the operators below take Dual on both sides: 2.0 * X1
  // becomes Dual(2.0) * X1, and the zero gradient of the constant drops out of the product rule.
  Dual(double value) : v(value) {}  // NOLINT: constants mix with variables
};
// The left operand is taken by value and doubles as the result, so the caller's number is
// unchanged.
inline Dual operator+(Dual a, const Dual& b) {
  a.v += b.v;
  for (int i = 0; i < kMaxVariables; ++i) a.d[i] += b.d[i];
  return a;
}
inline Dual operator-(Dual a, const Dual& b) {
  a.v -= b.v;
  for (int i = 0; i < kMaxVariables; ++i) a.d[i] -= b.d[i];
  return a;
}
inline Dual operator-(Dual a) {
  a.v = -a.v;
  for (double& x : a.d) x = -x;
  return a;
}
// Product rule. With x = 3 seeded as d = 1, x * x gives v = 9 and d = 1 * 3 + 3 * 1 = 6, which is
// 2x.
inline Dual operator*(const Dual& a, const Dual& b) {
  Dual r(a.v * b.v);
  for (int i = 0; i < kMaxVariables; ++i) r.d[i] = a.d[i] * b.v + a.v * b.d[i];
  return r;
}
// f(a) with derivative f'(a).
inline Dual chain(const Dual& a, double value, double slope) {
  // Chain rule in one place: the caller supplies f(a) and f'(a) as plain numbers, and the slope
  // scales each partial derivative of a.
  Dual r(value);
  for (int i = 0; i < kMaxVariables; ++i) r.d[i] = slope * a.d[i];
  return r;
}
// Division is a times the reciprocal of b, whose slope is -1 / b^2. For a constant 6 over a
// variable at 2 this gives 6 * 0.5 = 3 with derivative 6 * -0.25 = -1.5. b.v must not be zero.
inline Dual operator/(const Dual& a, const Dual& b) {
  return a * chain(b, 1.0 / b.v, -1.0 / (b.v * b.v));
}
// Integer powers only, so a negative base is fine. The table uses exponents of 2 and above, for
// which the slope at a.v = 0 is 0; k = 0 there would multiply 0 by infinity and give NaN.
inline Dual pow(const Dual& a, int k) {
  return chain(a, std::pow(a.v, k), k * std::pow(a.v, k - 1));
}
// The slope is infinite at a.v = 0, and there even the zero partial derivatives turn into NaN.
inline Dual sqrt(const Dual& a) { return chain(a, std::sqrt(a.v), 0.5 / std::sqrt(a.v)); }
inline Dual exp(const Dual& a) { return chain(a, std::exp(a.v), std::exp(a.v)); }
inline Dual sin(const Dual& a) { return chain(a, std::sin(a.v), std::cos(a.v)); }
// Lets the problem bodies call pow unqualified for both scalar types: a double argument lands
// here, a Dual one in the overload above. The using declarations that follow do the same for exp,
// sin and sqrt.
inline double pow(double a, int k) { return std::pow(a, k); }
using std::exp;
using std::sin;
using std::sqrt;

// f and g(1..m) of every problem, over T = double or Dual; x holds
// kMaxVariables values (those past n are 0).
template <class T>
using ProblemFunctions = void (*)(const T* x, T& f, T* g);

// Opens a function template over T, so that one formula yields both the values and the exact
// derivatives. The X macros map 1-based variable names to the 0-based array; all of them are
// undefined again after the last problem so that they do not leak into including files.
#define HELIXOR_NLP(name) \
  template <class T>      \
  void name(const T* x, T& f, T* g)
#define X1 x[0]
#define X2 x[1]
#define X3 x[2]
#define X4 x[3]
#define X5 x[4]
#define X6 x[5]
#define X7 x[6]
#define X8 x[7]
#define X9 x[8]
#define X10 x[9]

// No constraint is written, so g is left as the caller set it; the cast to void merely marks the
// parameter as used.
HELIXOR_NLP(t01) {
  f = 100.0 * pow(X2 - X1 * X1, 2) + pow(1.0 - X1, 2);
  (void)g;
}
HELIXOR_NLP(t02) {
  f = pow(X1 + 1.0, 3) / 3.0 + X2;
  (void)g;
}
// The factor 10 magnifies the distance from the curve x2 = x1^2: a point 1e-7 off it already has
// |g| = 1e-6.
HELIXOR_NLP(t03) {
  f = pow(1.0 - X1, 2);
  g[0] = 10.0 * (X2 - X1 * X1);
}
HELIXOR_NLP(t04) {
  f = X1 - X2;
  g[0] = -3.0 * X1 * X1 + 2.0 * X1 * X2 - X2 * X2 + 1.0;
}
HELIXOR_NLP(t05) {
  f = pow(X1 - 2.0, 2) + pow(X2 - 1.0, 2);
  g[0] = X1 - 2.0 * X2 + 1.0;
  g[1] = -X1 * X1 / 4.0 - X2 * X2 + 1.0;
}
HELIXOR_NLP(t06) {
  // Kept as a double rather than a T: it does not depend on x and so carries no gradient.
  const double r3 = std::sqrt(3.0);
  f = (pow(X1 - 3.0, 2) - 9.0) * pow(X2, 3) / (27.0 * r3);
  g[0] = X1 / r3 - X2;
  // This and the next constraint are the two sides of one range, 0 <= x1 + r3 * x2 <= 6.
  g[1] = X1 + r3 * X2;
  g[2] = 6.0 - X1 - r3 * X2;
}
HELIXOR_NLP(t07) {
  f = pow(X1 + X2, 2) + pow(X2 + X3, 2);
  g[0] = X1 + 2.0 * X2 + 3.0 * X3 - 1.0;
}
HELIXOR_NLP(t08) {
  f = 9.0 - 8.0 * X1 - 6.0 * X2 - 4.0 * X3 + 2.0 * X1 * X1 + 2.0 * X2 * X2 + X3 * X3 +
      2.0 * X1 * X2 + 2.0 * X1 * X3;
  g[0] = 3.0 - X1 - X2 - 2.0 * X3;
}
HELIXOR_NLP(t09) {
  f = X1 * X1 + X2 * X2 + 2.0 * X3 * X3 + X4 * X4 - 5.0 * X1 - 5.0 * X2 - 21.0 * X3 + 7.0 * X4;
  g[0] = 8.0 - X1 * X1 - X2 * X2 - X3 * X3 - X4 * X4 - X1 + X2 - X3 + X4;
  g[1] = 10.0 - X1 * X1 - 2.0 * X2 * X2 - X3 * X3 - 2.0 * X4 * X4 + X1 + X4;
  g[2] = 5.0 - 2.0 * X1 * X1 - X2 * X2 - X3 * X3 - 2.0 * X1 + X2 + X4;
}
HELIXOR_NLP(t10) {
  f = pow(X1 - X2, 2) + pow(X3 - 1.0, 2) + pow(X4 - 1.0, 4) + pow(X5 - 1.0, 6);
  g[0] = X1 * X1 * X4 + sin(X4 - X5) - 1.0;
  g[1] = X2 + pow(X3, 4) * X4 * X4 - 2.0;
}
HELIXOR_NLP(t11) {
  f = pow(X1 - X2, 2) + pow(X1 + X2 - 10.0, 2) / 9.0 + pow(X3 - 5.0, 2);
  g[0] = 48.0 - X1 * X1 - X2 * X2 - X3 * X3;
}
HELIXOR_NLP(t12) {
  f = X1 * X4 * (X1 + X2 + X3) + X3;
  g[0] = X1 * X1 + X2 * X2 + X3 * X3 + X4 * X4 - 40.0;
  g[1] = X1 * X2 * X3 * X4 - 25.0;
}
HELIXOR_NLP(t13) {
  // A constant objective: its gradient is zero everywhere, so the constraints alone decide which
  // points are acceptable.
  f = -1.0 + 0.0 * X1;
  g[0] = X1 * X1 + X2 * X2 - 25.0;
  g[1] = X1 * X2 - 9.0;
}
HELIXOR_NLP(t14) {
  f = pow(X1 - X2, 2) + pow(X2 - X3, 4);
  g[0] = (1.0 + X2 * X2) * X1 + pow(X3, 4) - 3.0;
}
HELIXOR_NLP(t15) {
  f = 5.3578547 * X3 * X3 + 0.8356891 * X1 * X5 + 37.293239 * X1 - 40792.141;
  // Each of a, b and c is bounded on both sides, and each range becomes two one-sided constraints:
  // 0 <= a <= 92, 90 <= b <= 110 and 20 <= c <= 25. With a = 91 the first pair is 91 and 1, both
  // satisfied.
  const T a = 85.334407 + 0.0056858 * X2 * X5 + 0.0006262 * X1 * X4 - 0.0022053 * X3 * X5;
  const T b = 80.51249 + 0.0071317 * X2 * X5 + 0.0029955 * X1 * X2 + 0.0021813 * X3 * X3;
  const T c = 9.300961 + 0.0047026 * X3 * X5 + 0.0012547 * X1 * X3 + 0.0019085 * X3 * X4;
  g[0] = a;
  g[1] = 92.0 - a;
  g[2] = b - 90.0;
  g[3] = 110.0 - b;
  g[4] = c - 20.0;
  g[5] = 25.0 - c;
}
HELIXOR_NLP(t16) {
  f = X1 + X2 + X3;
  // The constraints differ widely in size: at x = 0 the first three are 1, while the last is
  // -1250000.
  g[0] = 1.0 - 0.0025 * (X4 + X6);
  g[1] = 1.0 - 0.0025 * (X5 + X7 - X4);
  g[2] = 1.0 - 0.01 * (X8 - X5);
  g[3] = X1 * X6 - 833.33252 * X4 - 100.0 * X1 + 83333.333;
  g[4] = X2 * X7 - 1250.0 * X5 - X2 * X4 + 1250.0 * X4;
  g[5] = X3 * X8 - 1250000.0 - X3 * X5 + 2500.0 * X5;
}
HELIXOR_NLP(hs12) {
  f = 0.5 * X1 * X1 + X2 * X2 - X1 * X2 - 7.0 * X1 - 7.0 * X2;
  g[0] = 25.0 - 4.0 * X1 * X1 - X2 * X2;
}
HELIXOR_NLP(hs21) {
  f = 0.01 * X1 * X1 + X2 * X2 - 100.0;
  g[0] = 10.0 * X1 - X2 - 10.0;
}
HELIXOR_NLP(hs22) {
  f = pow(X1 - 2.0, 2) + pow(X2 - 1.0, 2);
  g[0] = 2.0 - X1 - X2;
  g[1] = X2 - X1 * X1;
}
HELIXOR_NLP(hs23) {
  f = X1 * X1 + X2 * X2;
  g[0] = X1 + X2 - 1.0;
  g[1] = X1 * X1 + X2 * X2 - 1.0;
  g[2] = 9.0 * X1 * X1 + X2 * X2 - 9.0;
  g[3] = X1 * X1 - X2;
  g[4] = X2 * X2 - X1;
}
HELIXOR_NLP(hs29) {
  f = -X1 * X2 * X3;
  g[0] = 48.0 - X1 * X1 - 2.0 * X2 * X2 - 4.0 * X3 * X3;
}
HELIXOR_NLP(hs32) {
  f = pow(X1 + 3.0 * X2 + X3, 2) + 4.0 * pow(X1 - X2, 2);
  g[0] = 1.0 - X1 - X2 - X3;
  g[1] = 6.0 * X2 + 4.0 * X3 - pow(X1, 3) - 3.0;
}
HELIXOR_NLP(hs34) {
  f = -X1;
  // Nested exponentials: x2 must reach exp(x1) and x3 must reach exp(x2), so a modest rise in x1
  // demands a very large x3. hs66 uses the same pair under another objective.
  g[0] = X2 - exp(X1);
  g[1] = X3 - exp(X2);
}
HELIXOR_NLP(hs36) {
  f = -X1 * X2 * X3;
  g[0] = 72.0 - X1 - 2.0 * X2 - 2.0 * X3;
}
HELIXOR_NLP(hs37) {
  f = -X1 * X2 * X3;
  g[0] = 72.0 - X1 - 2.0 * X2 - 2.0 * X3;
  // Together with g[0] this keeps x1 + 2 x2 + 2 x3 between 0 and 72; hs36 has the upper side
  // alone.
  g[1] = X1 + 2.0 * X2 + 2.0 * X3;
}
HELIXOR_NLP(hs38) {
  f = 100.0 * pow(X2 - X1 * X1, 2) + pow(1.0 - X1, 2) + 90.0 * pow(X4 - X3 * X3, 2) +
      pow(1.0 - X3, 2) + 10.1 * (pow(X2 - 1.0, 2) + pow(X4 - 1.0, 2)) +
      19.8 * (X2 - 1.0) * (X4 - 1.0);
  (void)g;
}
HELIXOR_NLP(hs39) {
  f = -X1;
  // Where both constraints are zero, x3^2 = x2 - x1^3 and x4^2 = x1^2 - x2, so x3 and x4 act as
  // squared slacks and their sign does not matter.
  g[0] = X2 - pow(X1, 3) - X3 * X3;
  g[1] = X1 * X1 - X2 - X4 * X4;
}
HELIXOR_NLP(hs40) {
  f = -X1 * X2 * X3 * X4;
  g[0] = pow(X1, 3) + X2 * X2 - 1.0;
  g[1] = X1 * X1 * X4 - X3;
  g[2] = X4 * X4 - X2;
}
HELIXOR_NLP(hs42) {
  f = pow(X1 - 1.0, 2) + pow(X2 - 2.0, 2) + pow(X3 - 3.0, 2) + pow(X4 - 4.0, 2);
  g[0] = X1 - 2.0;
  g[1] = X3 * X3 + X4 * X4 - 2.0;
}
HELIXOR_NLP(hs47) {
  // The cubic term can be negative, unlike the even powers beside it, so f is not bounded below by
  // zero.
  f = pow(X1 - X2, 2) + pow(X2 - X3, 3) + pow(X3 - X4, 4) + pow(X4 - X5, 4);
  g[0] = X1 + X2 * X2 + pow(X3, 3) - 3.0;
  g[1] = X2 - X3 * X3 + X4 - 1.0;
  g[2] = X1 * X5 - 1.0;
}
HELIXOR_NLP(hs48) {
  f = pow(X1 - 1.0, 2) + pow(X2 - X3, 2) + pow(X4 - X5, 2);
  g[0] = X1 + X2 + X3 + X4 + X5 - 5.0;
  g[1] = X3 - 2.0 * (X4 + X5) + 3.0;
}
HELIXOR_NLP(hs49) {
  // The fourth and sixth powers have no curvature at x4 = 1 and x5 = 1, which makes f very flat
  // there.
  f = pow(X1 - X2, 2) + pow(X3 - 1.0, 2) + pow(X4 - 1.0, 4) + pow(X5 - 1.0, 6);
  g[0] = X1 + X2 + X3 + 4.0 * X4 - 7.0;
  g[1] = X3 + 5.0 * X5 - 6.0;
}
HELIXOR_NLP(hs50) {
  f = pow(X1 - X2, 2) + pow(X2 - X3, 2) + pow(X3 - X4, 4) + pow(X4 - X5, 2);
  g[0] = X1 + 2.0 * X2 + 3.0 * X3 - 6.0;
  g[1] = X2 + 2.0 * X3 + 3.0 * X4 - 6.0;
  g[2] = X3 + 2.0 * X4 + 3.0 * X5 - 6.0;
}
HELIXOR_NLP(hs51) {
  f = pow(X1 - X2, 2) + pow(X2 + X3 - 2.0, 2) + pow(X4 - 1.0, 2) + pow(X5 - 1.0, 2);
  g[0] = X1 + 3.0 * X2 - 4.0;
  g[1] = X3 + X4 - 2.0 * X5;
  g[2] = X2 - X5;
}
HELIXOR_NLP(hs52) {
  // Differs from hs53 in the 4.0 * X1 of the first term; the constraint formulas are the same.
  f = pow(4.0 * X1 - X2, 2) + pow(X2 + X3 - 2.0, 2) + pow(X4 - 1.0, 2) + pow(X5 - 1.0, 2);
  g[0] = X1 + 3.0 * X2;
  g[1] = X3 + X4 - 2.0 * X5;
  g[2] = X2 - X5;
}
HELIXOR_NLP(hs53) {
  f = pow(X1 - X2, 2) + pow(X2 + X3 - 2.0, 2) + pow(X4 - 1.0, 2) + pow(X5 - 1.0, 2);
  g[0] = X1 + 3.0 * X2;
  g[1] = X3 + X4 - 2.0 * X5;
  g[2] = X2 - X5;
}
HELIXOR_NLP(hs60) {
  f = pow(X1 - 1.0, 2) + pow(X1 - X2, 2) + pow(X2 - X3, 4);
  // The constant is computed with std::sqrt on a double, so it adds nothing to the gradient.
  g[0] = X1 * (1.0 + X2 * X2) + pow(X3, 4) - 4.0 - 3.0 * std::sqrt(2.0);
}
HELIXOR_NLP(hs66) {
  f = 0.2 * X3 - 0.8 * X1;
  g[0] = X2 - exp(X1);
  g[1] = X3 - exp(X2);
}
HELIXOR_NLP(hs76) {
  f = X1 * X1 + 0.5 * X2 * X2 + X3 * X3 + 0.5 * X4 * X4 - X1 * X3 + X3 * X4 - X1 - 3.0 * X2 + X3 -
      X4;
  g[0] = 5.0 - X1 - 2.0 * X2 - X3 - X4;
  g[1] = 4.0 - 3.0 * X1 - X2 - 2.0 * X3 + X4;
  g[2] = X2 + 4.0 * X3 - 1.5;
}
HELIXOR_NLP(hs79) {
  const double r2 = std::sqrt(2.0);
  f = pow(X1 - 1.0, 2) + pow(X1 - X2, 2) + pow(X2 - X3, 2) + pow(X3 - X4, 4) + pow(X4 - X5, 4);
  g[0] = X1 + X2 * X2 + pow(X3, 3) - 2.0 - 3.0 * r2;
  g[1] = X2 - X3 * X3 + X4 + 2.0 - 2.0 * r2;
  g[2] = X1 * X5 - 2.0;
}
HELIXOR_NLP(hs80) {
  f = exp(X1 * X2 * X3 * X4 * X5);
  g[0] = X1 * X1 + X2 * X2 + X3 * X3 + X4 * X4 + X5 * X5 - 10.0;
  g[1] = X2 * X3 - 5.0 * X4 * X5;
  g[2] = pow(X1, 3) + pow(X2, 3) + 1.0;
}
HELIXOR_NLP(hs100) {
  f = pow(X1 - 10.0, 2) + 5.0 * pow(X2 - 12.0, 2) + pow(X3, 4) + 3.0 * pow(X4 - 11.0, 2) +
      10.0 * pow(X5, 6) + 7.0 * X6 * X6 + pow(X7, 4) - 4.0 * X6 * X7 - 10.0 * X6 - 8.0 * X7;
  g[0] = 127.0 - 2.0 * X1 * X1 - 3.0 * pow(X2, 4) - X3 - 4.0 * X4 * X4 - 5.0 * X5;
  g[1] = 282.0 - 7.0 * X1 - 3.0 * X2 - 10.0 * X3 * X3 - X4 + X5;
  g[2] = 196.0 - 23.0 * X1 - X2 * X2 - 6.0 * X6 * X6 + 8.0 * X7;
  g[3] = -4.0 * X1 * X1 - X2 * X2 + 3.0 * X1 * X2 - 2.0 * X3 * X3 - 5.0 * X6 + 11.0 * X7;
}
HELIXOR_NLP(hs113) {
  f = X1 * X1 + X2 * X2 + X1 * X2 - 14.0 * X1 - 16.0 * X2 + pow(X3 - 10.0, 2) +
      4.0 * pow(X4 - 5.0, 2) + pow(X5 - 3.0, 2) + 2.0 * pow(X6 - 1.0, 2) + 5.0 * X7 * X7 +
      7.0 * pow(X8 - 11.0, 2) + 2.0 * pow(X9 - 10.0, 2) + pow(X10 - 7.0, 2) + 45.0;
  g[0] = 105.0 - 4.0 * X1 - 5.0 * X2 + 3.0 * X7 - 9.0 * X8;
  g[1] = -10.0 * X1 + 8.0 * X2 + 17.0 * X7 - 2.0 * X8;
  g[2] = 8.0 * X1 - 2.0 * X2 - 5.0 * X9 + 2.0 * X10 + 12.0;
  g[3] = -3.0 * pow(X1 - 2.0, 2) - 4.0 * pow(X2 - 3.0, 2) - 2.0 * X3 * X3 + 7.0 * X4 + 120.0;
  g[4] = -5.0 * X1 * X1 - 8.0 * X2 - pow(X3 - 6.0, 2) + 2.0 * X4 + 40.0;
  g[5] = -X1 * X1 - 2.0 * pow(X2 - 2.0, 2) + 2.0 * X1 * X2 - 14.0 * X5 + 6.0 * X6;
  g[6] = -0.5 * pow(X1 - 8.0, 2) - 2.0 * pow(X2 - 4.0, 2) - 3.0 * X5 * X5 + X6 + 30.0;
  g[7] = 3.0 * X1 - 6.0 * X2 - 12.0 * pow(X9 - 8.0, 2) + 7.0 * X10;
}

#undef HELIXOR_NLP
#undef X1
#undef X2
#undef X3
#undef X4
#undef X5
#undef X6
#undef X7
#undef X8
#undef X9
#undef X10

// Both pointers come from the same template, so a formula edited once changes values and
// derivatives together.
struct ProblemEntry {
  const char* name;
  ProblemFunctions<double> values;
  ProblemFunctions<Dual> derivatives;
};
#define HELIXOR_ENTRY(label, fn) \
  { label, &fn<double>, &fn<Dual> }
// The labels must match the names in the data file's headings exactly, including case. A problem
// added to the file needs a row here as well, or its functions pointer stays null.
inline constexpr ProblemEntry kProblemFunctions[] = {
    HELIXOR_ENTRY("T01", t01),     HELIXOR_ENTRY("T02", t02),   HELIXOR_ENTRY("T03", t03),
    HELIXOR_ENTRY("T04", t04),     HELIXOR_ENTRY("T05", t05),   HELIXOR_ENTRY("T06", t06),
    HELIXOR_ENTRY("T07", t07),     HELIXOR_ENTRY("T08", t08),   HELIXOR_ENTRY("T09", t09),
    HELIXOR_ENTRY("T10", t10),     HELIXOR_ENTRY("T11", t11),   HELIXOR_ENTRY("T12", t12),
    HELIXOR_ENTRY("T13", t13),     HELIXOR_ENTRY("T14", t14),   HELIXOR_ENTRY("T15", t15),
    HELIXOR_ENTRY("T16", t16),     HELIXOR_ENTRY("HS12", hs12), HELIXOR_ENTRY("HS21", hs21),
    HELIXOR_ENTRY("HS22", hs22),   HELIXOR_ENTRY("HS23", hs23), HELIXOR_ENTRY("HS29", hs29),
    HELIXOR_ENTRY("HS32", hs32),   HELIXOR_ENTRY("HS34", hs34), HELIXOR_ENTRY("HS36", hs36),
    HELIXOR_ENTRY("HS37", hs37),   HELIXOR_ENTRY("HS38", hs38), HELIXOR_ENTRY("HS39", hs39),
    HELIXOR_ENTRY("HS40", hs40),   HELIXOR_ENTRY("HS42", hs42), HELIXOR_ENTRY("HS47", hs47),
    HELIXOR_ENTRY("HS48", hs48),   HELIXOR_ENTRY("HS49", hs49), HELIXOR_ENTRY("HS50", hs50),
    HELIXOR_ENTRY("HS51", hs51),   HELIXOR_ENTRY("HS52", hs52), HELIXOR_ENTRY("HS53", hs53),
    HELIXOR_ENTRY("HS60", hs60),   HELIXOR_ENTRY("HS66", hs66), HELIXOR_ENTRY("HS76", hs76),
    HELIXOR_ENTRY("HS79", hs79),   HELIXOR_ENTRY("HS80", hs80), HELIXOR_ENTRY("HS100", hs100),
    HELIXOR_ENTRY("HS113", hs113),
};
#undef HELIXOR_ENTRY

// Linear search; an unknown name gives nullptr. The pointer refers to the constant table itself,
// so it stays valid for the whole run.
inline const ProblemEntry* find_functions(const std::string& name) {
  for (const ProblemEntry& e : kProblemFunctions) {
    if (name == e.name) return &e;
  }
  return nullptr;
}

struct NlpTestProblem {
  std::string name;
  // The first nec of the m constraints are equalities g = 0; the remaining ones are inequalities g
  // >= 0.
  int n = 0, m = 0, nec = 0;
  // Each must hold n values: violation() and the solver runs index them by variable without
  // checking the length.
  std::vector<double> xl, xu, x0, x_star;
  double f_star = 0.0;
  const ProblemEntry* functions = nullptr;
};

// f and g_j (j = 1..m) of a problem at x (n values).
inline double objective(const NlpTestProblem& p, const double* x) {
  // The functions may read any of the kMaxVariables entries, so the n given values are copied in
  // front of zeros. This needs p.n within that size and a non-null p.functions.
  std::array<double, kMaxVariables> point{};
  std::copy_n(x, p.n, point.begin());
  double f = 0.0;
  std::array<double, kMaxConstraints> g{};
  p.functions->values(point.data(), f, g.data());
  return f;
}
// j counts from 1. Each call evaluates the whole problem and keeps one entry, so violation() costs
// m evaluations per point.
inline double constraint(const NlpTestProblem& p, int j, const double* x) {
  std::array<double, kMaxVariables> point{};
  std::copy_n(x, p.n, point.begin());
  double f = 0.0;
  std::array<double, kMaxConstraints> g{};
  p.functions->values(point.data(), f, g.data());
  return g[static_cast<std::size_t>(j - 1)];
}

// Largest violation of the constraints and bounds at x.
inline double violation(const NlpTestProblem& p, const double* x) {
  double worst = 0.0;
  for (int j = 1; j <= p.m; ++j) {
    const double g = constraint(p, j, x);
    // An equality is violated by its distance from zero, an inequality only by its negative part:
    // g = 0.3 counts 0.3 for the former and 0 for the latter, while g = -0.2 counts 0.2 for both.
    worst = std::max(worst, j <= p.nec ? std::fabs(g) : std::max(0.0, -g));
  }
  // Inside the bounds both differences are negative or zero and lose against worst, which starts
  // at 0. x = 3.5 with an upper bound of 3 counts 0.5.
  for (int i = 0; i < p.n; ++i) worst = std::max({worst, p.xl[i] - x[i], x[i] - p.xu[i]});
  return worst;
}

inline std::vector<double> parse_list(const std::string& text) {
  std::vector<double> values;
  // Takes the text between the brackets. If '[' is absent, npos + 1 wraps to 0 and the text is
  // read from its beginning; "[]" gives an empty list.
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
  // A file that cannot be opened yields an empty list rather than an error, so callers have to
  // check the number of problems.
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("## ", 0) == 0) {
      NlpTestProblem p;
      // The name runs from column 3 to the next space: in "## T03 (n = ..." that space is at 6, so
      // 3 characters are taken.
      p.name = line.substr(3, line.find(' ', 3) - 3);
      p.functions = find_functions(p.name);
      // Reads the sizes from the first '(' of the heading on. A field that does not match keeps
      // its initial 0.
      std::sscanf(line.c_str() + line.find('('), "(n = %d, m = %d, NEC = %d)", &p.n, &p.m, &p.nec);
      problems.push_back(p);
      continue;
    }
    // Skips text before the first heading and lines that are not list items.
    if (problems.empty() || line.rfind("- ", 0) != 0) continue;
    // Taken afresh for each line, because push_back may move the stored problems.
    NlpTestProblem& p = problems.back();
    // Everything after the first '='; stod skips the blank that follows it.
    const std::string value = line.substr(line.find('=') + 1);
    if (line.rfind("- xl =", 0) == 0) p.xl = parse_list(value);
    if (line.rfind("- xu =", 0) == 0) p.xu = parse_list(value);
    if (line.rfind("- x0 =", 0) == 0) p.x0 = parse_list(value);
    if (line.rfind("- x* =", 0) == 0) p.x_star = parse_list(value);
    if (line.rfind("- f* =", 0) == 0) p.f_star = std::stod(value);
  }
  return problems;
}

// The problem as the optimiser sees it, counting evaluations. With supplied
// gradients they are exact (carried through the functions by Dual).
class NlpTestCallback : public NlpProblem {
 public:
  NlpTestCallback(const NlpTestProblem& p, bool supplied) : p_(p), supplied_(supplied) {}

  void evaluate(int& M, int& NEC, int& N, double& F, std::span<double> G, std::span<const double> X,
                std::span<const bool> ACTIVE) override {
    // The sizes are outputs: the solver learns them from this call.
    M = p_.m;
    NEC = p_.nec;
    N = p_.n;
    // X may be longer than n, so exactly n values are copied and the rest stay zero, as in
    // objective().
    std::array<double, kMaxVariables> x{};
    std::copy_n(X.begin(), p_.n, x.begin());
    std::array<double, kMaxConstraints> g{};
    p_.functions->values(x.data(), F, g.data());
    for (int j = 1; j <= p_.m; ++j) {
      // An inactive constraint keeps whatever G already held, although its value has been computed
      // here.
      if (ACTIVE[j - 1]) G[j - 1] = g[static_cast<std::size_t>(j - 1)];
    }
    ++evaluations;
  }
  bool supplies_gradients() const override { return supplied_; }
  void gradients(int M, int /*NEC*/, int MMAX, int N, std::span<const double> X,
                 std::span<double> DF, std::span<double> DG,
                 std::span<const bool> ACTIVE) override {
    std::array<Dual, kMaxVariables> x{};
    for (int i = 0; i < N; ++i) {
      x[i].v = X[i];
      // Seeds variable i with derivative 1 with respect to itself, so that d[i] of each result is
      // its partial derivative by x[i].
      x[i].d[i] = 1.0;
    }
    Dual f;
    std::array<Dual, kMaxConstraints> g{};
    p_.functions->derivatives(x.data(), f, g.data());
    for (int i = 0; i < N; ++i) {
      DF[i] = f.d[i];
      for (int j = 1; j <= M; ++j) {
        // DG is stored by columns, one per variable, with a stride of MMAX rather than M: with
        // MMAX = 8, the third constraint by the second variable is at 1 * 8 + 2 = 10.
        if (ACTIVE[j - 1]) DG[i * MMAX + (j - 1)] = g[static_cast<std::size_t>(j - 1)].d[i];
      }
    }
    ++gradient_calls;
  }

  int evaluations = 0;
  int gradient_calls = 0;

 private:
  // A reference, so the problem must outlive the callback.
  const NlpTestProblem& p_;
  bool supplied_;
};

}  // namespace helixor::testing

#endif  // HELIXOR_TESTS_OPTIMISER_NLP_TEST_PROBLEMS_H_

#include "numerics/root_finder.h"

#include <cmath>
#include <string>

#include "support/fields.h"
#include "support/routing.h"

namespace helixor {
namespace {

// The working values of one call. They start from the caller's memory so that
// values a call does not reach are printed as the previous call left them,
// and go back into it on every return.
struct Search {
  double a, fa, b, fb, c, fc, d, e, tol1, xm;
  int iter;

  explicit Search(const ZbrentMemory& m)
      : a(m.a),
        fa(m.fa),
        b(m.b),
        fb(m.fb),
        c(m.c),
        fc(m.fc),
        d(m.d),
        e(m.e),
        tol1(m.tol1),
        xm(m.xm),
        iter(m.iter) {}

  void save(ZbrentMemory& m) const { m = ZbrentMemory{a, fa, b, fb, c, fc, d, e, tol1, xm, iter}; }
};

void print_out_of_order(const PrintUnits& out, std::string_view name) {
  const std::string lines[] = {"", Line(" ").a(name).a(" ZBRENT LIMITS OUT OF ORDER").str()};
  out.route(RouteOrder::kConsoleFirst).lines(lines);
}

void print_no_solution(const PrintUnits& out, std::string_view name, double x1, double x2,
                       double fa, double fb) {
  const std::string lines[] = {
      Line("0")
          .a(name)
          .a(" HAS NO SOLUTION BETWEEN X1=")
          .e(x1, 12, 6)
          .a(" AND X2=")
          .e(x2, 12, 6)
          .str(),
      Line().x(10).a("  F(X1)=").e(fa, 12, 6).a("  F(X2)=").e(fb, 12, 6).str()};
  out.route().lines(lines);
}

void print_not_converged(const PrintUnits& out, std::string_view name, const Search& s, double x1,
                         double x2, double tol) {
  const std::string lines[] = {
      Line("0").a(name).a(" DID NOT CONVERGE: B,FB,FA,X1,X2,TOL,ITER").str(), Line()
                                                                                  .x(2)
                                                                                  .e(s.b, 13, 6)
                                                                                  .e(s.fb, 13, 6)
                                                                                  .e(s.fa, 13, 6)
                                                                                  .e(x1, 13, 6)
                                                                                  .e(x2, 13, 6)
                                                                                  .e(tol, 13, 6)
                                                                                  .i(s.iter, 13)
                                                                                  .str()};
  out.route().lines(lines);
}

// Outcome of the search for a bracket.
enum class Start {
  kBracketed,  // fa and fb differ in sign (or one is zero): go on to Brent
  kNoSolution,
};

// From the two limits: the bracket is the interval itself.
Start start_from_limits(Search& s, double x1, double x2, ScalarFunctionRef f) {
  s.a = x1;
  s.b = x2;
  s.fa = f(s.a);
  s.fb = f(s.b);
  if (s.fa * s.fb > 0.0) {
    // Return the better limit, evaluated last so that the model is there.
    if (std::fabs(s.fa) < std::fabs(s.fb)) {
      s.b = s.a;
      s.fa = f(s.b);
    }
    return Start::kNoSolution;
  }
  return Start::kBracketed;
}

// From the caller's point: doubled Newton steps with the running secant
// slope, clamped to the limits, until the function changes sign.
Start start_from_slope(Search& s, double& slope, double x1, double x2, ScalarFunctionRef f) {
  s.fb = f(s.b);
  for (int step = 0;; ++step) {
    s.a = s.b;
    s.fa = s.fb;
    if (step == kZbrentMaxSlopeSteps) return Start::kNoSolution;
    s.b = s.b - 2.0 * s.fb / slope;
    if (s.b < x1) s.b = x1;
    if (s.b > x2) s.b = x2;
    // A step that came to nothing (clamped to the same limit twice, or a
    // zero function value) cannot find a sign change.
    if (s.b == s.a) return Start::kNoSolution;
    s.fb = f(s.b);
    slope = (s.fb - s.fa) / (s.b - s.a);
    if (s.fa * s.fb <= 0.0) return Start::kBracketed;
  }
}

// Brent's method on the bracket [a, b] (Brent 1973, in the form of Numerical
// Recipes' zbrent): inverse quadratic interpolation or a secant step when it
// stays well inside the bracket and shrinks fast enough, bisection otherwise.
bool brent(Search& s, double& slope, double tol, ScalarFunctionRef f) {
  s.fc = s.fb;
  s.iter = 1;
  for (int pass = 1; pass <= kZbrentMaxPasses; ++pass) {
    if (s.fb * s.fc > 0.0) {
      // b and c on the same side: the bracket is a, b again.
      s.c = s.a;
      s.fc = s.fa;
      s.d = s.b - s.a;
      s.e = s.d;
    }
    if (std::fabs(s.fc) < std::fabs(s.fb)) {
      // Keep the better end in b.
      s.a = s.b;
      s.b = s.c;
      s.c = s.a;
      s.fa = s.fb;
      s.fb = s.fc;
      s.fc = s.fa;
    }
    s.tol1 = 2.0 * kMachinePrecision * std::fabs(s.b) + 0.5 * tol;
    s.xm = 0.5 * (s.c - s.b);
    if (std::fabs(s.xm) <= s.tol1 || s.fb == 0.0) {
      // The secant slope through the last two points; a zero step (possible
      // only with tol1 = 0 at b = 0) leaves the caller's slope as it was
      // instead of handing back 0/0.
      if (s.b != s.a) slope = (s.fb - s.fa) / (s.b - s.a);
      return true;
    }
    if (std::fabs(s.e) >= s.tol1 && std::fabs(s.fa) > std::fabs(s.fb)) {
      const double sr = s.fb / s.fa;
      double p;
      double q;
      if (s.a == s.c) {
        // Secant step.
        p = 2.0 * s.xm * sr;
        q = 1.0 - sr;
      } else {
        // Inverse quadratic interpolation through a, b, c.
        q = s.fa / s.fc;
        const double r = s.fb / s.fc;
        p = sr * (2.0 * s.xm * q * (q - r) - (s.b - s.a) * (r - 1.0));
        q = (q - 1.0) * (r - 1.0) * (sr - 1.0);
      }
      if (p > 0.0) q = -q;
      p = std::fabs(p);
      const double min1 = 3.0 * s.xm * q - std::fabs(s.tol1 * q);
      const double min2 = std::fabs(s.e * q);
      if (2.0 * p < (min1 < min2 ? min1 : min2)) {
        s.e = s.d;
        s.d = p / q;
      } else {
        s.d = s.xm;
        s.e = s.d;
      }
    } else {
      s.d = s.xm;
      s.e = s.d;
    }
    s.a = s.b;
    s.fa = s.fb;
    if (std::fabs(s.d) > s.tol1) {
      s.b = s.b + s.d;
    } else {
      s.b = s.b + std::copysign(s.tol1, s.xm);
    }
    s.fb = f(s.b);
    s.iter = s.iter + 1;
  }
  return false;
}

}  // namespace

ZbrentStatus ZBRENT(double& b, double& slope, double x1, double x2, double tol, ScalarFunctionRef f,
                    std::string_view name, ZbrentMemory& memory, const PrintUnits& out) {
  Search s(memory);
  const bool print = out.PRFLAG != 0;
  if (!(x2 > x1)) {
    s.b = b;
    if (print) {
      print_out_of_order(out, name);
      print_not_converged(out, name, s, x1, x2, tol);
    }
    s.save(memory);
    return ZbrentStatus::kLimitsOutOfOrder;
  }

  s.b = b;
  const Start start =
      slope == 0.0 ? start_from_limits(s, x1, x2, f) : start_from_slope(s, slope, x1, x2, f);
  if (start == Start::kNoSolution) {
    b = s.b;
    if (print) {
      print_no_solution(out, name, x1, x2, s.fa, s.fb);
      print_not_converged(out, name, s, x1, x2, tol);
    }
    s.save(memory);
    return ZbrentStatus::kNoSolution;
  }

  const bool converged = brent(s, slope, tol, f);
  b = s.b;
  if (!converged && print) print_not_converged(out, name, s, x1, x2, tol);
  s.save(memory);
  return converged ? ZbrentStatus::kConverged : ZbrentStatus::kNoConvergence;
}

bool refine_bracketed_root(double a, double fa, double b, double fb, double tol,
                           ScalarFunctionRef f, double& root) {
  Search s(ZbrentMemory{});
  s.a = a;
  s.fa = fa;
  s.b = b;
  s.fb = fb;
  double slope = 0.0;  // the secant slope is not wanted
  const bool converged = brent(s, slope, tol, f);
  root = s.b;
  return converged;
}

}  // namespace helixor

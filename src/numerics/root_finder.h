// Root finder: a zero of a scalar function between two limits by Brent's
// method (inverse quadratic interpolation, secant steps and bisection), with
// an optional slope-guided search for a sign change that starts from the
// caller's current point, and a status result with printed diagnostics in
// place of a stop.
#ifndef HELIXOR_NUMERICS_ROOT_FINDER_H_
#define HELIXOR_NUMERICS_ROOT_FINDER_H_

#include <concepts>
#include <memory>
#include <string_view>
#include <type_traits>

#include "numerics/print_units.h"
#include "support/precision.h"

namespace helixor {

// Brent passes per call, one function evaluation each.
inline constexpr int kZbrentMaxPasses = 50;
// Steps of the slope-guided search for a sign change before it gives up.
inline constexpr int kZbrentMaxSlopeSteps = 200;

// A non-owning reference to a callable double(double). It allocates nothing;
// the referenced callable must outlive the reference (a lambda passed straight
// into ZBRENT lives until the call returns).
class ScalarFunctionRef {
 public:
  template <typename F>
  requires(!std::same_as<std::remove_cvref_t<F>, ScalarFunctionRef> &&
           std::is_invocable_r_v<double, F&, double>) ScalarFunctionRef(F&& f)
  noexcept  // NOLINT(google-explicit-constructor)
      : object_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
        call_([](void* object, double x) -> double {
          return (*static_cast<std::remove_reference_t<F>*>(object))(x);
        }) {}

  double operator()(double x) const { return call_(object_, x); }

 private:
  void* object_;
  double (*call_)(void*, double);
};

// The working values of the search. They outlive a call because the
// diagnostics of a call that fails before evaluating anything (limits out of
// order) print the fa, fb and iter left by the previous call. The caller owns
// one per function it solves for (or one shared, as it sees fit).
struct ZbrentMemory {
  double a = 0.0;     // previous point
  double fa = 0.0;    // its function value
  double b = 0.0;     // current best point
  double fb = 0.0;    // its function value
  double c = 0.0;     // other end of the bracket
  double fc = 0.0;    // its function value
  double d = 0.0;     // last step
  double e = 0.0;     // step before last
  double tol1 = 0.0;  // convergence tolerance of the last pass
  double xm = 0.0;    // half the bracket, from b towards c
  int iter = 0;       // passes of the Brent stage plus one
};

enum class ZbrentStatus {
  kConverged,         // b is the root within tol; slope is the last secant slope
  kLimitsOutOfOrder,  // x2 <= x1: nothing evaluated; b and slope unchanged
  kNoSolution,        // no sign change found: from the limits, b is the limit with
                      // the smaller |f| (evaluated last) and slope is unchanged;
                      // from the slope-guided search, b is the point where the
                      // search stopped and slope the last secant slope computed
  kNoConvergence,     // 50 passes without convergence: b is the last point
                      // evaluated, slope as at the start of the Brent stage
};

// Finds a zero of f in [x1, x2] to the absolute tolerance tol.
//
// slope == 0: the search starts from the two limits, which must bracket a
// sign change. slope != 0: a slope-guided search from the caller's b takes
// doubled Newton steps with the slope (updated to the secant slope of each
// step and stored back), clamped to the limits, until the sign changes; it
// gives up after kZbrentMaxSlopeSteps steps or when a step comes to nothing.
//
// Every outcome but kConverged prints diagnostics that name the function
// `name`, when out.PRFLAG is not 0, on out.IOUT and (when out.ICON > 0 and
// differs from out.IOUT) on out.ICON. Every evaluation of f leaves the
// caller's model at that argument; on success the last evaluation is at the
// returned b except when the final exchange of the bracket ends made the
// other end the best one.
ZbrentStatus ZBRENT(double& b, double& slope, double x1, double x2, double tol, ScalarFunctionRef f,
                    std::string_view name, ZbrentMemory& memory, const PrintUnits& out);

// Brent's stage of ZBRENT alone, for a caller that already holds a bracket
// [a, b] with its end values fa and fb (of opposite signs, or one of them 0)
// and needs no diagnostics: refines the zero to the absolute tolerance tol
// and returns true with the root in `root`; after kZbrentMaxPasses passes
// without convergence returns false with the last point evaluated. Nothing is
// evaluated at the ends again, and nothing is printed or kept.
bool refine_bracketed_root(double a, double fa, double b, double fb, double tol,
                           ScalarFunctionRef f, double& root);

}  // namespace helixor

#endif  // HELIXOR_NUMERICS_ROOT_FINDER_H_

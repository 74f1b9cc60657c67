#include "numerics/spline.h"

#include <string>

#include "support/fields.h"
#include "support/run_stop.h"

namespace helixor {
namespace {

// The message is free format: a leading blank, then the items.
[[noreturn]] void stop_on_zero_interval(Units& units, int icon, const char* routine) {
  const std::string message = Line(" *** ERROR IN ").a(routine).a(", H=0").str();
  stop_run(units, icon, [&](int unit) { units.write(unit, message); });
}

// The cubic of the interval klo, klo + 1 evaluated at xv; outside the
// interval a or b leaves [0, 1] and the same cubic is extrapolated.
// klo counts points from 1; the arrays are indexed from 0.
double interval_cubic(const double* xa, const double* ya, const double* y2a, int klo, double xv,
                      double h) {
  const int lo = klo - 1;
  const int hi = klo;
  const double a = (xa[hi] - xv) / h;
  const double b = (xv - xa[lo]) / h;
  return a * ya[lo] + b * ya[hi] +
         ((a * a * a - a) * y2a[lo] + (b * b * b - b) * y2a[hi]) * (h * h) / 6.0;
}

// HUNT for one table order. Point k is x[k - 1].
template <bool kAscending>
void hunt_in(const double* x, int n, double v, int& j) {
  // "v lies at or beyond point k in table order".
  const auto at_or_beyond = [x, v](int k) { return kAscending ? v >= x[k - 1] : v < x[k - 1]; };
  // The bisection's test for moving the lower end: v strictly beyond point k
  // in an ascending table, at or beyond it in a descending one, so that the
  // two orders break ties on a tabulated abscissa in opposite directions.
  const auto beyond = [x, v](int k) { return kAscending ? v > x[k - 1] : v <= x[k - 1]; };

  int jhi;
  if (j <= 0 || j > n) {
    j = 0;
    jhi = n + 1;
  } else {
    int inc = 1;
    if (at_or_beyond(j)) {
      // Hunt upwards with doubling steps until v lies before point jhi.
      for (;;) {
        jhi = j + inc;
        if (jhi > n) {
          jhi = n + 1;
          break;
        }
        if (!at_or_beyond(jhi)) break;
        j = jhi;
        inc += inc;
      }
    } else {
      // Hunt downwards with doubling steps until v lies at or beyond point j.
      jhi = j;
      for (;;) {
        j = jhi - inc;
        if (j < 1) {
          j = 0;
          break;
        }
        if (at_or_beyond(j)) break;
        jhi = j;
        inc += inc;
      }
    }
  }

  // Bisection of the bracket j, jhi.
  while (jhi - j != 1) {
    const int jm = (jhi + j) / 2;
    if (beyond(jm)) {
      j = jm;
    } else {
      jhi = jm;
    }
  }
}

}  // namespace

SplineResult SPLINE(const double* x, const double* y, int n, double yp1, double ypn, double* y2,
                    Units& units, int icon) {
  if (n > kSplineMaxPoints) {
    // The working storage holds kSplineMaxPoints values: the table is
    // rejected rather than solved past it, and y2 keeps what it held.
    units.write(
        icon,
        Line(" ** ERROR..SPLINE..N=").free_i(n).a(".GT.NMAX=").free_i(kSplineMaxPoints).str());
    return SplineResult::kTooManyPoints;
  }
  if (n < 2) {
    for (int i = 0; i < n; ++i) y2[i] = 0.0;
    return SplineResult::kTooFewPoints;
  }

  // Two equal neighbouring abscissae would fill every second derivative with
  // infinities and NaNs, and every later look-up with them: the table is as
  // meaningless as an interval of zero width met by a look-up.
  for (int i = 1; i < n; ++i) {
    if (x[i] == x[i - 1]) stop_on_zero_interval(units, icon, "SPLINE");
  }

  // Tridiagonal system for the second derivatives: forward elimination into
  // u, then back substitution. Indices below are 0-based (point i is [i-1]).
  double u[kSplineMaxPoints];
  if (yp1 > kNaturalEndThreshold) {
    y2[0] = 0.0;
    u[0] = 0.0;
  } else {
    y2[0] = -0.5;
    u[0] = (3.0 / (x[1] - x[0])) * ((y[1] - y[0]) / (x[1] - x[0]) - yp1);
  }
  for (int i = 1; i < n - 1; ++i) {
    const double sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
    const double p = sig * y2[i - 1] + 2.0;
    y2[i] = (sig - 1.0) / p;
    u[i] = (6.0 * ((y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1])) /
                (x[i + 1] - x[i - 1]) -
            sig * u[i - 1]) /
           p;
  }
  double qn = 0.0;
  double un = 0.0;
  if (!(ypn > kNaturalEndThreshold)) {
    qn = 0.5;
    un = (3.0 / (x[n - 1] - x[n - 2])) * (ypn - (y[n - 1] - y[n - 2]) / (x[n - 1] - x[n - 2]));
  }
  y2[n - 1] = (un - qn * u[n - 2]) / (qn * y2[n - 2] + 1.0);
  for (int k = n - 2; k >= 0; --k) y2[k] = y2[k] * y2[k + 1] + u[k];
  return SplineResult::kOk;
}

void SPLINT(const double* xa, const double* ya, const double* y2a, int n, double xv, double& result,
            Units& units, int icon) {
  if (n < 2) {
    result = n == 1 ? ya[0] : 0.0;
    return;
  }
  int klo = 1;
  int khi = n;
  while (khi - klo > 1) {
    const int k = (khi + klo) / 2;
    if (xa[k - 1] > xv) {
      khi = k;
    } else {
      klo = k;
    }
  }
  const double h = xa[khi - 1] - xa[klo - 1];
  if (h == 0.0) stop_on_zero_interval(units, icon, "SPLINT");
  result = interval_cubic(xa, ya, y2a, klo, xv, h);
}

void SPLNTL(int& index, const double* xa, const double* ya, const double* y2a, int n, double xv,
            double& result, std::int32_t& counter, Units& units, int icon) {
  if (n < 2) {
    result = n == 1 ? ya[0] : 0.0;
    return;
  }
  // An argument in the interval of the last call is what HUNT would return
  // after its first two comparisons; checking it here saves the call on the
  // model's most frequent look-up.
  const bool same_interval = index >= 1 && index < n &&
                             (xa[n - 1] > xa[0] ? xa[index - 1] <= xv && xv < xa[index]
                                                : xa[index] <= xv && xv < xa[index - 1]);
  if (!same_interval) HUNT(xa, n, xv, index);
  if (index <= 0) {
    index = 1;
    ++counter;
  } else if (index >= n) {
    index = n - 1;
    ++counter;
  }
  const double h = xa[index] - xa[index - 1];
  if (h == 0.0) stop_on_zero_interval(units, icon, "SPLNTL");
  result = interval_cubic(xa, ya, y2a, index, xv, h);
}

void HUNT(const double* x, int n, double v, int& j) {
  if (n < 1) {
    j = 0;  // an empty table: v lies before its (missing) first point
    return;
  }
  if (x[n - 1] > x[0]) {
    hunt_in<true>(x, n, v, j);
  } else {
    hunt_in<false>(x, n, v, j);
  }
}

}  // namespace helixor

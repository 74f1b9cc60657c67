// Cubic splines through tabulated data and the ordered-table search that the
// look-ups use.
//
// Tables are passed as pointers to their first element, the table's point 1
// (an Array1's data()), together with the point count n; the routines read
// (and SPLINE writes) exactly n values from each. Abscissae must be strictly
// monotonic: ascending or descending for SPLNTL and HUNT, ascending for
// SPLINT. Nothing here allocates.
//
// Errors that make the run meaningless (two equal neighbouring abscissae in
// the interval used) stop the run with stop_run: their message, for the
// console unit `icon`, goes back to the driver, which writes it.
#ifndef HELIXOR_NUMERICS_SPLINE_H_
#define HELIXOR_NUMERICS_SPLINE_H_

#include <cstdint>

#include "support/units.h"

namespace helixor {

// The largest table SPLINE prepares (the size of its working storage).
inline constexpr int kSplineMaxPoints = 30;

// An end derivative above this value selects the natural end condition.
inline constexpr double kNaturalEndThreshold = 0.99e30;

enum class SplineResult {
  kOk,             // y2(1..n) holds the second derivatives
  kTooManyPoints,  // n > kSplineMaxPoints: "** ERROR..SPLINE..N=" was written on
                   // the console before any array was read, and y2 was left
                   // untouched
  kTooFewPoints,   // n < 2: no spline exists; y2(1..n) was set to zero, nothing
                   // was written
};

// Second derivatives y2(1..n) of the cubic spline through x(1..n), y(1..n).
// yp1 and ypn are the first derivatives at points 1 and n; a value greater
// than kNaturalEndThreshold gives a natural end (second derivative zero) there.
// Two equal neighbouring abscissae stop the run ("*** ERROR IN SPLINE, H=0").
SplineResult SPLINE(const double* x, const double* y, int n, double yp1, double ypn, double* y2,
                    Units& units, int icon);

// Spline value at xv of an ascending table (bisection search, no state).
// Arguments outside the table are extrapolated by the end interval's cubic
// without notice. Stops the run ("*** ERROR IN SPLINT, H=0") when the interval
// used has two equal abscissae. With n < 2 the result is y(1) for n = 1 and 0
// otherwise.
void SPLINT(const double* xa, const double* ya, const double* y2a, int n, double xv, double& result,
            Units& units, int icon);

// Spline value at xv of an ascending or descending table, searched with HUNT
// from the caller's index. On return index is the lower end (1..n-1) of the
// interval whose cubic gave the result. An argument outside the table (HUNT
// returning 0 or n) is extrapolated by the end interval's cubic and adds one
// to counter. Stops the run ("*** ERROR IN SPLNTL, H=0") when the interval
// used has two equal abscissae. With n < 2 there is no interval: the result is
// y(1) for n = 1 and 0 otherwise, and index and counter are not changed.
void SPLNTL(int& index, const double* xa, const double* ya, const double* y2a, int n, double xv,
            double& result, std::int32_t& counter, Units& units, int icon);

// Ordered-table search of x(1..n) for v, hunting from the index j given
// (any value is accepted; one outside 1..n starts a full bisection). On return
// 1 <= j <= n-1 with v between x(j) and x(j+1), or j = 0 (v before the first
// abscissa in table order), or j = n (v at or beyond the last one). A table
// with x(n) > x(1) is ascending, any other descending.
void HUNT(const double* x, int n, double v, int& j);

}  // namespace helixor

#endif  // HELIXOR_NUMERICS_SPLINE_H_

// Bicubic interpolation in a two-dimensional table by rows of natural cubic
// splines.
//
// The table y(i, j), i = 1..m, j = 1..n, is stored column by column with
// leading dimension m (an Array2's data(), or any column-major block of m * n
// values); y2 has the same layout. x1(1..m) and x2(1..n) are the ascending
// grid abscissae, passed as pointers to their first element. Both m and n are
// limited to kSplineMaxPoints by the one-dimensional spline set-up.
#ifndef HELIXOR_NUMERICS_BICUBIC_H_
#define HELIXOR_NUMERICS_BICUBIC_H_

#include "numerics/spline.h"

namespace helixor {

// Second derivatives along the second index of the natural spline through
// every row of y, into y2. With n > kSplineMaxPoints every row is reported
// with the spline length message and y2 is left untouched.
SplineResult SPLIE2(const double* x2, const double* y, int m, int n, double* y2, Units& units,
                    int icon);

// The bicubic spline value at (p1, p2): each row's spline at p2, then the
// natural spline of those values over x1 at p1. Arguments outside the grid are
// extrapolated by the end intervals' cubics without notice. With m or n above
// kSplineMaxPoints the length message is written and result is unchanged.
// Two equal neighbouring abscissae in an interval used stop the run
// ("*** ERROR IN SPLINT, H=0").
SplineResult SPLIN2(const double* x1, const double* x2, const double* y, const double* y2, int m,
                    int n, double p1, double p2, double& result, Units& units, int icon);

}  // namespace helixor

#endif  // HELIXOR_NUMERICS_BICUBIC_H_

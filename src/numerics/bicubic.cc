#include "numerics/bicubic.h"

namespace helixor {
namespace {

// Natural end conditions at both ends of every spline.
constexpr double kNatural = 1.0e30;

// Copies row i (0-based) of a column-major m-by-n block.
void copy_row(const double* table, int m, int n, int i, double* row) {
  for (int j = 0; j < n; ++j) row[j] = table[j * m + i];
}

}  // namespace

SplineResult SPLIE2(const double* x2, const double* y, int m, int n, double* y2, Units& units,
                    int icon) {
  double row[kSplineMaxPoints];
  double row_y2[kSplineMaxPoints];
  SplineResult overall = SplineResult::kOk;
  for (int i = 0; i < m; ++i) {
    // SPLINE reports a row longer than its storage before it touches any
    // array, so the row is passed to it for the message alone.
    if (n > kSplineMaxPoints) {
      overall = SPLINE(nullptr, nullptr, n, kNatural, kNatural, nullptr, units, icon);
      continue;
    }
    copy_row(y, m, n, i, row);
    const SplineResult r = SPLINE(x2, row, n, kNatural, kNatural, row_y2, units, icon);
    if (r != SplineResult::kOk) overall = r;
    for (int j = 0; j < n; ++j) y2[j * m + i] = row_y2[j];
  }
  return overall;
}

SplineResult SPLIN2(const double* x1, const double* x2, const double* y, const double* y2, int m,
                    int n, double p1, double p2, double& result, Units& units, int icon) {
  double row[kSplineMaxPoints];
  double row_y2[kSplineMaxPoints];
  double column[kSplineMaxPoints];
  double column_y2[kSplineMaxPoints];
  if (n > kSplineMaxPoints || m > kSplineMaxPoints) {
    // Reported as SPLINE reports a table too long for its storage; it touches
    // no array then.
    return SPLINE(nullptr, nullptr, n > kSplineMaxPoints ? n : m, kNatural, kNatural, nullptr,
                  units, icon);
  }
  for (int i = 0; i < m; ++i) {
    copy_row(y, m, n, i, row);
    copy_row(y2, m, n, i, row_y2);
    SPLINT(x2, row, row_y2, n, p2, column[i], units, icon);
  }
  const SplineResult r = SPLINE(x1, column, m, kNatural, kNatural, column_y2, units, icon);
  if (r != SplineResult::kOk) return r;
  SPLINT(x1, column, column_y2, m, p1, result, units, icon);
  return SplineResult::kOk;
}

}  // namespace helixor

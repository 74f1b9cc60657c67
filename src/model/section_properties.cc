#include "model/section_properties.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace helixor {

SectionProperties section_properties(std::span<const PlanePoint> outline) {
  SectionProperties s;
  const std::size_t n = outline.size();
  if (n < 3) return s;
  // The sums run about the mean of the corners, not the frame's origin, so
  // that a section far from the origin loses no digits to cancellation.
  double p0 = 0.0;
  double q0 = 0.0;
  for (const PlanePoint& c : outline) {
    p0 += c.p;
    q0 += c.q;
  }
  p0 /= static_cast<double>(n);
  q0 /= static_cast<double>(n);

  // Green's theorem edge by edge: with cross = p_i q_j - p_j q_i,
  //   2A        = sum cross
  //   6A p_c    = sum (p_i + p_j) cross
  //   12 int q^2 = sum (q_i^2 + q_i q_j + q_j^2) cross
  //   24 int pq = sum (p_i q_j + 2 p_i q_i + 2 p_j q_j + p_j q_i) cross
  double a2 = 0.0;
  double sp = 0.0;
  double sq = 0.0;
  double spp = 0.0;
  double sqq = 0.0;
  double spq = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const PlanePoint& ci = outline[i];
    const PlanePoint& cj = outline[(i + 1) % n];
    const double pi = ci.p - p0;
    const double qi = ci.q - q0;
    const double pj = cj.p - p0;
    const double qj = cj.q - q0;
    const double cross = pi * qj - pj * qi;
    a2 += cross;
    sp += (pi + pj) * cross;
    sq += (qi + qj) * cross;
    spp += (pi * pi + pi * pj + pj * pj) * cross;
    sqq += (qi * qi + qi * qj + qj * qj) * cross;
    spq += (pi * qj + 2.0 * pi * qi + 2.0 * pj * qj + pj * qi) * cross;
  }
  // Clockwise travel gives every sum the opposite sign.
  const double sense = a2 < 0.0 ? -1.0 : 1.0;
  const double area = sense * a2 / 2.0;
  if (!(area > 0.0)) return s;
  const double pc = sense * sp / (6.0 * area);
  const double qc = sense * sq / (6.0 * area);
  s.area = area;
  s.centroid_p = p0 + pc;
  s.centroid_q = q0 + qc;
  // Parallel axes: from the mean of the corners to the centroid.
  s.I_pp = sense * sqq / 12.0 - area * qc * qc;
  s.I_qq = sense * spp / 12.0 - area * pc * pc;
  s.I_pq = sense * spq / 24.0 - area * pc * qc;

  // The product of inertia vanishes in axes turned by theta where
  // tan 2 theta = 2 I_pq / (I_qq - I_pp); of the two solutions a quarter turn
  // apart, the one within an eighth of a turn of the p axis.
  double theta = 0.0;
  if (s.I_qq != s.I_pp) {
    theta = 0.5 * std::atan(2.0 * s.I_pq / (s.I_qq - s.I_pp));
  } else if (s.I_pq != 0.0) {
    theta = std::copysign(std::numbers::pi / 4.0, s.I_pq);
  }
  s.angle = theta;
  const double c = std::cos(theta);
  const double sn = std::sin(theta);
  // y2 = -p' sin + q' cos, y1 = p' cos + q' sin.
  s.I1 = s.I_qq * sn * sn - 2.0 * s.I_pq * sn * c + s.I_pp * c * c;
  s.I2 = s.I_qq * c * c + 2.0 * s.I_pq * sn * c + s.I_pp * sn * sn;
  for (const PlanePoint& corner : outline) {
    const PrincipalPoint y = to_principal(s, corner);
    s.y1_min = std::min(s.y1_min, y.y1);
    s.y1_max = std::max(s.y1_max, y.y1);
    s.y2_min = std::min(s.y2_min, y.y2);
    s.y2_max = std::max(s.y2_max, y.y2);
  }
  return s;
}

PrincipalPoint to_principal(const SectionProperties& section, PlanePoint point) {
  const double dp = point.p - section.centroid_p;
  const double dq = point.q - section.centroid_q;
  const double c = std::cos(section.angle);
  const double s = std::sin(section.angle);
  return {dp * c + dq * s, -dp * s + dq * c};
}

}  // namespace helixor

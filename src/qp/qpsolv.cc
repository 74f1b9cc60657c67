#include "qp/qpsolv.h"

namespace helixor {

void QPSOLV(Units& /*units*/, int /*m*/, int /*me*/, int /*mmax*/, int /*n*/, int /*nmax*/,
            int /*mnn*/, double* /*c*/, const double* /*d*/, const double* /*a*/,
            const double* /*b*/, const double* /*xl*/, const double* /*xu*/, double* /*x*/,
            double* /*u*/, int /*iout*/, int& ifail, int /*iprint*/, double* /*war*/, int /*lwar*/,
            int* /*iwar*/, int /*liwar*/) {
  ifail = kQpWorkAreaTooShort;
}

QpReport solve_qp(const QpProblem& /*problem*/, std::span<double> /*x*/, std::span<double> /*u*/,
                  std::span<double> /*real_work*/, std::span<int> /*integer_work*/,
                  const QpPrinting& /*printing*/) {
  return QpReport{};
}

}  // namespace helixor

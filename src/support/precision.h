// The machine precision the numerical methods work to: the size below which
// a relative quantity counts as zero. The methods use it as a fixed
// constant (not the double's epsilon), so that their stopping and pivot
// tests, and with them every printed figure, stay as they are.
#ifndef HELIXOR_SUPPORT_PRECISION_H_
#define HELIXOR_SUPPORT_PRECISION_H_

namespace helixor {

inline constexpr double kMachinePrecision = 1.0e-16;

}  // namespace helixor

#endif  // HELIXOR_SUPPORT_PRECISION_H_

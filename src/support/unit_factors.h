// The units of measure the program knows and their exact factors. Every
// conversion between US customary and SI units goes through this table, so
// that the input reader, the checks and the writers agree to the last bit.
// Each factor is the size of one US unit in the SI unit named beside it;
// the figures are the exact definitions (the inch is 25.4 mm, the foot
// 0.3048 m, the pound 0.45359237 kg, standard gravity 9.80665 m/s^2, the
// mechanical horsepower 550 ft lbf/s, the statute mile 1609.344 m, the
// nautical mile 1852 m, the US gallon 231 cubic inches).
#ifndef HELIXOR_SUPPORT_UNIT_FACTORS_H_
#define HELIXOR_SUPPORT_UNIT_FACTORS_H_

namespace helixor::unit {

inline constexpr double kMmPerIn = 25.4;
inline constexpr double kMPerFt = 0.3048;
inline constexpr double kSqMPerSqFt = kMPerFt * kMPerFt;  // 0.09290304
inline constexpr double kKgPerLb = 0.45359237;
inline constexpr double kG0 = 9.80665;                 // m/s^2
inline constexpr double kNPerLbf = kKgPerLb * kG0;     // 4.4482216152605
inline constexpr double kWPerHp = 745.69987158227022;  // 550 ft lbf/s
inline constexpr double kKwPerHp = kWPerHp / 1000.0;
inline constexpr double kKmhPerMph = 1.609344;
inline constexpr double kKmhPerKt = 1.852;
inline constexpr double kMsPerFpm = kMPerFt / 60.0;  // climb, ft/min to m/s
inline constexpr double kLPerGal = 3.785411784;      // US gallon
inline constexpr double kFuelLbPerGal = 6.0;         // aviation gasoline
// Specific fuel consumption: one lb/hp/h in g/kWh (about 608).
inline constexpr double kGkwhPerLbhph = 1000.0 * kKgPerLb / kKwPerHp;
// Density and stress.
inline constexpr double kKgm3PerLbft3 = kKgPerLb / (kMPerFt * kMPerFt * kMPerFt);
inline constexpr double kMpaPerPsi = kNPerLbf / (kMmPerIn * kMmPerIn);

}  // namespace helixor::unit

#endif  // HELIXOR_SUPPORT_UNIT_FACTORS_H_

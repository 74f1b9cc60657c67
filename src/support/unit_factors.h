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

#include <string_view>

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

// ---- The unit system of a run ----

// US customary throughout, or SI with three choices where aviation mixes
// systems: altitudes, speeds and the propeller's own dimensions.
enum class UnitSystem { kUs, kSi };
enum class AltitudeUnit { kFt, kM };
enum class SpeedUnit { kKmh, kKt };
enum class PropellerUnit { kMm, kIn };

struct UnitChoice {
  UnitSystem system = UnitSystem::kUs;
  AltitudeUnit altitude = AltitudeUnit::kFt;
  SpeedUnit speed = SpeedUnit::kKmh;
  PropellerUnit propeller = PropellerUnit::kMm;
  constexpr bool si() const { return system == UnitSystem::kSi; }
};

// The kinds of dimensional figure the program reads and writes.
enum class Quantity {
  kNone,             // a ratio, a count, rpm: the same in every system
  kPropellerLength,  // diameter, pitch, chords, hub: in, mm (or in)
  kLength,           // span: ft, m
  kDistance,         // take-off distance: ft, m
  kAltitude,         // ft, ft (or m)
  kArea,             // drag area: sq ft, m^2
  kMass,             // weight: lb, kg (weight from mass with g0)
  kForce,            // thrust, drag: lb, N
  kSpeed,            // mph, km/h (or kt)
  kClimb,            // ft/min, m/s
  kPower,            // hp, kW
  kFuelConsumption,  // lb/hp/h, g/kWh
  kDensity,          // lb/ft^3, kg/m^3
  kStress,           // psi, MPa
};

// One quantity's units: the US unit, and the SI unit of the run with the
// size of one US unit in it (value_si = value_us * factor).
struct QuantityUnit {
  std::string_view us;
  std::string_view si;
  double factor;
};

// The units of a quantity under a choice (the SI column follows the three
// choices; the US column never changes).
constexpr QuantityUnit quantity_unit(Quantity q, const UnitChoice& c) {
  switch (q) {
    case Quantity::kPropellerLength:
      return c.propeller == PropellerUnit::kIn ? QuantityUnit{"in", "in", 1.0}
                                               : QuantityUnit{"in", "mm", kMmPerIn};
    case Quantity::kLength:
      return {"ft", "m", kMPerFt};
    case Quantity::kDistance:
      return {"ft", "m", kMPerFt};
    case Quantity::kAltitude:
      return c.altitude == AltitudeUnit::kM ? QuantityUnit{"ft", "m", kMPerFt}
                                            : QuantityUnit{"ft", "ft", 1.0};
    case Quantity::kArea:
      return {"sq ft", "m^2", kSqMPerSqFt};
    case Quantity::kMass:
      return {"lb", "kg", kKgPerLb};
    case Quantity::kForce:
      return {"lb", "N", kNPerLbf};
    case Quantity::kSpeed:
      return c.speed == SpeedUnit::kKt ? QuantityUnit{"mph", "kt", kKmhPerMph / kKmhPerKt}
                                       : QuantityUnit{"mph", "km/h", kKmhPerMph};
    case Quantity::kClimb:
      return {"ft/min", "m/s", kMsPerFpm};
    case Quantity::kPower:
      return {"hp", "kW", kKwPerHp};
    case Quantity::kFuelConsumption:
      return {"lb/hp/h", "g/kWh", kGkwhPerLbhph};
    case Quantity::kDensity:
      return {"lb/ft^3", "kg/m^3", kKgm3PerLbft3};
    case Quantity::kStress:
      return {"psi", "MPa", kMpaPerPsi};
    case Quantity::kNone:
      break;
  }
  return {"", "", 1.0};
}

// A figure of the quantity read in the run's system, in US units (the
// physics works in them), and back.
constexpr double to_us(double value, Quantity q, const UnitChoice& c) {
  return c.si() ? value / quantity_unit(q, c).factor : value;
}
constexpr double from_us(double value, Quantity q, const UnitChoice& c) {
  return c.si() ? value * quantity_unit(q, c).factor : value;
}

}  // namespace helixor::unit

#endif  // HELIXOR_SUPPORT_UNIT_FACTORS_H_

// The take-off figures against closed forms: the ground roll under a
// constant or a linearly falling thrust, with friction, lift and drag
// (all of which make the rolling force a + b V^2 under a constant thrust),
// the energy-method air distance by hand, the actuator-disk thrust, and the
// one-dimensional maximisation.
#include "model/takeoff.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace helixor {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kFeet = 0.1;  // the ground roll's accuracy

StripAircraft bare(double weight) {
  StripAircraft a;
  a.weight = weight;
  a.density = 0.002377;
  return a;
}

TEST(GroundRollTest, ConstantThrustWithoutDragOrFrictionIsVSquaredOverTwoA) {
  struct Case {
    double weight, thrust, v_lof;
  };
  for (const Case c :
       {Case{1650.0, 400.0, 90.0}, Case{1000.0, 150.0, 60.0}, Case{3000.0, 1200.0, 130.0}}) {
    const StripAircraft a = bare(c.weight);
    auto thrust = [&c](double) { return c.thrust; };
    const GroundRoll roll = ground_roll(a, c.v_lof, thrust);
    const double accel = kGravity * c.thrust / c.weight;
    ASSERT_TRUE(roll.lifts_off);
    EXPECT_NEAR(roll.distance_ft, c.v_lof * c.v_lof / (2.0 * accel), 1e-9) << c.weight;
    EXPECT_NEAR(roll.time_s, c.v_lof / accel, 1e-12) << c.weight;
    EXPECT_EQ(roll.intervals, 64) << c.weight;
  }
}

TEST(GroundRollTest, LinearlyFallingThrustMatchesItsClosedForm) {
  // T = T0 - c V, a = A - B V with A = g T0 / W, B = g c / W:
  // s = -V/B - A/B^2 ln(1 - B V / A), t = -ln(1 - B V / A) / B.
  struct Case {
    double weight, T0, slope, v_lof;
  };
  for (const Case c : {Case{1650.0, 450.0, 1.5, 95.0}, Case{1200.0, 300.0, 2.5, 100.0},
                       Case{1650.0, 330.0, 3.4, 95.0}}) {
    const StripAircraft a = bare(c.weight);
    auto thrust = [&c](double V) { return c.T0 - c.slope * V; };
    const GroundRoll roll = ground_roll(a, c.v_lof, thrust);
    const double A = kGravity * c.T0 / c.weight;
    const double B = kGravity * c.slope / c.weight;
    const double log_term = std::log(1.0 - B * c.v_lof / A);
    const std::string at = "T0 " + std::to_string(c.T0) + " slope " + std::to_string(c.slope);
    ASSERT_TRUE(roll.lifts_off) << at;
    EXPECT_NEAR(roll.distance_ft, -c.v_lof / B - A / (B * B) * log_term, kFeet) << at;
    EXPECT_NEAR(roll.time_s, -log_term / B, 1e-3) << at;
  }
}

TEST(GroundRollTest, FrictionLiftAndDragMatchTheClosedFormOfAPlusBVSquared) {
  // Under a constant thrust the rolling force is alpha + beta V^2:
  // alpha = T - mu W, beta = mu k W / V_lof^2 - rho S_D / 2
  // - (k W)^2 / (V_lof^4 rho/2 pi b^2 e); s = W / (2 g beta) ln(1 + beta
  // V_lof^2 / alpha).
  struct Case {
    double mu, drag_area, span;
  };
  for (const Case c :
       {Case{0.06, 0.0, 0.0}, Case{0.0, 4.0, 0.0}, Case{0.04, 4.0, 33.0}, Case{0.10, 2.0, 28.0}}) {
    StripAircraft a = bare(1650.0);
    a.density = 0.002377 * 0.8881;
    a.mu = c.mu;
    a.drag_area = c.drag_area;
    a.span = c.span;
    a.eosw = 0.75;
    const double T = 420.0;
    const double v_lof = 88.0;
    auto thrust = [T](double) { return T; };
    const GroundRoll roll = ground_roll(a, v_lof, thrust);
    const double kW = a.lift_fraction * a.weight;
    double beta = c.mu * kW / (v_lof * v_lof) - 0.5 * a.density * c.drag_area;
    if (c.span > 0.0) {
      beta -= kW * kW / (std::pow(v_lof, 4) * 0.5 * a.density * kPi * c.span * c.span * a.eosw);
    }
    const double alpha = T - c.mu * a.weight;
    const double expected =
        a.weight / (2.0 * kGravity * beta) * std::log(1.0 + beta * v_lof * v_lof / alpha);
    ASSERT_TRUE(roll.lifts_off);
    EXPECT_NEAR(roll.distance_ft, expected, kFeet) << c.mu << " " << c.drag_area << " " << c.span;
  }
}

TEST(GroundRollTest, TooLittleThrustNeverLiftsOff) {
  StripAircraft a = bare(1650.0);
  a.mu = 0.1;
  // At rest 100 lb cannot overcome 165 lb of friction.
  auto weak = [](double) { return 100.0; };
  GroundRoll roll = ground_roll(a, 90.0, weak);
  EXPECT_FALSE(roll.lifts_off);
  EXPECT_EQ(roll.distance_ft, 0.0);
  EXPECT_NEAR(roll.least_force_lb, -65.0, 1e-9);
  // Rolling at first, but the thrust dies before lift-off.
  auto fading = [](double V) { return 400.0 - 4.0 * V; };
  roll = ground_roll(a, 90.0, fading);
  EXPECT_FALSE(roll.lifts_off);
  EXPECT_LT(roll.least_force_lb, 0.0);
}

TEST(AirDistanceTest, EnergyMethodByHand) {
  // W 1650 lb, V_lof 88 ft/s, V2 96 ft/s, T 380 lb, parasite drag only
  // (4 sq ft at sea level): D = 0.5 * 0.002377 * 96^2 * 4 = 43.81 lb.
  StripAircraft a = bare(1650.0);
  a.drag_area = 4.0;
  const AirDistance air = air_distance(a, 88.0, 96.0, 380.0);
  const double drag = 0.5 * 0.002377 * 96.0 * 96.0 * 4.0;
  EXPECT_NEAR(drag, 43.81, 0.005);
  const double height = 50.0 + (96.0 * 96.0 - 88.0 * 88.0) / (2.0 * 32.174);  // 72.88 ft
  EXPECT_NEAR(height, 72.876, 0.0005);
  ASSERT_TRUE(air.climbs);
  EXPECT_NEAR(air.distance_ft, height * 1650.0 / (380.0 - drag), 1e-9);
  EXPECT_NEAR(air.distance_ft, 357.67, 0.005);
  EXPECT_NEAR(air.gradient, (380.0 - drag) / 1650.0, 1e-15);

  // With induced drag the level-flight drag is that of the whole weight.
  a.span = 33.0;
  a.eosw = 0.75;
  const double q = 0.5 * 0.002377 * 96.0 * 96.0;
  const double induced = 1650.0 * 1650.0 / (q * kPi * 33.0 * 33.0 * 0.75);
  EXPECT_NEAR(air_distance(a, 88.0, 96.0, 380.0).distance_ft,
              height * 1650.0 / (380.0 - drag - induced), 1e-9);
}

TEST(AirDistanceTest, NoExcessThrustCannotClimb) {
  StripAircraft a = bare(1650.0);
  a.drag_area = 4.0;
  const double drag = flight_drag(a, 96.0);
  for (double thrust : {drag, drag - 10.0, 0.0}) {
    const AirDistance air = air_distance(a, 88.0, 96.0, thrust);
    EXPECT_FALSE(air.climbs) << thrust;
    EXPECT_EQ(air.distance_ft, 0.0) << thrust;
    EXPECT_LE(air.gradient, 0.0) << thrust;
  }
}

TEST(GroundDragTest, InducedDragIsThatOfTheLiftCarried) {
  StripAircraft a = bare(1650.0);
  a.drag_area = 4.0;
  a.span = 33.0;
  a.eosw = 0.75;
  EXPECT_EQ(ground_drag(a, 0.0, 90.0), 0.0);
  // At lift-off the wing carries 0.4 W: a sixth-and-a-quarter of the
  // level-flight induced drag (0.4^2 = 0.16).
  const double q = 0.5 * 0.002377 * 90.0 * 90.0;
  const double induced_level = flight_drag(a, 90.0) - 4.0 * q;
  EXPECT_NEAR(ground_drag(a, 90.0, 90.0) - 4.0 * q, 0.16 * induced_level, 1e-9);
  EXPECT_NEAR(ground_lift(a, 45.0, 90.0), 0.4 * 1650.0 / 4.0, 1e-12);
}

TEST(DiskThrustTest, MomentumLimitAtRestAndPowerBalanceInFlight) {
  const double density = 0.002377;
  const double area = 0.25 * kPi * 5.75 * 5.75;
  const double power = 100.0 * 550.0;
  // At rest: T^1.5 = P sqrt(2 rho A).
  EXPECT_NEAR(disk_thrust(power, 0.0, density, area),
              std::pow(power * std::sqrt(2.0 * density * area), 2.0 / 3.0), 1e-9);
  for (double V : {1.0, 40.0, 100.0, 200.0, 400.0}) {
    const double T = disk_thrust(power, V, density, area);
    const double w = -V / 2.0 + std::sqrt(V * V / 4.0 + T / (2.0 * density * area));
    EXPECT_NEAR(T * (V + w), power, 1e-6 * power) << V;
    EXPECT_LT(T, power / V) << V;  // some power goes into the slipstream
  }
  EXPECT_NEAR(disk_thrust(power, 4000.0, density, area) * 4000.0, power, 1e-3 * power);
  EXPECT_EQ(disk_thrust(0.0, 50.0, density, area), 0.0);
}

TEST(MaximiseTest, FindsTheTopOfASmoothHump) {
  struct Case {
    double peak, lo, hi;
  };
  for (const Case c : {Case{73.21, 30.0, 180.0}, Case{30.004, 30.0, 180.0},
                       Case{179.99, 30.0, 180.0}, Case{0.5, 0.0, 1.0}}) {
    auto hump = [&c](double x) { return 500.0 - 0.3 * (x - c.peak) * (x - c.peak); };
    const Maximum m = maximise(hump, c.lo, c.hi, 24, 0.01);
    EXPECT_NEAR(m.x, c.peak, 0.01) << c.peak;
    EXPECT_NEAR(m.value, 500.0, 0.3 * 1e-4) << c.peak;
  }
  // A maximum at an end of the range.
  auto rising = [](double x) { return x; };
  EXPECT_NEAR(maximise(rising, 0.0, 10.0, 24, 0.01).x, 10.0, 0.01);
}

}  // namespace
}  // namespace helixor

// The blade-element model on small blades whose answers are known: the
// section model at chosen angles, one element solved by hand, the momentum
// identities of a loss-free, drag-free blade, a blade that finds no root,
// and the quick root search against the full scan over a sweep of
// conditions.
#include "model/blade_element.h"

#include <gtest/gtest.h>

#include <cmath>

namespace helixor {
namespace {

constexpr double kPi = 3.141592653589793;

// A constant-chord blade from 0.2 R to the tip.
BladeGeometry plain_blade(double diameter, double pitch, double chord, double t_c) {
  BladeGeometry b;
  b.stations = 2;
  b.fraction = {0.2, 1.0};
  b.chord_in = {chord, chord};
  b.thickness_ratio = {t_c, t_c};
  b.diameter_in = diameter;
  b.pitch_in = pitch;
  b.blades = 2;
  b.hub_diameter_in = 6.0;
  return b;
}

// A tapered blade with the thick root of a wooden propeller.
BladeGeometry wooden_blade() {
  BladeGeometry b;
  b.stations = 5;
  b.fraction = {0.2, 0.4, 0.6, 0.8, 1.0};
  b.chord_in = {4.5, 5.0, 5.0, 3.9, 1.8};
  b.thickness_ratio = {0.50, 0.24, 0.18, 0.17, 0.12};
  b.diameter_in = 62.0;
  b.pitch_in = 60.0;
  b.blades = 2;
  b.hub_diameter_in = 6.5;
  return b;
}

TEST(SectionModel, LiftAndDragAtChosenAngles) {
  // t/c 0.117: cd0 = 0.010, Clmax 1.30, slope 0.10 at M = 0, so the stall
  // angles are -3.6 + 13 = 9.4 and -3.6 - 11.7 = -15.3 degrees.
  const double blended_cl =
      1.30 + (2.0 * std::sin(13.4 * kPi / 180) * std::cos(13.4 * kPi / 180) - 1.30) * 0.5;
  const double cd_s = 0.010 + 0.010 * 0.81;
  const double blended_cd =
      cd_s + (0.02 + 1.8 * std::pow(std::sin(13.4 * kPi / 180), 2) - cd_s) * 0.5;
  struct Case {
    double alpha, t_c, mach, cl, cd;
  };
  const double slope_06 = 0.10 / std::sqrt(1.0 - 0.36);
  const Case cases[] = {
      {2.0, 0.117, 0.0, 0.56, 0.010 + 0.010 * 0.16 * 0.16},  // attached
      {-3.6, 0.117, 0.0, 0.0, 0.010 + 0.010 * 0.16},         // zero lift
      {13.4, 0.117, 0.0, blended_cl, blended_cd},            // half-way to the flat plate
      // Far beyond the negative stall: the flat plate, whose drag exceeds
      // the stalled section's.
      {-40.0, 0.117, 0.0, 2.0 * std::sin(-40.0 * kPi / 180) * std::cos(-40.0 * kPi / 180),
       0.02 + 1.8 * std::pow(std::sin(-40.0 * kPi / 180), 2)},
      // Prandtl-Glauert slope at M 0.6, still below the critical Mach number.
      {0.0, 0.117, 0.6, slope_06 * 3.6, 0.010 + 0.010 * std::pow(slope_06 * 3.6 - 0.4, 2)},
  };
  for (const Case& c : cases) {
    const SectionCoefficients s = section_coefficients(c.alpha, c.t_c, c.mach);
    EXPECT_NEAR(s.cl, c.cl, 1e-12) << c.alpha << " deg, M " << c.mach;
    EXPECT_NEAR(s.cd, c.cd, 1e-12) << c.alpha << " deg, M " << c.mach;
  }
}

TEST(SectionModel, ThicknessAndMachEnterAsTheFamilySays) {
  // Thick sections lose Clmax; below 4% thickness nothing changes.
  EXPECT_NEAR(section_stall(0.25, 0.0).cl_max, 1.30 * (1.0 - 0.8 * 0.10), 1e-12);
  EXPECT_EQ(section_stall(0.01, 0.0).cd0, section_stall(0.04, 0.0).cd0);
  // The slope is held at its value of M 0.85 above it.
  EXPECT_EQ(section_stall(0.1, 0.95).lift_slope, section_stall(0.1, 0.85).lift_slope);
  // Wave drag: above Mcr = 0.87 - |Cl|/10 - t/c - (0.1/80)^(1/3).
  const double t = 0.12;
  const double mach = 0.8;
  const double plain = section_coefficients(0.0, t, 0.0).cd;  // no wave drag at M 0
  const SectionCoefficients s = section_coefficients(0.0, t, mach);
  const SectionStall st = section_stall(t, mach);
  const double m_cr = 0.87 - s.cl / 10.0 - t - std::cbrt(0.1 / 80.0);
  ASSERT_GT(mach, m_cr);
  EXPECT_NEAR(s.cd, st.cd0 + 0.010 * std::pow(s.cl - 0.4, 2) + 20.0 * std::pow(mach - m_cr, 4),
              1e-14);
  EXPECT_GT(s.cd, plain);
}

// The one-element blade, solved by bisection of the balance written out
// here from its formulas.
TEST(BladeElementModel, OneElementByHand) {
  BladeGeometry blade = plain_blade(60.0, 60.0, 4.0, 0.12);
  blade.hub_diameter_in = 0.0;  // no hub loss
  BladeElementSettings one;
  one.elements = 1;
  const BladeCondition at{150.0, 2400.0, 0.002, 1100.0};
  const BladeAnalysis a = analyse_blade(blade, at, one);

  // Midpoint 1.5 ft, width 2 ft; chord 1/3 ft.
  const double r = 1.5, dr = 2.0, c = 4.0 / 12.0, R = 2.5, V = 150.0;
  const double omega = 2.0 * kPi * 2400.0 / 60.0;
  const double beta = std::atan(5.0 / (2.0 * kPi * r));
  const double sigma = 2.0 * c / (2.0 * kPi * r);
  const double mach = std::hypot(V, omega * r) / 1100.0;
  struct Forces {
    double res, cl, cd, F, cn, ct;
  };
  auto forces = [&](double phi) {
    Forces f;
    const double alpha = (beta - phi) * 180.0 / kPi;
    const double aL = 0.10 / std::sqrt(1.0 - mach * mach);
    // Attached at the root found (checked below).
    f.cl = aL * (alpha + 3.6);
    const double ff = [](double t) { return 1 + 2 * t + 60 * t * t * t * t; }(0.12) /
                      [](double t) { return 1 + 2 * t + 60 * t * t * t * t; }(0.117);
    f.cd = 0.010 * ff + 0.010 * (f.cl - 0.4) * (f.cl - 0.4);
    f.F = 2.0 / kPi * std::acos(std::exp(-2.0 * (R - r) / (2.0 * r * std::sin(phi))));
    f.cn = f.cl * std::cos(phi) - f.cd * std::sin(phi);
    f.ct = f.cl * std::sin(phi) + f.cd * std::cos(phi);
    f.res = V * (std::sin(phi) * std::cos(phi) + sigma * f.ct / (4 * f.F)) -
            omega * r * (std::sin(phi) * std::sin(phi) - sigma * f.cn / (4 * f.F));
    return f;
  };
  // The balance is negative at the larger angle of a bracket around the
  // root; bisection from there.
  double lo = 0.2, hi = 0.6;
  ASSERT_GE(forces(lo).res, 0.0);
  ASSERT_LT(forces(hi).res, 0.0);
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    (forces(mid).res >= 0.0 ? lo : hi) = mid;
  }
  const double phi = 0.5 * (lo + hi);
  const Forces f = forces(phi);
  const double W = omega * r / (std::cos(phi) + sigma * f.ct / (4 * f.F * std::sin(phi)));
  const double dT = 0.5 * 0.002 * W * W * 2 * c * f.cn * dr;
  const double dQ = 0.5 * 0.002 * W * W * 2 * c * f.ct * r * dr;

  const ElementResult& e = a.element[0];
  ASSERT_EQ(e.outcome, ElementOutcome::kSolved);
  EXPECT_FALSE(e.stalled);
  EXPECT_NEAR(e.radius_ft, r, 1e-15);
  EXPECT_NEAR(e.width_ft, dr, 1e-15);
  EXPECT_NEAR(e.phi, phi, 1e-10);
  EXPECT_NEAR(e.cl, f.cl, 1e-8);
  EXPECT_NEAR(a.thrust_lb, dT, 1e-7 * dT);
  EXPECT_NEAR(a.power_ftlb_per_s, omega * dQ, 1e-7 * omega * dQ);
  const double n = 40.0, D = 5.0;
  EXPECT_NEAR(a.CT, dT / (0.002 * n * n * D * D * D * D), 1e-7 * a.CT);
  EXPECT_NEAR(a.CP, omega * dQ / (0.002 * n * n * n * D * D * D * D * D), 1e-7 * a.CP);
  EXPECT_NEAR(a.efficiency, dT * V / (omega * dQ), 1e-7);
}

// With no drag and no tip or hub loss every annulus obeys simple momentum:
// u (V + u) = v (Omega r - v), and its efficiency is V / (Omega r tan phi).
TEST(BladeElementModel, DragFreeLossFreeElementsObeyMomentum) {
  BladeElementSettings ideal;
  ideal.section_drag = false;
  ideal.tip_and_hub_loss = false;
  struct Case {
    double V, rpm;
  };
  for (const Case& c : {Case{150.0, 2600.0}, Case{60.0, 2300.0}, Case{220.0, 2700.0}}) {
    const BladeAnalysis a = analyse_blade(wooden_blade(), {c.V, c.rpm, 0.0019, 1090.0}, ideal);
    const double omega = 2.0 * kPi * c.rpm / 60.0;
    for (int k = 0; k < a.elements; ++k) {
      const ElementResult& e = a.element[static_cast<std::size_t>(k)];
      ASSERT_EQ(e.outcome, ElementOutcome::kSolved) << k;
      const double wr = omega * e.radius_ft;
      const double u = e.local_speed * std::sin(e.phi) - c.V;
      const double v = wr - e.local_speed * std::cos(e.phi);
      EXPECT_NEAR(u * (c.V + u), v * (wr - v), 1e-10 * wr * wr) << c.V << " ft/s, element " << k;
      if (e.thrust_lb > 0.0) {
        EXPECT_NEAR(c.V * e.thrust_lb / (omega * e.torque_lbft), c.V / (wr * std::tan(e.phi)),
                    1e-12)
            << c.V << " ft/s, element " << k;
      }
    }
  }
}

// A blade pitched backwards pulls nothing at rest: no element has a root,
// each is counted, and the sums are 0.
TEST(BladeElementModel, ElementsWithoutARootAreCountedAndCarryNothing) {
  const BladeGeometry reversed = plain_blade(60.0, -40.0, 4.0, 0.12);
  const BladeAnalysis a = analyse_blade(reversed, {0.0, 2400.0, 0.002, 1100.0});
  EXPECT_EQ(a.elements_without_root, kBladeElements);
  EXPECT_EQ(a.thrust_lb, 0.0);
  EXPECT_EQ(a.power_ftlb_per_s, 0.0);
  EXPECT_FALSE(a.has_efficiency);
  EXPECT_EQ(a.stalled_fraction, 0.0);
}

// What the model cannot work on ends as elements without a root, not as
// figures of divisions by zero.
TEST(BladeElementModel, UnworkableInputsGiveNoLoad) {
  struct Case {
    const char* what;
    void (*change)(BladeGeometry&, BladeCondition&);
  };
  const Case cases[] = {
      {"one station", [](BladeGeometry& b, BladeCondition&) { b.stations = 1; }},
      {"no diameter", [](BladeGeometry& b, BladeCondition&) { b.diameter_in = 0.0; }},
      {"no blades", [](BladeGeometry& b, BladeCondition&) { b.blades = 0; }},
      {"root at the tip", [](BladeGeometry& b, BladeCondition&) { b.fraction[0] = 1.0; }},
      {"standing still", [](BladeGeometry&, BladeCondition& c) { c.propeller_rpm = 0.0; }},
      {"no speed of sound", [](BladeGeometry&, BladeCondition& c) { c.sound_speed_fps = 0.0; }},
  };
  for (const Case& c : cases) {
    BladeGeometry blade = wooden_blade();
    BladeCondition at{150.0, 2600.0, 0.002, 1100.0};
    c.change(blade, at);
    const BladeAnalysis a = analyse_blade(blade, at);
    EXPECT_EQ(a.elements_without_root, kBladeElements) << c.what;
    EXPECT_EQ(a.thrust_lb, 0.0) << c.what;
    EXPECT_EQ(a.CP, 0.0) << c.what;
    EXPECT_FALSE(a.has_efficiency) << c.what;
  }
}

TEST(BladeElementModel, StalledShareAtRestAndNoneInCruise) {
  const BladeAnalysis rest = analyse_blade(wooden_blade(), {0.0, 2300.0, 0.00238, 1116.0});
  const BladeAnalysis cruise = analyse_blade(wooden_blade(), {190.0, 2600.0, 0.0019, 1090.0});
  EXPECT_GT(rest.stalled_fraction, 0.3);
  EXPECT_LE(rest.stalled_fraction, 1.0);
  EXPECT_EQ(cruise.stalled_fraction, 0.0);
  // The share is a share of the span: the widths of the stalled elements.
  double width = 0.0, span = 0.0;
  for (int k = 0; k < rest.elements; ++k) {
    const ElementResult& e = rest.element[static_cast<std::size_t>(k)];
    span += e.width_ft;
    if (e.stalled) width += e.width_ft;
  }
  EXPECT_NEAR(span, 0.8 * 31.0 / 12.0, 1e-12);
  EXPECT_NEAR(rest.stalled_fraction, width / span, 1e-12);
}

TEST(BladeElementModel, ScanAnglesRunDownFromNearlyAQuarterTurn) {
  EXPECT_EQ(inflow_scan_angle(0), kPi / 2.0 - 1.0E-4);
  EXPECT_EQ(inflow_scan_angle(kInflowScanAngles - 1), 1.0E-4);
  EXPECT_NEAR(inflow_scan_angle(1) - inflow_scan_angle(2), (kPi / 2.0 - 2.0E-4) / 119.0, 1e-15);
}

// From rest to beyond the windmill point, the quick search brackets the
// root the full scan brackets on every element.
TEST(BladeElementModel, QuickSearchAgreesWithTheFullScanOverASweep) {
  BladeElementSettings full;
  full.search = InflowSearch::kFullScan;
  BladeElementSettings neighbour;
  neighbour.search = InflowSearch::kFromNeighbour;
  for (double V = 0.0; V <= 400.0; V += 20.0) {
    for (double rpm : {1200.0, 2000.0, 2800.0, 3600.0}) {
      const BladeCondition at{V, rpm, 0.002, 1100.0};
      const BladeAnalysis quick = analyse_blade(wooden_blade(), at, neighbour);
      const BladeAnalysis scan = analyse_blade(wooden_blade(), at, full);
      for (int k = 0; k < quick.elements; ++k) {
        EXPECT_EQ(quick.element[static_cast<std::size_t>(k)].phi,
                  scan.element[static_cast<std::size_t>(k)].phi)
            << V << " ft/s, " << rpm << " rpm, element " << k;
      }
    }
  }
}

}  // namespace
}  // namespace helixor

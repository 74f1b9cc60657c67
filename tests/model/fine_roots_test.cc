// The searches inside an optimiser's evaluations converge far below what
// its difference steps (1e-5 of a variable's range) resolve: quotients over
// one and two steps agree as they do for a smooth function.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <span>

#include "model/model_fixture.h"
#include "model/operating_point.h"

namespace helixor {
namespace {

void default_aircraft_with_a_static_row(DesignState& s) {
  s.run.NPAYOFF = 2;
  s.prop.RPMREF = 2600.0;
  s.limits.HPRRQD = 30.0;  // the static condition is part of every evaluation
}

void induced_drag_for_mpg(DesignState& s) {
  s.run.NPAYOFF = 3;
  s.prop.ADRAG = 1.6;
  s.atmos.ALT = 6000.0;
  s.prop.DIAM = 66.0;
  s.prop.PITCH = 60.0;
  s.prop.RPMREF = 2400.0;
  s.prop.NB = 2;
  s.prop.NNB = 1;
  s.airframe.WEIGHT = 1800.0;
  s.airframe.SPAN = 30.0;
  s.airframe.EOSW = 0.75;
  const double rpm[] = {1800.0, 2000.0, 2200.0, 2400.0, 2600.0, 2750.0};
  const double hp[] = {60.0, 68.0, 76.0, 84.0, 92.0, 100.0};
  const double sfc[] = {0.52, 0.5, 0.48, 0.47, 0.47, 0.48};
  s.engine.NRPM = 6;
  for (int i = 1; i <= 6; ++i) {
    s.engine.RPMTAB(i) = rpm[i - 1];
    s.engine.HPTAB(i) = hp[i - 1];
    s.engine.SFCTAB(i) = sfc[i - 1];
  }
  s.counts.NHP = 6;
  s.counts.NSFC = 6;
}

struct FineCase {
  const char* name;
  std::function<void(DesignState&)> setup;
  std::array<double, 3> x;  // diameter, pitch, rpm in the optimiser's unit box
};

struct Figures {
  double merit;      // VMPH or MPG
  double hp;         // HPREQ, the power row
  double static_hp;  // HPS, a static row
};

TEST(FineRoots, DifferenceQuotientsOverOneAndTwoStepsAgree) {
  const FineCase cases[] = {
      {"default aircraft", default_aircraft_with_a_static_row, {0.3, 0.13, 0.9}},
      // The optimum of the induced-drag MPG design.
      {"induced drag", induced_drag_for_mpg, {0.69922, 0.27586, 0.65455}},
  };
  for (const FineCase& c : cases) {
    DesignState s;
    s.limits.diam_lower = 40.0;
    s.limits.diam_upper = 80.0;
    s.limits.pitch_lower = 30.0;
    s.limits.pitch_upper = 120.0;
    s.run.NIOPT = 3;
    s.run.IOPT(1) = 2;
    s.run.IOPT(2) = 3;
    s.run.IOPT(3) = 4;
    c.setup(s);
    testing::CaseModel m(s);
    ASSERT_EQ(m.prepare(), 0) << c.name;
    s.io.PRFLAG = PrintFlag::kSilent;
    m.model.memory.fine_roots = true;
    auto at = [&](int i, double shift) {
      std::array<double, 6> x = {c.x[0], c.x[1], c.x[2], 0.0, 0.0, 0.0};
      x[static_cast<std::size_t>(i)] += shift;
      double f = 0.0;
      PPDES(m.model, std::span<const double>(x.data(), 6), f);
      return Figures{s.run.NPAYOFF == 3 ? s.fuel.MPG : s.point.VMPH, s.atmos.HPREQ, s.statics.HPS};
    };
    const double h = 1e-5;
    for (int i = 0; i < 3; ++i) {
      const Figures u1 = at(i, h), d1 = at(i, -h), u2 = at(i, 2.0 * h), d2 = at(i, -2.0 * h);
      auto agree = [&](double a1, double b1, double a2, double b2, const char* name) {
        const double one = (a1 - b1) / (2.0 * h);
        const double two = (a2 - b2) / (4.0 * h);
        // Smooth, the two differ by the curvature term, about 1e-9
        // relative; a search that stops 1e-7 short shows as 1e-3.
        EXPECT_LE(std::fabs(one - two), 1e-5 * std::max(1.0, std::fabs(one)))
            << c.name << ", " << name << " along variable " << i + 1 << ": " << one << " vs "
            << two;
      };
      agree(u1.merit, d1.merit, u2.merit, d2.merit, "merit");
      agree(u1.hp, d1.hp, u2.hp, d2.hp, "HPREQ");
      if (s.limits.HPRRQD > 0.0)
        agree(u1.static_hp, d1.static_hp, u2.static_hp, d2.static_hp, "HPS");
    }
  }
}

}  // namespace
}  // namespace helixor

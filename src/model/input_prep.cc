#include "model/input_prep.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "model/design_input_checks.h"
#include "model/design_variables.h"
#include "model/input_checks.h"
#include "model/input_errors.h"
#include "model/shop_checks.h"
#include "numerics/spline.h"
#include "support/fields.h"
#include "support/routing.h"

namespace helixor {
namespace {

// Both end slopes above the natural-end threshold: second derivative zero
// at both ends.
constexpr double kNaturalEnd = 1.0E30;

// 1 / 1560: the equivalent constant chord from 0.2 radius to the tip of a
// blade with activity factor AFB on diameter DIAM is AFB * DIAM / 1560.
constexpr double kChordPerActivity = 0.000641025641025641;

// The standard-atmosphere fits used for the density ratio and the speed of
// sound; both need a positive base, which bounds the altitude.
double density_base(double altitude) { return 1.0 - 6.85871E-6 * altitude; }
double density_ratio(double altitude) { return std::pow(density_base(altitude), 4.265); }
// Degrees Rankine; the conversion factor 1.8 is the single-precision value.
double temperature_rankine(double altitude) {
  return (288.15 - 0.00198 * altitude) * 1.7999999523162842;
}

// The first i at which RPMTAB(i + 1) does not exceed RPMTAB(i), or 0 when
// the table ascends strictly.
int first_rpm_out_of_order(const EngineTables& e) {
  return first_out_of_order(e.RPMTAB.data(), std::min(e.NRPM, 20));
}

bool rpm_is_design_variable(const RunControl& run) { return frees_design_variable(run, 4); }

// Inputs for which the model would divide by zero, raise a negative number
// to a fractional power or search a table that is not one. Each is an input
// error, so the run ends after input instead of reporting NaN or infinity.
void check_model_inputs(Model& model, std::int32_t& IERR) {
  const DesignState& s = model.s;
  const EngineTables& e = s.engine;
  if (e.NRPM < 2) {
    input_error(model,
                Line(" ***ERROR...NRPM=").i(e.NRPM, 3).a(" RPMTAB NEEDS AT LEAST 2 VALUES").str(),
                IERR);
  } else if (const int i = first_rpm_out_of_order(e); i > 0) {
    input_error(model, not_ascending("RPMTAB", i, e.RPMTAB(i), e.RPMTAB(i + 1)), IERR);
  }
  // With rpm free the optimiser may move it down to the table's first value:
  // at 0 or below the thrust-drag residual is no longer defined.
  if (e.NRPM >= 1 && !(e.RPMTAB(1) > 0.0) && rpm_is_design_variable(s.run)) {
    input_error(model,
                Line(" ***ERROR...RPMTAB( 1)=")
                    .g(e.RPMTAB(1), 13, 6)
                    .a(" MUST BE POSITIVE WITH RPM AS A DESIGN VARIABLE")
                    .str(),
                IERR);
  }
  // The optimiser needs a merit function; an analysis alone reports the
  // invalid code and goes on.
  if (s.run.NIOPT > 0 && (s.run.NPAYOFF < 1 || s.run.NPAYOFF > 4)) {
    input_error(model,
                Line(" ***ERROR...NPAYOFF=")
                    .i(s.run.NPAYOFF, 3)
                    .a(" IS AN INVALID MERIT FUNCTION WITH DESIGN VARIABLES")
                    .str(),
                IERR);
    Routing(model.units, s.io)
        .lines({"     Freed variables (IOPT) need a merit to maximise: NPAYOFF= 1 (CAFE score),",
                "     2 (speed) or 3 (miles per gallon), in the group CONTROL."});
  }
}

// The airframe inputs of induced drag and the rate of climb: a weight or a
// span below 0 has no meaning (0 means not given), and the span efficiency
// divides the induced drag, which is least for the elliptic load (1).
void check_airframe_inputs(Model& model, std::int32_t& IERR) {
  const Airframe& a = model.s.airframe;
  auto error = [&](std::string_view name, double value, std::string_view rule) {
    input_error(model, error_about(name, value).a(rule).str(), IERR);
  };
  if (a.WEIGHT != 0.0 && !(a.WEIGHT >= 100.0 && a.WEIGHT <= 10000.0)) {
    error("WEIGHT", a.WEIGHT, " OUTSIDE ITS RANGE: 100 TO 10000 LB (0 = NOT GIVEN)");
  }
  if (a.SPAN != 0.0 && !(a.SPAN >= 5.0 && a.SPAN <= 100.0)) {
    error("SPAN", a.SPAN, " OUTSIDE ITS RANGE: 5 TO 100 FT (0 = NOT GIVEN)");
  }
}

// The take-off and climb inputs: each needs the weight, the distance
// needs the stall speed it is flown at, and each lies in a range a light
// aircraft can have.
void check_takeoff_inputs(Model& model, std::int32_t& IERR) {
  const DesignState& s = model.s;
  const Takeoff& t = s.takeoff;
  auto error = [&](std::string_view name, double value, std::string_view rule) {
    input_error(model, error_about(name, value).a(rule).str(), IERR);
  };
  auto range = [&](std::string_view name, double value, double lower, double upper,
                   std::string_view unit) {
    if (value == 0.0 || (lower <= value && value <= upper)) return true;
    input_error(
        model,
        outside_range(name, value, "0 (OFF) OR " + plain_number(lower), plain_number(upper), unit),
        IERR);
    return false;
  };
  const bool weight = s.airframe.WEIGHT > 0.0;
  if (range("VSTALL", t.VSTALL, 20.0, 200.0, "MPH") && t.VSTALL > 0.0 && !weight) {
    error("VSTALL", t.VSTALL, " NEEDS WEIGHT: THE TAKE-OFF DEPENDS ON IT");
  }
  if (!(t.MUROLL >= 0.0 && t.MUROLL <= 0.5)) {
    input_error(model, outside_range("MUROLL", t.MUROLL, "0", "0.5", ""), IERR);
  }
  if (range("TODMAX", t.TODMAX, 100.0, 50000.0, "FT") && t.TODMAX > 0.0) {
    if (!weight) error("TODMAX", t.TODMAX, " NEEDS WEIGHT: THE TAKE-OFF DEPENDS ON IT");
    if (!(t.VSTALL > 0.0))
      error("TODMAX", t.TODMAX, " NEEDS VSTALL: THE TAKE-OFF SPEEDS FOLLOW IT");
  }
  if (range("ROCMIN", t.ROCMIN, 1.0, 20000.0, "FT/MIN") && t.ROCMIN > 0.0 && !weight) {
    error("ROCMIN", t.ROCMIN, " NEEDS WEIGHT: THE RATE OF CLIMB DEPENDS ON IT");
  }
  if (s.run.NPAYOFF == 4 && !weight) {
    input_error(
        model,
        Line(" ***ERROR...NPAYOFF=").i(s.run.NPAYOFF, 3).a(" (RATE OF CLIMB) NEEDS WEIGHT").str(),
        IERR);
  }
}

void prepare_splines(Model& model) {
  DesignState& s = model.s;
  PropellerData& p = s.prop;
  EngineTables& e = s.engine;
  Units& units = model.units;
  const int icon = s.io.ICON;
  if (p.NALPHA > 0) {
    SPLINE(p.ALPHAT.data(), p.CLTAB.data(), p.NALPHA, kNaturalEnd, kNaturalEnd, p.Y2CL.data(),
           units, icon);
    SPLINE(p.ALPHAT.data(), p.CDTAB.data(), p.NALPHA, kNaturalEnd, kNaturalEnd, p.Y2CD.data(),
           units, icon);
  }
  // An rpm table that is no table has been counted as an input error; the
  // run ends after input, so its splines are not prepared.
  if (e.NRPM >= 2 && first_rpm_out_of_order(e) == 0) {
    SPLINE(e.RPMTAB.data(), e.SFCTAB.data(), e.NRPM, kNaturalEnd, kNaturalEnd, e.Y2SFC.data(),
           units, icon);
    SPLINE(e.RPMTAB.data(), e.HPTAB.data(), e.NRPM, kNaturalEnd, kNaturalEnd, e.Y2HP.data(), units,
           icon);
  }
  // A velocity table that is no table has been counted as an input error.
  if (p.NVEL > 0 && strictly_ascending(p.VELTAB.data(), p.NVEL)) {
    SPLINE(p.VELTAB.data(), p.HPVTAB.data(), p.NVEL, kNaturalEnd, kNaturalEnd, p.Y2HPV.data(),
           units, icon);
  }
}

// Activity factor, equivalent constant chord and shape factors from the
// chord distribution entered, done once: the station count is then cleared.
void blade_geometry(Model& model) {
  DesignState& s = model.s;
  PropellerData& p = s.prop;
  p.NSTAT = s.counts.NSTA;
  s.counts.NSTA = 0;
  p.AFB = AFBLD(s);
  double& CEQ = model.memory.CEQ;
  CEQ = p.AFB * p.DIAM * kChordPerActivity;
  p.AFTOT = static_cast<double>(std::max(p.NB, 2)) * p.AFB;
  for (int i = 1; i <= p.NSTAT; ++i) p.SHAPE(i) = p.CHORD(i) / CEQ;

  const std::string lines[] = {
      "",
      Line(" COMPUTED AF= ").g(p.AFB, 10, 4).str(),
      Line(" EQUIVALENT CONSTANT CHORD .2R TO TIP=").g(CEQ, 10, 4).str(),
      "",
  };
  Routing(model.units, s.io, RouteOrder::kConsoleFirst).lines(lines);
}

void atmosphere(DesignState& s) {
  s.atmos.SIGMA = density_ratio(s.atmos.ALT);
  s.prop.SIGCRT = density_ratio(s.prop.ALTCRT);
  s.statics.SIGS = density_ratio(s.statics.ALTS);
  s.prop.VSOUND = std::sqrt(2403.0 * temperature_rankine(s.atmos.ALT));
  s.statics.VSOUNDS = std::sqrt(2403.0 * temperature_rankine(s.statics.ALTS));
}

// The starting design: the rpm to start from must be given, and a design
// variable the optimiser is to move must start inside its limits. Both are
// faults of the input, counted as input errors with the value and what it
// must satisfy, so that the run ends after input with every fault listed.
void check_starting_design(Model& model, std::int32_t& IERR) {
  const DesignState& s = model.s;
  const PropellerData& p = s.prop;
  const DesignLimits& lim = s.limits;
  // Every design, with rpm free or not, starts from RPMREF: at 0 thrust and
  // drag both vanish, and a negative rpm gives a negative speed.
  if (!(p.RPMREF > 0.0)) {
    input_error(model,
                Line(" ***ERROR...")
                    .a("RPMREF", 7)
                    .a("=")
                    .g(p.RPMREF, 13, 6)
                    .a(" MUST BE POSITIVE: GIVE THE ENGINE RPM TO START FROM")
                    .str(),
                IERR);
  }
  auto outside = [&](std::string_view name, double value, double lower, double upper) {
    if (lower <= value && value <= upper) return;
    input_error(model,
                Line(" ***ERROR...")
                    .a(name, 7)
                    .a("=")
                    .g(value, 13, 6)
                    .a(" OUTSIDE LIMITS: XL=")
                    .g(lower, 13, 6)
                    .a(" XU=")
                    .g(upper, 13, 6)
                    .str(),
                IERR);
  };
  // A value outside its physical range, limits reported as faulty, or an
  // rpm table that is no table, has its own message already.
  auto usable = [&lim](std::string_view name, double lower, double upper) {
    return limit_pair_usable(lower, upper, limit_range_of(name));
  };
  if (frees_design_variable(s.run, 1) && usable("AFTOT", lim.aftot_lower, lim.aftot_upper)) {
    outside("AFTOT", p.AFTOT, lim.aftot_lower, lim.aftot_upper);
  }
  if (frees_design_variable(s.run, 2) && within_physical_range(s, "DIAM") &&
      usable("DIAM", lim.diam_lower, lim.diam_upper)) {
    outside("DIAM", p.DIAM, lim.diam_lower, lim.diam_upper);
  }
  if (frees_design_variable(s.run, 3) && within_physical_range(s, "PITCH") &&
      usable("PITCH", lim.pitch_lower, lim.pitch_upper)) {
    outside("PITCH", p.PITCH, lim.pitch_lower, lim.pitch_upper);
  }
  const EngineTables& e = s.engine;
  if (frees_design_variable(s.run, 4) && p.RPMREF > 0.0 && e.NRPM >= 2 &&
      first_rpm_out_of_order(e) == 0) {
    outside("RPMREF", p.RPMREF, e.RPMTAB(1), e.RPMTAB(std::min(e.NRPM, 20)));
  }
}

// Hands the freed design variables to the optimiser's mapping. Once input
// errors are counted the run ends after input, so nothing is loaded (a
// start outside its limits would stop the run before the errors are
// listed); invalid codes are still counted.
void load_design_variables(Model& model, std::int32_t& IERR) {
  DesignState& s = model.s;
  Units& units = model.units;
  const DesignLimits& lim = s.limits;
  const std::span<double> x(s.opt.X.data(), static_cast<std::size_t>(s.opt.X.size()));
  const bool load = IERR == 0;
  for (int k = 1; k <= std::min(s.run.NIOPT, 4); ++k) {
    const int code = s.run.IOPT(k);
    if (!load && code >= 1 && code <= 4) continue;
    switch (code) {
      case 1:
        LOADXB(s, units, "AFTOT", s.prop.AFTOT, lim.aftot_lower, lim.aftot_upper, x);
        break;
      case 2:
        LOADXB(s, units, "DIAM", s.prop.DIAM, lim.diam_lower, lim.diam_upper, x);
        break;
      case 3:
        LOADXB(s, units, "PITCH", s.prop.PITCH, lim.pitch_lower, lim.pitch_upper, x);
        break;
      case 4: {
        const int last = std::clamp(s.engine.NRPM, 1, 20);
        LOADXB(s, units, "RPM", s.engine_state.RPM, s.engine.RPMTAB(1), s.engine.RPMTAB(last), x);
        break;
      }
      default:
        OPTERR(s, units, "IOPT", s.run.IOPT(k), IERR);
        break;
    }
  }
}

}  // namespace

void PPINP(Model& model, std::int32_t& IERR) {
  DesignState& s = model.s;
  PropellerData& p = s.prop;
  ModelMemory& mem = model.memory;

  model.units.clear_screen();
  if (IERR > 0 && s.io.ICON > 0) {
    model.units.write(s.io.ICON, Line("0*** IERR=").i(IERR, 3).str());
  }

  // The optimiser starts from the reference rpm.
  s.engine_state.RPM = p.RPMREF;

  // The shape factors are derived for every station of the blade, so their
  // count follows the stations given.
  if (s.counts.NSTA > 0) s.counts.NSHAPE = s.counts.NSTA;
  check_model_inputs(model, IERR);
  check_inputs(model, IERR);
  check_design_inputs(model, IERR);
  for (const std::string& message : shop_input_errors(s.shop)) input_error(model, message, IERR);
  check_airframe_inputs(model, IERR);
  check_takeoff_inputs(model, IERR);
  prepare_splines(model);

  p.AFTOT = p.AFIN;
  p.AFB = p.AFTOT;
  if (p.NB > 0) {
    p.AFB = p.AFTOT / p.NB;
  } else {
    p.NNB = 0;  // the blade count follows the activity factor
  }

  // Reference and root diameters of the size factor.
  p.DREF = p.DIAM;
  p.DROOT = p.STA(1) * p.DIAM;

  // Without a positive diameter (an input error already counted) the blade
  // geometry has no meaning, and its figures would print as infinities.
  // Station tables that describe no blade (an input error already counted)
  // give no activity factor or thickness ratio either.
  const bool blade_usable = s.counts.NSTA <= 0 || blade_tables_usable(s);
  if (s.counts.NSTA > 0 && p.DIAM > 0.0 && blade_usable) blade_geometry(model);

  if (blade_usable) {
    SINTAB(0.75, p.STA.data(), p.TOC.data(), mem.toc_xlast, mem.toc_frac, mem.toc_klo, p.NSTAT,
           p.TOC75, mem.toc_nout);
    model.units.write(s.io.IOUT, Line(" THICKNESS RATIO AT 75% STATION =").g(p.TOC75, 12, 4).str());
    model.units.write(s.io.IOUT, "");
  }

  if (p.NNB > 0) p.AFTOT = p.NB * p.AFB;

  atmosphere(s);

  // A free activity factor below its lower limit starts the optimiser from
  // the middle of its range. A fixed one is the user's blade and stands:
  // replacing it would analyse a different propeller.
  if (frees_design_variable(s.run, 1) && p.AFTOT < s.limits.aftot_lower) {
    p.AFTOT = (s.limits.aftot_lower + s.limits.aftot_upper) / 2.0;
  }

  check_starting_design(model, IERR);
  load_design_variables(model, IERR);
}

double activity_factor(const PropellerData& p, const Array1<double, 17>& chords) {
  double AF = 0.0;
  // Each trapezoid between stations contributes its area times the cube of
  // the radius of its centroid.
  for (int i = 1; i <= p.NSTAT - 1; ++i) {
    const double c1 = chords(i);
    const double c2 = chords(i + 1);
    const double x1 = p.STA(i);
    const double dx = p.STA(i + 1) - p.STA(i);
    const double xbar = (2.0 * c2 + c1) * dx / (3.0 * (c1 + c2));
    const double r = x1 + xbar;
    AF = AF + (c1 + c2) * dx * 0.5 * (r * r * r);
  }
  return AF * 6250.0 / p.DIAM;
}

double AFBLD(const DesignState& s) { return activity_factor(s.prop, s.prop.CHORD); }

void SINTAB(double X, const double* XA, const double* YA, double& XLAST, double& FRAC,
            std::int32_t& KLO, std::int32_t N, double& Y, std::int32_t& NOUT) {
  // Tables are 1-based in the text: element i is XA[i - 1].
  auto xa = [XA](int i) { return XA[i - 1]; };
  auto ya = [YA](int i) { return YA[i - 1]; };
  int KHI = 0;
  bool reuse = false;
  if (KLO < 1 || KLO >= N) {
    KLO = 1;
    KHI = 2;
  } else {
    KHI = KLO + 1;
    reuse = X == XLAST;
  }
  if (!reuse) {
    if (X < xa(1) || X > xa(N)) NOUT += 1;
    XLAST = X;
    while (X < xa(KLO) && KLO != 1) {
      KHI = KLO;
      KLO = KLO - 1;
    }
    while (X > xa(KHI) && KHI != N) {
      KLO = KHI;
      KHI = KHI + 1;
    }
    FRAC = (X - xa(KLO)) / (xa(KHI) - xa(KLO));
  }
  Y = (ya(KHI) - ya(KLO)) * FRAC + ya(KLO);
}

}  // namespace helixor

/*
 * Turns the evaluated design held in the model's state into report text and, while the model is
 * recording, into the same figures as data. report_design drives it: it fills the record, then
 * writes one copy of the report when output and console share a unit, or a plain copy followed by
 * a paged one when they do not. The station table, the airfoil pages and the record take their
 * derived station figures from reported_station, so they agree with one another. The evaluation
 * must have finished first, because apart from unit conversions and simple ratios the values are
 * read as the state and the model memory hold them.
 */
#include "model/report.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "model/report_text.h"
#include "support/fields.h"
#include "support/routing.h"

namespace helixor {
namespace {

// clang-format off
constexpr std::string_view kStationHeading[] = {
    "  STA FRACTION   SHAPE FACTOR   BLADE STATION  BLADE CHORD    CHORD ANGLE    ",
    "   OF RADIUS        ON ECC          INCHES       INCHES         DEGREES      ",
};

// The text speaks of the figures above, so it has to follow the design block on the same unit. The
// empty first and last entries print as blank lines that set the warning apart.
constexpr std::string_view kLevelFlightWarning[] = {
    "",
    " *** WARNING: THE LEVEL-FLIGHT POINT (THRUST = DRAG) WAS NOT FOUND.",
    "              THE FIGURES ABOVE ARE AT THE LAST POINT THE SEARCH TRIED,",
    "              NOT A POINT OF LEVEL FLIGHT.",
    "",
};

constexpr std::string_view kEfficiencyWarning[] = {
    "",
    " *** WARNING: Measured and predicted efficiencies differsignificantly-",
    "              Check measured ALT, AF, DIAM, PITCH, HP available,",
    "              RPMREF, VELREF and ADRAG.",
    "",
};

constexpr std::string_view kAirfoilNotes[] = {
    "",
    " NOTE: Blade chord angle is measured from the plane of rotation.",
    "       Blade station is measured from the center of the propeller.",
    "       The chord line is along the flat bottom of the airfoil.",
    "       Airfoil coordinates are measured along the chord line from",
    "       the leading edge (X) and perpendicular to the chord line",
    "       (YL = lower surface and YU = upper surface positive up).",
    "       Any blade shape that maintains the design chord versus",
    "       radial station relationship may be used.",
};
// clang-format on

template <std::size_t N>
void write_lines(Units& units, int unit, const std::string_view (&lines)[N]) {
  for (std::string_view line : lines) units.write(unit, line);
}

void write_design_block(const Model& model, int unit) {
  const DesignState& s = model.s;
  const ModelMemory& kept = model.memory;
  const PropellerData& p = s.prop;
  const BladeElement& b = s.blade;
  const OperatingPoint& op = s.point;
  const Atmosphere& a = s.atmos;
  const double rpm = s.engine_state.RPM;
  Units& units = model.units;

  units.write(unit, "");
  // The 19 blanks line the right heading up with the right column: 17 characters of heading plus
  // 19 make 36, the same as a 23-character label plus its 13-wide value. The blade count below is
  // an integer, so it gets a field of 4 and 9 blanks to fill the same 13.
  units.write(unit, Line(" PROPELLER DESIGN").x(19).a("        PERFORMANCE").str());
  units.write(unit, "");
  // clang-format off
  units.write(unit, Line(" NUMBER OF BLADES     =").i(p.NB, 4).x(9)
                        .a("        VELOCITY, MPH  =").g(op.VMPH, 13, 6).str());
  units.write(unit, block_line(" DIAMETER, INCHES     =", p.DIAM,
                               "        ALTITUDE, FEET =", a.ALT));
  units.write(unit, block_line(" PITCH, INCHES        =", p.PITCH,
                               "        DENSITY, SLUGS =", p.RHOAIR));
  units.write(unit, block_line(" BLADE ACTIVITY FACTOR=", p.AFB,
                               "        THRUST, POUNDS =", s.engine_state.THRUST));
  units.write(unit, block_line(" TOTAL ACTIVITY FACTOR=", p.AFTOT,
                               "        DRAG, POUNDS   =", p.DRAG));
  units.write(unit, block_line(" ADVANCE RATIO, J     =", s.advance.ADVJ,
                               "        THRUST HP      =", a.THP));
  // BETA75 is kept in radians and converted here; ALPHAD is printed without conversion.
  units.write(unit, block_line(" PITCH ANGLE DEG @75%R=", b.BETA75 * MathConstants::RADDEG,
                               "        HP REQUIRED    =", a.HPREQ));
  units.write(unit, block_line(" BLADE ALPHA DEG @75%R=", b.ALPHAD,
                               "        HP AVAILABLE   =", a.HPAV));
  // The state holds the engine rpm, and the propeller turns slower by the reduction factor: 5000
  // rpm with GEAR = 2 prints 2500. GEAR must not be zero.
  units.write(unit, block_line(" THRUST COEF, CT      =", b.CT,
                               "        PROPELLER RPM  =", rpm / p.GEAR));
  units.write(unit, block_line(" POWER COEF, CP       =", b.CP,
                               "        ENGINE RPM     =", rpm));
  units.write(unit, block_line(" EFFICIENCY, ETA      =", op.ETA,
                               "        REDUCT FACTOR  =", p.GEAR));
  units.write(unit, block_line(" COMPRESS LOSS FACTOR =", op.CMPF,
                               "        SFC, LB/HP/HR  =", kept.SFC));
  units.write(unit, block_line(" EQUIVALENT CNST CHORD=", kept.CEQ,
                               "        MILES/GALLON   =", s.fuel.MPG));
  units.write(unit, block_line(" SPEED OF SOUND, FPS  =", p.VSOUND,
                               "        FUEL FLOW, PPH =", op.FUELPH));
  units.write(unit, block_line(" TIP SPEED, FPS       =", op.VTIP,
                               "        FUEL FLOW, GPH =", kept.FUELGPH));
  units.write(unit, block_line(" TIP MACH NUMBER      =", p.TIPM,
                               "        CAFE SCORE     =", kept.CAFE));
  // clang-format on
  units.write(unit, "");
}

// At a measured reference condition (VELREF given) the power required should
// come close to the power available; more than 3% short of it means the
// measured inputs and the model disagree.
void write_efficiency_warning(const Model& model, int unit) {
  const DesignState& s = model.s;
  // The test is one-sided. With 100 hp available, 95 required gives 0.05 and warns, 98 gives 0.02
  // and does not, and 110 gives -0.10 and does not. VELREF at zero or below turns the check off.
  if (s.prop.VELREF > 0.0 && 1.0 - std::abs(s.atmos.HPREQ / s.atmos.HPAV) > 0.03) {
    write_lines(model.units, unit, kEfficiencyWarning);
  }
}

// A design whose thrust-drag search failed is not at a point of level
// flight: its figures belong to the last point the search tried.
void write_level_flight_warning(const Model& model, int unit) {
  if (model.memory.level_flight_found) return;
  write_lines(model.units, unit, kLevelFlightWarning);
}

// Goes through reported_station so that the radius heading an airfoil page is the one in the
// station table, though shown there with a different format.
double station_radius(const DesignState& s, int i) { return reported_station(s, i).radius; }

void write_station_table(const Model& model, int unit) {
  const DesignState& s = model.s;
  const PropellerData& p = s.prop;
  Units& units = model.units;
  units.write(unit, "");
  units.write(unit, "");
  units.write(unit, "");
  write_lines(units, unit, kStationHeading);
  units.write(unit, "");
  // Stations are numbered from 1, as the accessors of the state expect. The printed table runs to
  // NSTAT, whereas record_report stops at the capacity of its array.
  for (int i = 1; i <= p.NSTAT; ++i) {
    ReportedStation station = reported_station(s, i);
    double r = station.radius;
    double chord_angle = station.chord_angle;
    units.write(unit, Line()
                          .g(p.STA(i), 15, 4)
                          .g(p.SHAPE(i), 15, 4)
                          .g(r, 15, 4)
                          .g(p.CHORD(i), 15, 4)
                          .g(chord_angle, 15, 4)
                          .str());
  }
}

// The Clark Y section of station i scaled to its chord and thickness; the
// thickness is the station's thickness ratio times its chord, capped by the
// largest thickness TDMAX allows.
void write_station_airfoil(const Model& model, int unit, int i) {
  const DesignState& s = model.s;
  const PropellerData& p = s.prop;
  const AirfoilSection& af = s.airfoil;
  Units& units = model.units;
  // The heights, the leading edge radius and the trailing edge thickness scale with this t, while
  // X scales with the chord. When the thickness cap applies, the section therefore gets flatter
  // but keeps its chord.
  double t = reported_station(s, i).thickness;
  units.write(unit, "");
  units.write(unit, "");
  units.write(unit, " BLADE AIRFOIL COORDINATES");
  units.write(unit, "");
  units.write(unit, Line(" CLARK Y BLADE STATION = ").f(station_radius(s, i), 6, 2).str());
  units.write(unit, Line().x(10).a("X").x(13).a("YU").x(13).a("YL").str());
  // The 13 points match kAirfoilPoints, which record_report loops over; change the two together or
  // the page and the record will differ.
  for (int k = 1; k <= 13; ++k) {
    units.write(
        unit,
        Line().g(af.XC(k) * p.CHORD(i), 15, 4).g(af.YU(k) * t, 15, 4).g(af.YL(k) * t, 15, 4).str());
  }
  units.write(unit, "");
  units.write(unit, Line(" LEADING EDGE RADIUS ").g(af.RLEF * t, 15, 4).str());
  units.write(unit, Line(" SQUARED OFF TRAILING EDGE THICKNESS").g(2.0 * af.TTEF * t, 15, 4).str());
}

// One copy of the report on one unit. screens: the copy is read on the
// console, so each section after the first starts a fresh screen and the
// copy ends with a pause.
void write_report(const Model& model, int unit, bool screens) {
  const DesignState& s = model.s;
  Units& units = model.units;
  // The pause has to come before the clear, or the section just written would vanish before it
  // could be read. For a copy without screens this does nothing, so the sections simply follow one
  // another.
  auto new_screen = [&] {
    if (!screens) return;
    units.pause();
    units.clear_screen();
  };
  write_design_block(model, unit);
  write_efficiency_warning(model, unit);
  write_level_flight_warning(model, unit);
  new_screen();
  write_station_table(model, unit);
  // record_report repeats this condition for airfoil_printed. Keep both the same, or the record
  // will claim coordinates that were not printed, or miss ones that were.
  if (s.airfoil.TDMAX > 0.0 && s.io.PRFLAG == PrintFlag::kFinal) {
    for (int i = 1; i <= s.prop.NSTAT; ++i) {
      new_screen();
      write_station_airfoil(model, unit, i);
    }
    new_screen();
    write_lines(units, unit, kAirfoilNotes);
  }
  // Holds the last section on the console until the reader goes on, whether that was the station
  // table or the notes.
  new_screen();
}

// The figures of the report as data, the same values the lines above print.
void record_report(Model& model) {
  const DesignState& s = model.s;
  const ModelMemory& kept = model.memory;
  const PropellerData& p = s.prop;
  const BladeElement& b = s.blade;
  const OperatingPoint& op = s.point;
  const Atmosphere& a = s.atmos;
  const AirfoilSection& af = s.airfoil;
  const double rpm = s.engine_state.RPM;
  // Filled in place. The print flag, evaluation number, design variables, constraints, payoff and
  // the static and calibration blocks of the record are not set here.
  PrintedDesign& d = model.printed;

  d.blades = p.NB;
  d.diameter = p.DIAM;
  d.pitch = p.PITCH;
  d.blade_activity_factor = p.AFB;
  d.total_activity_factor = p.AFTOT;
  d.advance_ratio = s.advance.ADVJ;
  d.pitch_angle = b.BETA75 * MathConstants::RADDEG;
  d.blade_alpha = b.ALPHAD;
  d.CT = b.CT;
  d.CP = b.CP;
  d.efficiency = op.ETA;
  d.compress_loss_factor = op.CMPF;
  d.equivalent_chord = kept.CEQ;
  d.speed_of_sound = p.VSOUND;
  d.tip_speed = op.VTIP;
  d.tip_mach = p.TIPM;

  d.velocity = op.VMPH;
  d.altitude = a.ALT;
  d.density = p.RHOAIR;
  d.thrust = s.engine_state.THRUST;
  d.drag = p.DRAG;
  d.thrust_hp = a.THP;
  d.hp_required = a.HPREQ;
  d.hp_available = a.HPAV;
  d.propeller_rpm = rpm / p.GEAR;
  d.engine_rpm = rpm;
  d.reduction_factor = p.GEAR;
  d.sfc = kept.SFC;
  d.mpg = s.fuel.MPG;
  d.fuel_flow = op.FUELPH;
  d.fuel_gph = kept.FUELGPH;
  d.cafe_score = kept.CAFE;

  // Set before the loop, which reads it to decide whether to store coordinates.
  d.airfoil_printed = s.airfoil.TDMAX > 0.0 && s.io.PRFLAG == PrintFlag::kFinal;
  // Limits the count to the fixed array, so a larger NSTAT cannot write past its end; stations
  // beyond the capacity are left out of the record.
  d.station_count = std::min(p.NSTAT, PrintedDesign::kMaxStations);
  for (int i = 1; i <= d.station_count; ++i) {
    const ReportedStation reported = reported_station(s, i);
    // The state counts stations from 1 and the array from 0, hence the shift; the airfoil points
    // below are shifted likewise.
    PrintedStation& st = d.stations[static_cast<std::size_t>(i - 1)];
    st.fraction = p.STA(i);
    st.shape = p.SHAPE(i);
    st.radius = reported.radius;
    st.chord = p.CHORD(i);
    st.chord_angle = reported.chord_angle;
    st.thickness = reported.thickness;
    // Without printed coordinates the station's arrays, le_radius and te_thickness keep what they
    // held, so a reader must check airfoil_printed before using them.
    if (!d.airfoil_printed) continue;
    const double t = reported.thickness;
    for (int k = 1; k <= kAirfoilPoints; ++k) {
      st.x[static_cast<std::size_t>(k - 1)] = af.XC(k) * p.CHORD(i);
      st.yu[static_cast<std::size_t>(k - 1)] = af.YU(k) * t;
      st.yl[static_cast<std::size_t>(k - 1)] = af.YL(k) * t;
    }
    st.le_radius = af.RLEF * t;
    st.te_thickness = 2.0 * af.TTEF * t;
  }
}

}  // namespace

// With DIAM = 60, PITCH = 60 and STA = 0.75 the radius is 22.5 inches, the circumference there
// about 141.4, and the angle atan(60 / 141.4), about 23 degrees. For the thickness, TOC = 0.12 on
// a 6-inch chord gives 0.72, but TDMAX = 0.01 caps it at 0.6. A TDMAX of zero brings any positive
// thickness down to zero, which is why airfoil pages need TDMAX > 0.
ReportedStation reported_station(const DesignState& s, int i) {
  const PropellerData& p = s.prop;
  ReportedStation station;
  station.radius = p.DIAM * 0.5 * p.STA(i);
  // The chord angle of a helix of the design pitch, from the plane of
  // rotation.
  station.chord_angle =
      std::atan(p.PITCH / (MathConstants::TWOPI * station.radius)) * MathConstants::RADDEG;
  // The station's thickness ratio times its chord, capped by the largest
  // thickness TDMAX allows.
  station.thickness = std::min(s.airfoil.TDMAX * p.DIAM, p.TOC(i) * p.CHORD(i));
  return station;
}

void report_design(Model& model) {
  const IoControl& io = model.s.io;
  if (io.PRFLAG == PrintFlag::kSilent) return;
  // Comes after the silent check, so a silent evaluation leaves the record untouched.
  if (model.recording()) record_report(model);
  // One unit for both: the report once, with its screens.
  if (!Routing(model.units, io).console_separate()) {
    write_report(model, io.IOUT, /*screens=*/true);
    return;
  }
  // The output copy is written through without prompts. The pause that follows lets the reader
  // finish what the console already shows before the clear makes room for the paged copy.
  write_report(model, io.IOUT, /*screens=*/false);
  model.units.pause();
  model.units.clear_screen();
  write_report(model, io.ICON, /*screens=*/true);
}

}  // namespace helixor

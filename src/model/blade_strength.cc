/*
 * Works out whether each station of a wooden propeller blade can bear its loads, and turns the
 * answer into report lines. check_design_strength takes stations, section shape and wood from the
 * design state, appends the overspeed case and hands over to check_blade_strength. That first
 * finds the section area of every station, because the centrifugal pull at one station depends on
 * the areas outboard of it, then combines loads_at with section_stress corner by corner and lets
 * govern pick the least margin. A failing station goes on to a search for a thickness that passes,
 * which becomes advice on TOC and TDMAX. blade_strength_lines formats the finished result and
 * computes no stresses.
 */
#include "model/blade_strength.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "model/report_text.h"
#include "support/fields.h"

namespace helixor {
namespace {

// These two bring in^4 moments to ft^4, and the second also brings lb ft to lb in.
constexpr double kCubicInchesPerCubicFoot = 1728.0;
constexpr double kInchesPerFoot = 12.0;
// The search for a thickness that passes: at most this many doublings of
// the present thickness, then bisection to this fraction of it.
constexpr int kMostDoublings = 10;
// Relative to the upper end of the bracket. A bracket left by doubling closes to this in about
// thirty halvings, far above the rounding of a double, so the bisection ends.
constexpr double kThicknessTolerance = 1e-9;

// Revolutions per minute to radians per second: 60 rpm gives 2 pi.
double omega_of(double rpm) { return 2.0 * std::numbers::pi * rpm / 60.0; }

// int_a^b A(r) r dr for A linear from A(a) = area_a to A(b) = area_b (in^4).
double first_moment(double a, double b, double area_a, double area_b) {
  // Exact for a linear area, so no finer steps are needed between stations. With a = 15, b = 20
  // and areas 3 and 2 it gives 5/6 x (3 x 50 + 2 x 55) = 216.7 in^4.
  return (b - a) / 6.0 * (area_a * (2.0 * a + b) + area_b * (a + 2.0 * b));
}

// The largest tension and compression over the outline; both NaN when a
// stress is, so that loads without figures never pass.
void outline_stresses(const SectionProperties& section, std::span<const PlanePoint> outline,
                      double chord_angle, StationLoads& loads) {
  // Both start at zero, so a section wholly in tension reports a compression of 0 and the other
  // way round.
  double most = 0.0;
  double least = 0.0;
  for (const PlanePoint& corner : outline) {
    const double sigma = section_stress(section, chord_angle, loads, corner);
    // The test must come before std::max and std::min: with the running value as first argument
    // they would keep it and silently drop a NaN.
    if (std::isnan(sigma)) {
      loads.tension = std::numeric_limits<double>::quiet_NaN();
      loads.compression = loads.tension;
      return;
    }
    most = std::max(most, sigma);
    least = std::min(least, sigma);
  }
  // Compression is stored as a positive size, so both senses compare with the strengths alike.
  loads.tension = most;
  loads.compression = -least;
}

// Written as "within the limit" on purpose: a NaN stress makes the comparison false and the case
// fails. Turning it into a "greater than" test for failure would let NaN through.
bool case_passes(const StationLoads& loads, const Wood& wood) {
  return loads.tension * wood.safety <= wood.rupture &&
         loads.compression * wood.safety <= wood.compression;
}

// True when the station's section at this thickness carries every case.
bool passes_at(const StrengthStation& station, const UnitSection& unit, double thickness,
               const Wood& wood, std::vector<StationLoads> cases) {
  // The trial thickness replaces station.thickness, which is not read here. The cases come by
  // value because outline_stresses overwrites their stresses, while their forces and moments stay
  // those of the present blade.
  const std::vector<PlanePoint> outline = section_outline(unit, station.chord, thickness);
  const SectionProperties section = section_properties(outline);
  if (!(section.area > 0.0)) return false;
  for (StationLoads& loads : cases) {
    outline_stresses(section, outline, station.chord_angle, loads);
    if (!case_passes(loads, wood)) return false;
  }
  return true;
}

// The least thickness that passes, the loads held: doubling until one
// passes, then bisection between the last failing and the passing one.
double thickness_to_pass(const StationStrength& st, const UnitSection& unit, const Wood& wood) {
  // The caller has found the present thickness failing, so it serves as the first lower end
  // without another test. A zero or NaN thickness cannot be doubled into anything useful and gives
  // 0, meaning none found.
  double lo = st.station.thickness;
  if (!(lo > 0.0)) return 0.0;
  double hi = lo;
  bool found = false;
  for (int k = 0; k < kMostDoublings && !found; ++k) {
    // The thickness that just failed becomes the lower end, so the bracket spans one doubling.
    // From 0.5 with 1.3 needed: 1.0 fails, 2.0 passes, and the bisection starts on 1.0 to 2.0,
    // trying 1.5 and then 1.25.
    lo = hi;
    hi *= 2.0;
    found = passes_at(st.station, unit, hi, wood, st.cases);
  }
  if (!found) return 0.0;
  while (hi - lo > kThicknessTolerance * hi) {
    const double mid = 0.5 * (lo + hi);
    if (passes_at(st.station, unit, mid, wood, st.cases)) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  // The upper end has itself passed the test; the lower end has failed it, so returning lo or the
  // middle could hand back a thickness that does not pass.
  return hi;
}

// The governing case and sense: the least margin over the stressed ones.
void govern(StationStrength& st, const Wood& wood) {
  // Allowables for the report and the margin; pass or fail comes from case_passes, which
  // multiplies the stress instead.
  const double tension_allowed = wood.rupture / wood.safety;
  const double compression_allowed = wood.compression / wood.safety;
  st.stressed = false;
  st.passes = true;
  for (std::size_t k = 0; k < st.cases.size(); ++k) {
    const StationLoads& loads = st.cases[k];
    if (!case_passes(loads, wood)) st.passes = false;
    const struct {
      StressSense sense;
      double stress;
      double allowable;
    } senses[] = {{StressSense::kTension, loads.tension, tension_allowed},
                  {StressSense::kCompression, loads.compression, compression_allowed}};
    for (const auto& s : senses) {
      // Skips zero stress, which would divide by zero below, and NaN, which has no margin. The
      // failure of a NaN case is already recorded in passes.
      if (!(s.stress > 0.0)) continue;
      // An allowable of 2000 psi against 1600 gives 0.25; against 2500 it gives -0.2, so a
      // negative margin is a failure.
      const double margin = s.allowable / s.stress - 1.0;
      // The first stress found is taken whatever its margin. After that a tie keeps the earlier
      // entry: the earlier case, and tension before compression within a case.
      if (st.stressed && !(margin < st.margin)) continue;
      st.stressed = true;
      st.governing = static_cast<int>(k);
      st.sense = s.sense;
      st.stress = s.stress;
      st.allowable = s.allowable;
      st.margin = margin;
    }
  }
}

}  // namespace

// The spans point into af, so af must outlive the result. The length of XC is used for all three
// columns.
UnitSection unit_section(const AirfoilSection& af) {
  const auto n = static_cast<std::size_t>(af.XC.size());
  return {{af.XC.data(), n}, {af.YU.data(), n}, {af.YL.data(), n}};
}

// With p towards the leading edge and q up, this order runs counter-clockwise. Chord 6 and
// thickness 0.5 put the unit point xc 0.5, yu 1.0 at (-3, 0.5).
std::vector<PlanePoint> section_outline(const UnitSection& unit, double chord, double thickness) {
  const std::size_t n = std::min({unit.xc.size(), unit.yu.size(), unit.yl.size()});
  std::vector<PlanePoint> outline;
  outline.reserve(2 * n);
  // Tests before decrementing, since an unsigned index cannot go below zero: k runs from n - 1 to
  // 0, and n = 0 skips the loop.
  for (std::size_t k = n; k-- > 0;) {
    outline.push_back({-unit.xc[k] * chord, unit.yl[k] * thickness});
  }
  for (std::size_t k = 0; k < n; ++k) {
    if (unit.yu[k] == unit.yl[k]) continue;  // the surfaces meet: listed with the face
    outline.push_back({-unit.xc[k] * chord, unit.yu[k] * thickness});
  }
  return outline;
}

// With TDMAX 0.01, DIAM 72, TOC 0.15 and CHORD 6 the cap of 0.72 in wins over 0.9 in.
double section_thickness(double tdmax, double diameter, double toc, double chord) {
  if (tdmax > 0.0) return std::min(tdmax * diameter, toc * chord);
  return toc * chord;
}

std::vector<StrengthStation> strength_stations(const DesignState& s) {
  const PropellerData& p = s.prop;
  std::vector<StrengthStation> stations;
  // NSTAT is held to the size of the arrays, so the 1-based reads below stay within them; a
  // negative count gives no stations.
  const int n = std::clamp(p.NSTAT, 0, Array1<double, 17>::size());
  stations.reserve(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) {
    StrengthStation st;
    // STA is a fraction of the tip radius, half of DIAM.
    st.radius = p.DIAM * 0.5 * p.STA(i);
    st.chord = p.CHORD(i);
    st.toc = p.TOC(i);
    st.thickness = section_thickness(s.airfoil.TDMAX, p.DIAM, p.TOC(i), p.CHORD(i));
    // The helix angle of a blade of constant geometric pitch: PITCH 48 at radius 24 gives atan(48
    // / 150.8), about 17.7 degrees.
    st.chord_angle =
        std::atan(p.PITCH / (2.0 * std::numbers::pi * st.radius)) * 180.0 / std::numbers::pi;
    stations.push_back(st);
  }
  return stations;
}

// GEAR is engine rpm per propeller rpm, so it divides: a top of 2700 with GEAR 1.5 gives 1.10 x
// 2700 / 1.5 = 1980. The whole table is scanned, so its rpm need not be in order, and at least one
// entry is read.
double overspeed_rpm(const EngineTables& engine, double gear) {
  const int n = std::clamp(engine.NRPM, 1, Array1<double, 20>::size());
  double top = engine.RPMTAB(1);
  for (int i = 2; i <= n; ++i) top = std::max(top, engine.RPMTAB(i));
  return kOverspeedFactor * top / gear;
}

// Each edge mirrors the last one about the midpoint: r0 = 6 with midpoints 7 and 9.5 gives edges
// 6, 8 and 11. An error in r0 therefore carries into every later edge, with alternating sign.
bool element_edges(double r0, std::span<const double> midpoints, std::vector<double>& edges) {
  edges.assign(1, r0);
  for (double m : midpoints) {
    const double next = 2.0 * m - edges.back();
    // Negated so that a NaN edge is refused together with one that does not advance.
    if (!(next > edges.back())) {
      edges.clear();
      return false;
    }
    edges.push_back(next);
  }
  return true;
}

std::string_view load_case_name(LoadCaseKind kind) {
  switch (kind) {
    case LoadCaseKind::kStatic:
      return "STATIC";
    case LoadCaseKind::kDesign:
      return "DESIGN";
    case LoadCaseKind::kOverspeed:
      return "OVERSPEED";
  }
  return "";
}

// Filled by position, so the order here must follow the members of Wood: density, rupture,
// compression, safety.
Wood wood_of(const ShopInputs& shop) {
  return {shop.WOODRHO, shop.WOODMOR, shop.WOODCMP, shop.SAFETY};
}

StationLoads loads_at(double r, std::span<const StrengthStation> stations,
                      std::span<const double> areas, double density, const LoadCase& c) {
  StationLoads loads;
  const double omega = omega_of(c.rpm);
  // The blade outboard of r, the area linear between stations.
  double moment = 0.0;  // int_r^R A r' dr', in^4
  const std::size_t n = std::min(stations.size(), areas.size());
  for (std::size_t j = 0; j + 1 < n; ++j) {
    const double a = stations[j].radius;
    const double b = stations[j + 1].radius;
    // Passes over intervals wholly inboard of r and those of no width, which would divide by zero
    // below. At the last station nothing lies outboard, so the moment stays 0.
    if (!(b > r) || !(b > a)) continue;
    const double lo = std::max(a, r);
    // An interval that straddles r is cut there and its area interpolated: stations at 10 and 20
    // with areas 4 and 2, seen from r = 15, start from area 3.
    const double area_lo = areas[j] + (areas[j + 1] - areas[j]) * (lo - a) / (b - a);
    moment += first_moment(lo, b, area_lo, areas[j + 1]);
  }
  // Weight density over gravity is slug/ft^3; times ft^4 and rad^2/s^2 that is pounds of force.
  loads.centrifugal = omega * omega * (density / kStandardGravity) * moment /
                      (kCubicInchesPerCubicFoot * kInchesPerFoot);

  // The air load outboard of r, element by element: a uniform thrust per
  // inch q over [lo, b] and a torque per inch whose force per inch is
  // 12 q_Q / r', each integrated exactly.
  const SpanLoad& air = c.load;
  // The shortest span sets the count. Empty edges are handled apart because size() - 1 would wrap
  // round to a huge unsigned number.
  const std::size_t elements =
      std::min({air.thrust_per_in.size(), air.torque_per_in.size(),
                air.edges.empty() ? std::size_t{0} : air.edges.size() - 1});
  // Shares the load among the blades; a count of zero or less leaves the figures as given.
  const double per_blade = air.blades > 0 ? 1.0 / air.blades : 1.0;
  for (std::size_t k = 0; k < elements; ++k) {
    const double a = air.edges[k];
    const double b = air.edges[k + 1];
    if (!(b > r) || !(b > a)) continue;
    const double lo = std::max(a, r);
    const double q = air.thrust_per_in[k] * per_blade;
    const double qq = air.torque_per_in[k] * per_blade * kInchesPerFoot;
    const double span = b - lo;
    loads.thrust_shear += q * span;
    // The uniform thrust acts at the middle of the kept span: 3 lb per inch over 20 to 22 seen
    // from r = 10 gives 6 lb x 11 in = 66 lb in.
    loads.thrust_moment += q * span * (0.5 * (b + lo) - r);
    // Needs lo above zero, which positive edges ensure.
    const double log_ratio = std::log(b / lo);
    loads.torque_shear += qq * log_ratio;
    // The integral of (r' - r) qq / r'. With qq = 12 from 10 to 20 and r = 10, the shear is 12 ln
    // 2 = 8.32 lb and the moment 12 x (10 - 6.93) = 36.8 lb in.
    loads.torque_moment += qq * (span - r * log_ratio);
  }
  return loads;
}

double section_stress(const SectionProperties& section, double chord_angle,
                      const StationLoads& loads, PlanePoint point) {
  // chord_angle is in degrees but section.angle is in radians, so just the first is converted.
  const double theta = chord_angle * std::numbers::pi / 180.0 + section.angle;
  const double c = std::cos(theta);
  const double s = std::sin(theta);
  const double m1 = loads.thrust_moment * c + loads.torque_moment * s;
  const double m2 = -loads.thrust_moment * s + loads.torque_moment * c;
  const PrincipalPoint y = to_principal(section, point);
  // Divides by the area and both second moments, so callers check for a positive area first.
  return loads.centrifugal / section.area - m1 * y.y2 / section.I1 + m2 * y.y1 / section.I2;
}

BladeStrength check_blade_strength(std::span<const StrengthStation> stations,
                                   const UnitSection& unit, const Wood& wood,
                                   std::span<const LoadCase> cases, double tdmax, double diameter) {
  BladeStrength result;
  result.wood = wood;
  result.tdmax = tdmax;
  result.diameter = diameter;
  // Copies kind and rpm but not the load spans, so the result does not depend on the caller's load
  // arrays afterwards.
  for (const LoadCase& c : cases) result.cases.push_back({c.kind, c.rpm});

  std::vector<double> areas;
  std::vector<std::vector<PlanePoint>> outlines;
  for (const StrengthStation& station : stations) {
    outlines.push_back(section_outline(unit, station.chord, station.thickness));
    StationStrength st;
    st.station = station;
    st.section = section_properties(outlines.back());
    areas.push_back(st.section.area);
    result.stations.push_back(st);
  }

  // Needs areas complete from the loop above. outlines, areas and result.stations share one index.
  for (std::size_t i = 0; i < result.stations.size(); ++i) {
    StationStrength& st = result.stations[i];
    for (const LoadCase& c : cases) {
      StationLoads loads = loads_at(st.station.radius, stations, areas, wood.density, c);
      if (st.section.area > 0.0) {
        outline_stresses(st.section, outlines[i], st.station.chord_angle, loads);
      }
      st.cases.push_back(loads);
    }
    if (!(st.section.area > 0.0)) {
      // No section to carry the load.
      st.stressed = false;
      st.passes = false;
    } else {
      govern(st, wood);
    }
    if (st.passes) continue;
    ++result.failing;
    st.thickness_to_pass = thickness_to_pass(st, unit, wood);
    // What lets the section reach that thickness: TOC x CHORD and, when
    // TDMAX caps the thickness, TDMAX x DIAM must both reach it.
    const double needed = st.thickness_to_pass;
    if (!(needed > 0.0)) continue;
    // TOC and TDMAX are tested apart since either may hold the section back. Needing 1.08 in on a
    // chord of 6 with TOC 0.15 asks for TOC 0.18; a cap of 0.01 x 72 = 0.72 in also asks for TDMAX
    // 0.015.
    if (st.station.toc * st.station.chord < needed && st.station.chord > 0.0) {
      // Stored 1-based to match TOC(i); the report subtracts 1 again.
      result.toc_needed.emplace_back(static_cast<int>(i + 1), needed / st.station.chord);
    }
    if (tdmax > 0.0 && tdmax * diameter < needed) {
      // One TDMAX serves the whole blade, so the largest demand is kept.
      result.tdmax_needed = std::max(result.tdmax_needed, needed / diameter);
    }
  }
  return result;
}

BladeStrength check_design_strength(const DesignState& s, std::span<const LoadCase> air_cases) {
  std::vector<LoadCase> cases(air_cases.begin(), air_cases.end());
  // The empty load spans give zero air elements in loads_at, leaving the centrifugal pull alone.
  cases.push_back({LoadCaseKind::kOverspeed, overspeed_rpm(s.engine, s.prop.GEAR), {}});
  const std::vector<StrengthStation> stations = strength_stations(s);
  return check_blade_strength(stations, unit_section(s.airfoil), wood_of(s.shop), cases,
                              s.airfoil.TDMAX, s.prop.DIAM);
}

namespace {

// clang-format off
constexpr std::string_view kStrengthHeading[] = {
    " RADIUS THICKNESS  GOVERNING CASE     STRESS ALLOWABLE   MARGIN RESULT    NEEDED",
    " INCHES    INCHES                        PSI       PSI                    INCHES",
};

constexpr std::string_view kNeeded[] = {
    " NEEDED: the least thickness of the same section on the same chord and flat",
    " face that passes, the loads and the blade outboard held as they are.",
};

constexpr std::string_view kNotChecked[] = {
    " Not checked: fatigue, vibration, the glue lines and the hub's crushing",
    " under the bolts. SAFETY is an allowance for what is not analysed, not a",
    " fatigue check. Blade rake and offsets of the sections from the pitch axis",
    " are neglected.",
};
// clang-format on

// A figure inside a sentence in fixed point, and rounded up at the last
// digit shown (for a least value to reach).
std::string fixed(double value, int decimals) { return trimmed(format_f(value, 16, decimals)); }
// For 0.01501 at four decimals, 150.1 rises to 151 and prints 0.0151; plain rounding would print
// 0.0150, short of the need.
std::string rounded_up(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return fixed(std::ceil(value * scale) / scale, decimals);
}

std::string case_line(const CaseInfo& c) {
  Line line(" ");
  line.left(load_case_name(c.kind), 10).f(c.rpm, 10, 1).a(" PROPELLER RPM  ");
  switch (c.kind) {
    case LoadCaseKind::kStatic:
      line.a("full throttle at rest");
      break;
    case LoadCaseKind::kDesign:
      line.a("the design point");
      break;
    case LoadCaseKind::kOverspeed:
      // The percentage is built from kOverspeedFactor so the text follows the constant; lround
      // removes the floating-point remainder.
      line.a("centrifugal load alone, ")
          .a(std::to_string(std::lround(kOverspeedFactor * 100.0)))
          .a("% of the top rpm");
      break;
  }
  return line.str();
}

std::string station_line(const BladeStrength& strength, const StationStrength& st) {
  Line line;
  line.f(st.station.radius, 7, 2).f(st.station.thickness, 10, 3).x(2);
  if (st.stressed) {
    const CaseInfo& c = strength.cases[static_cast<std::size_t>(st.governing)];
    line.left(load_case_name(c.kind), 10)
        .left(st.sense == StressSense::kTension ? "TENS" : "COMPR", 5)
        .f(st.stress, 10, 1)
        .f(st.allowable, 10, 1)
        .f(st.margin, 9, 2);
  } else {
    // Order matters: a station without a section also fails, so it must be named before the last
    // choice, which is left for a failing section with no usable stress.
    const std::string_view why = !(st.section.area > 0.0) ? "NO SECTION"
                                 : st.passes              ? "UNSTRESSED"
                                                          : "LOADS UNKNOWN";
    // 15 + 29 fills the same 44 columns as the governing figures above (10 + 5 + 10 + 10 + 9),
    // keeping RESULT in line.
    line.left(why, 15).x(29);
  }
  line.x(3).left(st.passes ? "PASS" : "FAIL", 4);
  if (!st.passes && st.thickness_to_pass > 0.0) line.f(st.thickness_to_pass, 10, 3);
  // NONE is padded to the 10 columns of the NEEDED figure.
  if (!st.passes && !(st.thickness_to_pass > 0.0)) line.a("      NONE");
  return line.str();
}

}  // namespace

std::vector<std::string> blade_strength_lines(const BladeStrength& strength) {
  const Wood& wood = strength.wood;
  std::vector<std::string> lines;
  lines.emplace_back("");
  lines.emplace_back(" BLADE STRENGTH");
  lines.emplace_back("");
  // clang-format off
  lines.push_back(block_line(" WOODMOR, PSI         =", wood.rupture,
                             "        ALLOWED TENSION=", wood.rupture / wood.safety));
  lines.push_back(block_line(" WOODCMP, PSI         =", wood.compression,
                             "        ALLOWED COMPR  =", wood.compression / wood.safety));
  lines.push_back(block_line(" SAFETY               =", wood.safety,
                             "        WOODRHO, LB/FT3=", wood.density));
  // clang-format on
  lines.emplace_back("");
  for (const CaseInfo& c : strength.cases) lines.push_back(case_line(c));
  lines.emplace_back("");
  for (std::string_view heading : kStrengthHeading) lines.emplace_back(heading);
  lines.emplace_back("");
  for (const StationStrength& st : strength.stations) lines.push_back(station_line(strength, st));
  if (strength.failing > 0) {
    lines.emplace_back("");
    lines.push_back(" *** WARNING: THE BLADE FAILS THE STRENGTH CHECK AT " +
                    std::to_string(strength.failing) + " OF " +
                    std::to_string(strength.stations.size()) + " STATIONS.");
    // A needed thickness exceeds the present one, itself the lesser of TOC x CHORD and any TDMAX
    // cap, so it leaves at least one raise to advise. No advice means the search found nothing.
    if (strength.tdmax_needed <= 0.0 && strength.toc_needed.empty()) {
      lines.emplace_back("     No thickness of this section shape passes.");
    } else {
      lines.emplace_back("     To pass, raise");
    }
    if (strength.tdmax_needed > 0.0) {
      lines.push_back("     TDMAX to at least " + rounded_up(strength.tdmax_needed, 4) + " (now " +
                      fixed(strength.tdmax, 4) + ": no section thicker than " +
                      fixed(strength.tdmax * strength.diameter, 3) + " in),");
    }
    for (const auto& [station, toc] : strength.toc_needed) {
      const StationStrength& st = strength.stations[static_cast<std::size_t>(station - 1)];
      lines.push_back("     TOC(" + std::to_string(station) + ") (the station at " +
                      fixed(st.station.radius, 2) + " in) to at least " + rounded_up(toc, 3) +
                      " (now " + fixed(st.station.toc, 3) + "),");
    }
    if (strength.tdmax_needed > 0.0 || !strength.toc_needed.empty()) {
      lines.emplace_back("     so that each failing station reaches the thickness it needs.");
    }
    lines.emplace_back("");
    for (std::string_view line : kNeeded) lines.emplace_back(line);
  }
  lines.emplace_back("");
  for (std::string_view line : kNotChecked) lines.emplace_back(line);
  lines.emplace_back("");
  return lines;
}

}  // namespace helixor

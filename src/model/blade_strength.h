// The strength of a wooden blade: at each station, the stresses that the
// thrust, the torque and the centrifugal load of a few load cases raise in
// the flat-bottom section, against the wood's allowables.
//
// The blade is a cantilever from its root station. At a station of radius r
// the blade outboard of it pulls with the centrifugal force
//   F_cf(r) = omega^2 (WOODRHO / g0) int_r^R A(r') r' dr'
// (WOODRHO a weight density, A the section area, linear between stations)
// and bends it with the moments about the station of the thrust (M_T, out of
// the plane of rotation) and of the torque force dQ/r' (M_Q, in the plane).
// The moments are resolved onto the section's principal axes, axis 1 at the
// chord angle beta plus the principal axis's own small angle to the flat
// face, and the stress at each corner of the section's outline is
//   sigma = F_cf / A - M_1 y2 / I1 + M_2 y1 / I2
//   M_1 = M_T cos(theta) + M_Q sin(theta),  M_2 = -M_T sin(theta) + M_Q cos(theta)
// with theta = beta + the principal angle, y1 towards the leading edge and
// y2 towards the back (the cambered side). The thrust compresses the back
// and stretches the face; the torque force, acting against the rotation,
// stretches the leading edge and compresses the trailing edge.
//
// Neglected: the blade's rake and any offset of the sections from the
// pitch axis (the sections are taken as stacked on a straight radial line
// through their centroids, so the centrifugal force raises no bending and no
// twist), the twisting moments of the sections, the shear stresses, and
// the load relief of a blade bending forward under the centrifugal force.
// Not checked at all: fatigue, vibration, glue lines, and the hub's crushing
// under the bolts.
#ifndef HELIXOR_MODEL_BLADE_STRENGTH_H_
#define HELIXOR_MODEL_BLADE_STRENGTH_H_

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/section_properties.h"
#include "state/design_state.h"

namespace helixor {

// Standard gravity, ft/s^2: WOODRHO (lb/ft^3) over it is a mass density.
inline constexpr double kStandardGravity = 32.174;
// The overspeed case turns the propeller this much faster than the highest
// propeller rpm the engine table allows.
inline constexpr double kOverspeedFactor = 1.10;

// The section family per unit chord (xc, from the leading edge) and per
// unit thickness (yu, yl, up from the flat face), points from the leading
// edge to the trailing edge. The spans must be of one length, at least 2.
struct UnitSection {
  std::span<const double> xc;
  std::span<const double> yu;
  std::span<const double> yl;
};

// The program's airfoil table as a unit section (a view into af).
UnitSection unit_section(const AirfoilSection& af);

// The outline of the section of this chord and thickness (inches) in the
// section's own right-handed frame: p along the chord towards the leading
// edge (p = -x, x from the leading edge), q up from the flat face. The
// corners run along the face from the trailing edge to the leading edge and
// back along the upper surface; a point where the two surfaces meet is
// listed once.
std::vector<PlanePoint> section_outline(const UnitSection& unit, double chord, double thickness);

// One blade station as the strength check sees it.
struct StrengthStation {
  double radius = 0.0;       // inches from the propeller's axis
  double chord = 0.0;        // inches
  double thickness = 0.0;    // inches: the thickness the airfoil coordinates use
  double chord_angle = 0.0;  // degrees, of the flat face from the plane of rotation
  double toc = 0.0;          // the station's thickness ratio TOC(i), for the advice
};

// The thickness the airfoil coordinates use: TOC x CHORD, capped at
// TDMAX x DIAM when TDMAX > 0.
double section_thickness(double tdmax, double diameter, double toc, double chord);

// The stations of the design the state holds (its STA, CHORD, TOC, PITCH,
// DIAM and TDMAX), root first.
std::vector<StrengthStation> strength_stations(const DesignState& s);

// The highest propeller rpm the engine table allows, times the overspeed
// factor: kOverspeedFactor x max RPMTAB / GEAR.
double overspeed_rpm(const EngineTables& engine, double gear);

// The air loads along the span, constant over each element: element k runs
// from edges[k] to edges[k + 1] (inches, ascending, positive) with thrust
// thrust_per_in[k] (lb per inch of span) and torque torque_per_in[k]
// (lb ft per inch of span), summed over `blades` blades (the number of
// blades for the whole propeller's figures, 1 for one blade's). Empty spans:
// no air load.
struct SpanLoad {
  std::span<const double> edges;
  std::span<const double> thrust_per_in;
  std::span<const double> torque_per_in;
  int blades = 1;
};

// The edges of elements from their midpoints, the first element starting
// at r0: e_0 = r0, e_(k+1) = 2 m_k - e_k, into edges (one more than the
// midpoints). False, and edges left empty, when the midpoints do not make
// elements of positive width.
bool element_edges(double r0, std::span<const double> midpoints, std::vector<double>& edges);

enum class LoadCaseKind {
  kStatic,     // full throttle at rest at ALTS
  kDesign,     // the design point
  kOverspeed,  // the centrifugal load alone at the overspeed rpm
};

std::string_view load_case_name(LoadCaseKind kind);

struct LoadCase {
  LoadCaseKind kind = LoadCaseKind::kDesign;
  double rpm = 0.0;  // propeller rpm
  SpanLoad load;     // no air load for the overspeed case
};

// The wood and the safety factor (the SHOP inputs WOODRHO, WOODMOR,
// WOODCMP, SAFETY).
struct Wood {
  double density = 0.0;      // lb/ft^3
  double rupture = 0.0;      // modulus of rupture, psi
  double compression = 0.0;  // compressive strength parallel to the grain, psi
  double safety = 0.0;       // the stresses times this must stay within the strengths
};
Wood wood_of(const ShopInputs& shop);

// The loads on one station in one load case: lb, lb in, and the largest
// stresses over the section's outline (psi, each >= 0; 0 where the outline
// has no tension or no compression).
struct StationLoads {
  double centrifugal = 0.0;    // F_cf
  double thrust_shear = 0.0;   // the thrust outboard, one blade
  double torque_shear = 0.0;   // the torque force outboard, one blade
  double thrust_moment = 0.0;  // M_T
  double torque_moment = 0.0;  // M_Q
  double tension = 0.0;
  double compression = 0.0;
};

enum class StressSense { kTension, kCompression };

struct StationStrength {
  StrengthStation station;
  SectionProperties section;        // in the section's frame (see section_outline)
  std::vector<StationLoads> cases;  // one per load case, in the order given
  // The governing case and sense: the smallest margin over the cases. With
  // no stress in any case (a tip station), stressed is false, the station
  // passes and governing, stress, allowable and margin mean nothing. A
  // station without section area, or with a load that is not a number,
  // fails with stressed false.
  bool stressed = false;
  int governing = 0;  // index into cases
  StressSense sense = StressSense::kTension;
  double stress = 0.0;     // psi
  double allowable = 0.0;  // psi: the strength over the safety factor
  double margin = 0.0;     // allowable / stress - 1
  bool passes = true;      // tension x SAFETY <= WOODMOR, compression x SAFETY <= WOODCMP
  // For a failing station, the least thickness of the same section shape on
  // the same chord and flat face that passes every case with the loads and
  // the blade outboard held as they are; 0 when the station passes, or when
  // no thickness up to a thousand times the present one passes.
  double thickness_to_pass = 0.0;
};

// A load case as the result names it.
struct CaseInfo {
  LoadCaseKind kind = LoadCaseKind::kDesign;
  double rpm = 0.0;  // propeller rpm
};

struct BladeStrength {
  Wood wood;
  std::vector<CaseInfo> cases;
  std::vector<StationStrength> stations;
  int failing = 0;  // stations that fail
  // What to raise so that every failing station can reach its thickness to
  // pass: TDMAX to at least tdmax_needed (0: TDMAX need not change), and
  // TOC(i) at the stations toc_needed names (station index, value).
  double tdmax = 0.0;
  double diameter = 0.0;
  double tdmax_needed = 0.0;
  std::vector<std::pair<int, double>> toc_needed;
};

// The check of the blade of these stations (root first, the last at the
// tip) under each load case. tdmax and diameter are the design's TDMAX and
// DIAM, for the advice on failing stations.
BladeStrength check_blade_strength(std::span<const StrengthStation> stations,
                                   const UnitSection& unit, const Wood& wood,
                                   std::span<const LoadCase> cases, double tdmax, double diameter);

// The check of the design the state holds (its stations, airfoil table,
// SHOP wood inputs, TDMAX and DIAM) under the air-load cases given (the
// static condition and the design point, each at its rpm with its span
// load), followed by the overspeed case at overspeed_rpm(engine, GEAR).
BladeStrength check_design_strength(const DesignState& s, std::span<const LoadCase> air_cases);

// The loads of one case at radius r (inches) on a blade whose stations have
// these section areas (in^2), root first: the centrifugal force of the
// blade outboard of r and the shears and moments of the air load outboard
// of r. The stresses are left 0.
StationLoads loads_at(double r, std::span<const StrengthStation> stations,
                      std::span<const double> areas, double density, const LoadCase& c);

// The stress (psi, tension positive) at a point of the section (its own
// frame, inches) under these loads, the section at chord_angle (degrees).
double section_stress(const SectionProperties& section, double chord_angle,
                      const StationLoads& loads, PlanePoint point);

// The "BLADE STRENGTH" block as report lines.
std::vector<std::string> blade_strength_lines(const BladeStrength& strength);

}  // namespace helixor

#endif  // HELIXOR_MODEL_BLADE_STRENGTH_H_

// A blade-element/momentum analysis of a fixed-pitch propeller: the blade cut
// into elements from its first station to the tip, each element's inflow
// angle solved from the balance of its blade forces with the axial and
// swirl momentum of its annulus (with tip and hub loss), and the loads of
// the elements summed into thrust, power and the coefficients.
//
// Inputs are plain values (inches, rpm, ft/s, slug/ft^3) and the result is a
// value: nothing here reads the design state, and nothing allocates. Inside,
// lengths are in feet and the loads in pounds.
#ifndef HELIXOR_MODEL_BLADE_ELEMENT_H_
#define HELIXOR_MODEL_BLADE_ELEMENT_H_

#include <array>
#include <cstdint>

namespace helixor {

// The number of elements of the analysis, and the most it accepts.
inline constexpr int kBladeElements = 40;
inline constexpr int kMaxBladeElements = 80;
// The most blade stations the geometry holds (the station table's size).
inline constexpr int kMaxBladeStations = 17;
// Inflow angles of the downward scan for the root, both ends included.
inline constexpr int kInflowScanAngles = 120;
// Absolute tolerance of the inflow angle, radians.
inline constexpr double kInflowTolerance = 1.0E-10;

// The blade: stations at fractions of the tip radius (ascending), with the
// chord and thickness ratio there; between stations both are linear in the
// radius. The flat bottom lies at the constant-pitch angle atan(P / (2 pi r)).
struct BladeGeometry {
  std::int32_t stations = 0;
  std::array<double, kMaxBladeStations> fraction{};         // r / R
  std::array<double, kMaxBladeStations> chord_in{};         // inches
  std::array<double, kMaxBladeStations> thickness_ratio{};  // t / c
  double diameter_in = 0.0;
  double pitch_in = 0.0;
  std::int32_t blades = 2;
  double hub_diameter_in = 0.0;  // the hub loss acts from min(hub radius, 0.9 r0)
};

// Where the propeller works.
struct BladeCondition {
  double airspeed_fps = 0.0;  // V; 0 is the static case
  double propeller_rpm = 0.0;
  double density = 0.0;          // slug/ft^3
  double sound_speed_fps = 0.0;  // for the element Mach numbers
};

// How the inflow angle of each element is searched. Both give the root of
// the largest inflow angle that the downward scan over kInflowScanAngles
// angles brackets.
enum class InflowSearch {
  kFullScan,       // every element scans every angle from the top
  kFromNeighbour,  // an element starts at the bracket of the element before it
};

struct BladeElementSettings {
  std::int32_t elements = kBladeElements;  // 1 to kMaxBladeElements
  // The full scan by default: the search from the neighbour's bracket looks
  // for a higher sign change only at every few angles and can miss a narrow
  // one near the tip.
  InflowSearch search = InflowSearch::kFullScan;
  // For checks only: the sections at Mach 0 (lift slope and wave drag), no
  // section drag at all, no tip and hub loss.
  bool mach_in_sections = true;
  bool section_drag = true;
  bool tip_and_hub_loss = true;
};

// The section model of the flat-bottom family at one element.
struct SectionCoefficients {
  double cl = 0.0;
  double cd = 0.0;
};

// The stall angles of a section (degrees from the flat bottom).
struct SectionStall {
  double lift_slope = 0.0;  // per degree
  double cl_max = 0.0;
  double positive = 0.0;  // alpha_s: above it the section is stalled
  double negative = 0.0;  // alpha_n: below it the section is stalled
  double cd0 = 0.0;       // profile drag at the design lift
};

// The stall angles and slope of a section of thickness ratio t_c at Mach
// number mach (0 with the Mach setting off).
SectionStall section_stall(double t_c, double mach);

// Lift and drag at alpha degrees of a section of thickness ratio t_c at Mach
// number mach: attached between the stall angles, blended over 8 degrees
// beyond them into a flat plate, with wave drag above the critical Mach
// number.
SectionCoefficients section_coefficients(double alpha_deg, double t_c, double mach);

enum class ElementOutcome {
  kSolved,  // the momentum balance has a root: phi and the loads hold
  kNoRoot,  // no sign change of the balance over the scan: no load, figures 0
};

// One element, at its midpoint radius.
struct ElementResult {
  ElementOutcome outcome = ElementOutcome::kNoRoot;
  double radius_ft = 0.0;
  double width_ft = 0.0;
  double chord_ft = 0.0;
  double thickness_ratio = 0.0;  // as interpolated, before any floor
  double beta = 0.0;             // flat-bottom angle from the plane of rotation, radians
  double phi = 0.0;              // inflow angle, radians
  double alpha_deg = 0.0;        // beta - phi, degrees
  double cl = 0.0;
  double cd = 0.0;
  double mach = 0.0;          // sqrt(V^2 + (Omega r)^2) / a
  double loss_factor = 0.0;   // F, tip times hub loss
  double local_speed = 0.0;   // W, ft/s
  double thrust_lb = 0.0;     // dT of all blades over the element's width
  double torque_lbft = 0.0;   // dQ of all blades over the element's width
  bool stalled = false;       // alpha beyond a stall angle of the section
  std::int32_t bracket = -1;  // scan index j of the bracket [phi_(j+1), phi_j]
};

struct BladeAnalysis {
  std::int32_t elements = 0;
  std::array<ElementResult, kMaxBladeElements> element{};
  double thrust_lb = 0.0;
  double power_ftlb_per_s = 0.0;  // Omega times the torque
  double CT = 0.0;                // T / (rho n^2 D^4)
  double CP = 0.0;                // P / (rho n^3 D^5)
  bool has_efficiency = false;    // P > 0
  double efficiency = 0.0;        // T V / P where P > 0, otherwise 0
  std::int32_t elements_without_root = 0;
  double stalled_fraction = 0.0;  // share of the span (by width) stalled
  double power_hp() const { return power_ftlb_per_s / 550.0; }
};

// The inflow angle phi_j of the downward scan, j = 0 .. kInflowScanAngles - 1:
// from pi/2 - 1e-4 down to 1e-4, both included.
double inflow_scan_angle(std::int32_t j);

// Analyses the blade in the condition; settings.elements is held to 1 ..
// kMaxBladeElements. A blade without two stations, a positive diameter and
// blade count, or a first station short of the tip, or a condition without
// a positive rpm, density and speed of sound, gives every element without a
// root and no load.
BladeAnalysis analyse_blade(const BladeGeometry& blade, const BladeCondition& condition,
                            const BladeElementSettings& settings = {});

}  // namespace helixor

#endif  // HELIXOR_MODEL_BLADE_ELEMENT_H_

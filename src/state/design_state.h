// The design state: every record through which the main program, input
// preparation, the performance model, the optimiser's callback and the input
// schema share the inputs, derived quantities and results of one run.
//
// One DesignState is owned by the run and passed by reference; each record is
// a plain structure holding its initial values. Arrays are indexed from 1
// (Array1, Array2); their sizes are the limits of the system. Reals are
// doubles, integers 32-bit. Units: inches for propeller dimensions, feet for
// altitude, square feet for drag area, pounds, horsepower, rpm, mph for
// reported velocity, ft/s inside the model.
#ifndef HELIXOR_STATE_DESIGN_STATE_H_
#define HELIXOR_STATE_DESIGN_STATE_H_

#include <array>
#include <cstdint>
#include <string>

#include "support/array.h"
#include "support/io_control.h"
#include "support/unit_factors.h"

namespace helixor {

struct MathConstants {
  static constexpr double PI = 3.141592653589793;
  static constexpr double RADDEG = 57.2957795131084;
  static constexpr double DEGRAD = 0.017453292519943;
  static constexpr double PIO4 = 0.7853981633974483;
  static constexpr double PIO2 = 1.570796326794897;
  static constexpr double PIO3 = 1.047197551196598;
  static constexpr double TWOPI = 6.283185307179586;
  static constexpr double FPSMPH = 1.46666666666667;
  static constexpr double ZERO = 0.0;
};

struct RunLabel {
  std::string TITLE = std::string(80, ' ');   // first line of INPUT, 80 characters
  std::string DATSTR = std::string(8, ' ');   // date of the run
  std::string TIMSTR = std::string(11, ' ');  // time of the run
};

struct OptimiserSettings {
  std::int32_t MAXIT = 100;  // iteration limit passed to the optimiser
  std::int32_t IPT = 0;      // optimiser print level
};

struct RunControl {
  Array1<std::int32_t, 4> IOPT{};  // design-variable codes 1 AFTOT, 2 DIAM, 3 PITCH, 4 RPM
  std::int32_t NIOPT = 0;          // number of IOPT entries read
  std::int32_t NPAYOFF = 0;        // merit: 1 CAFE score, 2 velocity, 3 miles per gallon
  std::int32_t MODEL = 1;          // blade model: 1 the chart, 2 the blade-element model
  std::int32_t NRUN = 0;           // evaluation counter
  double FSLOPE = 0.0;             // root-finder slope of the thrust-drag match
  double CSLOPE = 0.0;             // root-finder slope of the chord match
};

struct PayoffControl {
  double PSCALE = 0.0;  // objective scale, chosen on the first evaluation
  double PFRAC = 0.001;
  double GFRAC = 0.001;
  double PAYREF = 0.0;  // payoff offset, set on the first evaluation
  bool TURBO = false;   // sea-level power kept up to the critical altitude
  bool NOSTAT = false;  // leave out the static-condition constraints
};

struct OperatingPoint {
  double FUELPH = 0.0;  // fuel flow, lb/h
  double VMPH = 0.0;    // flight velocity, mph
  double RPS = 0.0;     // propeller revolutions per second
  double ETA = 0.0;     // efficiency after the corrections
  double CMPF = 0.0;    // compressibility loss factor (0.4 to 1)
  double SF = 0.0;      // size factor
  double VTIP = 0.0;    // helical tip speed, ft/s
};

struct DesignLimits {
  double aftot_lower = 140.0;
  double aftot_upper = 1100.0;
  double diam_lower = 40.0;    // set to 40 by the input schema
  double diam_upper = 120.0;   // set to 80 by the input schema
  double pitch_lower = 20.0;   // set to 30 by the input schema
  double pitch_upper = 400.0;  // set to 120 by the input schema
  double AFBMAX = 150.0;       // maximum activity factor per blade
  double RPMRRQ = 0.0;         // static-condition rpm limit (off while 0)
  double THRRQD = 0.0;         // thrust limit (off while 0)
  double HPRRQD = 0.0;         // static-condition horsepower limit (off while 0)
};

struct PropellerData {
  double AFB = 0.0;     // activity factor per blade
  double DIAM = 52.0;   // propeller diameter, inches
  double ADRAG = 1.75;  // equivalent flat-plate drag area, sq ft
  std::int32_t NB = 0;  // number of blades (0 = chosen automatically)
  double PITCH = 42.0;  // pitch at 75% radius, inches
  double RHOAIR = 0.0;  // air density, slug/ft^3
  double TIPM = 0.0;    // helical tip Mach number
  double TPMACH = 0.0;  // tip Mach limit (off while 0)
  std::int32_t NALPHA = 20;
  // clang-format off
  Array1<double, 20> ALPHAT{{-4.0, 0.0, 4.0, 8.0, 10.0, 12.0, 14.0, 16.0, 18.0, 20.0,
                             22.0, 24.0, 26.0, 30.0, 40.0, 50.0, 60.0, 70.0, 80.0, 90.0}};
  Array1<double, 20> CLTAB{{0.0, 0.0285, 0.055, 0.08, 0.091, 0.099, 0.104, 0.1065, 0.109, 0.11,
                            0.111, 0.112, 0.113, 0.114, 0.115, 0.117, 0.122, 0.134, 0.18, 0.22}};
  Array1<double, 20> CDTAB{{0.001, 0.0015, 0.0035, 0.006, 0.008, 0.012, 0.016, 0.022, 0.028, 0.035,
                            0.043, 0.046, 0.048, 0.052, 0.056, 0.054, 0.044, 0.025, 0.01, 0.001}};
  // clang-format on
  double DRAG = 0.0;    // aircraft drag, lb
  double VSOUND = 0.0;  // speed of sound at ALT, ft/s
  double RPMREF = 0.0;  // reference flight rpm
  double GEAR = 1.0;    // engine rpm per propeller rpm
  Array1<double, 20> Y2CL{};
  Array1<double, 20> Y2CD{};
  double SIGCRT = 0.0;  // density ratio at the critical altitude
  double ALTCRT = 0.0;  // critical altitude of the engine, ft
  Array1<double, 17> CHORD{{4.5, 4.5, 5.0, 5.18, 5.03, 4.63, 3.94, 2.97, 1.8}};
  Array1<double, 17> STA{
      {0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}};
  std::int32_t NSTAT = 9;
  Array1<double, 17> SHAPE{
      {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}};
  std::int32_t NVEL = 0;
  Array1<double, 30> VELTAB{};
  Array1<double, 30> HPVTAB{};
  Array1<double, 30> Y2HPV{};
  std::int32_t NNB = 0;  // number of NB values read
  double AFIN = 0.0;     // total activity factor as entered
  double AFTOT = 0.0;    // total activity factor (design variable 1)
  double VELREF = 0.0;   // reference velocity, mph (off while 0)
  Array1<double, 17> TOC{{0.5365, 0.3194, 0.2405, 0.1963, 0.1776, 0.1651, 0.1686, 0.1565, 0.1244}};
  double TOC75 = 0.0;  // thickness ratio at the 75% station
  double DREF = 0.0;   // DIAM at input preparation
  double DROOT = 0.0;  // STA(1) * DREF
};

struct BladeElement {
  double BETA75 = 0.0;  // blade pitch angle at 75% radius, radians
  double DFT = 0.0;     // diameter, ft
  double VFPS = 0.0;    // flight velocity, ft/s
  double ALPHAR = 0.0;  // angle of attack at 75% radius, radians
  double ALPHAD = 0.0;  // the same in degrees
  double CT = 0.0;      // thrust coefficient
  double CP = 0.0;      // power coefficient
  double SIGF = 0.0;    // activity-factor loading factor
  double CDE = 0.0;     // loaded drag coefficient
  double CLE = 0.0;     // loaded lift coefficient
};

struct FuelEconomy {
  double MPG = 0.0;
};

// Extrapolation counters of the model's tables, in the order of their names.
struct TableWarnings {
  static constexpr int kRpmtab = 1;  // HPTAB and SFCTAB look-ups
  static constexpr int kTalpha = 2;  // the two airfoil look-ups
  static constexpr int kVeltab = 3;  // the HPVTAB look-up
  static constexpr int kBttab = 4;   // nothing counts into it
  static constexpr const char* kNames[4] = {"RPMTAB ", "TALPHA ", "VELTAB ", "BTTAB  "};
  Array1<std::int32_t, 4> counters{};
  std::int32_t WARNON = 0;  // warnings are issued only while positive
};

struct EngineTables {
  std::int32_t NRPM = 8;
  // clang-format off
  Array1<double, 20> HPTAB{{10.0, 36.0, 56.3, 69.5, 78.2, 87.0, 95.2, 103.0, 103.0, 103.0,
                            103.0, 103.0, 103.0, 103.0, 103.0, 103.0, 103.0, 103.0, 103.0, 103.0}};
  Array1<double, 20> RPMTAB{{800.0, 1300.0, 1700.0, 2000.0, 2200.0, 2400.0, 2600.0, 2800.0,
                             2800.0, 2800.0, 2800.0, 2800.0, 2800.0, 2800.0, 2800.0, 2800.0,
                             2800.0, 2800.0, 2800.0, 2800.0}};
  Array1<double, 20> SFCTAB{{0.978, 0.845, 0.748, 0.678, 0.637, 0.603, 0.579, 0.57, 0.57, 0.57,
                             0.57, 0.57, 0.57, 0.57, 0.57, 0.57, 0.57, 0.57, 0.57, 0.57}};
  // clang-format on
  Array1<double, 20> Y2SFC{};
  Array1<double, 20> Y2HP{};
};

// How many values the input commander stored for each table.
struct InputCounts {
  std::int32_t NSTA = 9;
  std::int32_t NCHORD = 9;
  std::int32_t NSHAPE = 9;
  std::int32_t NTOC = 9;
  std::int32_t NHP = 8;
  std::int32_t NSFC = 8;
  std::int32_t NHPV = 0;
};

struct AirfoilSection {
  // The Clark Y section per unit thickness: leading edge at X = 0, trailing
  // edge at X = 1, YL measured from the flat bottom.
  // clang-format off
  Array1<double, 13> XC{{0.0, 0.025, 0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0}};
  Array1<double, 13> YU{{0.295, 0.549, 0.6625, 0.8055, 0.957, 0.995, 0.983, 0.928, 0.829,
                         0.6835, 0.521, 0.3375, 0.16}};
  Array1<double, 13> YL{{0.295, 0.1281, 0.0811, 0.0384, 0.0085, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
                         0.0, 0.0}};
  // clang-format on
  double RLEF = 0.13;  // leading-edge radius per unit thickness
  double TTEF = 0.08;  // half trailing-edge thickness per unit thickness
  double TDMAX = 0.0;  // maximum blade thickness / diameter (coordinates printed when > 0)
};

struct EngineState {
  double RPM = 0.0;     // engine rpm (design variable 4)
  double THRUST = 0.0;  // propeller thrust at the operating point, lb
};

// Where the static engine rpm lies in the rpm table.
enum class StaticRpmEnd {
  kInside,  // the propeller absorbs the power available inside the table
  kBottom,  // it absorbs more even at RPMTAB(1): RPMS is that rpm
  kTop,     // it absorbs less even at RPMTAB(NRPM): the engine would overspeed
};

// The full-throttle static point of the current design at ALTS, computed when
// a static constraint is loaded or the design is printed.
struct StaticCondition {
  double ALTS = 0.0;     // altitude of the static condition, ft
  double SIGS = 0.0;     // its density ratio
  double HPS = 0.0;      // horsepower the propeller takes from the engine
  double TSTAT = 0.0;    // static thrust, lb, at most the momentum limit
  double VSOUNDS = 0.0;  // speed of sound at ALTS, ft/s
  double TIPMS = 0.0;    // static helical tip Mach number
  double HPABS = 0.0;    // horsepower the propeller absorbs at RPMS
  double HPAVS = 0.0;    // horsepower available at RPMS
  double TBLADE = 0.0;   // blade-element thrust before the momentum cap, lb
  bool capped = false;   // TSTAT is the momentum limit, below TBLADE
  StaticRpmEnd end = StaticRpmEnd::kInside;
};

struct Atmosphere {
  double ALT = 8500.0;  // density altitude, ft
  double SIGMA = 0.0;   // density ratio at ALT
  double HPAV = 0.0;    // horsepower available
  double THP = 0.0;     // thrust horsepower
  double HPREQ = 0.0;   // horsepower required
};

struct StaticRpm {
  double RPMS = 0.0;  // static engine rpm at full throttle
};

struct AdvanceRatio {
  double ADVJ = 0.0;
};

struct InflowAngles {
  double PHI = 0.0;    // inflow angle, radians
  double GAMMA = 0.0;  // drag-lift angle, radians
  double CPHI2 = 0.0;  // (cos GAMMA * cos PHI)^2
};

// The airframe beyond its drag area, for the induced drag of level flight
// and the rate of climb. Induced drag is counted only when WEIGHT and SPAN
// are both positive.
struct Airframe {
  double WEIGHT = 0.0;  // gross weight, lb (0 = not given)
  double SPAN = 0.0;    // wing span, ft (0 = not given)
  double EOSW = 0.8;    // span efficiency factor
};

// The take-off from a level strip at ALTS and the climb there: the inputs,
// and the figures of the last evaluation that needed them, which the TODMAX
// and ROCMIN constraint rows and the climb merit read.
struct Takeoff {
  double VSTALL = 0.0;   // calibrated stall speed, take-off configuration, mph (0: no take-off)
  double MUROLL = 0.04;  // rolling friction coefficient
  double TODMAX = 0.0;   // greatest take-off distance over 50 ft, ft (off while 0)
  double ROCMIN = 0.0;   // least best rate of climb at ALTS, ft/min (off while 0)
  double distance_row = 0.0;    // the TODMAX row's value, ft
  double best_climb_fpm = 0.0;  // best full-throttle rate of climb at ALTS, ft/min
};

// The full-throttle performance of the final design.
struct PerformanceControl {
  bool NOPERF = false;   // leave out the performance table and its files
  bool NOCHECK = false;  // leave out the blade-element check and its file
};

// The list of freed design variables and their mapping into the unit box.
struct DesignVariables {
  static constexpr int kCapacity = 25;
  std::int32_t NXX = 0;  // variables loaded so far (the problem dimension N)
  std::int32_t unload_position = 0;
  Array1<std::string, 25> name{};  // 7 characters each, blank-padded
  Array1<double, 25> lower{};
  Array1<double, 25> upper{};
  Array1<double, 25> initial{};
};

// The point the optimiser's problem works on: the freed design variables
// scaled into the unit box, and the objective and constraint values of the
// last evaluation. The row capacity holds every constraint the model can
// load at once (VELREF, AFBMAX, HPREQ, TPMACH, HPRRQD, THRRQD, RPMRRQ,
// TODMAX, ROCMIN); the
// variable capacity exceeds the four design variables by the optimiser's
// extra subproblem variable and a spare.
struct OptimiserArrays {
  static constexpr int kMMAX = 9;
  static constexpr int kNMAX = 6;
  Array1<double, kNMAX> X{};
  double F = 0.0;
  Array1<double, kMMAX> G{};
};

// The workshop's inputs: the hub, the blank's boards, the wood and which
// way the propeller turns. Used by the shop drawings, the solid and the
// blade's strength check.
struct ShopInputs {
  double HUBDIAM = 6.5;     // hub diameter, inches
  double HUBTHK = 4.5;      // hub thickness: the blank's depth at the hub, inches
  double BORE = 2.25;       // centre bore diameter, inches
  double BOLTCIR = 4.75;    // bolt circle diameter, inches
  std::int32_t NBOLT = 6;   // number of bolt holes
  double BOLTDIA = 0.4375;  // bolt-hole diameter, inches (7/16 in bolts)
  double LAMTHK = 0.75;     // thickness of one lamination board, inches
  double WOODRHO = 43.0;    // wood density, lb/ft^3 (yellow birch)
  bool LEFTHND = false;     // turns anticlockwise seen from behind the aircraft
  bool PUSHER = false;      // mounted behind the engine, the face away from it
  bool STLMM = false;       // BLADE.STL in millimetres (always in an SI run with them)

  // The wood's strength (yellow birch at 12% moisture) and the factor the
  // blade's strength check applies to its stresses.
  double WOODMOR = 16600.0;  // modulus of rupture, psi
  double WOODCMP = 8170.0;   // compressive strength parallel to the grain, psi
  double SAFETY = 4.0;
};

// The unit system of the run's inputs and figures, as typed (each word
// blank-padded) and as chosen from the words at input.
using UnitWordText = std::array<char, 8>;
struct UnitInputs {
  UnitWordText UNITS{'U', 'S', ' ', ' ', ' ', ' ', ' ', ' '};
  UnitWordText ALTUNIT{'F', 'T', ' ', ' ', ' ', ' ', ' ', ' '};
  UnitWordText VELUNIT{'K', 'M', 'H', ' ', ' ', ' ', ' ', ' '};
  UnitWordText PROPUNIT{'M', 'M', ' ', ' ', ' ', ' ', ' ', ' '};
  unit::UnitChoice choice;
};

struct DesignState {
  RunLabel label;
  OptimiserSettings settings;
  IoControl io;
  RunControl run;
  PayoffControl payoff;
  OperatingPoint point;
  DesignLimits limits;
  PropellerData prop;
  BladeElement blade;
  FuelEconomy fuel;
  TableWarnings warnings;
  EngineTables engine;
  InputCounts counts;
  AirfoilSection airfoil;
  EngineState engine_state;
  StaticCondition statics;
  Atmosphere atmos;
  StaticRpm static_rpm;
  AdvanceRatio advance;
  InflowAngles inflow;
  Airframe airframe;
  Takeoff takeoff;
  PerformanceControl performance;
  DesignVariables dv;
  OptimiserArrays opt;
  ShopInputs shop;
  UnitInputs units;
};

}  // namespace helixor

#endif  // HELIXOR_STATE_DESIGN_STATE_H_

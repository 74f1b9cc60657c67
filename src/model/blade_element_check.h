// The blade-element check of a printed design: the designed blade analysed
// element by element (model/blade_element.h) beside the chart model that
// designed it, at the design point, at full throttle at the design speed and
// at rest at ALTS, with the loads along the blade at the design point and at
// rest, and the text of the check block.
#ifndef HELIXOR_MODEL_BLADE_ELEMENT_CHECK_H_
#define HELIXOR_MODEL_BLADE_ELEMENT_CHECK_H_

#include <cstdint>
#include <string>
#include <vector>

#include "model/blade_element.h"
#include "model/blade_element_figures.h"
#include "model/model.h"
#include "state/design_state.h"

namespace helixor {

// The blade of the design the state holds: the station table's fractions;
// its chords scaled to the current blade activity factor AFB (the chord
// match runs only for printed designs); the thickness ratios TOC, or
// min(TDMAX DIAM, TOC c) / c when TDMAX > 0 (as the airfoil coordinates
// cut it); DIAM, PITCH, NB and the hub diameter HUBDIAM.
BladeGeometry blade_geometry(const DesignState& s);

// The stations of an analysis, per blade and per inch.
BladeStations blade_stations(const BladeAnalysis& analysis, std::int32_t blades);

// The engine rpm in RPMTAB's range at which the blade-element propeller
// absorbs the power available at airspeed_fps (0: static), in air of density
// ratio sigma with the speed of sound sound_fps, to within 1e-4 rpm; held at
// the end of the range the power says when there is no balance inside it.
// The state is left as it was.
CheckRpm blade_element_full_power_rpm(Model& model, const BladeGeometry& blade, double airspeed_fps,
                                      double sigma, double sound_fps);

// The check of the design a printed evaluation has just solved (the design
// point, the static condition and the chords as PPDES and the static search
// leave them). The state is left as it was.
BladeElementCheck check_blade_element(Model& model);

// The check block's lines, in the report's style: the two models side by
// side, the stalled shares, and the notes on any difference that matters.
std::vector<std::string> blade_element_check_lines(const BladeElementCheck& check);

// The name of the file of the station loads, and its text: a heading, then
// one row per element at the design point and one at rest (the point,
// design_point or at_rest, the element number from the root, the radius, alpha, Cl, Cd, Mach number
// and one blade's thrust and torque per inch; solved 0 marks an element
// without a root, whose figures are 0).
inline constexpr const char* kBladeLoadsCsvName = "BLADE_LOADS.CSV";
std::string blade_loads_csv(const BladeElementCheck& check);

}  // namespace helixor

#endif  // HELIXOR_MODEL_BLADE_ELEMENT_CHECK_H_

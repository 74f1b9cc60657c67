// The program's input schema: the groups CONTROL, DESVAR, LIMITS, TABLES
// and BLADE and their variables, bound to the design state, run through the
// input commander; and the definition texts of these inputs.
#ifndef HELIXOR_INPUT_SCHEMA_H_
#define HELIXOR_INPUT_SCHEMA_H_

#include <array>
#include <string_view>

#include "input/commander.h"
#include "input/definitions.h"
#include "input/shop_schema.h"
#include "state/design_state.h"
#include "support/units.h"

namespace helixor {

// Title of the definitions file (32 characters) and the program title of
// its banner (48 characters), both blank-padded.
inline constexpr std::string_view kDefinitionsTitle = "HELIXOR DEMO INPUT DEFINI       ";
inline constexpr std::string_view kDefinitionsProgramTitle =
    "HELIXOR DEMO PROGRAM                            ";
static_assert(kDefinitionsTitle.size() == 32);
static_assert(kDefinitionsProgramTitle.size() == 48);

// The definition texts, one 76-character line each (trailing blanks are
// supplied by the writer): the variable name in the first 8 columns of an
// entry's first line, 8 blanks on its continuation lines.
// clang-format off
inline constexpr std::array<std::string_view, 125> kBaseDefinitionTable = {
    "IOPT    Select one or more design variables to be optimized:",
    "        1 - Total activity factor",
    "        2 - Propeller diameter",
    "        3 - Pitch",
    "        4 - Engine RPM",
    "NPAYOFF Select design merit function for optimization:",
    "        1 - Maximum CAFE score",
    "        2 - Maximum velocity",
    "        3 - Maximum MPG",
    "        4 - Maximum rate of climb at ALTS (needs WEIGHT)",
    "NOPERF  Logical. .T. leaves out the full-throttle performance table",
    "        of the final design and its files PERFORMANCE.CSV and",
    "        PERFORMANCE.PDF. Default .F. (the table is written).",
    "NOCHECK Logical. .T. leaves out the blade-element check of the final",
    "        design and its file BLADE_LOADS.CSV. Default .F. (the check",
    "        is made and printed).",
    "MODEL   The model of the blade the run designs with:",
    "        1 - The performance chart (the default)",
    "        2 - The blade-element/momentum model of the design's own",
    "            blade; the check block then compares it with the",
    "            chart.",
    "UNITS   \"US\" (default): the dimensional inputs in US units (in, ft,",
    "        mph, hp, lb, lb/hp/hr); \"SI\": in SI units (mm, m, km/h,",
    "        kW, kg, g/kWh, N, m/s, MPa), converted exactly on input.",
    "ALTUNIT Altitudes of an SI run: \"FT\" (default) or \"M\".",
    "VELUNIT Speeds of an SI run: \"KMH\" (default) or \"KT\".",
    "PROPUNIT Propeller dimensions of an SI run: \"MM\" (default) or",
    "        \"IN\".",
    "ADRAG   Equivalent flat plate drag area of your aircraft in",
    "        square feet. Typically: F-51 Mustang= 2.7, Cassutt=",
    "        0.9, Miller JM-2= 1.0, KR-2= 1.4, Q2= 1.5, Falco= 2.2",
    "        Varieze = 1.75).",
    "ALT     Density altitude for optimized propeller design, feet",
    "DIAM    Initial propeller diameter, inches",
    "NB      Number of blades desired. If zero, the program will",
    "        pick the the number of blades. Generally two blades",
    "        are most efficient unless tip speeds are near sonic",
    "        and/or very high power must be absorbed.",
    "PITCH   Initial pitch of chord at 75% tip radius, inches",
    "RPMREF  Initial reference flight rpm or rpm measured for ADRAG",
    "        determination.",
    "RPMTAB  RPM table for horsepower and specific fuel consumption",
    "        Extend this table to a low enough range for about 800",
    "        propeller rpm to provide enough latitude for the",
    "        optimizer to work during its search procedure for",
    "        static thrust conditions.",
    "HPTAB   Horsepower values corresponding to RPMTAB.",
    "SFCTAB  Specific fuel consumption corresponding to RPMTAB,",
    "        lb/hp/hr.",
    "TDMAX   Maximum blade thickness/diameter ratio.",
    "        A value greater than zero must be input to get blade",
    "        airfoil coordinates output.",
    // Inputs beyond the twelve of the demonstration schema.
    "NOSTAT  Logical. .T. leaves the static-condition constraints HPRRQD,",
    "        THRRQD and RPMRRQ out of the optimization; the static",
    "        figures are still reported. Default .F.",
    "TURBO   Logical. .T. for a turbocharged engine, which keeps its sea-",
    "        level power up to the critical altitude ALTCRT. Default .F.",
    "GEAR    Reduction factor: engine rpm per propeller rpm (2.43 for a",
    "        2.43:1 gearbox), 0.2 to 10. RPMTAB and RPMREF are engine",
    "        rpm. Default 1.",
    "ALTCRT  Critical altitude of a turbocharged engine, feet (needs",
    "        TURBO=.T.). Default 0.",
    "VELREF  Measured level-flight speed at RPMREF, mph. Without design",
    "        variables the drag area ADRAG that flies the propeller at",
    "        this speed is also reported; with design variables the",
    "        speed is held at VELREF. 0 = off (default).",
    "TPMACH  Largest helical tip Mach number allowed (constraint).",
    "        0 = off (default).",
    "ALTS    Density altitude of the static (take-off) condition, feet.",
    "        Default 0.",
    "DIAMLO  Lower limit of the diameter as a design variable, inches.",
    "        Default 40.",
    "DIAMHI  Upper limit of the diameter as a design variable, inches.",
    "        Default 80.",
    "PITCHLO Lower limit of the pitch as a design variable, inches.",
    "        Default 30.",
    "PITCHHI Upper limit of the pitch as a design variable, inches.",
    "        Default 120.",
    "AFTOTLO Lower limit of the total activity factor as a design",
    "        variable. Default 140.",
    "AFTOTHI Upper limit of the total activity factor as a design",
    "        variable. Default 1100.",
    "AFBMAX  Largest activity factor per blade (constraint). Default 150.",
    "RPMRRQ  Least static engine rpm at full throttle (constraint), e.g.",
    "        for a short strip. 0 = off (default).",
    "THRRQD  Least static thrust at full throttle (constraint), pounds.",
    "        0 = off (default).",
    "HPRRQD  Least static horsepower the propeller takes at full",
    "        throttle (constraint). 0 = off (default).",
    "TODMAX  Greatest take-off distance over a 50 ft obstacle at ALTS",
    "        (constraint), feet. Needs VSTALL and WEIGHT. 0 = off",
    "        (default).",
    "ROCMIN  Least best rate of climb at full throttle at ALTS",
    "        (constraint), ft/min. Needs WEIGHT. 0 = off (default).",
    "VELTAB  Flight speeds of the HPVTAB factors, mph, ascending",
    "        (up to 30 values). Default none.",
    "HPVTAB  Engine power factor at the VELTAB speeds (e.g. ram air);",
    "        it multiplies HPTAB. One value per VELTAB speed.",
    "STA     Blade stations, fraction of the tip radius, ascending and",
    "        ending at 1.0 (up to 17). Give CHORD and TOC at the same",
    "        stations. Default: 9 stations from 0.2 to 1.0.",
    "CHORD   Blade chord at the STA stations, inches, for the starting",
    "        diameter DIAM: it sets the activity factor and the shape.",
    "        0.1 to 48 inches.",
    "TOC     Thickness-to-chord ratio of the blade at the STA stations,",
    "        0.02 to 1.",
    "WEIGHT  Gross weight of the aircraft, pounds, 100 to 10000. Default",
    "        0 (not given). With SPAN it adds the induced drag of the",
    "        wing to the drag area's drag; alone it gives the rate of",
    "        climb in the full-throttle performance table.",
    "SPAN    Wing span, feet, 5 to 100. Default 0 (not given). Induced",
    "        drag is counted only when WEIGHT and SPAN are both given:",
    "        drag = ADRAG*q + WEIGHT**2/(q*pi*SPAN**2*EOSW), q the dynamic",
    "        pressure. It gives the best-economy speed an optimum.",
    "EOSW    Span efficiency factor of the wing, 0.3 to 1.",
    "        Default 0.8; typically 0.7 to 0.85 for light aircraft.",
    "        Used only with WEIGHT and SPAN.",
    "VSTALL  Stall speed in the take-off configuration, mph calibrated,",
    "        as the flight manual gives it. With WEIGHT it gives the",
    "        take-off at ALTS (level runway, no wind): lift-off at 1.1,",
    "        climb-out at 1.2 times the stall speed. 0 = no take-off",
    "        figures (default).",
    "MUROLL  Rolling friction coefficient of the take-off. Default 0.04",
    "        (firm turf); paved about 0.02, short grass 0.05 to 0.08,",
    "        long grass 0.10.",
};
// clang-format on

// Two tables as one, in order.
template <std::size_t N, std::size_t M>
constexpr std::array<std::string_view, N + M> join_tables(
    const std::array<std::string_view, N>& first, const std::array<std::string_view, M>& second) {
  std::array<std::string_view, N + M> joined{};
  for (std::size_t i = 0; i < N; ++i) joined[i] = first[i];
  for (std::size_t i = 0; i < M; ++i) joined[N + i] = second[i];
  return joined;
}

// Every definition text of the program: the base inputs', then the
// workshop's.
inline constexpr auto kDefinitionTable = join_tables(kBaseDefinitionTable, kShopDefinitionLines);

// How the program's input ends.
enum class SchemaOutcome {
  kRun,    // the inputs are complete and the run is to start; NERR may be positive
  kQuit,   // the user quit the run from the input commander
  kEnded,  // keyboard input ended in the input commander before the run was
           // asked for; NERR holds the errors counted
};

// Sets the design-variable limits of DIAM (40 to 80) and PITCH (30 to 120),
// then has the commander read the groups CONTROL (IOPT, NPAYOFF, NOSTAT,
// TURBO, NOPERF, NOCHECK), DESVAR (ADRAG, ALT, DIAM, NB, PITCH, RPMREF, TDMAX,
// GEAR, ALTCRT, VELREF, TPMACH, ALTS, WEIGHT, SPAN, EOSW, VSTALL, MUROLL),
// LIMITS (DIAMLO, DIAMHI, PITCHLO, PITCHHI, AFTOTLO, AFTOTHI, AFBMAX, RPMRRQ,
// THRRQD, HPRRQD, TODMAX, ROCMIN),
// TABLES (HPTAB, RPMTAB, SFCTAB, VELTAB, HPVTAB), BLADE (STA, CHORD, TOC)
// and last SHOP (the workshop's inputs) into s from INPUT and, when INPUT
// ends without asking for the run, from the keyboard menus. NERR receives
// the commander's input error count. The commander lives for the run;
// DEMOIN is called once.
SchemaOutcome DEMOIN(DesignState& s, Commander& commander, std::int32_t& NERR);

// The values DEMOIN gives the state before anything is read (the limits
// above): with the state's own defaults, the inputs a user did not give.
void set_input_defaults(DesignState& s);

// Declares the program's groups and variables, bound to s, in the order of
// every listing, menu and definitions file. Returns false when a
// declaration was refused (a programming error).
bool declare_program_inputs(Schema& schema, DesignState& s);

// The program's definition texts.
inline constexpr DefinitionTexts kProgramDefinitions = {kDefinitionsTitle, kDefinitionsProgramTitle,
                                                        kDefinitionTable};

// Writes the title page, a group header or a variable's definition of the
// program's inputs (DEFPRNT with the titles and the table above).
void DEFINN(Units& units, DefinitionsWriter& writer, std::string_view NAME, DefinitionKind KIND);

}  // namespace helixor

#endif  // HELIXOR_INPUT_SCHEMA_H_

/*
 * Checks a finished DesignState against fixed plausibility bounds and appends a worded note to the
 * caller's list for each check that trips. unit_mistake_notes runs the checks in a fixed order;
 * each reads the state without changing it and returns silently when its input is in range or not
 * positive enough to judge. The speed and power-loading checks share peak_table_power, where 0
 * means there is no power to compare with. Note text is built in US units, and unit_hint swaps the
 * closing guess about another unit for a plain restatement when the run reads SI.
 */
#include "model/unit_notes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/report_text.h"
#include "support/fields.h"
#include "support/unit_factors.h"

namespace helixor {
namespace {

// A figure to four significant digits (whole numbers from 1000 on),
// without needless zeros: 0.4439, 164.2, 13.1, 6096.
std::string about(double value) {
  const double size = std::abs(value);
  // The exponent of the leading digit sets the decimals: 164.2 has exponent 2, so 1 decimal;
  // 0.4439 has exponent -1, so 4. Zero is kept away from log10, which would give minus infinity.
  const int digits = size > 0.0 ? 3 - static_cast<int>(std::floor(std::log10(size))) : 0;
  // The clamp gives 0 decimals from 1000 on and at most 8, so figures below about 1e-5 show fewer
  // than four significant digits.
  std::string text = trimmed(Line().f(value, 24, std::clamp(digits, 0, 8)).str());
  // Zeros are stripped only behind a decimal point; otherwise 1200 would shrink to 12. The point
  // also ends the loop.
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

// The hint on another unit fits the US units a run reads by default; an SI
// run says instead what the value was given as.
std::string unit_hint(const DesignState& s, const std::string& us_hint, std::string_view name,
                      double us_value, unit::Quantity q) {
  // The state already holds the value in US units, so it is converted back to show the figure in
  // the unit the user gave. Both hints start with a space because they are appended to a finished
  // sentence.
  const unit::UnitChoice& c = s.units.choice;
  if (!c.si()) return us_hint;
  const unit::QuantityUnit u = unit::quantity_unit(q, c);
  return " This run reads SI units: " + std::string(name) + " was given as " +
         about(unit::from_us(us_value, q, c)) + " " + std::string(u.si) + " and is read in " +
         std::string(u.si) + ".";
}

void fuel_consumption(const DesignState& s, std::vector<DesignNote>& notes) {
  const EngineTables& e = s.engine;
  // Rows count only as far as both the speed count and the SFC count reach, and at most 20; a
  // negative count gives an empty loop.
  const int n = std::clamp(std::min(e.NRPM, s.counts.NSFC), 0, 20);
  for (int i = 1; i <= n; ++i) {
    const double v = e.SFCTAB(i);
    // Zero, negative and NaN entries are skipped, and both bounds count as in range.
    if (!(v > 0.0) || (v >= kSfcNoteLow && v <= kSfcNoteHigh)) continue;
    const std::string name = "SFCTAB(" + std::to_string(i) + ")";
    // An entry of 0.27 read as kg/kWh is 270 g/kWh, which over about 608.3 gives 0.4439 lb/hp/h.
    const std::string hint = " If the table was typed in kg/kWh, this value is " +
                             about(v * 1000.0 / unit::kGkwhPerLbhph) +
                             " lb/hp/h. SFCTAB is read in lb/hp/h.";
    const std::string text = name + "= " + figure(v) + " lb/hp/h lies outside " +
                             about(kSfcNoteLow) + " to " + about(kSfcNoteHigh) +
                             " lb/hp/h, where piston engines run (it is " +
                             about(v * unit::kGkwhPerLbhph) + " g/kWh)." +
                             unit_hint(s, hint, name, v, unit::Quantity::kFuelConsumption);
    notes.push_back(make_note(NoteKind::kNote, text, "SFCTAB"));
    return;  // one note for the table
  }
}

void drag_area(const DesignState& s, std::vector<DesignNote>& notes) {
  const double a = s.prop.ADRAG;
  // The positive test comes first so that an unset area of 0 draws no note. A typed 0.25 is
  // flagged, and as m^2 it would be about 2.691 sq ft.
  if (!(a > 0.0) || a >= kSmallestDragArea) return;
  const std::string hint = " If it was typed in m^2, it is " + about(a / unit::kSqMPerSqFt) +
                           " sq ft (one m^2 is " + about(1.0 / unit::kSqMPerSqFt) +
                           " sq ft). ADRAG is read in sq ft.";
  const std::string text = "ADRAG= " + figure(a) + " sq ft is below " + about(kSmallestDragArea) +
                           " sq ft, less than any light aircraft has." +
                           unit_hint(s, hint, "ADRAG", a, unit::Quantity::kArea);
  notes.push_back(make_note(NoteKind::kNote, text, "ADRAG"));
}

void level_flight_speed(const DesignState& s, std::vector<DesignNote>& notes) {
  const double peak = peak_table_power(s);
  if (!(peak > 0.0)) return;
  // Power needed against drag grows with the cube of speed, hence the cube root: a 125 hp peak
  // gives 60 x 5 = 300 mph.
  const double fastest = kFastestSpeedFactor * std::cbrt(peak);
  const double v = s.point.VMPH;
  if (!(v > fastest)) return;
  std::string text = "The level-flight speed at the design point, " + about(v) + " mph, is above " +
                     about(kFastestSpeedFactor) + " x (peak hp)^(1/3) = " + about(fastest) +
                     " mph for the " + about(peak) +
                     " hp peak of HPTAB: no light aircraft is that fast on that power.";
  std::string subject;
  // The note blames one input: VELREF when it is positive, otherwise ADRAG. An ADRAG below its own
  // bound can therefore draw a second note besides the one from drag_area.
  if (s.prop.VELREF > 0.0) {
    text += unit_hint(s,
                      " If VELREF= " + figure(s.prop.VELREF) + " was typed in km/h, it is " +
                          about(s.prop.VELREF / unit::kKmhPerMph) + " mph. VELREF is read in mph.",
                      "VELREF", s.prop.VELREF, unit::Quantity::kSpeed);
    subject = "VELREF";
  } else {
    text +=
        unit_hint(s,
                  " If ADRAG= " + figure(s.prop.ADRAG) + " was typed in m^2, it is " +
                      about(s.prop.ADRAG / unit::kSqMPerSqFt) + " sq ft. ADRAG is read in sq ft.",
                  "ADRAG", s.prop.ADRAG, unit::Quantity::kArea);
    subject = "ADRAG";
  }
  notes.push_back(make_note(NoteKind::kNote, text, subject));
}

void altitude(const DesignState& s, std::string_view name, double ft,
              std::vector<DesignNote>& notes) {
  // Exactly 18000 ft passes. With TURBO set this check is off and turbo_without_critical_altitude
  // applies instead, so one run never gets notes from both.
  if (s.payoff.TURBO || !(ft > kHighestAspiratedAlt)) return;
  const std::string text = std::string(name) + "= " + figure(ft) + " ft (" +
                           about(ft * unit::kMPerFt) + " m) is above " +
                           about(kHighestAspiratedAlt) +
                           " ft, where an engine without TURBO has lost about half its "
                           "sea-level power. For a turbocharged engine give TURBO=.T. and its "
                           "critical altitude ALTCRT; " +
                           std::string(name) + " is read in ft.";
  notes.push_back(make_note(NoteKind::kNote, text, std::string(name)));
}

void turbo_without_critical_altitude(const DesignState& s, std::vector<DesignNote>& notes) {
  // The comparison is exact: any nonzero ALTCRT, however small, counts as given.
  if (!s.payoff.TURBO || s.prop.ALTCRT != 0.0) return;
  const std::string text =
      "TURBO=.T. with ALTCRT= 0 ft (0 m): the engine keeps its sea-level power up to no "
      "altitude, so it runs as a normally aspirated one. Give ALTCRT, the altitude up to which "
      "the turbocharger holds the power; ALTCRT is read in ft.";
  notes.push_back(make_note(NoteKind::kNote, text, "ALTCRT"));
}

void power_loading(const DesignState& s, std::vector<DesignNote>& notes) {
  const double w = s.airframe.WEIGHT;
  const double peak = peak_table_power(s);
  // Rules out a division by a zero peak as well as a weight that was not given.
  if (!(w > 0.0) || !(peak > 0.0)) return;
  const double loading = w / peak;
  if (loading >= kLightestPowerLoading && loading <= kHeaviestPowerLoading) return;
  std::string text = "WEIGHT= " + figure(w) + " lb on the " + about(peak) +
                     " hp peak of HPTAB is a power loading of " + about(loading) +
                     " lb/hp, outside the " + about(kLightestPowerLoading) + " to " +
                     about(kHeaviestPowerLoading) + " lb/hp of light aircraft.";
  std::string hint;
  // A weight in kg is less than half its figure in lb and so makes the loading too light, while
  // newtons are about 4.4 times the figure and make it too heavy. On 100 hp, 360 gives 3.6 lb/hp
  // and is retried as kg; 7117 gives 71.17 and, taken as newtons, becomes 1600 lb or 16 lb/hp.
  if (loading < kLightestPowerLoading) {
    const double lb = w / unit::kKgPerLb;
    hint =
        " If WEIGHT was typed in kg, it is " + about(lb) + " lb (" + about(lb / peak) + " lb/hp).";
  } else {
    const double lb = w / unit::kNPerLbf;
    hint = " If WEIGHT was typed in newtons, it is " + about(lb) + " lb (" + about(lb / peak) +
           " lb/hp).";
  }
  hint += " WEIGHT is read in lb, HPTAB in hp.";
  text += unit_hint(s, hint, "WEIGHT", w, unit::Quantity::kMass);
  notes.push_back(make_note(NoteKind::kNote, text, "WEIGHT"));
}

}  // namespace

double peak_table_power(const DesignState& s) {
  const int n = std::clamp(std::min(s.engine.NRPM, s.counts.NHP), 0, 20);
  double peak = 0.0;
  // Starting from 0 means negative entries cannot lower the result, and a NaN entry is passed over
  // because std::max keeps its first argument when the comparison fails.
  for (int i = 1; i <= n; ++i) peak = std::max(peak, s.engine.HPTAB(i));
  return peak;
}

void unit_mistake_notes(const DesignState& s, std::vector<DesignNote>& notes) {
  fuel_consumption(s, notes);
  drag_area(s, notes);
  level_flight_speed(s, notes);
  altitude(s, "ALT", s.atmos.ALT, notes);
  // The static altitude is checked only when NOSTAT is off.
  if (!s.payoff.NOSTAT) altitude(s, "ALTS", s.statics.ALTS, notes);
  turbo_without_critical_altitude(s, notes);
  power_loading(s, notes);
}

}  // namespace helixor

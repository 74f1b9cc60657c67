/*
 * Turns the unit words into enum choices and rewrites SI inputs in place as US values.
 * choose_units must run first, because convert_inputs_to_us relies on the choice it stores in the
 * design state. The conversion declares the same inputs over the current state and over a copy of
 * the defaults, walks both lists in step, and looks up each variable's quantity by name in the
 * table here. An input missing from that table is passed over without a message, so a new
 * dimensional input needs a row.
 */
#include "input/input_units.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <string>

#include "input/schema.h"
#include "support/fields.h"

namespace helixor {
namespace {

using unit::Quantity;

// clang-format off
constexpr InputQuantity kInputQuantities[] = {
    {"ADRAG",   Quantity::kArea},
    {"ALT",     Quantity::kAltitude},
    {"DIAM",    Quantity::kPropellerLength},
    {"PITCH",   Quantity::kPropellerLength},
    {"ALTCRT",  Quantity::kAltitude},
    {"VELREF",  Quantity::kSpeed},
    {"ALTS",    Quantity::kAltitude},
    {"WEIGHT",  Quantity::kMass},
    {"SPAN",    Quantity::kLength},
    {"VSTALL",  Quantity::kSpeed},
    {"DIAMLO",  Quantity::kPropellerLength},
    {"DIAMHI",  Quantity::kPropellerLength},
    {"PITCHLO", Quantity::kPropellerLength},
    {"PITCHHI", Quantity::kPropellerLength},
    {"THRRQD",  Quantity::kForce},
    {"HPRRQD",  Quantity::kPower},
    {"TODMAX",  Quantity::kDistance},
    {"ROCMIN",  Quantity::kClimb},
    {"HPTAB",   Quantity::kPower},
    {"SFCTAB",  Quantity::kFuelConsumption},
    {"VELTAB",  Quantity::kSpeed},
    {"CHORD",   Quantity::kPropellerLength},
    {"HUBDIAM", Quantity::kPropellerLength},
    {"HUBTHK",  Quantity::kPropellerLength},
    {"BORE",    Quantity::kPropellerLength},
    {"BOLTCIR", Quantity::kPropellerLength},
    {"BOLTDIA", Quantity::kPropellerLength},
    {"LAMTHK",  Quantity::kPropellerLength},
    {"WOODRHO", Quantity::kDensity},
    {"WOODMOR", Quantity::kStress},
    {"WOODCMP", Quantity::kStress},
};
// clang-format on

// A unit word and the words it may be.
template <typename Choice>
struct UnitWord {
  // The name appears only in the error message; the two member pointers below let one template
  // serve words whose enum types differ.
  std::string_view name;
  UnitWordText UnitInputs::*text;
  Choice unit::UnitChoice::*choice;
  // The error message names both entries, so a third permitted word would need a change there as
  // well as here.
  std::array<std::pair<std::string_view, Choice>, 2> words;
};

// Drops the blank padding of the fixed-width text. An all-blank word becomes empty, matches no
// unit and is reported as an error.
std::string word_of(const UnitWordText& text) {
  std::string word(text.begin(), text.end());
  const std::size_t end = word.find_last_not_of(' ');
  word.erase(end == std::string::npos ? 0 : end + 1);
  return word;
}

// The comparison is exact, so "si" is refused where "SI" is accepted. On a mismatch the choice is
// left untouched and an error is added, which lets the caller go on to check the remaining words.
template <typename Choice>
void choose(DesignState& s, const UnitWord<Choice>& w, std::vector<std::string>& errors) {
  const std::string word = word_of(s.units.*w.text);
  for (const auto& [text, choice] : w.words) {
    if (word == text) {
      s.units.choice.*w.choice = choice;
      return;
    }
  }
  // Pads short names so the equals signs line up: UNITS gains two blanks. The size test keeps
  // resize from cutting PROPUNIT, which has 8 letters, to 7.
  std::string name(w.name);
  if (name.size() < 7) name.resize(7, ' ');
  errors.push_back(Line(" ***ERROR...")
                       .a(name)
                       .a("= \"")
                       .a(word)
                       .a("\" NAMES NO UNIT: \"")
                       .a(w.words[0].first)
                       .a("\" OR \"")
                       .a(w.words[1].first)
                       .a("\"")
                       .str());
}

// The values in use of a variable: one for a scalar, its count for a
// vector.
int values_in_use(const Variable& v) {
  if (v.scalar) return 1;
  // A vector without a count variable has no values in use, so the conversion loop does nothing
  // for it.
  return v.NI == nullptr ? 0 : *v.NI;
}

// Compares the counts first, then every element up to the capacity, including those beyond the
// count. Both variables must be declarations of the same input, since v's capacity also bounds the
// reads from d.
bool same_values(const Variable& v, const Variable& d) {
  if (values_in_use(v) != values_in_use(d)) return false;
  for (int k = 1; k <= v.capacity(); ++k) {
    if (v.double_at(k) != d.double_at(k)) return false;
  }
  return true;
}

}  // namespace

std::span<const InputQuantity> input_quantities() { return kInputQuantities; }

// Matches the full name exactly, so callers must trim blank padding first.
Quantity input_quantity(std::string_view name) {
  for (const InputQuantity& q : kInputQuantities) {
    if (q.name == name) return q.quantity;
  }
  return Quantity::kNone;
}

std::vector<std::string> choose_units(DesignState& s) {
  std::vector<std::string> errors;
  using unit::AltitudeUnit;
  using unit::PropellerUnit;
  using unit::SpeedUnit;
  using unit::UnitSystem;
  // Starts from the defaults, so a refused word falls back to its default and not to a choice left
  // by an earlier call.
  s.units.choice = unit::UnitChoice{};
  choose(s,
         UnitWord<UnitSystem>{"UNITS",
                              &UnitInputs::UNITS,
                              &unit::UnitChoice::system,
                              {{{"US", UnitSystem::kUs}, {"SI", UnitSystem::kSi}}}},
         errors);
  choose(s,
         UnitWord<AltitudeUnit>{"ALTUNIT",
                                &UnitInputs::ALTUNIT,
                                &unit::UnitChoice::altitude,
                                {{{"FT", AltitudeUnit::kFt}, {"M", AltitudeUnit::kM}}}},
         errors);
  choose(s,
         UnitWord<SpeedUnit>{"VELUNIT",
                             &UnitInputs::VELUNIT,
                             &unit::UnitChoice::speed,
                             {{{"KMH", SpeedUnit::kKmh}, {"KT", SpeedUnit::kKt}}}},
         errors);
  choose(s,
         UnitWord<PropellerUnit>{"PROPUNIT",
                                 &UnitInputs::PROPUNIT,
                                 &unit::UnitChoice::propeller,
                                 {{{"MM", PropellerUnit::kMm}, {"IN", PropellerUnit::kIn}}}},
         errors);
  return errors;
}

// Call it once after each input: converted values may still differ from the defaults, and a second
// call would then convert them again.
std::vector<std::string> convert_inputs_to_us(DesignState& s, const DesignState& defaults) {
  const unit::UnitChoice& choice = s.units.choice;
  std::vector<std::string> echo;
  // A US run returns no records at all, while an SI run returns at least the heading, even when no
  // value is converted.
  if (!choice.si()) return echo;
  echo.push_back("");
  echo.push_back(" THE INPUTS IN SI UNITS AND AS THEY ARE USED, IN US UNITS:");
  // The schema is declared over this copy, as defaults itself is const.
  DesignState reference = defaults;
  Schema inputs;
  Schema given_defaults;
  // The declarations stand outside the assert because a build with NDEBUG drops the assert's
  // expression, and both lists would then stay empty.
  [[maybe_unused]] const bool declared =
      declare_program_inputs(inputs, s) && declare_program_inputs(given_defaults, reference);
  assert(declared);
  const auto& variables = inputs.variables();
  const auto& reference_variables = given_defaults.variables();
  for (std::size_t i = 0; i < variables.size(); ++i) {
    const Variable& v = variables[i];
    const Quantity q = input_quantity(v.NAME.trimmed());
    if (q == Quantity::kNone || v.kind != ElementKind::kDouble) continue;
    // The same index is the same input in both lists because one function declares both. A vector
    // is judged as a whole: if one element differs, all its values in use are converted.
    if (same_values(v, reference_variables[i])) continue;
    const unit::QuantityUnit units = unit::quantity_unit(q, choice);
    const std::string name(v.NAME.trimmed());
    for (int k = 1; k <= values_in_use(v); ++k) {
      // Keeps the typed figure for the record, since the next line overwrites it in the design
      // state.
      const double typed = v.double_at(k);
      v.double_at(k) = unit::to_us(typed, q, choice);
      Line line(" ");
      // Vector elements are shown with their 1-based index, such as HPTAB(3); a scalar shows its
      // name alone.
      line.left(v.scalar ? name : name + "(" + std::to_string(k) + ")", 11)
          .a("=")
          .g(typed, 13, 6)
          .a(" ")
          .left(units.si, 6)
          .a("=")
          .g(v.double_at(k), 13, 6)
          .a(" ")
          .a(units.us);
      echo.push_back(line.str());
    }
  }
  return echo;
}

}  // namespace helixor

// READX: the top of the commander. It is entered before every declaration
// pass and decides what the next pass is for: it ends the listing and walk
// passes, scans the input for the next name, acts on the reserved names and
// takes the run, quit and ended exits.
#ifndef HELIXOR_INPUT_READX_H_
#define HELIXOR_INPUT_READX_H_

#include <cstdint>
#include <optional>
#include <string_view>

#include "input/commander.h"
#include "input/reserved_names.h"

namespace helixor {

// The prompt for a group name, after an input that needs a current group.
inline constexpr std::string_view kEnterControlName = "0> Enter CONTROL NAME...";

// How a commander diagnostic is laid out on the echo unit. Every form counts
// one error of the current record.
enum class CommandError {
  kAtName,     // the record, a caret under the current name, the message
  kLine,       // the message, then an empty line
  kWithUnits,  // an empty line, the message, the active units, an empty line
  kBare,       // the message alone
};

// Writes a diagnostic of READX (or of a command it runs) and counts it.
void report_command_error(Commander& c, CommandError form, std::string_view message);

// One entry of READX: the steps that decide the next pass.
class Readx {
 public:
  Readx(Commander& c, std::int32_t& NERR, std::int32_t& MODE)
      : c_(c), state_(c.readx_), NERR_(NERR), MODE_(MODE) {}

  ReadxOutcome enter();

 private:
  // What the name scan found.
  enum class Scanned {
    kName,            // NAME16 holds the next name; ICOL is just after it
    kEndOfInput,      // the input unit ended between names
    kEndInsideValue,  // the input ended inside the last value list
  };

  ReadxOutcome act(ModeStep step);
  // Scans names until one needs a declaration pass or an exit is taken.
  ReadxOutcome scan();
  // Reads on to the next name of the input (skipping comments and blank
  // records) and makes it the current name.
  Scanned next_name();
  // Acts on a reserved name: an outcome ends READX, nothing goes on
  // scanning.
  std::optional<ReadxOutcome> dispatch(Reserved what);
  ReadxOutcome end_of_input(bool inside_value_list);
  ReadxOutcome main_menu_decision();
  ReadxOutcome run_exit();
  ReadxOutcome quit_exit();
  ReadxOutcome ended_exit();
  void first_entry();
  void check_lrecrd();
  void not_recognised();
  void control_variable(Reserved which);
  bool valid_unit(std::int32_t unit);
  void help();
  void save();
  bool at_console() const { return c_.files.at_console(); }

  Commander& c_;
  ReadxState& state_;  // kept by the commander between entries
  std::int32_t& NERR_;
  std::int32_t& MODE_;
};

}  // namespace helixor

#endif  // HELIXOR_INPUT_READX_H_

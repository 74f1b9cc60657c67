// The interactive front end of the input commander: the main menu (options
// 0 to 5), the sequential walk through every group and variable (option 2
// and the IDEF command), the user-choice menus of groups and variables
// (option 3), the entry to the free command mode (option 4) and the
// definitions file INPUT.DEF (option 5).
//
// The commander calls these hooks at the points where the modes act; the
// keyboard answers are read from unit 5 and the screens written on unit 6,
// while the output unit (OUTPUT) receives the "END" lines, the group names
// and the prompts, so that together with the echoed entries it reads as an
// input file.
//
// When keyboard input has ended for good (standard input at its end or
// closed), no question is asked again: every prompt of these modes then
// leaves the commander with kEnded (the main menu, the group and variable
// prompts) or ends the walk (the skip prompt), which leads to the main menu
// and so to kEnded. The run is never started on input the user did not
// confirm, and an ended keyboard is never taken for the user's quit.
#ifndef HELIXOR_INPUT_MENUS_H_
#define HELIXOR_INPUT_MENUS_H_

#include <cstdint>

#include "input/commander.h"
#include "input/definitions.h"

namespace helixor {

class MenuModes final : public Modes {
 public:
  // texts are the client's definitions (kept by reference: the table must
  // outlive the modes).
  explicit MenuModes(DefinitionTexts texts) : texts_(texts) {}

  // Shows the main menu and acts on the whole answer, a number from 0 to 5
  // (anything else is asked again): kQuit (0), kRun (1), kPass after options
  // 2 to 5 have set up their mode, kMainMenu when INPUT.DEF cannot be
  // created, kEnded when keyboard input has ended.
  ModeStep main_menu(Commander& c, std::int32_t& MODE) override;
  // Write the last partial row of the numbered menu themselves, then ask.
  ModeStep group_prompt(Commander& c, std::int32_t& MODE) override;
  ModeStep variable_prompt(Commander& c, std::int32_t& MODE) override;
  void finish_definitions(Commander& c) override;
  // In a definitions pass the group whose number is c.DEFGROUP writes its
  // header and dispatches (the commander advances DEFGROUP between passes).
  ReadcOutcome readc_mode(Commander& c, const Group& g, std::int32_t& MODE) override;
  OfferOutcome nmtch_mode(Commander& c, Variable& v) override;

  // The numbered menus of the user-choice mode: the row being collected, the
  // number of the last item listed and the item picked (0 none yet).
  struct Choice {
    MenuRow row;
    std::int32_t ITEMNO = 0;
    std::int32_t PICK = 0;
  };
  Choice choice;

 private:
  ModeStep start_sequential(Commander& c);
  ModeStep start_user_choice(Commander& c, std::int32_t& MODE);
  ModeStep start_command_mode(Commander& c, std::int32_t& MODE);
  ModeStep start_definitions(Commander& c, std::int32_t& MODE);
  ReadcOutcome sequential_group(Commander& c, const Group& g, std::int32_t& MODE);
  ReadcOutcome chosen_group(Commander& c, const Group& g, std::int32_t& MODE);
  // Shows a variable's definition, size, values and type hint and prompts
  // for its entry.
  void offer(Commander& c, Variable& v);

  DefinitionTexts texts_;
};

// The outcome of reading a number typed at a menu prompt.
enum class Answer {
  kNumber,   // value holds the number typed
  kInvalid,  // not a number: ask again
  kEnded,    // keyboard input has ended for good: do not ask again
};

// Reads one keyboard record and takes it as an integer (blanks around it
// allowed, an optional sign).
Answer read_number(Units& units, std::int32_t& value);

}  // namespace helixor

#endif  // HELIXOR_INPUT_MENUS_H_

// The program's command line:
//   helixor [--batch] [DIR]     run in DIR (the current directory without it)
//   helixor --batch [-j N] DIR DIR...  run in each DIR, N at a time
//   helixor --help | --version
// Without arguments the program runs in the current directory as it always
// has.
#ifndef HELIXOR_DRIVER_COMMAND_LINE_H_
#define HELIXOR_DRIVER_COMMAND_LINE_H_

#include <iosfwd>
#include <string>
#include <vector>

namespace helixor {

struct CommandLine {
  bool batch = false;           // no pauses, no ANSI sequences, no closing screens
  std::string directory = ".";  // where INPUT, OUTPUT and the other files are
  // With more than one directory named (batch only), each is run in one
  // process (driver/batch_runs.h), at most jobs at a time; directory is
  // then the first of them.
  std::vector<std::string> directories;
  int jobs = 1;
};

enum class CommandLineAction {
  kRun,   // run the program with the options parsed
  kExit,  // help or version shown, or an error reported: exit with exit_status
};

struct ParsedCommandLine {
  CommandLineAction action = CommandLineAction::kRun;
  int exit_status = 0;  // for kExit: 0 after --help or --version, 2 after an error
  CommandLine options;
};

// Parses the arguments. Help and version go to out; an error (an unknown
// option, a second directory, a directory that does not exist) goes to err
// as one line naming it and one pointing to --help.
ParsedCommandLine parse_command_line(int argc, const char* const* argv, std::ostream& out,
                                     std::ostream& err);

// The whole program: the command line, then the run. Returns the exit status.
int main_program(int argc, const char* const* argv);

}  // namespace helixor

#endif  // HELIXOR_DRIVER_COMMAND_LINE_H_

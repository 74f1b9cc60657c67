/*
 * Decides from the arguments what the process does. main_program first looks for the word serve,
 * which replaces the process with the design page's server; otherwise parse_command_line hands the
 * arguments to CLI11 and returns either an exit status or the options of a run. More than one
 * directory goes to run_directories, anything else to run_program. parse_command_line writes to
 * the streams it is given and leaves ending the program to its caller.
 */
#include "driver/command_line.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <vector>

#include "driver/batch_runs.h"
#include "driver/run.h"
#include "driver/version.h"
#include "support/interrupt.h"
#include "support/run_stop.h"

namespace helixor {
namespace {

constexpr const char* kDescription =
    "HELIXOR designs a fixed-pitch propeller for a light aircraft. It reads the file\n"
    "INPUT of the working directory (or of DIR), writes OUTPUT and RESULT.JSON there,\n"
    "and talks to you on the terminal.\n"
    "\n"
    "INPUT is a title line, then inputs by name in groups, in capitals:\n"
    "  MY AIRCRAFT\n"
    "  DESVAR\n"
    "  ADRAG= 1.6  ALT= 7500.  DIAM= 62.  PITCH= 60.  RPMREF= 2650.\n"
    "  EOF\n"
    "A group name (CONTROL, DESVAR, LIMITS, TABLES, BLADE, SHOP) makes its inputs\n"
    "current; each input is its name, = and its values; ! starts a comment; EOF or\n"
    "RUN starts the run. Units: lengths in inches (DIAM, PITCH, CHORD), altitudes\n"
    "in feet, speeds in mph, drag area in square feet, power in hp, weight in lb,\n"
    "span in feet, fuel consumption in lb/hp/h, engine speeds in rpm; with\n"
    "UNITS= \"SI\" in CONTROL the inputs are read in SI units (mm, m, km/h, kW,\n"
    "kg, g/kWh) instead (examples/rotax-trainer-si).\n"
    "Examples to start from are in the folder examples/ (one INPUT each); the\n"
    "README explains every input, the menus and the files written.\n"
    "\n"
    "'helixor serve [DIR] [--port N]' serves the design page instead, on\n"
    "http://127.0.0.1:8642 by default; 'helixor serve --help' tells more.";

// Written by hand: the statuses must be kept in step with the kExit constants and with
// interrupt_exit_status.
constexpr const char* kFooter =
    "Exit status:\n"
    "  0  a design was evaluated and reported, or you quit in the menus\n"
    "  1  the run was stopped by an error, OUTPUT could not be written, or\n"
    "     another run was using the directory\n"
    "  2  input errors, INPUT missing or empty, no run requested in batch mode,\n"
    "     or a bad command line\n"
    "  129, 130, 143  the run was interrupted (SIGHUP, SIGINT, SIGTERM)\n"
    "With several DIRs, each DIR's status is listed after the runs, and the\n"
    "program's status is the worst of them (an interrupt's when interrupted).";

// `helixor serve ...` is the design page's server, an executable of its own
// beside this one, so that the console program carries no server code.
int exec_server(int argc, const char* const* argv) {
  // The link /proc/self/exe (Linux) names the running binary itself, so the server is looked for
  // beside it whatever the working directory or PATH.
  std::error_code code;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", code);
  const std::string server = (self.parent_path() / "helixor-serve").string();
  std::vector<char*> args;
  args.push_back(const_cast<char*>(server.c_str()));
  // Starting at 2 drops the program's name and the word serve: helixor serve DIR --port 9000
  // becomes helixor-serve DIR --port 9000. The casts are there for execv's signature; it does not
  // write to the strings.
  for (int i = 2; i < argc; ++i) args.push_back(const_cast<char*>(argv[i]));
  args.push_back(nullptr);
  // On success execv does not return, so what follows is the failure path. server must outlive the
  // call, as args points into it.
  execv(server.c_str(), args.data());
  std::cerr << "helixor: cannot start " << server << ": " << std::strerror(errno) << '\n';
  return kExitStopped;
}

}  // namespace

ParsedCommandLine parse_command_line(int argc, const char* const* argv, std::ostream& out,
                                     std::ostream& err) {
  ParsedCommandLine parsed;
  CLI::App app(kDescription, "helixor");
  app.footer(kFooter);
  app.set_version_flag("--version", "helixor " + std::string(kProgramVersion));
  app.add_flag("--batch", parsed.options.batch,
               "For scripts: no pauses, no screen clearing or colours, no closing screens;\n"
               "keyboard input counts as ended, so an INPUT that does not ask for the run\n"
               "ends with status 2 and nothing run");
  // ExistingDirectory makes the parse itself fail for a missing directory, before a run starts.
  app.add_option("DIR", parsed.options.directories,
                 "Run in DIR instead of the current directory; with --batch, several DIRs\n"
                 "are run one after another in one process (a DIR named twice once)")
      ->check(CLI::ExistingDirectory)
      ->type_name("");
  app.add_option("-j,--jobs", parsed.options.jobs,
                 "With --batch and several DIRs: run N of them at a time, on threads")
      ->check(CLI::PositiveNumber)
      ->type_name("N");

  // CLI11 reports help and version by throwing too, and both types derive from ParseError, so they
  // must be caught before it; otherwise --help would end as an error with status 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    parsed.action = CommandLineAction::kExit;
    parsed.exit_status = kExitOk;
  } catch (const CLI::CallForVersion& version) {
    out << version.what() << '\n';
    parsed.action = CommandLineAction::kExit;
    parsed.exit_status = kExitOk;
  } catch (const CLI::ParseError& error) {
    err << "helixor: " << error.what() << '\n' << "Run 'helixor --help' for the options.\n";
    parsed.action = CommandLineAction::kExit;
    parsed.exit_status = kExitInputErrors;
    return parsed;
  }
  if (parsed.action == CommandLineAction::kRun) {
    // Names are counted before duplicates are dropped, so helixor A A without --batch is refused
    // as well.
    if (parsed.options.directories.size() > 1 && !parsed.options.batch) {
      err << "helixor: several directories are run only with --batch\n"
          << "Run 'helixor --help' for the options.\n";
      parsed.action = CommandLineAction::kExit;
      parsed.exit_status = kExitInputErrors;
    } else if (!parsed.options.directories.empty()) {
      parsed.options.directory = parsed.options.directories.front();
    }
  }
  return parsed;
}

int main_program(int argc, const char* const* argv) {
  // Tested before the parser sees the arguments, so a directory called serve has to be given as
  // ./serve to be run in.
  if (argc >= 2 && std::strcmp(argv[1], "serve") == 0) return exec_server(argc, argv);
  ParsedCommandLine parsed = parse_command_line(argc, argv, std::cout, std::cerr);
  if (parsed.action == CommandLineAction::kExit) return parsed.exit_status;
  if (parsed.options.directories.size() > 1) {
    // The handlers must be in place before the workers start, since these poll pending_interrupt
    // before taking a directory.
    catch_interrupts();
    return run_directories(parsed.options.directories, parsed.options.jobs, std::cout);
  }
  return run_program(parsed.options);
}

}  // namespace helixor

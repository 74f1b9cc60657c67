// Many designs in one process: each named directory is run in turn (or
// several at a time, on threads), exactly as `helixor --batch DIR` would run
// it alone, and each gets the exit status that run would have had.
//
// A run's console goes to a buffer of its own and is printed whole, under a
// header line naming the directory, when the run ends, so that the consoles
// of runs on different threads never mix. After the last run one line per
// directory gives its exit status, or "not run". The combined status is the
// worst of them (the highest), or the interrupt's (130 for SIGINT) when the
// runs were interrupted: the running ones end as an interrupted run does,
// and the ones not yet started are left unrun.
#ifndef HELIXOR_DRIVER_BATCH_RUNS_H_
#define HELIXOR_DRIVER_BATCH_RUNS_H_

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace helixor {

// The directories to run: each once, in the order first named; two names
// of the same directory (through "..", a link, a trailing slash) count as one.
std::vector<std::string> distinct_directories(const std::vector<std::string>& named);

struct DirectoryRun {
  std::string directory;
  std::optional<int> exit_status;  // none: not run (interrupted first)
};

// Runs the distinct directories of `named` in batch mode, at most `jobs` at
// a time, their consoles and the closing summary on out. Fills runs (when
// given) with what each did. Returns the combined status.
int run_directories(const std::vector<std::string>& named, int jobs, std::ostream& out,
                    std::vector<DirectoryRun>* runs = nullptr);

}  // namespace helixor

#endif  // HELIXOR_DRIVER_BATCH_RUNS_H_

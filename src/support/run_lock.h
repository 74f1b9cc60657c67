// The lock a run holds on its directory for the whole run, so that two runs
// never mix their files there: an exclusive flock on the file HELIXOR.LOCK.
// flock belongs to the open file, not to the process, so a second run in
// another thread of the same process is kept out as well as one in another
// process. The lock file stays (removing it would let a run that opened
// the old file and one that creates a new one both hold "the" lock).
#ifndef HELIXOR_SUPPORT_RUN_LOCK_H_
#define HELIXOR_SUPPORT_RUN_LOCK_H_

#include <string>
#include <string_view>

namespace helixor {

inline constexpr std::string_view kRunLockName = "HELIXOR.LOCK";

class RunLock {
 public:
  // Takes the lock of directory at once, without waiting.
  explicit RunLock(const std::string& directory);
  ~RunLock();
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;

  // True when this run holds the directory.
  bool held() const { return held_; }
  // Why the lock was not taken: another run holds it (busy), or the lock
  // file could not be opened (then the run goes on unlocked only where the
  // directory cannot be written at all, which the run reports by itself).
  bool busy() const { return busy_; }

 private:
  int fd_ = -1;
  bool held_ = false;
  bool busy_ = false;
};

}  // namespace helixor

#endif  // HELIXOR_SUPPORT_RUN_LOCK_H_

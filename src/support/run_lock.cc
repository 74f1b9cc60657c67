/*
 * Takes an exclusive, non-waiting flock on a regular lock file and keeps its descriptor open until
 * destruction, because closing it gives the lock up.
 */
#include "support/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace helixor {

RunLock::RunLock(const std::string& directory) {
  const std::string path =
      (directory.empty() ? std::string(".") : directory) + "/" + std::string(kRunLockName);
  // Never through a link, never a FIFO that would block, never truncated.
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd_ < 0) return;
  struct stat st {};
  if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    return;
  }
  int rc = 0;
  do {
    rc = flock(fd_, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    held_ = true;
    return;
  }
  // errno is read before close, which could overwrite it; other flock failures leave both held_
  // and busy_ false.
  busy_ = errno == EWOULDBLOCK;
  ::close(fd_);
  fd_ = -1;
}

RunLock::~RunLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace helixor

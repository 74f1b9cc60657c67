#include "support/file_commit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace helixor {

namespace {

WriteResult not_written(const std::string& path, std::string_view reason) {
  WriteResult result;
  result.status = WriteStatus::kNotWritten;
  result.message = "*** " + path + " NOT WRITTEN: ";
  result.message.append(reason);
  return result;
}

// The process's file-creation mask, read once (reading it means setting it).
mode_t creation_mask() {
  static const mode_t mask = [] {
    const mode_t m = umask(022);
    umask(m);
    return m;
  }();
  return mask;
}

}  // namespace

std::string in_directory(const std::string& directory, const char* name) {
  if (directory.empty() || directory == ".") return name;
  if (directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

TemporaryFile::TemporaryFile(const std::string& path) : path_(path) {
  // mkostemp creates the file with O_CREAT | O_EXCL under a name no one
  // can foresee: a link or a file planted beside path is never written.
  std::string pattern = path + ".part.XXXXXX";
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) {
    failed_ = true;
    error_ = errno;
    return;
  }
  fd_ = fd;
  temporary_ = std::move(pattern);
  // mkostemp makes the file private (0600); the file the program names is
  // as any file it creates: readable and writable for all, less the umask.
  fchmod(fd_, 0666 & ~creation_mask());
}

TemporaryFile::~TemporaryFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

void TemporaryFile::write(const void* data, std::size_t size) {
  if (fd_ < 0 || failed_) return;
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd_, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed_ = true;
      error_ = n < 0 ? errno : ENOSPC;
      return;
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
}

WriteResult TemporaryFile::commit(bool complete, std::string_view written_text,
                                  std::string_view reason) {
  if (fd_ >= 0) {
    if (::close(fd_) != 0 && !failed_) {
      failed_ = true;
      error_ = errno;
    }
    fd_ = -1;
  }
  auto abandon = [this](std::string_view why) {
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    return not_written(path_, why);
  };
  if (!complete) return abandon(reason);
  if (failed_) return abandon(reason);
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    return abandon(std::string("CANNOT REPLACE THE FILE (") + std::strerror(errno) + ")");
  }
  temporary_.clear();
  WriteResult result;
  result.status = WriteStatus::kWritten;
  result.message.assign(written_text);
  return result;
}

WriteResult write_whole_file(const std::string& path, std::string_view bytes,
                             std::string_view written_text, std::string_view reason) {
  TemporaryFile file(path);
  file.write(bytes);
  return file.commit(true, written_text, reason);
}

WriteResult write_whole_file(const std::string& path, std::string_view bytes) {
  return write_whole_file(path, bytes, path, "CANNOT WRITE THE FILE");
}

WriteResult reject_figures(const std::string& path, std::string_view reason) {
  return not_written(path, reason);
}

}  // namespace helixor

// Writing a file so that its path never holds a partial file: the writer
// fills a temporary file beside the target, and only a complete one takes
// the target's name.
#ifndef HELIXOR_SUPPORT_FILE_COMMIT_H_
#define HELIXOR_SUPPORT_FILE_COMMIT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace helixor {

// Outcome of writing one file.
enum class WriteStatus {
  kWritten,     // the file is complete at its path
  kNotWritten,  // the path was left as it was (no partial file); message says why
};

struct WriteResult {
  WriteStatus status = WriteStatus::kNotWritten;
  std::string message;  // one console line, without carriage control
};

// The path of the file name in directory ("" and "." are the current one).
std::string in_directory(const std::string& directory, const char* name);

// A file being written for path: a temporary file of a unique name beside
// it, created exclusively (never an existing file or a symbolic link), and
// given path's name only when it is complete. The rename replaces whatever
// path was (a symbolic link at path is replaced, never followed). A file
// neither committed nor abandoned is removed when the object goes.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& path);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // True when the temporary file was created.
  bool is_open() const { return fd_ >= 0; }
  // Appends bytes; every byte is written or the file is marked failed
  // (a short write, a full disk, an interrupted write all count).
  void write(const void* data, std::size_t size);
  void write(std::string_view bytes) { write(bytes.data(), bytes.size()); }
  // True while every write so far succeeded.
  bool good() const { return fd_ >= 0 && !failed_; }
  // The temporary file's name (empty when it could not be created).
  const std::string& temporary_name() const { return temporary_; }

  // Finishes the write. When complete is true and every write and the
  // close succeeded, renames the temporary file to path and reports it
  // written with written_text; otherwise removes the temporary file and
  // reports path not written, with reason when complete is false, or the
  // failure of the write, the close or the rename.
  WriteResult commit(bool complete, std::string_view written_text, std::string_view reason);

 private:
  std::string path_;
  std::string temporary_;
  int fd_ = -1;
  bool failed_ = false;
  int error_ = 0;  // errno of the first failure
};

// Writes bytes to path through a TemporaryFile, with written_text and a
// reason for a failed write.
WriteResult write_whole_file(const std::string& path, std::string_view bytes,
                             std::string_view written_text, std::string_view reason);

// The same, the written text being path itself and the reason "CANNOT WRITE
// THE FILE".
WriteResult write_whole_file(const std::string& path, std::string_view bytes);

// The result for figures that check_figures rejected: nothing is written.
WriteResult reject_figures(const std::string& path, std::string_view reason);

}  // namespace helixor

#endif  // HELIXOR_SUPPORT_FILE_COMMIT_H_

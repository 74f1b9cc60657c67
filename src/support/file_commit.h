// Writing a file so that its path never holds a partial file: the writer
// fills a temporary file beside the target, and only a complete one takes
// the target's name.
#ifndef HELIXOR_SUPPORT_FILE_COMMIT_H_
#define HELIXOR_SUPPORT_FILE_COMMIT_H_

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

// The temporary file a writer fills for path.
std::string temporary_path(const std::string& path);

// Finishes a write into temporary_path(path). When complete, renames the
// temporary file to path and reports it written with written_text;
// otherwise, or when the rename fails, removes the temporary file and
// reports the file not written, with reason (or the rename's failure).
WriteResult commit_file(const std::string& path, bool complete, std::string_view written_text,
                        std::string_view reason);

// Writes bytes to path through temporary_path(path) and commit_file, with
// written_text and a reason for a failed write.
WriteResult write_whole_file(const std::string& path, std::string_view bytes,
                             std::string_view written_text, std::string_view reason);

// The same, the written text being path itself and the reason "CANNOT WRITE
// THE FILE".
WriteResult write_whole_file(const std::string& path, std::string_view bytes);

// The result for figures that check_figures rejected: nothing is written.
WriteResult reject_figures(const std::string& path, std::string_view reason);

}  // namespace helixor

#endif  // HELIXOR_SUPPORT_FILE_COMMIT_H_

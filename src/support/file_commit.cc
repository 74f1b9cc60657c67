#include "support/file_commit.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace helixor {

namespace {

WriteResult not_written(const std::string& path, std::string_view reason) {
  WriteResult result;
  result.status = WriteStatus::kNotWritten;
  result.message = "*** " + path + " NOT WRITTEN: ";
  result.message.append(reason);
  return result;
}

}  // namespace

std::string in_directory(const std::string& directory, const char* name) {
  if (directory.empty() || directory == ".") return name;
  if (directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

std::string temporary_path(const std::string& path) { return path + ".part"; }

WriteResult commit_file(const std::string& path, bool complete, std::string_view written_text,
                        std::string_view reason) {
  const std::string temp = temporary_path(path);
  if (!complete) {
    std::remove(temp.c_str());
    return not_written(path, reason);
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    const std::string failure =
        std::string("CANNOT REPLACE THE FILE (") + std::strerror(errno) + ")";
    std::remove(temp.c_str());
    return not_written(path, failure);
  }
  WriteResult result;
  result.status = WriteStatus::kWritten;
  result.message.assign(written_text);
  return result;
}

WriteResult write_whole_file(const std::string& path, std::string_view bytes,
                             std::string_view written_text, std::string_view reason) {
  bool complete = false;
  {
    std::ofstream file(temporary_path(path), std::ios::binary | std::ios::trunc);
    if (file) {
      file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      file.close();
      complete = !file.fail();
    }
  }
  return commit_file(path, complete, written_text, reason);
}

WriteResult write_whole_file(const std::string& path, std::string_view bytes) {
  return write_whole_file(path, bytes, path, "CANNOT WRITE THE FILE");
}

WriteResult reject_figures(const std::string& path, std::string_view reason) {
  return not_written(path, reason);
}

}  // namespace helixor

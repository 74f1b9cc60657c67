#include "drawing/blade_drawing.h"

namespace helixor {

namespace {

std::string in_directory(const std::string& directory, const char* name) {
  if (directory.empty() || directory == ".") return name;
  if (directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

}  // namespace

bool blade_drawings_due(double TDMAX, int PRFLAG) { return TDMAX > 0.0 && PRFLAG == 2; }

BladeFilesResult write_blade_files(const BladeDrawing& drawing, const std::string& directory) {
  BladeFilesResult result;
  result.pdf = write_blade_pdf(drawing, in_directory(directory, kBladePdfName));
  result.csv = write_blade_csv(drawing, in_directory(directory, kBladeCsvName));
  return result;
}

std::vector<std::string> summary_lines(const BladeFilesResult& result) {
  std::vector<std::string> lines;
  std::string written;
  for (const WriteResult* file : {&result.pdf, &result.csv}) {
    if (file->status != WriteStatus::kWritten) continue;
    written += written.empty() ? "BLADE DRAWINGS WRITTEN: " : ", ";
    written += file->message;
  }
  if (!written.empty()) lines.push_back(written);
  for (const WriteResult* file : {&result.pdf, &result.csv}) {
    if (file->status == WriteStatus::kNotWritten) lines.push_back(file->message);
  }
  return lines;
}

}  // namespace helixor

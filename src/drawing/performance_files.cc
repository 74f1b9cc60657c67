/*
 * Writes the plots and then the table from one chart, and turns the two results into console
 * lines; one file's failure does not stop the other.
 */
#include "drawing/performance_files.h"

#include "support/file_commit.h"

namespace helixor {

PerformanceFilesResult write_performance_files(const PerformanceChart& chart,
                                               const std::string& directory) {
  PerformanceFilesResult result;
  result.pdf = write_performance_pdf(chart, in_directory(directory, kPerformancePdfName));
  result.csv = write_performance_csv(chart, in_directory(directory, kPerformanceCsvName));
  return result;
}

std::vector<std::string> summary_lines(const PerformanceFilesResult& result) {
  std::vector<std::string> lines;
  std::string written;
  for (const WriteResult* file : {&result.pdf, &result.csv}) {
    if (file->status != WriteStatus::kWritten) continue;
    // The first name gets the heading and a later one a comma, so two files share one line and no
    // file gives no line.
    written += written.empty() ? "PERFORMANCE FILES WRITTEN: " : ", ";
    written += file->message;
  }
  if (!written.empty()) lines.push_back(written);
  for (const WriteResult* file : {&result.pdf, &result.csv}) {
    if (file->status == WriteStatus::kNotWritten) lines.push_back(file->message);
  }
  return lines;
}

}  // namespace helixor

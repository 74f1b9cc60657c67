// The files of the full-throttle performance of the final design:
// PERFORMANCE.CSV (the table) and PERFORMANCE.PDF (its plots).
//
// The caller decides when they are written (after the performance table of
// the final design, unless NOPERF) and fills a PerformanceChart from the
// printed table's own values. Writing never touches OUTPUT or the console;
// the caller shows the summary lines at the end of the run.
#ifndef HELIXOR_DRAWING_PERFORMANCE_FILES_H_
#define HELIXOR_DRAWING_PERFORMANCE_FILES_H_

#include <string>
#include <vector>

#include "drawing/performance_csv.h"
#include "drawing/performance_figures.h"
#include "drawing/performance_pdf.h"

namespace helixor {

inline constexpr const char* kPerformancePdfName = "PERFORMANCE.PDF";
inline constexpr const char* kPerformanceCsvName = "PERFORMANCE.CSV";

struct PerformanceFilesResult {
  WriteResult pdf;
  WriteResult csv;
};

// Writes PERFORMANCE.PDF and PERFORMANCE.CSV into directory (the working
// directory when "."); each file is written or not on its own.
PerformanceFilesResult write_performance_files(const PerformanceChart& chart,
                                               const std::string& directory = ".");

// The console lines for the end of the run, without carriage control: one
// line naming the files written (when any), then one line per file that
// could not be written, saying why.
std::vector<std::string> summary_lines(const PerformanceFilesResult& result);

}  // namespace helixor

#endif  // HELIXOR_DRAWING_PERFORMANCE_FILES_H_

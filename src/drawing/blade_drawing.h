// Shop drawings of the final design: BLADE.PDF (true-scale templates and the
// carver's table) and BLADE.CSV (the same figures for CAD and CNC work).
//
// The caller decides when they are written (the final design reported with
// airfoil coordinates) and fills a BladeDrawing from the report's own
// values. Writing never touches OUTPUT or the console; the caller shows
// summary_line (and the failure lines) at the end of the run.
#ifndef HELIXOR_DRAWING_BLADE_DRAWING_H_
#define HELIXOR_DRAWING_BLADE_DRAWING_H_

#include <string>
#include <vector>

#include "drawing/blade_csv.h"
#include "drawing/blade_figures.h"
#include "drawing/blade_pdf.h"

namespace helixor {

inline constexpr const char* kBladePdfName = "BLADE.PDF";
inline constexpr const char* kBladeCsvName = "BLADE.CSV";

// Whether a report draws the blade: the final design (print flag 2)
// reported with airfoil coordinates (maximum thickness ratio above 0).
bool blade_drawings_due(double TDMAX, int PRFLAG);

struct BladeFilesResult {
  WriteResult pdf;
  WriteResult csv;
};

// Writes BLADE.PDF and BLADE.CSV into directory (the working directory
// when "."); each file is written or not on its own.
BladeFilesResult write_blade_files(const BladeDrawing& drawing, const std::string& directory = ".");

// The console lines for the end of the run, without carriage control: one
// line naming the files written (when any), then one line per file that
// could not be written, saying why.
std::vector<std::string> summary_lines(const BladeFilesResult& result);

}  // namespace helixor

#endif  // HELIXOR_DRAWING_BLADE_DRAWING_H_

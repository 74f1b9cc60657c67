// Shop drawings of the final design: BLADE.PDF (the hub, the blank, the
// boards of a laminated blank, true-scale templates and the carver's table),
// the same figures as tables for CAD and CNC work (BLADE_STATIONS.CSV,
// BLADE_SECTIONS.CSV, BLADE_LAYERS.CSV) and the propeller as a solid
// (BLADE.STL).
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
#include "drawing/blade_layers.h"
#include "drawing/blade_pdf.h"
#include "drawing/blade_solid.h"
#include "support/io_control.h"

namespace helixor {

inline constexpr const char* kBladePdfName = "BLADE.PDF";

// Whether a report draws the blade: the final design (print flag 2)
// reported with airfoil coordinates (maximum thickness ratio above 0).
bool blade_drawings_due(double TDMAX, PrintFlag PRFLAG);

// One result per file, in the order BLADE.PDF, BLADE_STATIONS.CSV,
// BLADE_SECTIONS.CSV, BLADE_LAYERS.CSV, BLADE.STL.
struct BladeFilesResult {
  std::vector<WriteResult> files;
  std::vector<std::string> names;  // each file's name, without the directory
};

// Writes the five files into directory (the working directory when ".");
// each file is written or not on its own.
BladeFilesResult write_blade_files(const BladeDrawing& drawing, const std::string& directory = ".");

// The console lines for the end of the run, without carriage control: one
// line naming the files written (when any), then one line per file that
// could not be written, saying why.
std::vector<std::string> summary_lines(const BladeFilesResult& result);

}  // namespace helixor

#endif  // HELIXOR_DRAWING_BLADE_DRAWING_H_

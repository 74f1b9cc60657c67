/*
 * Decides whether a report draws the blade, writes the five files one after another and turns
 * their results into console lines. Each result is stored whatever its status, so a failed file
 * does not stop the next one. The names list must keep the order of the write calls, because an
 * index stands for the same file in both lists.
 */
#include "drawing/blade_drawing.h"

#include "support/file_commit.h"

namespace helixor {

// A TDMAX that is not a number compares false, so nothing is drawn.
bool blade_drawings_due(double TDMAX, PrintFlag PRFLAG) {
  return TDMAX > 0.0 && PRFLAG == PrintFlag::kFinal;
}

BladeFilesResult write_blade_files(const BladeDrawing& drawing, const std::string& directory) {
  BladeFilesResult result;
  result.files.push_back(write_blade_pdf(drawing, in_directory(directory, kBladePdfName)));
  result.files.push_back(
      write_stations_csv(drawing, in_directory(directory, kBladeStationsCsvName)));
  result.files.push_back(
      write_sections_csv(drawing, in_directory(directory, kBladeSectionsCsvName)));
  result.files.push_back(write_layers_csv(drawing, in_directory(directory, kBladeLayersCsvName)));
  result.files.push_back(write_blade_stl(drawing, in_directory(directory, kBladeStlName)));
  result.names = {kBladePdfName, kBladeStationsCsvName, kBladeSectionsCsvName, kBladeLayersCsvName,
                  kBladeStlName};
  return result;
}

std::vector<std::string> summary_lines(const BladeFilesResult& result) {
  std::vector<std::string> lines;
  std::string written;
  for (const WriteResult& file : result.files) {
    if (file.status != WriteStatus::kWritten) continue;
    written += written.empty() ? "BLADE DRAWINGS WRITTEN: " : ", ";
    written += file.message;
  }
  if (!written.empty()) lines.push_back(written);
  // Failures take a second pass so that they follow the line of written files.
  for (const WriteResult& file : result.files) {
    if (file.status == WriteStatus::kNotWritten) lines.push_back(file.message);
  }
  return lines;
}

}  // namespace helixor

/*
 * Turns a blade drawing into two comma-separated tables, one row per station and one row per
 * airfoil point, and writes each to its own file. The text builders check nothing themselves: the
 * write functions run check_figures first and return through reject_figures when it names a
 * problem, so no table is built from a rejected drawing. Both tables number the stations from 1 in
 * the order of drawing.stations, and that number ties a station's row to its section points.
 */
#include "drawing/blade_csv.h"

#include "support/file_commit.h"

namespace helixor {

namespace {

constexpr int kLengthDecimals = 4;
constexpr int kAngleDecimals = 3;
constexpr int kFractionDecimals = 4;

}  // namespace

std::string stations_csv_text(const BladeDrawing& drawing) {
  std::string text =
      "station,fraction,radius_in,chord_in,chord_angle_deg,thickness_in,le_height_in,"
      "te_height_in,blank_depth_in,blank_width_in,le_radius_in,te_thickness_in\n";
  for (std::size_t i = 0; i < drawing.stations.size(); ++i) {
    const StationFigures& st = drawing.stations[i];
    // The blank's heights, depth and width are not stored in the station; they are derived here
    // from its section points and chord angle.
    const CarverFigures carver = carver_figures(st);
    // The first field is added directly because append_csv_field puts a comma before its value.
    text += std::to_string(i + 1);
    append_csv_field(text, st.fraction, kFractionDecimals);
    append_csv_field(text, st.radius, kLengthDecimals);
    append_csv_field(text, st.chord, kLengthDecimals);
    append_csv_field(text, st.chord_angle_deg, kAngleDecimals);
    append_csv_field(text, st.thickness, kLengthDecimals);
    append_csv_field(text, carver.le_height, kLengthDecimals);
    append_csv_field(text, carver.te_height, kLengthDecimals);
    append_csv_field(text, carver.depth, kLengthDecimals);
    append_csv_field(text, carver.width, kLengthDecimals);
    append_csv_field(text, st.le_radius, kLengthDecimals);
    append_csv_field(text, st.te_thickness, kLengthDecimals);
    text += '\n';
  }
  return text;
}

std::string sections_csv_text(const BladeDrawing& drawing) {
  std::string text = "station,point,x_in,yu_in,yl_in\n";
  for (std::size_t i = 0; i < drawing.stations.size(); ++i) {
    const StationFigures& st = drawing.stations[i];
    // Point 1 is the leading edge and point kSectionPoints the trailing edge, so yu and yl in one
    // row share the same x.
    for (int k = 0; k < kSectionPoints; ++k) {
      text += std::to_string(i + 1);
      text += ',';
      text += std::to_string(k + 1);
      append_csv_field(text, st.x[k], kLengthDecimals);
      append_csv_field(text, st.yu[k], kLengthDecimals);
      append_csv_field(text, st.yl[k], kLengthDecimals);
      text += '\n';
    }
  }
  return text;
}

WriteResult write_stations_csv(const BladeDrawing& drawing, const std::string& path) {
  if (const std::string problem = check_figures(drawing); !problem.empty()) {
    return reject_figures(path, problem);
  }
  return write_whole_file(path, stations_csv_text(drawing));
}

WriteResult write_sections_csv(const BladeDrawing& drawing, const std::string& path) {
  if (const std::string problem = check_figures(drawing); !problem.empty()) {
    return reject_figures(path, problem);
  }
  return write_whole_file(path, sections_csv_text(drawing));
}

}  // namespace helixor

// The blade's figures as comma-separated values for CAD and CNC work: one
// table per file, each under its header row, a station column on every row.
#ifndef HELIXOR_DRAWING_BLADE_CSV_H_
#define HELIXOR_DRAWING_BLADE_CSV_H_

#include <string>

#include "drawing/blade_figures.h"

namespace helixor {

inline constexpr const char* kBladeStationsCsvName = "BLADE_STATIONS.CSV";
inline constexpr const char* kBladeSectionsCsvName = "BLADE_SECTIONS.CSV";

// The text of BLADE_STATIONS.CSV, one row per station:
//   station,fraction,radius_in,chord_in,chord_angle_deg,thickness_in,
//   le_height_in,te_height_in,blank_depth_in,blank_width_in,le_radius_in,
//   te_thickness_in
// Lengths in inches with 4 decimals, angles in degrees with 3, the station
// fraction with 4; the carver's figures are those of carver_figures.
std::string stations_csv_text(const BladeDrawing& drawing);

// The text of BLADE_SECTIONS.CSV, 13 rows per station:
//   station,point,x_in,yu_in,yl_in
std::string sections_csv_text(const BladeDrawing& drawing);

// Write the two texts to path. Figures that check_figures rejects, or a
// file that cannot be written, leave path as it was.
WriteResult write_stations_csv(const BladeDrawing& drawing, const std::string& path);
WriteResult write_sections_csv(const BladeDrawing& drawing, const std::string& path);

}  // namespace helixor

#endif  // HELIXOR_DRAWING_BLADE_CSV_H_

// The blade's figures as comma-separated values for CAD and CNC work.
#ifndef HELIXOR_DRAWING_BLADE_CSV_H_
#define HELIXOR_DRAWING_BLADE_CSV_H_

#include <string>

#include "drawing/blade_figures.h"

namespace helixor {

// The text of BLADE.CSV: two tables, each under its header row, with one
// empty line between them.
//   station,fraction,radius_in,chord_in,chord_angle_deg,thickness_in,
//   le_height_in,te_height_in,blank_depth_in,blank_width_in,le_radius_in,
//   te_thickness_in                                   one row per station
//   station,point,x_in,yu_in,yl_in                    13 rows per station
// Lengths in inches with 4 decimals, angles in degrees with 3, the station
// fraction with 4; the carver's figures are those of carver_figures.
std::string blade_csv_text(const BladeDrawing& drawing);

// Writes blade_csv_text to path. Figures that check_figures rejects, or a
// file that cannot be written, leave path as it was.
WriteResult write_blade_csv(const BladeDrawing& drawing, const std::string& path);

}  // namespace helixor

#endif  // HELIXOR_DRAWING_BLADE_CSV_H_

// The shop drawings of the final design: the report's station figures handed
// to the drawing writers.
#ifndef HELIXOR_DRIVER_BLADE_FILES_H_
#define HELIXOR_DRIVER_BLADE_FILES_H_

#include "drawing/blade_figures.h"
#include "model/model.h"

namespace helixor {

// The design the state holds, with every station's figures taken from the
// report's own values.
BladeDrawing blade_drawing(const Model& model);

}  // namespace helixor

#endif  // HELIXOR_DRIVER_BLADE_FILES_H_

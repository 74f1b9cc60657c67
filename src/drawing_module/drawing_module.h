// The PDF drawings as a module of their own, loaded only by a run that
// draws: the program itself then needs none of the drawing libraries
// (cairo, fontconfig, freetype) to start, to give its help or its version,
// or to run a design without drawings.
//
// The module (helixor-drawings.so, beside the executable) exports one
// function, which hands back the table below. The program defines the two
// PDF writers itself (drawing_loader.cc), each loading the module on its
// first call and going through the table; the rest of the drawing code
// (the CSV files, the solid, the summaries) is in the program as before.
#ifndef HELIXOR_DRAWING_MODULE_DRAWING_MODULE_H_
#define HELIXOR_DRAWING_MODULE_DRAWING_MODULE_H_

#include <cstddef>
#include <string>

#include "drawing/blade_pdf.h"
#include "drawing/performance_pdf.h"

namespace helixor {

inline constexpr const char* kDrawingModuleName = "helixor-drawings.so";
inline constexpr const char* kDrawingModuleEntry = "helixor_drawing_module";

struct DrawingModule {
  // The build the module belongs to: the program refuses a module whose
  // figures differ in layout from its own (a module of another build).
  std::size_t layout = 0;
  WriteResult (*write_blade_pdf)(const BladeDrawing& drawing, const std::string& path) = nullptr;
  WriteResult (*write_performance_pdf)(const PerformanceChart& chart,
                                       const std::string& path) = nullptr;
};

// The layout the figures have in this build.
constexpr std::size_t drawing_module_layout() {
  return sizeof(DrawingModule) * 1000003u + sizeof(BladeDrawing) * 1009u +
         sizeof(PerformanceChart) * 31u + sizeof(WriteResult) + sizeof(std::string);
}

}  // namespace helixor

extern "C" const helixor::DrawingModule* helixor_drawing_module();

#endif  // HELIXOR_DRAWING_MODULE_DRAWING_MODULE_H_

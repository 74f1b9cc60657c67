// The drawing module's one exported function.
#include "drawing_module/drawing_module.h"

extern "C" __attribute__((visibility("default"))) const helixor::DrawingModule*
helixor_drawing_module() {
  // The console program draws without a record of the drawing's geometry
  // (that is for the layout tests, which link the drawings directly).
  static const helixor::DrawingModule kModule{
      helixor::drawing_module_layout(),
      [](const helixor::BladeDrawing& drawing, const std::string& path) {
        return helixor::write_blade_pdf(drawing, path);
      },
      &helixor::write_performance_pdf};
  return &kModule;
}

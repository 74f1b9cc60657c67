// The drawing module's one exported function.
#include "drawing_module/drawing_module.h"

extern "C" __attribute__((visibility("default"))) const helixor::DrawingModule*
helixor_drawing_module() {
  static const helixor::DrawingModule kModule{
      helixor::drawing_module_layout(), &helixor::write_blade_pdf, &helixor::write_performance_pdf};
  return &kModule;
}

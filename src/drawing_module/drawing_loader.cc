// The program's PDF writers: each loads the drawing module on first use
// (once per process; the module stays loaded to its end) and draws through
// it. The module is found beside the executable, through /proc/self/exe,
// so that a build directory and an installed program each use their own.
// Without the module the PDF is not written, with a message saying where
// it was looked for and why it could not be loaded; the run goes on.
#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "drawing_module/drawing_module.h"
#include "support/file_commit.h"

namespace helixor {
namespace {

struct LoadedModule {
  const DrawingModule* module = nullptr;
  std::string failure;  // why it could not be loaded
};

LoadedModule load_module() {
  LoadedModule loaded;
  std::error_code code;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", code);
  const std::string path = (self.parent_path() / kDrawingModuleName).string();
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    loaded.failure = "CANNOT LOAD THE DRAWING MODULE " + path + " (" +
                     (why != nullptr ? why : "unknown error") + ")";
    return loaded;
  }
  using Entry = const DrawingModule* (*)();
  auto entry = reinterpret_cast<Entry>(dlsym(handle, kDrawingModuleEntry));
  const DrawingModule* module = entry != nullptr ? entry() : nullptr;
  if (module == nullptr || module->layout != drawing_module_layout() ||
      module->write_blade_pdf == nullptr || module->write_performance_pdf == nullptr) {
    loaded.failure = "THE DRAWING MODULE " + path + " IS NOT OF THIS BUILD OF HELIXOR";
    return loaded;
  }
  loaded.module = module;
  return loaded;
}

const LoadedModule& drawing_module() {
  static const LoadedModule kLoaded = load_module();
  return kLoaded;
}

}  // namespace

// The console program never asks for a record of the drawing's geometry
// (the layout tests link the drawings directly), so none crosses into the
// module.
WriteResult write_blade_pdf(const BladeDrawing& drawing, const std::string& path,
                            pdf::DrawingRecord* /*record*/) {
  const LoadedModule& loaded = drawing_module();
  if (loaded.module == nullptr) return reject_figures(path, loaded.failure);
  return loaded.module->write_blade_pdf(drawing, path);
}

WriteResult write_performance_pdf(const PerformanceChart& chart, const std::string& path) {
  const LoadedModule& loaded = drawing_module();
  if (loaded.module == nullptr) return reject_figures(path, loaded.failure);
  return loaded.module->write_performance_pdf(chart, path);
}

}  // namespace helixor

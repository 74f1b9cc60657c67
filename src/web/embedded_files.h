// The files built into the server: the page (HTML, CSS, JavaScript) and the
// bundled example INPUTs, generated from src/web/page and examples/ at
// build time.
#ifndef HELIXOR_WEB_EMBEDDED_FILES_H_
#define HELIXOR_WEB_EMBEDDED_FILES_H_

#include <span>
#include <string_view>

namespace helixor::web {

struct EmbeddedFile {
  std::string_view name;     // the page file's name, or the example's folder
  std::string_view content;  // its bytes
};

std::span<const EmbeddedFile> page_files();
std::span<const EmbeddedFile> example_inputs();

}  // namespace helixor::web

#endif  // HELIXOR_WEB_EMBEDDED_FILES_H_

#include "drawing/pdf_draw.h"

#include <cairo-pdf.h>
#include <dlfcn.h>

#include <cmath>

#include "support/file_commit.h"
#include "support/interrupt.h"

namespace helixor::pdf {

std::string printable(std::string_view text) {
  std::string out;
  for (char ch : text) {
    const unsigned char u = static_cast<unsigned char>(ch);
    out += (u >= 0x20 && u < 0x7F) ? ch : '?';
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

void set_colour(cairo_t* cr, Rgb colour) { cairo_set_source_rgb(cr, colour.r, colour.g, colour.b); }

void text_in(cairo_t* cr, const char* face, double x, double baseline, std::string_view text,
             double size, Rgb colour, bool bold) {
  cairo_select_font_face(cr, face, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  set_colour(cr, colour);
  cairo_move_to(cr, x, baseline);
  const std::string safe = printable(text);
  cairo_show_text(cr, safe.c_str());
}

double text_width_in(cairo_t* cr, const char* face, std::string_view text, double size, bool bold) {
  cairo_select_font_face(cr, face, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents;
  const std::string safe = printable(text);
  cairo_text_extents(cr, safe.c_str(), &extents);
  return extents.x_advance;
}

void text_at(cairo_t* cr, double x, double baseline, std::string_view text, double size,
             bool bold) {
  text_in(cr, kMonospace, x, baseline, text, size, kBlack, bold);
}

double text_width(cairo_t* cr, std::string_view text, double size, bool bold) {
  return text_width_in(cr, kMonospace, text, size, bold);
}

void text_fit(cairo_t* cr, double x, double baseline, std::string_view text, double size,
              double max_width, bool bold) {
  const double width = text_width(cr, text, size, bold);
  if (width > max_width) size *= max_width / width;
  text_at(cr, x, baseline, text, size, bold);
}

void line(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Rgb colour) {
  set_colour(cr, colour);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
}

std::string field(std::string_view text, std::size_t width) {
  std::string out;
  if (text.size() < width) out.assign(width - text.size(), ' ');
  out.append(text);
  return out;
}

void dashed_line(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Rgb colour,
                 double dash, double gap) {
  cairo_save(cr);
  const double pattern[] = {dash, gap};
  cairo_set_dash(cr, pattern, 2, 0.0);
  line(cr, x0, y0, x1, y1, width, colour);
  cairo_restore(cr);
}

void arrow_head(cairo_t* cr, double x, double y, double dx, double dy, double size, Rgb colour) {
  const double length = std::hypot(dx, dy);
  if (length <= 0.0) return;
  const double ux = dx / length, uy = dy / length;
  set_colour(cr, colour);
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x - size * ux + 0.4 * size * uy, y - size * uy - 0.4 * size * ux);
  cairo_line_to(cr, x - size * ux - 0.4 * size * uy, y - size * uy + 0.4 * size * ux);
  cairo_close_path(cr);
  cairo_fill(cr);
}

namespace {

// Returns cairo's and fontconfig's process-wide font caches to their state
// at start-up. The drawings are the program's only user of either library
// and hold no cairo object here, which is the condition for doing so;
// without it every run that wrote a drawing would end with the caches'
// memory reported as leaked by a leak checker (fontconfig keeps offsets,
// not pointers, into its patterns). fontconfig is reached through the
// symbol table because the program links only cairo, which loads it.
void release_font_caches() {
  cairo_debug_reset_static_data();
  using Fini = void (*)();
  if (void* symbol = dlsym(RTLD_DEFAULT, "FcFini")) reinterpret_cast<Fini>(symbol)();
}

}  // namespace

WriteResult write_pdf_file(const std::string& path, const PdfFile& file,
                           const std::function<void(cairo_t*, int)>& draw_page) {
  TemporaryFile out(path);
  // cairo hands every byte to this callback, so that every write is
  // checked by the file (cairo's own file stream loses a failed last write).
  auto write_bytes = [](void* closure, const unsigned char* data,
                        unsigned int length) -> cairo_status_t {
    auto* target = static_cast<TemporaryFile*>(closure);
    target->write(data, length);
    return target->good() ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
  };
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
      write_bytes, &out, file.width_in * kPointsPerInch, file.height_in * kPointsPerInch);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "HELIXOR");
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, file.title.c_str());
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, kPointsPerInch, kPointsPerInch);
  bool interrupted = false;
  for (int i = 0; i < file.pages; ++i) {
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) break;
    if (file.stop_on_interrupt && pending_interrupt() != 0) {
      interrupted = true;
      break;
    }
    cairo_save(cr);
    draw_page(cr, i);
    cairo_restore(cr);
    cairo_show_page(cr);
  }
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  release_font_caches();

  const std::string written = path + " (" + std::to_string(file.pages) + " PAGES)";
  if (interrupted) return out.commit(false, written, "THE RUN WAS INTERRUPTED");
  // A failed write is reported by the file with its cause; any other
  // failure of cairo's with cairo's.
  if (status != CAIRO_STATUS_SUCCESS && out.good()) {
    return out.commit(
        false, written,
        std::string("CANNOT WRITE THE FILE (") + cairo_status_to_string(status) + ")");
  }
  return out.commit(true, written, "CANNOT WRITE THE FILE");
}

}  // namespace helixor::pdf

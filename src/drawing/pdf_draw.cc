#include "drawing/pdf_draw.h"

#include <cmath>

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

void text_at(cairo_t* cr, double x, double baseline, std::string_view text, double size,
             bool bold) {
  cairo_select_font_face(cr, "monospace", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  set_colour(cr, kBlack);
  cairo_move_to(cr, x, baseline);
  const std::string safe = printable(text);
  cairo_show_text(cr, safe.c_str());
}

double text_width(cairo_t* cr, std::string_view text, double size, bool bold) {
  cairo_select_font_face(cr, "monospace", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents;
  const std::string safe = printable(text);
  cairo_text_extents(cr, safe.c_str(), &extents);
  return extents.x_advance;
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

}  // namespace helixor::pdf

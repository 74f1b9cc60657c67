#include "drawing/pdf_draw.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <mutex>

#include "support/file_commit.h"
#include "support/interrupt.h"

namespace helixor::pdf {

namespace {

// The faces the drawings use, loaded once per process and kept for its
// whole life, so that drawing a string or setting a size never looks a
// font up again and no file sets up the font machinery again. The
// drawings are set in DejaVu (the program's one font, installed with it):
// each face is read straight from its file through FreeType, with no font
// configuration to load; a face whose file is missing is matched by name
// through fontconfig instead, as cairo matches a family for a PDF page.
// The faces are immutable and cairo's font objects are safe to share
// between threads. They live as long as the process and are never torn
// down: cairo's own caches still hold scaled fonts of them at exit, and
// resetting cairo's static data while any of its objects lives aborts
// the process (an assertion inside cairo).
class Faces {
 public:
  Faces() {
    FT_Init_FreeType(&library_);
    for (int f = 0; f < 2; ++f) {
      for (int b = 0; b < 2; ++b) {
        faces_[f][b] = from_file(kFiles[f][b]);
        if (faces_[f][b] == nullptr) faces_[f][b] = match(kFamilies[f], b != 0);
      }
    }
  }
  Faces(const Faces&) = delete;
  Faces& operator=(const Faces&) = delete;

  cairo_font_face_t* get(const char* family, bool bold) const {
    const int f = std::string_view(family) == kSansSerif ? 1 : 0;
    return faces_[f][bold ? 1 : 0];
  }

 private:
  static constexpr const char* kFamilies[2] = {kMonospace, kSansSerif};
  static constexpr const char* kFiles[2][2] = {
      {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
       "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf"},
      {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
       "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}};

  // The face of the font file, or nullptr when it cannot be read. The
  // FreeType face lives as long as the cairo face that uses it.
  cairo_font_face_t* from_file(const char* file) const {
    static const cairo_user_data_key_t kFaceKey{};
    FT_Face ft_face = nullptr;
    if (library_ == nullptr || FT_New_Face(library_, file, 0, &ft_face) != 0) return nullptr;
    cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ft_face, 0);
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS ||
        cairo_font_face_set_user_data(face, &kFaceKey, ft_face, [](void* data) {
          FT_Done_Face(static_cast<FT_Face>(data));
        }) != CAIRO_STATUS_SUCCESS) {
      cairo_font_face_destroy(face);
      FT_Done_Face(ft_face);
      return nullptr;
    }
    return face;
  }

  // The face of the font fontconfig gives for the family (with the PDF
  // surface's font options); without a match, cairo's own face for the
  // name.
  cairo_font_face_t* match(const char* family, bool bold) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_MEDIUM);
    cairo_ft_font_options_substitute(options, pattern);
    cairo_font_options_destroy(options);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* resolved = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    cairo_font_face_t* face = nullptr;
    if (resolved != nullptr) {
      face = cairo_ft_font_face_create_for_pattern(resolved);
      FcPatternDestroy(resolved);
    }
    if (face == nullptr || cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
      cairo_font_face_destroy(face);
      face = cairo_toy_font_face_create(family, CAIRO_FONT_SLANT_NORMAL,
                                        bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    }
    return face;
  }

  FT_Library library_ = nullptr;
  cairo_font_face_t* faces_[2][2] = {};
};

const Faces& faces() {
  // Made on first use and kept, reachable, for the process's whole life.
  static const Faces* const kFaces = new Faces();
  return *kFaces;
}

// One PDF is drawn at a time in the process. Runs on several threads each
// draw on surfaces of their own, but cairo shares caches between them (its
// font and glyph caches, the time zone it stamps the file with) whose
// locking a thread checker cannot see into; drawing one file at a time
// keeps every PDF exactly as a run alone writes it. Runs that draw nothing
// never wait here.
std::mutex& drawing_mutex() {
  static std::mutex kMutex;
  return kMutex;
}

}  // namespace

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

void set_font(cairo_t* cr, const char* face, double size, bool bold) {
  cairo_set_font_face(cr, faces().get(face, bold));
  cairo_set_font_size(cr, size);
}

namespace {

// The key the record is attached under: its address is all that counts.
const cairo_user_data_key_t kRecordKey{};

DrawingRecord* attached_record(cairo_t* cr) {
  return static_cast<DrawingRecord*>(cairo_get_user_data(cr, &kRecordKey));
}

// A user-space point in inches from the page's top-left corner.
void to_page(cairo_t* cr, double& x, double& y) {
  cairo_user_to_device(cr, &x, &y);
  x /= kPointsPerInch;
  y /= kPointsPerInch;
}

// Records the segment from (x0, y0) to (x1, y1), user space, cut to the
// clip's extents.
void record_segment(cairo_t* cr, DrawingRecord& record, double x0, double y0, double x1,
                    double y1) {
  to_page(cr, x0, y0);
  to_page(cr, x1, y1);
  double cx0, cy0, cx1, cy1;
  cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
  double ax = cx0, ay = cy0, bx = cx1, by = cy1;
  to_page(cr, ax, ay);
  to_page(cr, bx, by);
  const double left = std::min(ax, bx), right = std::max(ax, bx);
  const double top = std::min(ay, by), bottom = std::max(ay, by);
  // Cut the segment to the rectangle, parameter t along it from 0 to 1.
  double t0 = 0.0, t1 = 1.0;
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
  }
  if (t0 > t1) return;
  record.lines.push_back(
      {record.page, x0 + t0 * dx, y0 + t0 * dy, x0 + t1 * dx, y0 + t1 * dy, record.owner});
}

}  // namespace

void record_into(cairo_t* cr, DrawingRecord* record) {
  cairo_set_user_data(cr, &kRecordKey, record, nullptr);
}

void set_owner(cairo_t* cr, int owner) {
  if (DrawingRecord* record = attached_record(cr)) record->owner = owner;
}

void stroke_path(cairo_t* cr) {
  if (DrawingRecord* record = attached_record(cr)) {
    cairo_path_t* path = cairo_copy_path_flat(cr);
    double start_x = 0.0, start_y = 0.0, at_x = 0.0, at_y = 0.0;
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
      const cairo_path_data_t& d = path->data[i];
      switch (d.header.type) {
        case CAIRO_PATH_MOVE_TO:
          start_x = at_x = path->data[i + 1].point.x;
          start_y = at_y = path->data[i + 1].point.y;
          break;
        case CAIRO_PATH_LINE_TO:
          record_segment(cr, *record, at_x, at_y, path->data[i + 1].point.x,
                         path->data[i + 1].point.y);
          at_x = path->data[i + 1].point.x;
          at_y = path->data[i + 1].point.y;
          break;
        case CAIRO_PATH_CLOSE_PATH:
          record_segment(cr, *record, at_x, at_y, start_x, start_y);
          at_x = start_x;
          at_y = start_y;
          break;
        default:
          break;
      }
    }
    cairo_path_destroy(path);
  }
  cairo_stroke(cr);
}

void text_in(cairo_t* cr, const char* face, double x, double baseline, std::string_view text,
             double size, Rgb colour, bool bold) {
  set_font(cr, face, size, bold);
  set_colour(cr, colour);
  cairo_move_to(cr, x, baseline);
  const std::string safe = printable(text);
  if (DrawingRecord* record = attached_record(cr); record != nullptr && !safe.empty()) {
    // The box of the line of type: its advance across, and from 0.8 of
    // its size above the baseline to 0.2 below.
    cairo_text_extents_t extents;
    cairo_text_extents(cr, safe.c_str(), &extents);
    double x0 = x, y0 = baseline - 0.8 * size, x1 = x + extents.x_advance,
           y1 = baseline + 0.2 * size;
    to_page(cr, x0, y0);
    to_page(cr, x1, y1);
    record->texts.push_back({record->page, std::min(x0, x1), std::min(y0, y1), std::max(x0, x1),
                             std::max(y0, y1), safe, record->owner});
  }
  cairo_show_text(cr, safe.c_str());
}

double text_width_in(cairo_t* cr, const char* face, std::string_view text, double size, bool bold) {
  set_font(cr, face, size, bold);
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
  stroke_path(cr);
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

// The file's bytes go to a descriptor: every write is checked, a short
// write continued, and the first failure kept and reported to cairo,
// which then stops writing.
struct DescriptorSink {
  int fd = -1;
  int error = 0;
};

cairo_status_t write_to_descriptor(void* closure, const unsigned char* data, unsigned int length) {
  auto* sink = static_cast<DescriptorSink*>(closure);
  if (sink->error != 0) return CAIRO_STATUS_WRITE_ERROR;
  while (length > 0) {
    const ssize_t n = ::write(sink->fd, data, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      sink->error = errno;
      return CAIRO_STATUS_WRITE_ERROR;
    }
    if (n == 0) {
      sink->error = EIO;
      return CAIRO_STATUS_WRITE_ERROR;
    }
    data += n;
    length -= static_cast<unsigned int>(n);
  }
  return CAIRO_STATUS_SUCCESS;
}

// The sink as cairo's stream sees it. cairo does not pass every failed
// write on to the surface's status (a failure while the file is finished
// is lost), so the stream keeps the first refusal itself and refuses
// everything after it.
struct CheckedStream {
  const ByteSink& sink;
  bool refused = false;
};

cairo_status_t write_to_sink(void* closure, const unsigned char* data, unsigned int length) {
  auto* stream = static_cast<CheckedStream*>(closure);
  if (!stream->refused && !stream->sink(data, length)) stream->refused = true;
  return stream->refused ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
}

std::string write_failure(int error) {
  return std::string("CANNOT WRITE THE FILE (") + std::strerror(error) + ")";
}

}  // namespace

PdfOutcome draw_pdf(const PdfFile& file, const std::function<void(cairo_t*, int)>& draw_page,
                    const ByteSink& sink) {
  const std::lock_guard<std::mutex> one_at_a_time(drawing_mutex());
  // The faces before the surface: they outlive every cairo object.
  (void)faces();
  CheckedStream stream{sink};
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
      write_to_sink, &stream, file.width_in * kPointsPerInch, file.height_in * kPointsPerInch);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "HELIXOR");
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, file.title.c_str());
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, kPointsPerInch, kPointsPerInch);
  PdfOutcome outcome;
  for (int i = 0; i < file.pages; ++i) {
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) break;
    if (file.stop_on_interrupt && pending_interrupt() != 0) {
      outcome.interrupted = true;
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
  if (stream.refused) {
    outcome.failure = "CANNOT WRITE THE FILE";
  } else if (status != CAIRO_STATUS_SUCCESS) {
    outcome.failure = status == CAIRO_STATUS_WRITE_ERROR ? std::string("CANNOT WRITE THE FILE")
                                                         : std::string("CANNOT WRITE THE FILE (") +
                                                               cairo_status_to_string(status) + ")";
  }
  return outcome;
}

PdfOutcome draw_pdf_to_descriptor(int fd, const PdfFile& file,
                                  const std::function<void(cairo_t*, int)>& draw_page) {
  DescriptorSink sink{fd, 0};
  const ByteSink to_fd = [&sink](const unsigned char* data, std::size_t length) {
    return write_to_descriptor(&sink, data, static_cast<unsigned int>(length)) ==
           CAIRO_STATUS_SUCCESS;
  };
  PdfOutcome outcome = draw_pdf(file, draw_page, to_fd);
  if (sink.error != 0) outcome.failure = write_failure(sink.error);
  return outcome;
}

WriteResult write_pdf_file(const std::string& path, const PdfFile& file,
                           const std::function<void(cairo_t*, int)>& draw_page) {
  TemporaryFile out(path);
  const ByteSink to_file = [&out](const unsigned char* data, std::size_t length) {
    out.write(data, length);
    return out.good();
  };
  const PdfOutcome outcome = out.is_open() ? draw_pdf(file, draw_page, to_file) : PdfOutcome{};
  const std::string written = path + " (" + std::to_string(file.pages) + " PAGES)";
  if (outcome.interrupted) return out.commit(false, written, "THE RUN WAS INTERRUPTED");
  // A failed write is reported by the file with its cause; any other
  // failure of cairo's with cairo's.
  if (!outcome.failure.empty() && out.good()) return out.commit(false, written, outcome.failure);
  return out.commit(true, written, "CANNOT WRITE THE FILE");
}

}  // namespace helixor::pdf

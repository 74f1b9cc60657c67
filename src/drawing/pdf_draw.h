// Drawing helpers shared by the pages of BLADE.PDF and PERFORMANCE.PDF:
// cairo user space in inches from the page's top-left corner (x right, y
// down), and the writing of a whole file.
#ifndef HELIXOR_DRAWING_PDF_DRAW_H_
#define HELIXOR_DRAWING_PDF_DRAW_H_

#include <cairo.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/blade_figures.h"

namespace helixor::pdf {

inline constexpr double kPointsPerInch = 72.0;

// Text sizes and the baseline-to-baseline step, inches.
inline constexpr double kTitleSize = 11.0 / kPointsPerInch;
inline constexpr double kTextSize = 9.0 / kPointsPerInch;
inline constexpr double kSmallSize = 7.0 / kPointsPerInch;
inline constexpr double kLineStep = 0.17;

// Line widths.
inline constexpr double kOutlineWidth = 0.6 / kPointsPerInch;
inline constexpr double kChordWidth = 1.0 / kPointsPerInch;
inline constexpr double kThinWidth = 0.4 / kPointsPerInch;

// Colours. Pure blue is kept for the scale bars, pure red for the chord
// lines of the templates, pure magenta for the bolt holes of the hub page:
// nothing else is drawn in them, so that a test can find them.
struct Rgb {
  double r, g, b;
};
inline constexpr Rgb kBlack{0.0, 0.0, 0.0};
inline constexpr Rgb kScaleBlue{0.0, 0.0, 1.0};
inline constexpr Rgb kChordRed{1.0, 0.0, 0.0};
inline constexpr Rgb kBoltMagenta{1.0, 0.0, 1.0};
inline constexpr Rgb kPlaneGreen{0.0, 0.55, 0.0};
inline constexpr Rgb kConstructionGrey{0.5, 0.5, 0.5};
inline constexpr Rgb kAxisBrown{0.6, 0.3, 0.0};
inline constexpr Rgb kStampRed{0.7, 0.0, 0.0};

// Text as the PDF can hold it: printable ASCII, trailing blanks dropped.
std::string printable(std::string_view text);

void set_colour(cairo_t* cr, Rgb colour);

// The faces text is set in: the blade drawing's tables line up in
// monospace; the performance plots use sans-serif.
inline constexpr const char* kMonospace = "monospace";
inline constexpr const char* kSansSerif = "sans-serif";

// Sets the face (one of the two above, kept for the whole process) and
// the size for the text cairo shows next.
void set_font(cairo_t* cr, const char* face, double size, bool bold);

// Text in face and colour with its baseline starting at (x, baseline), and
// its width.
void text_in(cairo_t* cr, const char* face, double x, double baseline, std::string_view text,
             double size, Rgb colour, bool bold);
double text_width_in(cairo_t* cr, const char* face, std::string_view text, double size, bool bold);

// Black monospace text, and its width.
void text_at(cairo_t* cr, double x, double baseline, std::string_view text, double size,
             bool bold = false);

double text_width(cairo_t* cr, std::string_view text, double size, bool bold = false);

// Text in at most max_width inches: a text too long for it is set smaller.
void text_fit(cairo_t* cr, double x, double baseline, std::string_view text, double size,
              double max_width, bool bold = false);

void line(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Rgb colour);

// A dashed line.
void dashed_line(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Rgb colour,
                 double dash, double gap);

// An arrow head at (x, y) pointing along (dx, dy).
void arrow_head(cairo_t* cr, double x, double y, double dx, double dy, double size, Rgb colour);

// What the drawing helpers drew, for a test to check a layout against the
// drawing's own geometry: the box of every text and every straight piece
// of the lines the helpers and stroke_path draw (as far as the clip lets
// them show), in inches from the page's top-left corner. Nothing is
// recorded unless a caller attaches a record to the context. A line and a
// text drawn under the same owner (a number that names its line) belong
// together.
struct DrawnText {
  int page = 0;
  double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
  std::string text;
  int owner = -1;
};
struct DrawnLine {
  int page = 0;
  double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
  int owner = -1;
};
struct DrawingRecord {
  std::vector<DrawnText> texts;
  std::vector<DrawnLine> lines;
  int page = 0;    // the page being drawn, from 0
  int owner = -1;  // what is drawn now belongs to; -1 nothing in particular
};

// Attaches the record to the context (nullptr detaches it); the record
// must outlive the drawing.
void record_into(cairo_t* cr, DrawingRecord* record);
// The owner of what is drawn next, when a record is attached.
void set_owner(cairo_t* cr, int owner);
// Strokes the current path, recording its pieces.
void stroke_path(cairo_t* cr);

// Right-justifies text in a field of width characters (longer text stands).
std::string field(std::string_view text, std::size_t width);

// A PDF file of pages, each width_in x height_in inches, with the creator
// HELIXOR and the given title (printable text, see printable).
struct PdfFile {
  double width_in = 0.0;
  double height_in = 0.0;
  std::string title;
  int pages = 0;
  // An interrupted run stops the writing and leaves no file behind.
  bool stop_on_interrupt = false;
};

// Where a drawing's bytes go, in order: false when they could not be
// written (the drawing then stops).
using ByteSink = std::function<bool(const unsigned char* data, std::size_t length)>;

// How drawing a file ended: complete when failure is empty and it was not
// interrupted.
struct PdfOutcome {
  bool interrupted = false;
  std::string failure;  // why the file is not whole, in the writers' words
};

// Draws the file into sink: page i (from 0) is drawn by draw_page(cr, i) in
// inch user space, between a save and a restore.
PdfOutcome draw_pdf(const PdfFile& file, const std::function<void(cairo_t*, int)>& draw_page,
                    const ByteSink& sink);

// The same into an open descriptor, every write checked; the failure names
// the system's reason. The descriptor stays open.
PdfOutcome draw_pdf_to_descriptor(int fd, const PdfFile& file,
                                  const std::function<void(cairo_t*, int)>& draw_page);

// Writes the file to path through a temporary file (its close checked too).
// A complete file takes path's name and is reported as written with its
// page count; otherwise path is left as it was, with the reason.
WriteResult write_pdf_file(const std::string& path, const PdfFile& file,
                           const std::function<void(cairo_t*, int)>& draw_page);

}  // namespace helixor::pdf

#endif  // HELIXOR_DRAWING_PDF_DRAW_H_

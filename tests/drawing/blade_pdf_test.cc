#include "drawing/blade_pdf.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "blade_fixture.h"
#include "support/interrupt.h"

namespace helixor {
namespace {

using testing_fixture::fresh_directory;
using testing_fixture::sample_design;

constexpr double kPixelTolerance = 1.0;
// The outline's line (0.6 pt) adds about its width at 150 dpi to its extent.
constexpr double kOutlinePixels = 1.5;

bool have_tool(const char* name) {
  const std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

std::string run_output(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
    pclose(pipe);
  }
  return text;
}

// A page rendered by pdftoppm, read back through cairo.
class Raster {
 public:
  Raster(const std::filesystem::path& pdf, int page, int dpi) : dpi_(dpi) {
    const std::filesystem::path prefix =
        pdf.parent_path() / ("page" + std::to_string(page) + "_" + std::to_string(dpi));
    const std::string command = "pdftoppm -png -singlefile -r " + std::to_string(dpi) + " -f " +
                                std::to_string(page) + " -l " + std::to_string(page) + " '" +
                                pdf.string() + "' '" + prefix.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    surface_ = cairo_image_surface_create_from_png((prefix.string() + ".png").c_str());
  }
  ~Raster() { cairo_surface_destroy(surface_); }
  Raster(const Raster&) = delete;
  Raster& operator=(const Raster&) = delete;

  bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(surface_); }
  int height() const { return cairo_image_surface_get_height(surface_); }
  int px(double inches) const { return static_cast<int>(std::floor(inches * dpi_)); }
  double dpi() const { return dpi_; }

  struct Rgb {
    int r, g, b;
  };
  Rgb at(int x, int y) const {
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    std::uint32_t pixel;
    std::memcpy(&pixel, data + y * stride + 4 * x, 4);
    return {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
            static_cast<int>(pixel & 0xFF)};
  }
  // More than half covered by pure blue or pure red over white paper.
  bool blue(int x, int y) const {
    const Rgb c = at(x, y);
    return c.b > 200 && c.r < 128 && c.g < 128;
  }
  bool red(int x, int y) const {
    const Rgb c = at(x, y);
    return c.r > 200 && c.g < 128 && c.b < 128;
  }
  // More than half covered by black.
  bool dark(int x, int y) const {
    const Rgb c = at(x, y);
    return c.r < 128 && c.g < 128 && c.b < 128;
  }
  bool ink(int x, int y) const {
    const Rgb c = at(x, y);
    return c.r < 250 || c.g < 250 || c.b < 250;
  }

  // The longest run [first, last] of pixels with the colour in rows
  // y0..y1, or nothing.
  template <typename Pred>
  std::optional<std::pair<int, int>> longest_run(int y0, int y1, Pred colour) const {
    std::optional<std::pair<int, int>> best;
    for (int y = std::max(0, y0); y <= std::min(height() - 1, y1); ++y) {
      int start = -1;
      for (int x = 0; x <= width(); ++x) {
        const bool on = x < width() && colour(x, y);
        if (on && start < 0) start = x;
        if (!on && start >= 0) {
          if (!best || x - 1 - start > best->second - best->first) best = {{start, x - 1}};
          start = -1;
        }
      }
    }
    return best;
  }

 private:
  double dpi_;
  cairo_surface_t* surface_;
};

class BladePdfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_tool("pdftoppm") || !have_tool("pdfinfo")) {
      GTEST_SKIP() << "poppler-utils (pdftoppm, pdfinfo) are not installed";
    }
  }
  std::filesystem::path write(const BladeDrawing& design) {
    const std::filesystem::path path = fresh_directory() / "BLADE.PDF";
    const WriteResult result = write_blade_pdf(design, path.string());
    EXPECT_EQ(result.status, WriteStatus::kWritten) << result.message;
    return path;
  }
};

TEST_F(BladePdfTest, LetterPagesAsManyAsTheLayoutPlans) {
  for (double chord_factor : {1.0, 2.5}) {
    SCOPED_TRACE("chords x " + std::to_string(chord_factor));
    const BladeDrawing design = sample_design(chord_factor);
    const PdfLayout layout = plan_blade_pdf(design);
    const std::filesystem::path path = write(design);
    const std::string info = run_output("pdfinfo -f 1 -l 999 '" + path.string() + "'");
    std::istringstream lines(info);
    std::string text;
    std::size_t pages = 0, sized = 0;
    while (std::getline(lines, text)) {
      std::istringstream words(text);
      std::string first, second, third, width, by, height;
      words >> first >> second;
      if (first == "Pages:") pages = std::stoul(second);
      if (first != "Page" || !(words >> third >> width >> by >> height) || third != "size:") {
        continue;
      }
      ++sized;
      EXPECT_EQ(width + " x " + height, "612 x 792") << text;
    }
    EXPECT_EQ(pages, layout.pages.size()) << info;
    EXPECT_EQ(sized, layout.pages.size());
  }
}

// The words of each text line of a page, as pdftotext reads them.
std::vector<std::vector<std::string>> page_words(const std::filesystem::path& pdf, int page) {
  const std::string text = run_output("pdftotext -layout -f " + std::to_string(page) + " -l " +
                                      std::to_string(page) + " '" + pdf.string() + "' -");
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::vector<std::string> list;
    for (std::string word; words >> word;) list.push_back(word);
    if (!list.empty()) lines.push_back(list);
  }
  return lines;
}

// Page 1 shows the design in brief and the carver's table; the root
// station's row carries the hand-computed drops (LE height 3.99863, depth
// 4.06553, width 2.36664 in: see the carver's figures test).
TEST_F(BladePdfTest, FirstPageShowsTheDesignAndTheCarversTable) {
  if (!have_tool("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
  const std::filesystem::path path = write(sample_design());
  const auto lines = page_words(path, 1);
  auto has = [&](std::vector<std::string> words) {
    return std::find(lines.begin(), lines.end(), words) != lines.end();
  };
  EXPECT_TRUE(has({"SAMPLE", "PROPELLER", "FOR", "A", "LIGHT", "AIRCRAFT"}));
  EXPECT_TRUE(has({"DATE", "12/20/26", "05:30:00"}));
  EXPECT_TRUE(has({"DIAMETER", "60.000", "IN", "PITCH", "60.000", "IN"}));
  EXPECT_TRUE(has({"BLADES", "2", "PROPELLER", "RPM", "2700.0"}));
  EXPECT_TRUE(has({"CAFE", "SCORE", "1234.568"}));
  EXPECT_TRUE(
      has({"STA", "RADIUS", "CHORD", "ANGLE", "THICK", "LE", "HT", "TE", "HT", "DEPTH", "WIDTH"}));
  EXPECT_TRUE(has({"1", "6.000", "4.500", "57.86", "1.200", "3.999", "0.000", "4.066", "2.367"}));
  EXPECT_TRUE(has({"9", "30.000", "1.800", "17.66", "0.224", "0.609", "0.000", "0.663", "1.706"}));
}

TEST(BladePdfLayout, SummaryFirstThenEveryStationsTemplateInOrder) {
  const BladeDrawing design = sample_design();
  const PdfLayout layout = plan_blade_pdf(design);
  ASSERT_FALSE(layout.pages.empty());
  ASSERT_GE(layout.pages[0].blocks.size(), 1u);
  EXPECT_EQ(layout.pages[0].blocks[0].kind, PdfBlock::Kind::kSummary);
  EXPECT_EQ(layout.planform_scale, 5);  // a 30-inch blade at 1:5 fits the 7-inch area
  int next_station = 0;
  for (const PdfPage& page : layout.pages) {
    for (const PdfBlock& block : page.blocks) {
      EXPECT_GE(block.top, kAreaTopIn);
      EXPECT_LE(block.top + block.height, kInchBarTopIn - 0.2);
      if (block.kind != PdfBlock::Kind::kTemplate) continue;
      EXPECT_EQ(block.station, next_station++);
      EXPECT_EQ(block.parts, 1);
      // A whole template stands inside the area, at full size.
      const StationFigures& st = design.stations[static_cast<std::size_t>(block.station)];
      EXPECT_GE(block.chord_left, kAreaLeftIn);
      EXPECT_LE(block.chord_left + st.chord, kAreaRightIn);
    }
  }
  EXPECT_EQ(next_station, static_cast<int>(design.stations.size()));
}

TEST_F(BladePdfTest, ScaleBarsMeasureFourInchesAndHundredMillimetres) {
  const BladeDrawing design = sample_design();
  const std::filesystem::path path = write(design);
  const int pages = static_cast<int>(plan_blade_pdf(design).pages.size());
  struct Case {
    int page, dpi;
  };
  for (const Case c : {Case{1, 100}, Case{1, 150}, Case{pages, 150}}) {
    SCOPED_TRACE("page " + std::to_string(c.page) + " at " + std::to_string(c.dpi) + " dpi");
    const Raster raster(path, c.page, c.dpi);
    ASSERT_TRUE(raster.ok());
    EXPECT_EQ(raster.width(), static_cast<int>(kPageWidthIn * c.dpi));
    EXPECT_EQ(raster.height(), static_cast<int>(kPageHeightIn * c.dpi));
    auto blue = [&](int x, int y) { return raster.blue(x, y); };
    for (const auto& [top, inches] :
         {std::pair{kInchBarTopIn, 4.0}, std::pair{kMetricBarTopIn, 100.0 / 25.4}}) {
      const int y = raster.px(top + 0.5 * kScaleBarHeightIn);
      const auto run = raster.longest_run(y, y, blue);
      ASSERT_TRUE(run.has_value()) << "no bar at " << top << " in";
      EXPECT_NEAR(run->second - run->first + 1, inches * c.dpi, kPixelTolerance)
          << "bar at " << top << " in";
      EXPECT_NEAR(run->first, kAreaLeftIn * c.dpi, kPixelTolerance);
    }
  }
}

TEST_F(BladePdfTest, EachSectionsChordLineMeasuresTheTablesChord) {
  const BladeDrawing design = sample_design();
  const PdfLayout layout = plan_blade_pdf(design);
  const std::filesystem::path path = write(design);
  constexpr int kDpi = 150;
  int measured = 0;
  for (std::size_t p = 0; p < layout.pages.size(); ++p) {
    std::optional<Raster> raster;
    for (const PdfBlock& block : layout.pages[p].blocks) {
      if (block.kind != PdfBlock::Kind::kTemplate) continue;
      if (!raster) raster.emplace(path, static_cast<int>(p + 1), kDpi);
      ASSERT_TRUE(raster->ok());
      const double chord = design.stations[static_cast<std::size_t>(block.station)].chord;
      const int y = raster->px(block.chord_y);
      const auto run =
          raster->longest_run(y - 2, y + 2, [&](int x, int yy) { return raster->red(x, yy); });
      ASSERT_TRUE(run.has_value()) << "station " << block.station + 1;
      EXPECT_NEAR(run->second - run->first + 1, chord * kDpi, kPixelTolerance)
          << "station " << block.station + 1 << " chord " << chord;
      EXPECT_NEAR(run->first, block.chord_left * kDpi, kPixelTolerance);
      // The outline above the chord line spans the chord too, from the nose
      // to the squared-off trailing edge (plus the width of its line).
      const StationFigures& st = design.stations[static_cast<std::size_t>(block.station)];
      int left = raster->width(), right = -1;
      for (int yy = y - raster->px(0.9 * st.thickness); yy <= y - 3; ++yy) {
        for (int x = raster->px(kAreaLeftIn); x <= raster->px(kAreaRightIn); ++x) {
          if (raster->dark(x, yy)) {
            left = std::min(left, x);
            right = std::max(right, x);
          }
        }
      }
      EXPECT_NEAR(right - left + 1, chord * kDpi, kPixelTolerance + kOutlinePixels)
          << "outline of station " << block.station + 1;
      ++measured;
    }
  }
  EXPECT_EQ(measured, static_cast<int>(design.stations.size()));
}

// A chord longer than the drawing area is split into overlapping parts at
// full size: the leading edge to the join line on the first part plus the
// join line to the trailing edge on the second is the chord.
TEST_F(BladePdfTest, TemplateWiderThanThePageIsSplitAtFullSize) {
  const BladeDrawing design = sample_design(2.5);
  const PdfLayout layout = plan_blade_pdf(design);
  const std::filesystem::path path = write(design);
  constexpr int kDpi = 150;
  std::vector<std::pair<int, PdfBlock>> parts;  // page number, block of station 1
  for (std::size_t p = 0; p < layout.pages.size(); ++p) {
    for (const PdfBlock& block : layout.pages[p].blocks) {
      if (block.kind == PdfBlock::Kind::kTemplate && block.station == 0) {
        parts.emplace_back(static_cast<int>(p + 1), block);
      }
    }
  }
  const double chord = design.stations[0].chord;  // 11.25 in
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].second.parts, 2);
  auto red_run = [&](const std::pair<int, PdfBlock>& part) {
    const Raster raster(path, part.first, kDpi);
    EXPECT_TRUE(raster.ok());
    const int y = raster.px(part.second.chord_y);
    return raster.longest_run(y - 2, y + 2, [&](int x, int yy) { return raster.red(x, yy); });
  };
  const auto first = red_run(parts[0]);
  const auto second = red_run(parts[1]);
  ASSERT_TRUE(first && second);
  const double join_on_first = (kAreaRightIn - 0.5 * kTileOverlapIn) * kDpi;
  const double join_on_second = (kAreaLeftIn + 0.5 * kTileOverlapIn) * kDpi;
  const double measured = (join_on_first - first->first) + (second->second + 1 - join_on_second);
  EXPECT_NEAR(measured, chord * kDpi, kPixelTolerance);
  // Each part's chord line runs to the edge of the area where it continues.
  EXPECT_NEAR(first->second + 1, kAreaRightIn * kDpi, kPixelTolerance);
  EXPECT_NEAR(second->first, kAreaLeftIn * kDpi, kPixelTolerance);
}

// Nothing is drawn outside the area that Letter and A4 share, less margins,
// even with a title of 80 characters and templates split across pages.
TEST_F(BladePdfTest, EverythingStaysInsideTheAreaLetterAndA4Share) {
  BladeDrawing design = sample_design(2.5);
  design.title = std::string(80, 'W');
  design.merit_value = 123456789.0;
  const PdfLayout layout = plan_blade_pdf(design);
  const std::filesystem::path path = write(design);
  constexpr int kDpi = 50;
  for (int page = 1; page <= static_cast<int>(layout.pages.size()); ++page) {
    const Raster raster(path, page, kDpi);
    ASSERT_TRUE(raster.ok());
    int outside = 0;
    for (int y = 0; y < raster.height(); ++y) {
      for (int x = 0; x < raster.width(); ++x) {
        const bool inside = x >= raster.px(kAreaLeftIn) - 1 && x <= raster.px(kAreaRightIn) + 1 &&
                            y >= raster.px(kAreaTopIn) - 1 && y <= raster.px(kAreaBottomIn) + 1;
        if (!inside && raster.ink(x, y)) ++outside;
      }
    }
    EXPECT_EQ(outside, 0) << "page " << page;
  }
}

TEST(BladePdf, UnwritablePathIsReportedAndLeavesNoFile) {
  const std::filesystem::path dir = fresh_directory();
  const std::filesystem::path path = dir / "missing" / "BLADE.PDF";
  const WriteResult result = write_blade_pdf(sample_design(), path.string());
  EXPECT_EQ(result.status, WriteStatus::kNotWritten);
  EXPECT_EQ(result.message.rfind("*** " + path.string() + " NOT WRITTEN: CANNOT WRITE THE FILE", 0),
            0u)
      << result.message;
  EXPECT_TRUE(std::filesystem::is_empty(dir));
}

// An interrupt noted while the file is written abandons it: neither the
// file nor its temporary file is left behind.
TEST(BladePdf, InterruptedWriteLeavesNoPartialFile) {
  const std::filesystem::path dir = fresh_directory();
  const std::filesystem::path path = dir / "BLADE.PDF";
  note_interrupt(SIGINT);
  const WriteResult result = write_blade_pdf(sample_design(), path.string());
  note_interrupt(0);
  EXPECT_EQ(result.status, WriteStatus::kNotWritten);
  EXPECT_NE(result.message.find("INTERRUPTED"), std::string::npos) << result.message;
  EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST(BladePdf, TitleThatIsNotTextStillMakesAWholeFile) {
  BladeDrawing design = sample_design();
  design.title = std::string("PROP \xff\xfe TEST") + '\0' + "END";
  const std::filesystem::path path = fresh_directory() / "BLADE.PDF";
  const WriteResult result = write_blade_pdf(design, path.string());
  EXPECT_EQ(result.status, WriteStatus::kWritten) << result.message;
  EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

}  // namespace
}  // namespace helixor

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
#include "drawing/shop_pages.h"
#include "support/interrupt.h"

namespace helixor {
namespace {

using testing_fixture::fresh_directory;
using testing_fixture::have_tool;
using testing_fixture::run_output;
using testing_fixture::sample_design;

constexpr double kPixelTolerance = 1.0;
// The outline's line (0.6 pt) adds about its width at 150 dpi to its extent.
constexpr double kOutlinePixels = 1.5;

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
  // Tinted by magenta over white paper, however lightly.
  bool magenta(int x, int y) const {
    const Rgb c = at(x, y);
    return c.r > 200 && c.b > 200 && c.r - c.g > 40 && c.b - c.g > 40;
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

// The workshop's pages in the order a builder uses them: after page 1 the
// hub, the blank and the planform, the templates, then each board's table
// of offsets and its outline's tiles, board by board.
TEST(BladePdfLayout, ShopPagesFollowInTheirOrder) {
  const BladeDrawing design = sample_design();
  const PdfLayout layout = plan_blade_pdf(design);
  const ShopKit kit = make_shop_kit(design);
  std::vector<PdfBlock> blocks;
  for (const PdfPage& page : layout.pages) {
    for (const PdfBlock& block : page.blocks) blocks.push_back(block);
  }
  ASSERT_GE(blocks.size(), 5u);
  EXPECT_EQ(blocks[1].kind, PdfBlock::Kind::kCarverTable);
  EXPECT_EQ(layout.pages[0].blocks.size(), 2u);  // with page 1's figures
  EXPECT_EQ(blocks[2].kind, PdfBlock::Kind::kHub);
  EXPECT_EQ(layout.pages[1].blocks.size(), 1u);  // the hub has its page
  EXPECT_EQ(blocks[3].kind, PdfBlock::Kind::kBlank);
  EXPECT_EQ(blocks[4].kind, PdfBlock::Kind::kPlanform);
  EXPECT_EQ(layout.hub_scale, 1);     // a 6.5 in hub at full size
  EXPECT_EQ(layout.blank_scale, 10);  // a 60 in blank at 1:10 fits the 7 in area
  std::size_t tables = 0, tiles = 0;
  int board = -1;
  for (const PdfBlock& block : blocks) {
    if (block.kind == PdfBlock::Kind::kLayerTable) {
      EXPECT_EQ(tiles, 0u);
      EXPECT_EQ(block.board, static_cast<int>(tables));
      ++tables;
    }
    if (block.kind == PdfBlock::Kind::kLayerTile) {
      EXPECT_GE(block.board, board);
      board = block.board;
      ++tiles;
    }
  }
  EXPECT_EQ(tables, kit.layers.boards.size());
  EXPECT_EQ(tiles, layer_tiles(kit, true).size());
  // A board's outline from the centre to the tip (30 in, and 0.2 in beyond
  // either end) is tiled at full size in parts of the area's width that
  // overlap by half an inch: 5 parts. With the hub page at full size it
  // starts half an inch inside the hub's edge (3.25 in): 5 parts again.
  for (bool from_hub_edge : {false, true}) {
    int most = 0;
    for (const PdfBlock& tile : layer_tiles(kit, from_hub_edge)) {
      most = std::max(most, tile.parts);
    }
    const double length = from_hub_edge ? 30.2 - (3.25 - kTileOverlapIn) : 30.4;
    EXPECT_EQ(most,
              static_cast<int>(std::ceil((length - kTileOverlapIn) / (7.0 - kTileOverlapIn))));
    EXPECT_EQ(most, 5);
  }
}

// Page 1 says that blade strength is not checked and gives the workshop's
// figures: the blank 60 x 6.5 x 4.5 in (tip to tip; the hub is the widest
// and deepest part), 1755.0 cubic inches, 43.67 lb of 43 lb/cu ft wood; the
// finished propeller's weight is its volume at that density.
TEST_F(BladePdfTest, FirstPageGivesTheShopFiguresAndTheStrengthWarning) {
  if (!have_tool("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
  struct Case {
    bool left_hand, pusher;
    std::vector<std::string> rotation, mounting;
  };
  const Case cases[] = {
      {false,
       false,
       {"ROTATION", "RIGHT-HAND:", "CLOCKWISE", "SEEN", "FROM", "BEHIND,", "LOOKING", "FORWARD"},
       {"MOUNTING", "TRACTOR:"}},
      {true,
       true,
       {"ROTATION", "LEFT-HAND:", "ANTICLOCKWISE", "SEEN", "FROM", "BEHIND,", "LOOKING", "FORWARD"},
       {"MOUNTING", "PUSHER:"}},
  };
  for (const Case& c : cases) {
    BladeDrawing design = sample_design();
    design.shop.left_hand = c.left_hand;
    design.shop.pusher = c.pusher;
    const std::filesystem::path path = write(design);
    const auto lines = page_words(path, 1);
    auto has = [&](std::vector<std::string> words) {
      return std::find(lines.begin(), lines.end(), words) != lines.end();
    };
    auto starts = [&](std::vector<std::string> words) {
      return std::any_of(lines.begin(), lines.end(), [&](const std::vector<std::string>& line) {
        return line.size() >= words.size() && std::equal(words.begin(), words.end(), line.begin());
      });
    };
    EXPECT_TRUE(starts({"BLADE", "STRENGTH", "IS", "NOT", "CHECKED:"}));
    EXPECT_TRUE(has(c.rotation));
    EXPECT_TRUE(starts(c.mounting));
    EXPECT_TRUE(has(
        {"HUB", "DIAMETER", "6.500", "IN,", "THICKNESS", "4.500", "IN,", "BORE", "2.250", "IN"}));
    EXPECT_TRUE(
        has({"BOLTS", "6", "HOLES", "OF", "0.438", "IN", "ON", "A", "4.750", "IN", "CIRCLE"}));
    EXPECT_TRUE(
        has({"BLANK", "LENGTH", "60.000", "IN,", "WIDTH", "6.500", "IN,", "DEPTH", "4.500", "IN"}));
    EXPECT_TRUE(starts({"BOARDS", "6", "OF", "0.750", "IN,", "STACKED", "FROM", "THE", "FACE:"}));
    // The stepped blank, each board cut to its own size, as the kit gives it.
    const ShopKit kit = make_shop_kit(design);
    EXPECT_TRUE(starts({"VOLUME", "STEPPED", "BLANK", format_fixed(kit.weights.blank_volume, 1),
                        "CU", "IN", "(" + format_fixed(kit.weights.blank_weight, 2), "LB),"}));
    EXPECT_TRUE(starts({"CUTTING", "LIST", "BOARD", "PIECES"}));
    EXPECT_TRUE(starts({"WOOD", "TO", "BUY"}));
    // The finished propeller: its volume and weight agree at the density.
    const auto finished = std::find_if(lines.begin(), lines.end(), [](const auto& line) {
      return line.size() > 5 && line[0] == "FINISHED" && line[1] == "PROPELLER";
    });
    ASSERT_NE(finished, lines.end());
    const double volume = std::stod((*finished)[2]);
    const double weight = std::stod((*finished)[5].substr(1));
    EXPECT_NEAR(weight, volume / 1728.0 * 43.0, 0.006);
    EXPECT_GT(volume, 200.0);
    EXPECT_LT(volume, 1755.0);
  }
}

// Every template names the leading edge, the face (the thrust side), the
// back and the stacking axis, and shows the direction of rotation; the
// hub, blank and board pages carry their own titles.
TEST_F(BladePdfTest, PagesNameWhatTheBuilderNeeds) {
  if (!have_tool("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
  const BladeDrawing design = sample_design();
  const PdfLayout layout = plan_blade_pdf(design);
  const std::filesystem::path path = write(design);
  int templates = 0;
  for (std::size_t p = 0; p < layout.pages.size(); ++p) {
    const std::string text = run_output("pdftotext -f " + std::to_string(p + 1) + " -l " +
                                        std::to_string(p + 1) + " '" + path.string() + "' -");
    for (const PdfBlock& block : layout.pages[p].blocks) {
      SCOPED_TRACE("page " + std::to_string(p + 1));
      switch (block.kind) {
        case PdfBlock::Kind::kTemplate:
          for (const char* name :
               {"LEADING EDGE", "FACE (THRUST SIDE)", "BACK", "STACKING AXIS", "ROTATION"}) {
            EXPECT_NE(text.find(name), std::string::npos) << name;
          }
          ++templates;
          break;
        case PdfBlock::Kind::kHub:
          EXPECT_NE(text.find("HUB, FULL SIZE, SEEN FROM BEHIND"), std::string::npos) << text;
          EXPECT_NE(text.find("ROTATION"), std::string::npos);
          EXPECT_NE(text.find("BLADE 1 AXIS"), std::string::npos);
          break;
        case PdfBlock::Kind::kBlank:
          EXPECT_NE(text.find("THE BLANK, SCALE 1:10"), std::string::npos) << text;
          EXPECT_NE(text.find("FACE (THRUST SIDE)"), std::string::npos);
          break;
        case PdfBlock::Kind::kPlanform:
          EXPECT_NE(text.find("STACKING AXIS"), std::string::npos);
          EXPECT_NE(text.find("IN AT 1:5"), std::string::npos);  // its scale bar
          break;
        case PdfBlock::Kind::kLayerTable:
          EXPECT_NE(text.find("BOARD " + std::to_string(block.board + 1) + " OF 6"),
                    std::string::npos);
          break;
        case PdfBlock::Kind::kLayerTile:
          EXPECT_NE(text.find("FULL SIZE (PART " + std::to_string(block.part + 1) + " OF"),
                    std::string::npos)
              << text;
          if (block.parts > 1) {
            EXPECT_NE(text.find("JOIN"), std::string::npos);
          }
          break;
        case PdfBlock::Kind::kBalance:
          for (const char* name :
               {"BALANCING AND TRACKING", "STATIC BALANCE", "TRACKING AT THE TIP",
                "TIP RADIUS 30.000 IN", "NO TORQUE VALUE OF ITS OWN", "RE-CHECK THE TORQUE"}) {
            EXPECT_NE(text.find(name), std::string::npos) << name;
          }
          break;
        case PdfBlock::Kind::kSummary:
          break;
        case PdfBlock::Kind::kCarverTable:
          EXPECT_NE(text.find("CARVER'S TABLE"), std::string::npos);
          break;
      }
    }
  }
  EXPECT_EQ(templates, static_cast<int>(design.stations.size()));
}

// The hub page at full size: its bolt holes, pure magenta, stand on the
// bolt circle. Rendered at 100 dpi, each hole's centre lies 2.375 in
// (237.5 px) from the hub's centre and opposite holes 4.75 in (475 px)
// apart, within a pixel; each ring is the hole's 0.4375 in across.
TEST_F(BladePdfTest, HubPageBoltCircleMeasuresItsDiameter) {
  const BladeDrawing design = sample_design();
  const std::filesystem::path path = write(design);
  constexpr int kDpi = 100;
  const Raster raster(path, 2, kDpi);
  ASSERT_TRUE(raster.ok());
  // The magenta rings, one connected set of pixels each.
  std::vector<std::vector<std::pair<int, int>>> rings;
  std::vector<char> seen(static_cast<std::size_t>(raster.width() * raster.height()), 0);
  for (int y = 0; y < raster.height(); ++y) {
    for (int x = 0; x < raster.width(); ++x) {
      if (seen[static_cast<std::size_t>(y * raster.width() + x)] || !raster.magenta(x, y)) continue;
      std::vector<std::pair<int, int>> ring, stack{{x, y}};
      seen[static_cast<std::size_t>(y * raster.width() + x)] = 1;
      while (!stack.empty()) {
        const auto [px, py] = stack.back();
        stack.pop_back();
        ring.push_back({px, py});
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = px + dx, ny = py + dy;
            if (nx < 0 || ny < 0 || nx >= raster.width() || ny >= raster.height()) continue;
            char& mark = seen[static_cast<std::size_t>(ny * raster.width() + nx)];
            if (mark || !raster.magenta(nx, ny)) continue;
            mark = 1;
            stack.push_back({nx, ny});
          }
        }
      }
      rings.push_back(std::move(ring));
    }
  }
  ASSERT_EQ(rings.size(), 6u);
  std::vector<std::pair<double, double>> centres;
  for (const auto& ring : rings) {
    double sx = 0.0, sy = 0.0;
    int lo = raster.width(), hi = -1;
    for (const auto& [x, y] : ring) {
      sx += x + 0.5;
      sy += y + 0.5;
      lo = std::min(lo, x);
      hi = std::max(hi, x);
    }
    centres.push_back({sx / ring.size(), sy / ring.size()});
    // The hole's diameter plus the width of its 1-point ring.
    EXPECT_NEAR(hi - lo + 1, (0.4375 + 1.0 / 72.0) * kDpi, kPixelTolerance + 1.0);
  }
  double cx = 0.0, cy = 0.0;
  for (const auto& [x, y] : centres) {
    cx += x / 6.0;
    cy += y / 6.0;
  }
  // The hub's centre: the middle of the drawing area across the page.
  EXPECT_NEAR(cx, (kAreaLeftIn + 0.5 * (kAreaRightIn - kAreaLeftIn)) * kDpi, kPixelTolerance);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_NEAR(std::hypot(centres[i].first - cx, centres[i].second - cy), 2.375 * kDpi,
                kPixelTolerance);
    double farthest = 0.0;
    for (std::size_t j = 0; j < 6; ++j) {
      farthest = std::max(farthest, std::hypot(centres[i].first - centres[j].first,
                                               centres[i].second - centres[j].second));
    }
    EXPECT_NEAR(farthest, 4.75 * kDpi, kPixelTolerance) << "across the circle from hole " << i;
  }
}

// A hub too big for the page is drawn smaller, and says so.
TEST_F(BladePdfTest, HubTooBigForThePageIsMarkedNotFullSize) {
  if (!have_tool("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
  BladeDrawing design = sample_design();
  design.shop.hub_diameter = 9.0;
  design.stations.erase(design.stations.begin());  // the root now at 9 in
  const PdfLayout layout = plan_blade_pdf(design);
  EXPECT_EQ(layout.hub_scale, 2);
  const std::filesystem::path path = write(design);
  const std::string text = run_output("pdftotext -f 2 -l 2 '" + path.string() + "' -");
  EXPECT_NE(text.find("HUB, SCALE 1:2 (TOO BIG FOR THE PAGE: NOT FULL SIZE)"), std::string::npos)
      << text;
}

}  // namespace
}  // namespace helixor

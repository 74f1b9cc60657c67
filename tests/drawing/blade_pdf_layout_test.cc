#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "blade_fixture.h"
#include "drawing/blade_pdf.h"
#include "drawing/pdf_draw.h"
#include "drawing/shop_pages.h"
#include "text_boxes.h"

namespace helixor {
namespace {

using testing_fixture::sample_design;

// However the blocks are packed, each lies inside its page's band and no
// two of a page overlap; a stamped design's blocks start below the stamp.
TEST(BladePdfPacking, BlocksStayInTheBandAndNeverOverlap) {
  BladeDrawing stamped = sample_design();
  stamped.construction.reasons = {"THE OPTIMISER DID NOT CONVERGE"};
  BladeDrawing thin = sample_design();
  thin.shop.lamination = 0.25;
  for (const BladeDrawing& design : {sample_design(), sample_design(1.8), stamped, thin}) {
    const PdfLayout layout = plan_blade_pdf(design);
    const double top = content_top_in(design);
    for (std::size_t p = 0; p < layout.pages.size(); ++p) {
      const std::vector<PdfBlock>& blocks = layout.pages[p].blocks;
      for (const PdfBlock& block : blocks) {
        const bool hub = block.kind == PdfBlock::Kind::kHub;
        EXPECT_GE(block.top, (hub ? hub_content_top_in(design) : top) - 1e-9) << "page " << p + 1;
        if (blocks.size() > 1) {
          EXPECT_LE(block.top + block.height, kContentBottomIn + 1e-9) << "page " << p + 1;
        }
        EXPECT_GE(block.left, kAreaLeftIn - 1e-9);
        EXPECT_LE(block.left + block.width, kAreaRightIn + 1e-9);
      }
      for (std::size_t i = 0; i < blocks.size(); ++i) {
        for (std::size_t j = i + 1; j < blocks.size(); ++j) {
          const PdfBlock& a = blocks[i];
          const PdfBlock& b = blocks[j];
          const bool apart = a.top + a.height <= b.top + 1e-9 || b.top + b.height <= a.top + 1e-9 ||
                             a.left + a.width <= b.left + 1e-9 || b.left + b.width <= a.left + 1e-9;
          EXPECT_TRUE(apart) << "page " << p + 1 << ", blocks " << i << " and " << j;
        }
      }
    }
  }
}

TEST(BladePdfPacking, EachTileIsAsDeepAsItsOwnStrip) {
  const BladeDrawing design = sample_design();
  const ShopKit kit = make_shop_kit(design);
  const double width = kAreaRightIn - kAreaLeftIn;
  bool shallower = false;
  for (const PdfBlock& tile : layer_tiles(kit, true)) {
    for (const Board& board : kit.layers.boards) {
      for (const auto& run : board.runs) {
        for (const LayerRow& row : run) {
          if (row.radius < tile.window_x || row.radius > tile.window_x + width) continue;
          EXPECT_LE(row.leading, tile.leading + 1e-12) << "board " << board.index;
          EXPECT_LE(row.trailing, tile.trailing + 1e-12) << "board " << board.index;
        }
      }
    }
    if (tile.part > 0) {
      shallower = shallower || tile.leading + tile.trailing < design.shop.hub_diameter;
    }
  }
  EXPECT_TRUE(shallower);
}

// A 72 in two-blade propeller of 0.75 in boards, shaped like the tourer
// example, prints its whole kit on at most 12 pages. The pages are drawn
// inside the area US Letter and A4 share, so the count holds for either
// paper, and for a left-hand propeller too. (A design not for
// construction gives its stamp room on every page and may need more.)
TEST(BladePdfPacking, ASeventyTwoInchPropellerNeedsAtMostTwelvePages) {
  BladeDrawing base = sample_design();
  base.diameter = 72.0;
  base.pitch = 73.5;
  base.stations.clear();
  for (std::size_t i = 0; i < testing_fixture::kSTA.size(); ++i) {
    base.stations.push_back(testing_fixture::station_figures(
        72.0, 73.5, 0.015, testing_fixture::kSTA[i], 0.92 * testing_fixture::kCHORD[i],
        testing_fixture::kTOC[i]));
  }
  base.construction.notes.assign(3, "WARNING: A NOTE OF THE DESIGN THAT TAKES A LINE OF PAGE 1.");
  BladeDrawing left = base;
  left.shop.left_hand = true;
  for (const BladeDrawing& design : {base, left}) {
    const PdfLayout layout = plan_blade_pdf(design);
    EXPECT_LE(layout.pages.size(), 12u) << (design.shop.left_hand ? "left-hand" : "right-hand");
    // Every board's outline is on the strips, once.
    int tiles = 0;
    for (const PdfPage& page : layout.pages) {
      for (const PdfBlock& block : page.blocks) tiles += block.kind == PdfBlock::Kind::kLayerTile;
    }
    EXPECT_EQ(tiles, static_cast<int>(layer_tiles(make_shop_kit(design), true).size()));
  }
}

// Page 1's strength line says what the driver passed: not checked, every
// station passing, or how many of the stations fail; what the check leaves
// out is said whenever it was made.
TEST(BladePdfStrength, PageOneSaysWhatTheCheckFound) {
  const struct {
    std::optional<int> failing;
    std::string starts;
  } cases[] = {
      {std::nullopt, "BLADE STRENGTH IS NOT CHECKED:"},
      {0, "BLADE STRENGTH: EVERY STATION PASSES THE CHECK."},
      {1, "BLADE STRENGTH: 1 OF 9 STATIONS FAILS THE CHECK."},
      {3, "BLADE STRENGTH: 3 OF 9 STATIONS FAIL THE CHECK."},
  };
  for (const auto& c : cases) {
    BladeDrawing design = sample_design();
    design.construction.strength_failing = c.failing;
    const std::string line = strength_line(design);
    EXPECT_EQ(line.rfind(c.starts, 0), 0u) << line;
    EXPECT_EQ(line.find("FATIGUE") != std::string::npos, c.failing.has_value()) << line;
  }
}

// The faults a record of the drawing shows on its pages: two texts whose
// boxes meet, or a line through a text it does not belong to. Boxes are
// taken a hair inside their edges, so that touching is not meeting.
std::vector<std::string> record_faults(const pdf::DrawingRecord& record) {
  constexpr double kHair = 0.004;
  std::vector<std::string> faults;
  auto where = [](const pdf::DrawnText& t) {
    return "page " + std::to_string(t.page + 1) + " [" + t.text + "]";
  };
  for (std::size_t i = 0; i < record.texts.size(); ++i) {
    const pdf::DrawnText& a = record.texts[i];
    const double ax0 = a.x0 + kHair, ax1 = a.x1 - kHair, ay0 = a.y0 + kHair, ay1 = a.y1 - kHair;
    for (std::size_t j = i + 1; j < record.texts.size(); ++j) {
      const pdf::DrawnText& b = record.texts[j];
      if (b.page != a.page) continue;
      if (ax0 < b.x1 && b.x0 < ax1 && ay0 < b.y1 && b.y0 < ay1) {
        faults.push_back(where(a) + " x [" + b.text + "]");
      }
    }
    for (const pdf::DrawnLine& l : record.lines) {
      if (l.page != a.page || (l.owner >= 0 && l.owner == a.owner)) continue;
      // The segment cut to the box (parameter t along it).
      double t0 = 0.0, t1 = 1.0;
      const double dx = l.x1 - l.x0, dy = l.y1 - l.y0;
      const double p[4] = {-dx, dx, -dy, dy};
      const double q[4] = {l.x0 - ax0, ax1 - l.x0, l.y0 - ay0, ay1 - l.y0};
      bool outside = false;
      for (int k = 0; k < 4 && !outside; ++k) {
        if (p[k] == 0.0) {
          outside = q[k] < 0.0;
        } else if (p[k] < 0.0) {
          t0 = std::max(t0, q[k] / p[k]);
        } else {
          t1 = std::min(t1, q[k] / p[k]);
        }
      }
      if (!outside && t0 < t1) {
        faults.push_back(where(a) + " crossed by the line (" + std::to_string(l.x0) + ", " +
                         std::to_string(l.y0) + ") to (" + std::to_string(l.x1) + ", " +
                         std::to_string(l.y1) + ")");
      }
    }
  }
  return faults;
}

// From the drawing's own geometry: on no page of the kit does a text meet
// another or a line it does not name, for the sample, wide chords (split
// templates), a left-hand pusher, a stamped design and a 72 in propeller.
TEST(BladePdfLegibility, NoLabelMeetsAnotherOrALineItDoesNotName) {
  BladeDrawing left = sample_design();
  left.shop.left_hand = true;
  left.shop.pusher = true;
  BladeDrawing stamped = sample_design();
  stamped.construction.reasons = {"THE OPTIMISER DID NOT CONVERGE",
                                  "THE AIRCRAFT CANNOT FLY LEVEL AT THE DESIGN POINT"};
  stamped.construction.notes = {"WARNING: THE AIRCRAFT CANNOT FLY LEVEL."};
  BladeDrawing big = sample_design();
  big.diameter = 72.0;
  big.pitch = 73.5;
  big.stations.clear();
  for (std::size_t i = 0; i < testing_fixture::kSTA.size(); ++i) {
    big.stations.push_back(testing_fixture::station_figures(
        72.0, 73.5, 0.015, testing_fixture::kSTA[i], 0.92 * testing_fixture::kCHORD[i],
        testing_fixture::kTOC[i]));
  }
  for (const BladeDrawing& design : {sample_design(), sample_design(1.8), left, stamped, big}) {
    const std::filesystem::path dir = testing_fixture::fresh_directory();
    pdf::DrawingRecord record;
    ASSERT_EQ(write_blade_pdf(design, (dir / "BLADE.PDF").string(), &record).status,
              WriteStatus::kWritten);
    std::filesystem::remove_all(dir);
    ASSERT_FALSE(record.texts.empty());
    ASSERT_FALSE(record.lines.empty());
    const std::vector<std::string> faults = record_faults(record);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, first " << faults.front();
  }
}

// No two text lines of any page overlap, whatever the design: the sample,
// wide chords (split templates), a left-hand pusher, and a stamped design.
TEST(BladePdfLegibility, NoTextLineOverlapsAnother) {
  if (!testing_fixture::have_tool("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
  BladeDrawing left = sample_design();
  left.shop.left_hand = true;
  left.shop.pusher = true;
  BladeDrawing stamped = sample_design();
  stamped.construction.reasons = {"THE OPTIMISER DID NOT CONVERGE",
                                  "THE AIRCRAFT CANNOT FLY LEVEL AT THE DESIGN POINT"};
  stamped.construction.notes = {"WARNING: THE AIRCRAFT CANNOT FLY LEVEL."};
  // Notes enough to fill page 1: the carver's table moves to the next page.
  BladeDrawing crowded = stamped;
  for (int i = 0; i < 4; ++i) {
    crowded.construction.notes.push_back(
        "WARNING: A LONG NOTE THAT RUNS OVER SEVERAL LINES OF PAGE 1, AS THE DESIGN'S NOTES DO, "
        "NAMING THE FIGURES, THE LIMITS AND WHAT TO CHANGE IN THE INPUT TO MEND IT BEFORE A "
        "BUILDER CUTS ANY WOOD.");
  }
  const PdfLayout crowded_layout = plan_blade_pdf(crowded);
  ASSERT_EQ(crowded_layout.pages[0].blocks.size(), 1u);
  EXPECT_EQ(crowded_layout.pages[1].blocks.front().kind, PdfBlock::Kind::kCarverTable);
  for (const BladeDrawing& design : {sample_design(), sample_design(1.8), left, stamped, crowded}) {
    const std::filesystem::path dir = testing_fixture::fresh_directory();
    const std::filesystem::path path = dir / "BLADE.PDF";
    ASSERT_EQ(write_blade_pdf(design, path.string()).status, WriteStatus::kWritten);
    const std::vector<std::string> overlaps = testing_fixture::overlapping_lines(path);
    std::filesystem::remove_all(dir);
    EXPECT_TRUE(overlaps.empty()) << overlaps.size() << " overlaps, first " << overlaps.front();
  }
}

}  // namespace
}  // namespace helixor

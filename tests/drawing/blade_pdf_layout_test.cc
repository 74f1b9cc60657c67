#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "blade_fixture.h"
#include "drawing/blade_pdf.h"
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
      std::vector<std::pair<double, double>> spans;
      for (const PdfBlock& block : layout.pages[p].blocks) {
        const bool hub = block.kind == PdfBlock::Kind::kHub;
        EXPECT_GE(block.top, (hub ? hub_content_top_in(design) : top) - 1e-9) << "page " << p + 1;
        if (layout.pages[p].blocks.size() > 1) {
          EXPECT_LE(block.top + block.height, kContentBottomIn + 1e-9) << "page " << p + 1;
        }
        spans.emplace_back(block.top, block.top + block.height);
      }
      std::sort(spans.begin(), spans.end());
      for (std::size_t i = 1; i < spans.size(); ++i) {
        EXPECT_LE(spans[i - 1].second, spans[i].first + 1e-9) << "page " << p + 1;
      }
    }
  }
}

// A tile is as deep as the board's outline within its own strip: the
// strips beyond the hub are shallower than the one through it, and every
// row of the board inside a strip lies within the strip's reach.
TEST(BladePdfPacking, EachTileIsAsDeepAsItsOwnStrip) {
  const BladeDrawing design = sample_design();
  const ShopKit kit = make_shop_kit(design);
  const double width = kAreaRightIn - kAreaLeftIn;
  bool shallower = false;
  for (const PdfBlock& tile : layer_tiles(kit, true)) {
    const Board& board = kit.layers.boards[static_cast<std::size_t>(tile.board)];
    for (const LayerRow& row : board.runs[static_cast<std::size_t>(tile.run)]) {
      if (row.radius < tile.window_x || row.radius > tile.window_x + width) continue;
      EXPECT_LE(row.leading, tile.leading + 1e-12);
      EXPECT_LE(row.trailing, tile.trailing + 1e-12);
    }
    if (tile.part > 0) {
      shallower = shallower || tile.leading + tile.trailing < design.shop.hub_diameter;
    }
  }
  EXPECT_TRUE(shallower);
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

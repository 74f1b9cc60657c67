#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "blade_fixture.h"
#include "drawing/blade_pdf.h"
#include "drawing/blade_solid.h"
#include "drawing/shop_pages.h"
#include "test_files.h"

namespace helixor {
namespace {

using testing_fixture::have_tool;
using testing_fixture::kCHORD;
using testing_fixture::kSTA;
using testing_fixture::run_output;
using testing_fixture::sample_design;
using testing_fixture::station_figures;

// A scratch directory of the test's own, removed with everything in it.
class Scratch {
 public:
  Scratch() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::path(::testing::TempDir()) /
           (std::string("helixor_construction_") + info->name() + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ~Scratch() { std::filesystem::remove_all(dir_); }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  std::filesystem::path operator/(const char* name) const { return dir_ / name; }
  bool empty() const { return std::filesystem::is_empty(dir_); }

 private:
  std::filesystem::path dir_;
};

BladeDrawing with_thickness_ratio(double toc) {
  BladeDrawing d = sample_design();
  d.stations.clear();
  for (std::size_t i = 0; i < kSTA.size(); ++i) {
    d.stations.push_back(station_figures(d.diameter, d.pitch, 0.02, kSTA[i], kCHORD[i], toc));
  }
  return d;
}

// A huge propeller of thin boards would need well over the page limit: it
// is refused with the reason, and nothing is left at the path.
TEST(BladePdfLimit, TooManyPagesIsRefusedWithAMessage) {
  BladeDrawing giant = sample_design();
  giant.diameter = 240.0;
  giant.pitch = 240.0;
  giant.stations.clear();
  for (std::size_t i = 0; i < kSTA.size(); ++i) {
    giant.stations.push_back(station_figures(240.0, 240.0, 0.5, kSTA[i], 4.0 * kCHORD[i], 0.5));
  }
  giant.shop.lamination = 0.015625;
  giant.shop.hub_thickness = 24.0;
  giant.shop.hub_diameter = 24.0;
  giant.shop.bolt_circle = 20.0;
  giant.shop.bore = 6.0;
  ASSERT_GT(plan_blade_pdf(giant).pages.size(), static_cast<std::size_t>(kMaxBladePages));
  Scratch scratch;
  const WriteResult result = write_blade_pdf(giant, (scratch / "BLADE.PDF").string());
  EXPECT_EQ(result.status, WriteStatus::kNotWritten);
  EXPECT_NE(result.message.find("MORE THAN 200"), std::string::npos) << result.message;
  EXPECT_TRUE(scratch.empty());
}

// Sections too thin to model make facets without area: the solid is not
// written and says why; a sound design's mesh passes.
TEST(BladeStlCheck, DegenerateFacetsAreReportedNotWritten) {
  EXPECT_EQ(check_mesh(propeller_mesh(sample_design(), propeller_geometry(sample_design()))), "");
  const BladeDrawing thin = with_thickness_ratio(1e-9);
  Scratch scratch;
  const WriteResult result = write_blade_stl(thin, (scratch / "BLADE.STL").string());
  EXPECT_EQ(result.status, WriteStatus::kNotWritten);
  EXPECT_NE(result.message.find("DEGENERATE FACETS"), std::string::npos) << result.message;
  EXPECT_TRUE(scratch.empty());

  Mesh one;
  one.vertices = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  one.triangles = {{0, 1, 2}};
  EXPECT_NE(check_mesh(one).find("1 DEGENERATE"), std::string::npos);
}

BladeDrawing unfit() {
  BladeDrawing d = sample_design();
  d.construction.reasons = {"THE OPTIMISER DID NOT CONVERGE",
                            "HELICAL TIP MACH NUMBER 2.150 AT THE DESIGN POINT (0.90 OR MORE)"};
  d.construction.notes = {"WARNING: THE OPTIMISER STOPPED SHORT OF CONVERGENCE.",
                          "NOTE: RPM ENDED AT ITS UPPER LIMIT."};
  return d;
}

// Every page of a design not for construction carries the stamp and every
// reason; page 1 lists each note. A fit design has no stamp and says it
// has no warnings when it has none.
TEST(ConstructionStamp, EveryPageOfAnUnfitDesignSaysSoWithItsReasons) {
  if (!have_tool("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
  struct Case {
    BladeDrawing design;
    bool stamped;
  };
  const Case cases[] = {{unfit(), true}, {sample_design(), false}};
  for (const Case& c : cases) {
    Scratch scratch;
    const std::filesystem::path path = scratch / "BLADE.PDF";
    ASSERT_EQ(write_blade_pdf(c.design, path.string()).status, WriteStatus::kWritten);
    const std::size_t pages = plan_blade_pdf(c.design).pages.size();
    for (std::size_t page = 1; page <= pages; ++page) {
      const std::string text = run_output("pdftotext -layout -f " + std::to_string(page) + " -l " +
                                          std::to_string(page) + " '" + path.string() + "' -");
      EXPECT_EQ(text.find("NOT FOR CONSTRUCTION") != std::string::npos, c.stamped)
          << "page " << page;
      for (const std::string& reason : c.design.construction.reasons) {
        EXPECT_NE(text.find(reason), std::string::npos) << "page " << page << ": " << reason;
      }
      if (page != 1) continue;
      for (const std::string& note : c.design.construction.notes) {
        EXPECT_NE(text.find(note), std::string::npos) << note;
      }
      EXPECT_EQ(text.find("NO WARNINGS") != std::string::npos, c.design.construction.notes.empty());
    }
  }
}

TEST(ConstructionStamp, StlHeaderSaysNotForConstruction) {
  for (bool fit : {true, false}) {
    Scratch scratch;
    const std::filesystem::path path = scratch / "BLADE.STL";
    ASSERT_EQ(write_blade_stl(fit ? sample_design() : unfit(), path.string()).status,
              WriteStatus::kWritten);
    const std::string header = helixor::testing::read_file(path).substr(0, 80);
    EXPECT_EQ(header.find("NOT FOR CONSTRUCTION") == std::string::npos, fit) << header;
    EXPECT_NE(header.find("INCHES"), std::string::npos) << header;
  }
}

// One section all along the blade: the weight is its area times the
// length from the hub's edge to the tip. The area by the trapezoidal rule
// over the airfoil table (thickness between the surfaces at each point) is
// the polygon's area, since the outline joins the same points.
TEST(BladeWeight, UniformBladeIsItsSectionAreaTimesItsLength) {
  using testing_fixture::kXC;
  using testing_fixture::kYL;
  using testing_fixture::kYU;
  BladeDrawing d = sample_design();
  const double chord = 4.0, toc = 0.2, thickness = chord * toc;
  for (StationFigures& st : d.stations) {
    st = station_figures(d.diameter, d.pitch, 1.0, st.fraction, chord, toc);
  }
  double unit_area = 0.0;
  for (std::size_t k = 0; k + 1 < kXC.size(); ++k) {
    unit_area += 0.5 * ((kYU[k] - kYL[k]) + (kYU[k + 1] - kYL[k + 1])) * (kXC[k + 1] - kXC[k]);
  }
  // The squared-off trailing edge closes the outline with a straight line.
  const double area = unit_area * chord * thickness;
  const double length = 30.0 - 0.5 * d.shop.hub_diameter;
  EXPECT_NEAR(blade_weight_each(d), area * length / 1728.0 * d.shop.wood_density, 1e-9);
}

// The stepped blank holds every board's outline and no more than the box
// blank: each piece reaches as far along and across as its board's rows,
// and the whole lies between the boards cut to their outlines and the box
// (60 x 6.5 x 4.5 in, 1755 cu in, for the sample).
TEST(SteppedBlank, PiecesHoldTheirBoardsAndTheBlankIsSmallerThanTheBox) {
  const BladeDrawing d = sample_design();
  const ShopKit kit = make_shop_kit(d);
  ASSERT_FALSE(kit.pieces.empty());
  for (const CutPiece& piece : kit.pieces) {
    const Board& board = kit.layers.boards[static_cast<std::size_t>(piece.board - 1)];
    EXPECT_DOUBLE_EQ(piece.thickness, d.shop.lamination);
    for (const auto& run : board.runs) {
      for (const LayerRow& row : run) {
        if (row.radius < piece.from || row.radius > piece.to) continue;
        EXPECT_LE(row.radius, 0.5 * piece.length + piece.from + 1e-12);
        const double across = piece.through_centre ? 2.0 * std::max(row.leading, row.trailing)
                                                   : row.leading + row.trailing;
        EXPECT_LE(across, piece.width + 1e-12) << "board " << piece.board;
      }
    }
    EXPECT_GT(piece.rough_volume(), piece.net_volume());
  }
  EXPECT_LT(kit.weights.blank_volume, 60.0 * 6.5 * 4.5);
  EXPECT_GE(kit.weights.blank_volume, kit.weights.boards_volume);
}

}  // namespace
}  // namespace helixor

#include "drawing/blade_layers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "blade_fixture.h"
#include "drawing/blade_solid.h"

namespace helixor {
namespace {

using testing_fixture::fresh_directory;
using testing_fixture::kRADDEG;
using testing_fixture::parse_number;
using testing_fixture::sample_design;
using testing_fixture::split;

struct LayerCase {
  const char* name;
  double lamination;
  double hub_thickness;
  bool left_hand;
};

constexpr LayerCase kLayerCases[] = {
    {"3/4 in boards", 0.75, 4.5, false},
    {"1 in boards, left-hand", 1.0, 4.5, true},
    {"thin boards, root deeper than the hub", 0.3, 3.0, false},
};

BladeDrawing layer_design(const LayerCase& c) {
  BladeDrawing design = sample_design();
  design.shop.lamination = c.lamination;
  design.shop.hub_thickness = c.hub_thickness;
  design.shop.left_hand = c.left_hand;
  return design;
}

// A section point set at the station's chord angle about its mid-chord
// point: t along the motion, z forward.
std::pair<double, double> placed(const StationFigures& st, SectionPoint p) {
  const double a = st.chord_angle_deg / kRADDEG;
  const double u = p.x - 0.5 * st.chord;
  return {-u * std::cos(a) - p.y * std::sin(a), -u * std::sin(a) + p.y * std::cos(a)};
}

const LayerRow* station_row(const Board& board, int station) {
  for (const auto& run : board.runs) {
    for (const LayerRow& row : run) {
      if (row.kind == RowKind::kStation && row.station == station) return &row;
    }
  }
  return nullptr;
}

// Stacking the boards' outlines holds every station's section: each point
// of the outline the templates draw lies, at its height, within the board
// of that height, between the board's leading- and trailing-edge offsets
// at that station. And no board is wider than needed: at every station its
// offsets are reached by the section within its height to within one step
// of the sampled outline.
TEST(BladeLayers, StackedBoardsHoldEverySectionAndNoMore) {
  for (const LayerCase& c : kLayerCases) {
    SCOPED_TRACE(c.name);
    const BladeDrawing design = layer_design(c);
    const PropellerGeometry g = propeller_geometry(design);
    const Layers layers = blade_layers(design, g);
    // The face passes through the lowest point of every section: the
    // trailing edge's corner on the chord line of the root.
    double face = 1e9;
    for (const StationFigures& st : design.stations) {
      face = std::min(face, placed(st, {st.chord, 0.0}).second);
    }
    EXPECT_NEAR(g.face_z, face, 1e-12);
    for (std::size_t i = 0; i < design.stations.size(); ++i) {
      const StationFigures& st = design.stations[i];
      const std::vector<SectionPoint> outline = section_outline(st);
      double step = 0.0;
      for (std::size_t k = 0; k + 1 < outline.size(); ++k) {
        step = std::max(
            step, std::hypot(outline[k + 1].x - outline[k].x, outline[k + 1].y - outline[k].y));
      }
      std::vector<double> reach_lead(layers.boards.size(), -1e9),
          reach_trail(layers.boards.size(), -1e9);
      for (const SectionPoint& p : outline) {
        const auto [t, z] = placed(st, p);
        const double h = z - face;
        ASSERT_GE(h, -1e-12);
        bool held = false;
        for (std::size_t b = 0; b < layers.boards.size(); ++b) {
          const Board& board = layers.boards[b];
          if (h < board.bottom - 1e-12 || h > board.top + 1e-12) continue;
          const LayerRow* row = station_row(board, static_cast<int>(i));
          ASSERT_NE(row, nullptr) << "board " << board.index << " station " << i + 1;
          held = held || (t <= row->leading + 1e-12 && -t <= row->trailing + 1e-12);
          reach_lead[b] = std::max(reach_lead[b], t);
          reach_trail[b] = std::max(reach_trail[b], -t);
        }
        EXPECT_TRUE(held) << "station " << i + 1 << " t " << t << " height " << h;
      }
      for (std::size_t b = 0; b < layers.boards.size(); ++b) {
        const LayerRow* row = station_row(layers.boards[b], static_cast<int>(i));
        if (row == nullptr) continue;
        EXPECT_LE(row->leading - reach_lead[b], step) << "board " << b + 1 << " station " << i + 1;
        EXPECT_LE(row->trailing - reach_trail[b], step)
            << "board " << b + 1 << " station " << i + 1;
      }
    }
  }
}

// Hand figures: the stack is the blank's depth in whole boards (4.5 in of
// hub: 6 boards of 3/4 in, 5 of 1 in); every board within the hub's
// thickness holds the hub, from its centre (the hub's radius either side)
// through the shank; a board above the hub starts where the blade reaches
// its height.
TEST(BladeLayers, BoardsFillTheDepthAndTheHubBoardsHoldTheHub) {
  for (const LayerCase& c : kLayerCases) {
    SCOPED_TRACE(c.name);
    const BladeDrawing design = layer_design(c);
    const PropellerGeometry g = propeller_geometry(design);
    const Layers layers = blade_layers(design, g);
    const std::size_t expected =
        static_cast<std::size_t>(std::ceil(g.blank_depth / c.lamination - 1e-9));
    ASSERT_EQ(layers.boards.size(), expected);
    if (c.hub_thickness == 4.5) {
      EXPECT_EQ(layers.boards.size(), c.lamination == 0.75 ? 6u : 5u);
    }
    for (const Board& board : layers.boards) {
      EXPECT_NEAR(board.top - board.bottom, c.lamination, 1e-12);
      ASSERT_FALSE(board.runs.empty()) << board.index;
      const LayerRow& first = board.runs.front().front();
      EXPECT_EQ(board.holds_hub, board.bottom < c.hub_thickness - 1e-9) << board.index;
      if (board.holds_hub) {
        EXPECT_EQ(first.kind, RowKind::kHubCentre);
        EXPECT_EQ(first.leading, 3.25);
        EXPECT_EQ(first.trailing, 3.25);
      } else {
        EXPECT_NE(first.kind, RowKind::kHubCentre);
        EXPECT_GT(first.radius, 3.25);
      }
      EXPECT_GT(board.area, 0.0);
    }
  }
}

// The boards cut to their outlines hold the propeller, and a box blank
// holds them: the solid's volume <= the boards' volume <= length x width x
// the stack's depth. Every board holding the hub holds at least its disc.
TEST(BladeLayers, BoardsVolumeLiesBetweenTheSolidAndTheBox) {
  for (const LayerCase& c : kLayerCases) {
    SCOPED_TRACE(c.name);
    const BladeDrawing design = layer_design(c);
    const PropellerGeometry g = propeller_geometry(design);
    const Layers layers = blade_layers(design, g);
    double boards = 0.0;
    for (const Board& board : layers.boards) {
      boards += board.area * c.lamination;
      if (board.holds_hub) {
        // The shank covers the circle's segment beyond its flat; the arc is
        // drawn as a polygon, a little inside the circle.
        EXPECT_GE(board.area, 0.999 * 3.14159265 * 3.25 * 3.25) << board.index;
      }
    }
    const double solid = mesh_volume(propeller_mesh(design, g));
    const double box = g.blank_length * g.blank_width * c.lamination * layers.boards.size();
    EXPECT_GE(boards, solid);
    EXPECT_LE(boards, box);
  }
}

// BLADE_LAYERS.CSV read back: one table, a row per board and row of its
// outline, the figures of the boards to 4 decimals.
TEST(BladeLayers, CsvReadsBackAsTheBoardsOffsets) {
  const BladeDrawing design = sample_design();
  const std::filesystem::path path = fresh_directory() / "BLADE_LAYERS.CSV";
  const WriteResult result = write_layers_csv(design, path.string());
  ASSERT_EQ(result.status, WriteStatus::kWritten) << result.message;
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  const std::vector<std::string> lines = split(text.str(), '\n');
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0],
            "board,station,radius_in,board_bottom_in,board_top_in,leading_in,trailing_in");
  const Layers layers = blade_layers(design, propeller_geometry(design));
  std::size_t line = 1;
  for (const Board& board : layers.boards) {
    for (const auto& run : board.runs) {
      for (const LayerRow& row : run) {
        ASSERT_LT(line, lines.size());
        const std::vector<std::string> f = split(lines[line++], ',');
        ASSERT_EQ(f.size(), 7u) << lines[line - 1];
        EXPECT_EQ(parse_number(f[0]), board.index);
        EXPECT_EQ(f[1],
                  row.kind == RowKind::kStation ? std::to_string(row.station + 1) : row_name(row));
        EXPECT_NEAR(parse_number(f[2]), row.radius, 0.5e-4);
        EXPECT_NEAR(parse_number(f[3]), board.bottom, 0.5e-4);
        EXPECT_NEAR(parse_number(f[4]), board.top, 0.5e-4);
        EXPECT_NEAR(parse_number(f[5]), row.leading, 0.5e-4);
        EXPECT_NEAR(parse_number(f[6]), row.trailing, 0.5e-4);
      }
    }
  }
  EXPECT_EQ(line, lines.size());
  // The first board's rows begin at the hub's centre; its stations follow.
  EXPECT_EQ(lines[1].substr(0, 13), "1,HUB CENTRE,");
}

// A board's extent in a cross-section: the square of side 2 turned 45
// degrees (a diamond reaching 1 either way), cut between two heights.
TEST(SlabExtent, ClipsTheSectionToTheBoardsHeight) {
  CrossSection diamond;
  diamond.points = {{0.0, -1.0}, {1.0, 0.0}, {0.0, 1.0}, {-1.0, 0.0}};
  struct Case {
    double low, high;
    bool any;
    double t_min, t_max;
  };
  const Case cases[] = {
      {-0.5, 0.5, true, -1.0, 1.0},   // across the widest part
      {0.5, 2.0, true, -0.5, 0.5},    // the top corner
      {-3.0, -2.0, false, 0.0, 0.0},  // below the section
      {1.0, 1.5, true, 0.0, 0.0},     // touching the top corner only
  };
  for (const Case& c : cases) {
    double lo = 0.0, hi = 0.0;
    EXPECT_EQ(slab_extent(diamond, c.low, c.high, lo, hi), c.any) << c.low;
    if (!c.any) continue;
    EXPECT_NEAR(lo, c.t_min, 1e-12) << c.low;
    EXPECT_NEAR(hi, c.t_max, 1e-12) << c.low;
  }
}

}  // namespace
}  // namespace helixor

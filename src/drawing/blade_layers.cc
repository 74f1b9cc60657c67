/*
 * Slices the propeller into boards of equal thickness, from the blank's face up, and lists how far
 * the wood reaches on each side at every cross-section a board meets. blade_layers takes the cuts
 * from the geometry, clips each to a board's slab with slab_extent and gathers neighbouring cuts
 * that hold wood into runs. run_outline turns a run into a closed plan shape, from which the
 * board's area is computed. write_layers_csv checks the drawing, builds the geometry and writes
 * the rows as text.
 */
#include "drawing/blade_layers.h"

#include <algorithm>
#include <cmath>

#include "support/file_commit.h"

namespace helixor {

namespace {

constexpr int kLengthDecimals = 4;
// Points of the hub's arc in a board's area.
constexpr int kArcSteps = 32;

// The arc of the hub circle from the centre row to the shank, as points
// (x, t) on the leading side.
std::vector<PlanPoint> hub_arc(const PropellerGeometry& g) {
  std::vector<PlanPoint> arc;
  // acos(-1) is pi, so the arc starts at 90 degrees, straight above the hub's centre, and turns
  // towards the shank.
  const double from = 0.5 * std::acos(-1.0);
  const double to = std::atan2(0.5 * g.shank_width, g.shank_x);
  for (int s = 0; s <= kArcSteps; ++s) {
    const double a = from + (to - from) * s / kArcSteps;
    arc.push_back({g.hub_radius * std::cos(a), g.hub_radius * std::sin(a)});
  }
  return arc;
}

double run_area(const std::vector<LayerRow>& run, const PropellerGeometry& g) {
  const std::vector<PlanPoint> p = run_outline(run, g);
  // Shoelace sum over the closed outline: the modulo joins the last point to the first, and the
  // absolute value makes the direction of travel irrelevant.
  double twice = 0.0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const PlanPoint& a = p[i];
    const PlanPoint& b = p[(i + 1) % p.size()];
    twice += a.x * b.t - b.x * a.t;
  }
  return 0.5 * std::abs(twice);
}

// Whether the section reaches into the slab by more than a touch: a board
// whose side only meets the section's highest or lowest point holds none
// of it.
bool holds_wood(const CrossSection& section, double z_low, double z_high) {
  const SectionExtent z = z_extent(section);
  return std::min(z.hi, z_high) - std::max(z.lo, z_low) > 1e-9;
}

}  // namespace

std::vector<PlanPoint> run_outline(const std::vector<LayerRow>& run, const PropellerGeometry& g) {
  // The leading side outwards, the trailing side back.
  std::vector<PlanPoint> p;
  // The run must not be empty. Only a run that starts at the hub's centre gets the arcs, which
  // then stand in for its centre and shank rows.
  const bool hub = run.front().kind == RowKind::kHubCentre;
  if (hub) {
    for (const PlanPoint& point : hub_arc(g)) p.push_back(point);
  }
  for (const LayerRow& row : run) {
    if (row.kind == RowKind::kHubCentre || (hub && row.kind == RowKind::kShank)) continue;
    p.push_back({row.radius, row.leading});
  }
  for (std::size_t i = run.size(); i-- > 0;) {
    if (run[i].kind == RowKind::kHubCentre || (hub && run[i].kind == RowKind::kShank)) continue;
    // Trailing distances are stored positive towards the trailing side, so they are negated to
    // become plan coordinates.
    p.push_back({run[i].radius, -run[i].trailing});
  }
  if (hub) {
    const std::vector<PlanPoint> arc = hub_arc(g);
    for (std::size_t i = arc.size(); i-- > 0;) p.push_back({arc[i].x, -arc[i].t});
  }
  return p;
}

// Clips each edge of the closed section to the slab and widens the range by both ends of what
// remains. t_min and t_max are set only when the result is true.
bool slab_extent(const CrossSection& section, double z_low, double z_high, double& t_min,
                 double& t_max) {
  bool any = false;
  auto take = [&](double t) {
    if (!any) {
      t_min = t_max = t;
      any = true;
    } else {
      t_min = std::min(t_min, t);
      t_max = std::max(t_max, t);
    }
  };
  const std::size_t n = section.points.size();
  for (std::size_t i = 0; i < n; ++i) {
    const CrossPoint a = section.points[i];
    const CrossPoint b = section.points[(i + 1) % n];
    // The part of the edge a-b between the two heights.
    double u0 = 0.0, u1 = 1.0;
    const double dz = b.z - a.z;
    // An edge of constant height has no slope to divide by: it counts whole when it lies in the
    // slab, bounds included, and otherwise not at all.
    if (dz == 0.0) {
      if (a.z < z_low || a.z > z_high) continue;
    } else {
      // Fractions of the way from a to b at which the edge crosses the two heights. An edge rising
      // from 0 to 4 through a slab from 1 to 2 gives 0.25 and 0.5; a falling edge gives them
      // reversed, hence the swap.
      double ul = (z_low - a.z) / dz, uh = (z_high - a.z) / dz;
      if (ul > uh) std::swap(ul, uh);
      u0 = std::max(u0, ul);
      u1 = std::min(u1, uh);
      if (u0 > u1) continue;
    }
    take(a.t + u0 * (b.t - a.t));
    take(a.t + u1 * (b.t - a.t));
  }
  return any;
}

std::string row_name(const LayerRow& row) {
  switch (row.kind) {
    case RowKind::kHubCentre:
      return "HUB CENTRE";
    case RowKind::kShank:
      return "SHANK";
    case RowKind::kHubEdge:
      return "HUB EDGE";
    case RowKind::kBlend:
      return "BLEND";
    case RowKind::kStation:
      break;
  }
  return std::to_string(row.station + 1);
}

Layers blade_layers(const BladeDrawing& drawing, const PropellerGeometry& g) {
  Layers layers;
  layers.thickness = drawing.shop.lamination;
  const double depth = g.top_z - g.face_z;
  // The small allowance stops rounding from adding an empty board: a depth of 3 in boards of 0.75
  // must give 4 even if the quotient comes out a hair above. The lamination is the divisor, so it
  // must be above zero.
  const int count = std::max(1, static_cast<int>(std::ceil(depth / layers.thickness - 1e-9)));

  // The cross-sections the rows are taken at, from the hub's edge out.
  struct Cut {
    RowKind kind;
    int station;
    CrossSection section;
  };
  std::vector<Cut> cuts;
  cuts.push_back({RowKind::kHubEdge, -1, g.sections[0]});
  for (int b = 1; b <= kBlendRows; ++b) {
    // Dividing by kBlendRows + 1 spaces the blend rows evenly and strictly between the hub's edge
    // and the first station, which have cuts of their own.
    const double x = g.sections[0].x + (g.sections[1].x - g.sections[0].x) * b / (kBlendRows + 1);
    cuts.push_back({RowKind::kBlend, -1, blend(g.sections[0], g.sections[1], x)});
  }
  for (std::size_t i = 1; i < g.sections.size(); ++i) {
    // Section 0 is the hub's edge, so section i belongs to station i - 1; row_name adds the 1 back
    // for print.
    cuts.push_back({RowKind::kStation, static_cast<int>(i) - 1, g.sections[i]});
  }

  for (int j = 0; j < count; ++j) {
    Board board;
    board.index = j + 1;
    board.bottom = j * layers.thickness;
    board.top = (j + 1) * layers.thickness;
    const double z_low = g.face_z + board.bottom;
    const double z_high = g.face_z + board.top;
    board.holds_hub = z_low < g.hub_top_z;
    std::vector<LayerRow> run;
    if (board.holds_hub) {
      const double half = 0.5 * g.shank_width;
      run.push_back({RowKind::kHubCentre, -1, 0.0, g.hub_radius, g.hub_radius});
      run.push_back({RowKind::kShank, -1, g.shank_x, half, half});
    }
    for (const Cut& cut : cuts) {
      double t_min = 0.0, t_max = 0.0;
      if (holds_wood(cut.section, z_low, z_high) &&
          slab_extent(cut.section, z_low, z_high, t_min, t_max)) {
        // Leading is the largest t and trailing the smallest with its sign turned, so trailing is
        // negative when the slice lies wholly on the leading side.
        run.push_back({cut.kind, cut.station, cut.section.x, t_max, -t_min});
      } else if (!run.empty()) {
        board.runs.push_back(std::move(run));
        // A moved-from vector has no guaranteed content, so it is cleared before the next run uses
        // it.
        run.clear();
      }
    }
    if (!run.empty()) board.runs.push_back(std::move(run));
    // A run reaches from the hub's centre outwards on one side only; doubling adds the opposite
    // side.
    for (const auto& r : board.runs) board.area += 2.0 * run_area(r, g);
    layers.boards.push_back(std::move(board));
  }
  return layers;
}

std::string layers_csv_text(const Layers& layers) {
  std::string text =
      "board,station,radius_in,board_bottom_in,board_top_in,leading_in,trailing_in\n";
  for (const Board& board : layers.boards) {
    for (const auto& run : board.runs) {
      for (const LayerRow& row : run) {
        text += std::to_string(board.index);
        text += ',';
        text += row_name(row);
        append_csv_field(text, row.radius, kLengthDecimals);
        append_csv_field(text, board.bottom, kLengthDecimals);
        append_csv_field(text, board.top, kLengthDecimals);
        append_csv_field(text, row.leading, kLengthDecimals);
        append_csv_field(text, row.trailing, kLengthDecimals);
        text += '\n';
      }
    }
  }
  return text;
}

WriteResult write_layers_csv(const BladeDrawing& drawing, const std::string& path) {
  // The check comes first because the geometry and the boards are computed from these figures.
  if (const std::string problem = check_shop(drawing); !problem.empty()) {
    return reject_figures(path, problem);
  }
  const PropellerGeometry geometry = propeller_geometry(drawing);
  const std::string text = layers_csv_text(blade_layers(drawing, geometry));
  return write_whole_file(path, text);
}

}  // namespace helixor

#include "drawing/blade_drawing.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "blade_fixture.h"

namespace helixor {
namespace {

using testing_fixture::fresh_directory;
using testing_fixture::sample_design;
using testing_fixture::station_figures;

TEST(BladeDrawingsDue, OnlyForTheFinalDesignWithCoordinates) {
  struct Case {
    double tdmax;
    int prflag;
    bool due;
  };
  const Case cases[] = {
      {0.02, 2, true}, {0.02, 1, false}, {0.02, 0, false}, {0.0, 2, false}, {-0.01, 2, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(blade_drawings_due(c.tdmax, c.prflag), c.due)
        << "TDMAX " << c.tdmax << " PRFLAG " << c.prflag;
  }
}

TEST(BladeFiles, BothWrittenAndNamedInOneLine) {
  const std::filesystem::path dir = fresh_directory();
  const BladeFilesResult result = write_blade_files(sample_design(), dir.string());
  EXPECT_TRUE(std::filesystem::exists(dir / "BLADE.PDF"));
  EXPECT_TRUE(std::filesystem::exists(dir / "BLADE.CSV"));
  EXPECT_FALSE(std::filesystem::exists(dir / "BLADE.PDF.part"));
  const std::vector<std::string> lines = summary_lines(result);
  const std::string pdf = (dir / "BLADE.PDF").string();
  const std::string csv = (dir / "BLADE.CSV").string();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "BLADE DRAWINGS WRITTEN: " + pdf + " (" +
                          std::to_string(plan_blade_pdf(sample_design()).pages.size()) +
                          " PAGES), " + csv);
}

TEST(BladeFiles, UnwritableDirectoryIsSaidForEachFile) {
  const std::filesystem::path dir = fresh_directory() / "missing";
  const std::vector<std::string> lines =
      summary_lines(write_blade_files(sample_design(), dir.string()));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("*** " + (dir / "BLADE.PDF").string() + " NOT WRITTEN: ", 0), 0u)
      << lines[0];
  EXPECT_EQ(lines[1],
            "*** " + (dir / "BLADE.CSV").string() + " NOT WRITTEN: CANNOT WRITE THE FILE");
}

// A caller that writes the drawings of a design without coordinates
// (TDMAX = 0: every thickness 0) gets neither file, and is told why.
TEST(BladeFiles, NoFilesForADesignWithoutThickness) {
  BladeDrawing design = sample_design();
  for (StationFigures& st : design.stations) {
    st = station_figures(design.diameter, design.pitch, 0.0, st.fraction, st.chord, 0.2);
  }
  const std::filesystem::path dir = fresh_directory();
  const std::vector<std::string> lines = summary_lines(write_blade_files(design, dir.string()));
  EXPECT_TRUE(std::filesystem::is_empty(dir));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "*** " + (dir / "BLADE.PDF").string() +
                          " NOT WRITTEN: STATION 1 HAS NO POSITIVE THICKNESS");
}

TEST(BladeFiles, WorkingDirectoryNamesTheFilesAlone) {
  const std::filesystem::path dir = fresh_directory();
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  const BladeFilesResult result = write_blade_files(sample_design());
  std::filesystem::current_path(previous);
  EXPECT_EQ(result.csv.message, "BLADE.CSV");
  EXPECT_EQ(result.pdf.message.rfind("BLADE.PDF (", 0), 0u) << result.pdf.message;
  EXPECT_TRUE(std::filesystem::exists(dir / "BLADE.CSV"));
}

}  // namespace
}  // namespace helixor

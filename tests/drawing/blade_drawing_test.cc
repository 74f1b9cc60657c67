/*
 * Checks when the blade drawings are due and what writing the whole set gives: five files, one
 * result for each, and summary lines that condense to a single line when all succeed. The failure
 * tests spoil one thing at a time, the directory, the thickness or the hub, and compare the
 * outcome file by file. Results are matched to names by position, so the order of the name table
 * matters throughout.
 */
#include "drawing/blade_drawing.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "blade_fixture.h"
#include "test_files.h"

namespace helixor {
namespace {

using testing_fixture::fresh_directory;
using testing_fixture::sample_design;
using testing_fixture::station_figures;

// Both conditions must hold: a thickness limit above zero and a print flag of 2. Zero and negative
// limits are tried with the flag at 2, so the limit alone decides them.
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
    EXPECT_EQ(blade_drawings_due(c.tdmax, print_flag_of(c.prflag)), c.due)
        << "TDMAX " << c.tdmax << " PRFLAG " << c.prflag;
  }
}

// Kept in the order of the results: the tests below use one index for the name, the status and the
// message.
constexpr const char* kFileNames[] = {"BLADE.PDF", "BLADE_STATIONS.CSV", "BLADE_SECTIONS.CSV",
                                      "BLADE_LAYERS.CSV", "BLADE.STL"};

TEST(BladeFiles, AllWrittenAndNamedInOneLine) {
  const std::filesystem::path dir = fresh_directory();
  const BladeFilesResult result = write_blade_files(sample_design(), dir.string());
  for (const char* name : kFileNames) {
    EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
  }
  EXPECT_TRUE(testing::temporary_files(dir).empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "BLADE.CSV"));
  const std::vector<std::string> lines = summary_lines(result);
  // The page count comes from planning the same sample design again, so a change of layout does
  // not break this test. The PDF leads the line and alone carries a count.
  std::string expected = "BLADE DRAWINGS WRITTEN: " + (dir / "BLADE.PDF").string() + " (" +
                         std::to_string(plan_blade_pdf(sample_design()).pages.size()) + " PAGES)";
  for (const char* name : kFileNames) {
    if (std::string(name) != "BLADE.PDF") expected += ", " + (dir / name).string();
  }
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], expected);
}

TEST(BladeFiles, UnwritableDirectoryIsSaidForEachFile) {
  const std::filesystem::path dir = fresh_directory() / "missing";
  const std::vector<std::string> lines =
      summary_lines(write_blade_files(sample_design(), dir.string()));
  ASSERT_EQ(lines.size(), 5u);
  // rfind from position 0 tests for a prefix; the PDF's own reason after the colon is left open,
  // while the other four are matched in full.
  EXPECT_EQ(lines[0].rfind("*** " + (dir / "BLADE.PDF").string() + " NOT WRITTEN: ", 0), 0u)
      << lines[0];
  for (std::size_t i = 1; i < 5; ++i) {
    EXPECT_EQ(lines[i],
              "*** " + (dir / kFileNames[i]).string() + " NOT WRITTEN: CANNOT WRITE THE FILE");
  }
}

// A caller that writes the drawings of a design without coordinates
// (TDMAX = 0: every thickness 0) gets no file, and is told why.
TEST(BladeFiles, NoFilesForADesignWithoutThickness) {
  BladeDrawing design = sample_design();
  for (StationFigures& st : design.stations) {
    // A limit of 0 makes the thickness min(0 * 60, 0.2 * chord) = 0, whatever ratio is passed. All
    // stations are spoiled, and the messages name the first.
    st = station_figures(design.diameter, design.pitch, 0.0, st.fraction, st.chord, 0.2);
  }
  const std::filesystem::path dir = fresh_directory();
  const std::vector<std::string> lines = summary_lines(write_blade_files(design, dir.string()));
  EXPECT_TRUE(std::filesystem::is_empty(dir));
  ASSERT_EQ(lines.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(lines[i], "*** " + (dir / kFileNames[i]).string() +
                            " NOT WRITTEN: STATION 1 HAS NO POSITIVE THICKNESS");
  }
}

// A hub that reaches the root station cannot be built: the files that need
// the hub say so, the station tables are written.
TEST(BladeFiles, HubReachingTheRootLeavesOutTheFilesThatNeedIt) {
  BladeDrawing design = sample_design();
  // The hub radius equals the root radius, 6 inches (60 * 0.5 * 0.2), so touching already counts
  // as reaching.
  design.shop.hub_diameter = 2.0 * design.stations.front().radius;
  const std::filesystem::path dir = fresh_directory();
  const BladeFilesResult result = write_blade_files(design, dir.string());
  // In name order: the PDF, the layers table and the STL are refused, the stations and sections
  // tables written.
  const WriteStatus expected[] = {WriteStatus::kNotWritten, WriteStatus::kWritten,
                                  WriteStatus::kWritten, WriteStatus::kNotWritten,
                                  WriteStatus::kNotWritten};
  ASSERT_EQ(result.files.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(result.files[i].status, expected[i]) << kFileNames[i];
    if (expected[i] == WriteStatus::kNotWritten) {
      EXPECT_EQ(result.files[i].message,
                "*** " + (dir / kFileNames[i]).string() +
                    " NOT WRITTEN: THE HUB (RADIUS 6.000 IN) REACHES THE ROOT STATION (RADIUS "
                    "6.000 IN)");
    }
  }
}

TEST(BladeFiles, WorkingDirectoryNamesTheFilesAlone) {
  const std::filesystem::path dir = fresh_directory();
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  const BladeFilesResult result = write_blade_files(sample_design());
  // The working directory belongs to the whole process, so it is restored before any assertion can
  // leave the test and before the scratch directory is removed.
  std::filesystem::current_path(previous);
  ASSERT_EQ(result.files.size(), 5u);
  EXPECT_EQ(result.files[0].message.rfind("BLADE.PDF (", 0), 0u) << result.files[0].message;
  for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(result.files[i].message, kFileNames[i]);
  // Looked up by its full path, which shows that the bare name was resolved against the working
  // directory of the time.
  EXPECT_TRUE(std::filesystem::exists(dir / "BLADE.STL"));
}

}  // namespace
}  // namespace helixor

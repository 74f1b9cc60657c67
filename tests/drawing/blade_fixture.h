// A design filled the way the report computes its figures: station radius,
// chord angle from the pitch, thickness limited by TDMAX * DIAM, and the
// Clark Y coordinates scaled by chord and thickness.
#ifndef HELIXOR_TESTS_DRAWING_BLADE_FIXTURE_H_
#define HELIXOR_TESTS_DRAWING_BLADE_FIXTURE_H_

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/blade_figures.h"

namespace helixor::testing_fixture {

// clang-format off
inline constexpr std::array<double, 13> kXC{0.0, 0.025, 0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7,
                                            0.8, 0.9, 1.0};
inline constexpr std::array<double, 13> kYU{0.295, 0.549, 0.6625, 0.8055, 0.957, 0.995, 0.983,
                                            0.928, 0.829, 0.6835, 0.521, 0.3375, 0.16};
inline constexpr std::array<double, 13> kYL{0.295, 0.1281, 0.0811, 0.0384, 0.0085, 0.0, 0.0,
                                            0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
inline constexpr std::array<double, 9> kSTA{0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0};
inline constexpr std::array<double, 9> kCHORD{4.5, 4.5, 5.0, 5.18, 5.03, 4.63, 3.94, 2.97, 1.8};
inline constexpr std::array<double, 9> kTOC{0.5365, 0.3194, 0.2405, 0.1963, 0.1776, 0.1651,
                                             0.1686, 0.1565, 0.1244};
// clang-format on
inline constexpr double kRLEF = 0.13;
inline constexpr double kTTEF = 0.08;
inline constexpr double kTWOPI = 6.283185307179586;
inline constexpr double kRADDEG = 57.2957795131084;

inline StationFigures station_figures(double diam, double pitch, double tdmax, double sta,
                                      double chord, double toc) {
  StationFigures st;
  st.fraction = sta;
  st.radius = diam * 0.5 * sta;
  st.chord = chord;
  st.chord_angle_deg = std::atan(pitch / (kTWOPI * st.radius)) * kRADDEG;
  st.thickness = std::min(tdmax * diam, toc * chord);
  for (int k = 0; k < 13; ++k) {
    st.x[k] = kXC[k] * chord;
    st.yu[k] = kYU[k] * st.thickness;
    st.yl[k] = kYL[k] * st.thickness;
  }
  st.le_radius = kRLEF * st.thickness;
  st.te_thickness = 2.0 * kTTEF * st.thickness;
  return st;
}

// A 60-inch, 60-inch-pitch two-blade design with the initial station table;
// chord_factor scales every chord (to make templates wider than a page).
inline BladeDrawing sample_design(double chord_factor = 1.0) {
  BladeDrawing d;
  d.title = "SAMPLE PROPELLER FOR A LIGHT AIRCRAFT";
  d.date = "12/20/26 05:30:00";
  d.diameter = 60.0;
  d.pitch = 60.0;
  d.blades = 2;
  d.rpm = 2700.0;
  d.merit_label = "CAFE SCORE";
  d.merit_value = 1234.5678;
  const double tdmax = 0.02;
  for (std::size_t i = 0; i < kSTA.size(); ++i) {
    d.stations.push_back(
        station_figures(d.diameter, d.pitch, tdmax, kSTA[i], kCHORD[i] * chord_factor, kTOC[i]));
  }
  return d;
}

// Removes the directories fresh_directory made once their test has ended.
class ScratchDirectories : public ::testing::EmptyTestEventListener {
 public:
  static void add(const std::filesystem::path& dir) {
    // The listener is installed by the first test that asks for a
    // directory; gtest owns it from then on.
    static ScratchDirectories* const listener = [] {
      auto* made = new ScratchDirectories;
      ::testing::UnitTest::GetInstance()->listeners().Append(made);
      return made;
    }();
    listener->dirs_.push_back(dir);
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    for (const std::filesystem::path& dir : dirs_) {
      std::error_code ignored;
      std::filesystem::remove_all(dir, ignored);
    }
    dirs_.clear();
  }

 private:
  std::vector<std::filesystem::path> dirs_;
};

// An empty directory of the running test's own, and of this process's: the
// same test run at once from another build (another checkout) must not
// share it. It is removed when the test ends.
inline std::filesystem::path fresh_directory() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                    (std::string("helixor_drawing_") + info->test_suite_name() +
                                     "_" + info->name() + "_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  ScratchDirectories::add(dir);
  return dir;
}

// The parts of text between separators (a CSV file's lines, a line's
// fields).
inline std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  return parts;
}

// A CSV field as a number; a field that is not wholly one fails the test.
inline double parse_number(const std::string& text) {
  double value = NAN;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(ec == std::errc() && end == text.data() + text.size()) << "'" << text << "'";
  return value;
}

// True when the shell finds the command (pdftotext, pdftoppm, admesh).
inline bool have_tool(const char* name) {
  const std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// What a shell command writes on its standard output.
inline std::string run_output(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
    pclose(pipe);
  }
  return text;
}

}  // namespace helixor::testing_fixture

#endif  // HELIXOR_TESTS_DRAWING_BLADE_FIXTURE_H_

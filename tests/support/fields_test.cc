/*
 * Checks fixed-width text fields for integers, logicals and reals, and the builder that joins them
 * into a line. The first test replays a file of descriptors, values and expected fields; the
 * second fixes padding, truncation and overflow by hand.
 */
#include "support/fields.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace helixor {
namespace {

// Every line of the reference vectors: descriptor, value (%.17g), |field|.
TEST(FieldsTest, ReproducesEveryReferenceVector) {
  std::ifstream in(std::string(HELIXOR_TEST_DATA) + "/vectors.tsv");
  ASSERT_TRUE(in) << "missing vectors.tsv";
  std::string line;
  int checked = 0;
  int mismatches = 0;
  while (std::getline(in, line)) {
    auto tab1 = line.find('\t');
    auto tab2 = line.find('\t', tab1 + 1);
    ASSERT_NE(tab2, std::string::npos) << line;
    std::string desc = line.substr(0, tab1);
    std::string value = line.substr(tab1 + 1, tab2 - tab1 - 1);
    // Drops the tab and both bars: in "I4", tab, "12", tab, "|  12|" tab2 is 5 and the size 12, so
    // four characters from position 7 remain, blanks included.
    std::string expected = line.substr(tab2 + 2, line.size() - tab2 - 3);
    char kind = desc[0];
    auto dot = desc.find('.');
    // For "F8.3" this passes "8." to atoi, which stops at the point; without a point it takes the
    // rest of the descriptor.
    int w = std::atoi(desc.substr(1, dot).c_str());
    int d = dot == std::string::npos ? 0 : std::atoi(desc.substr(dot + 1).c_str());
    std::string got;
    switch (kind) {
      case 'I':
        got = format_i(std::strtoll(value.c_str(), nullptr, 10), w);
        break;
      case 'L':
        got = format_l(value == ".TRUE." || value == "T" || value == "1", w);
        break;
      case 'F':
        got = format_f(std::strtod(value.c_str(), nullptr), w, d);
        break;
      case 'E':
        got = format_e(std::strtod(value.c_str(), nullptr), w, d);
        break;
      case 'G':
        got = format_g(std::strtod(value.c_str(), nullptr), w, d);
        break;
      default:
        FAIL() << "unknown descriptor " << desc;
    }
    ++checked;
    if (got != expected) {
      ++mismatches;
      ADD_FAILURE() << desc << " " << value << ": got |" << got << "| expected |" << expected
                    << "|";
    }
  }
  // Guards against a truncated file, which would otherwise pass with fewer comparisons.
  EXPECT_EQ(checked, 4077);
  EXPECT_EQ(mismatches, 0);
}

TEST(FieldsTest, LineBuildsLayoutInOrder) {
  std::string line = Line()
                         .a(" ***WARNING... ")
                         .left("TALPHA", 7)
                         .a(" ARRAY")
                         .i(1000000, 6)
                         .a("|")
                         .a("AB", 5)
                         .str();
  // 1000000 needs seven places and gets six, hence the asterisks; left pads on the right, a pads
  // on the left.
  EXPECT_EQ(line, " ***WARNING... TALPHA  ARRAY******|   AB");
  EXPECT_EQ(Line().free_i(5).free_r(1.0).str(), "           5    0.100000000000000E+01");
  // Text that is too long keeps its first characters, unlike a number.
  EXPECT_EQ(Line().a("ABCDEFGH", 3).left("XYZW", 2).x(2).str(), "ABCXY  ");
}

}  // namespace
}  // namespace helixor

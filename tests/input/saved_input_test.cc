// Saved inputs: the values as the value parser reads them back, and a whole
// schema written and read again.
#include "input/saved_input.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "input/input_fixture.h"

namespace helixor {
namespace {

using testing_input::run_input;
using testing_input::TestVariables;

// The result is a copy, but its data pointer still leads to the storage in t, so t must outlive
// it.
Variable variable_of(const TestVariables& t, std::string_view name) {
  for (const Variable& v : t.schema.variables()) {
    if (v.NAME.trimmed() == name) return v;
  }
  // ADD_FAILURE is used because the fatal assertions of GoogleTest need a function returning void.
  // The test is marked failed and goes on with an empty Variable.
  ADD_FAILURE() << "no variable " << name;
  return {};
}

TEST(SavedValue, IsWrittenInTheFormTheParserReads) {
  struct Case {
    double D;
    float R;
    const char* d_text;
    const char* r_text;
  };
  const Case cases[] = {
      {8500.0, 8500.0f, "8500.", "8500."},
      {0.015, 0.015f, "0.015", "0.015"},
      {-0.5, -0.5f, "-0.5", "-0.5"},
      {1e-9, 1e-9f, "1.E-09", "1.E-09"},
      {1.5e20, 1.5e20f, "1.5E+20", "1.5E+20"},
      {0.1, 0.1f, "0.1", "0.1"},  // the float's shortest form, not the double's
      {1.0 / 3.0, 1.0f / 3.0f, "0.3333333333333333", "0.33333334"},
  };
  // The same number is stored as a double and as a float, and each must get the shortest text that
  // identifies it in its own type: a third takes 16 digits as a double and 8 as a float. A decimal
  // point is kept even for whole numbers, as in 8500.
  for (const Case& c : cases) {
    TestVariables t;
    t.D = c.D;
    t.R = c.R;
    EXPECT_EQ(saved_value(variable_of(t, "D"), 1), c.d_text);
    EXPECT_EQ(saved_value(variable_of(t, "R"), 1), c.r_text);
  }
  TestVariables t;
  t.L = true;
  // The field is eight characters wide and padded with blanks. Trailing blanks are dropped when
  // written, while the quotes keep the inner blank.
  std::memcpy(t.C, "ab c    ", 8);
  EXPECT_EQ(saved_value(variable_of(t, "L"), 1), ".T.");
  EXPECT_EQ(saved_value(variable_of(t, "C"), 1), "\"ab c\"");
  EXPECT_EQ(saved_value(variable_of(t, "N"), 1), "7");
}

// Every type and shape, the values at their edges, written and read back
// into a fresh set of variables: the same values and counts, no error.
TEST(SavedInput, ReadsBackExactlyWhatWasSaved) {
  TestVariables a;
  a.N = -123456;
  a.NIV = 0;  // an emptied vector stays empty
  a.R = 1.17549435e-38f;
  a.NRA = 4;
  a.RA[0] = 3.4e38f;
  a.RA[1] = -1.0f / 7.0f;
  a.RA[2] = 0.0f;
  a.RA[3] = 2.5f;
  a.L = true;
  a.NLA = 2;
  a.LA[0] = true;
  a.NCA[0] = 2;
  a.NJCA = 1;
  std::memcpy(a.CA, "ONE TWO ", 8);
  a.D = 1.0 / 3.0;
  a.NDA = 20;
  // The tiny term forces long decimals: at i = 4 the value is 5e-12 - 1, which comes back equal
  // only if enough digits were written.
  for (int i = 0; i < 20; ++i) a.DA[i] = 1e-12 * (i + 1) - 0.25 * i;
  a.NJDM = 2;
  a.NDM[0] = 3;
  a.NDM[1] = 1;
  a.DM[0] = 1.5;
  a.DM[1] = -2.0;
  a.DM[2] = 1e50;
  a.DM[3] = 7.0;
  a.NJIM = 3;
  // Columns lie one after another in storage, two elements each, so the second column starts at
  // IM[2] and the third at IM[4].
  a.NIM[0] = 0;  // a column left empty before a full one
  a.NIM[1] = 2;
  a.NIM[2] = 1;
  a.IM[2] = 4;
  a.IM[3] = -5;
  a.IM[4] = 6;
  a.N2 = 42;
  std::memcpy(a.C, "Q       ", 8);

  const std::string text = saved_input_text(a.schema, "A TITLE   ");
  // A match at position 0 means the text starts this way: the title without its trailing blanks,
  // and IV as a bare name and equals sign because its count is 0.
  ASSERT_EQ(text.rfind("A TITLE\nONE\nN= -123456\nIV=\n", 0), 0u) << text;
  ASSERT_EQ(text.substr(text.size() - 4), "EOF\n");
  for (std::size_t at = 0, end = 0; at < text.size(); at = end + 1) {
    end = text.find('\n', at);
    EXPECT_LE(end - at, 72u) << text.substr(at, end - at);
  }

  TestVariables b;
  // The title line is cut off first, because run_input is given text that starts at the first
  // group.
  const auto r = run_input(b, text.substr(text.find('\n') + 1));
  EXPECT_EQ(r.NERR, 0) << r.output;
  EXPECT_EQ(r.outcome, InputOutcome::kRun);
  EXPECT_EQ(b.N, a.N);
  EXPECT_EQ(b.NIV, 0);
  EXPECT_EQ(b.R, a.R);
  EXPECT_EQ(b.NRA, 4);
  // Comparing the whole array bit for bit also covers the elements beyond the count, which must be
  // the same in both sets.
  EXPECT_EQ(std::memcmp(b.RA, a.RA, sizeof a.RA), 0);
  EXPECT_EQ(b.L, true);
  EXPECT_EQ(b.NLA, 2);
  EXPECT_EQ(std::memcmp(b.LA, a.LA, sizeof a.LA), 0);
  EXPECT_EQ(std::string(b.C, 8), std::string(a.C, 8));
  EXPECT_EQ(b.NCA[0], 2);
  EXPECT_EQ(std::string(b.CA, 8), "ONE TWO ");
  EXPECT_EQ(b.D, a.D);
  EXPECT_EQ(b.NDA, 20);
  EXPECT_EQ(std::memcmp(b.DA, a.DA, sizeof a.DA), 0);
  EXPECT_EQ(b.NJDM, 2);
  EXPECT_EQ(b.NDM[0], 3);
  EXPECT_EQ(b.NDM[1], 1);
  EXPECT_EQ(std::memcmp(b.DM, a.DM, sizeof a.DM), 0);
  EXPECT_EQ(b.NJIM, 3);
  EXPECT_EQ(b.NIM[0], 0);
  EXPECT_EQ(b.NIM[1], 2);
  EXPECT_EQ(b.NIM[2], 1);
  EXPECT_EQ(std::memcmp(b.IM, a.IM, sizeof a.IM), 0);
  EXPECT_EQ(b.N2, 42);
}

TEST(SavedInput, FileIsReplacedWholeAndNothingElseIsLeft) {
  // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and pattern
  // holds the real directory name afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "helixor-save-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path dir = pattern;
  {
    // The old text is longer than the new one, so a tail left by overwriting in place would show
    // in the comparison.
    std::ofstream old(dir / "INPUT.SAVED");
    old << "AN OLDER AND LONGER FILE THAT MUST GO ENTIRELY\n";
  }
  const SaveResult saved = save_input_file(dir.string(), kSavedInputName, "NEW\nEOF\n");
  EXPECT_TRUE(saved.written) << saved.reason;
  std::ifstream in(dir / "INPUT.SAVED");
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), "NEW\nEOF\n");
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++entries;
  EXPECT_EQ(entries, 1);  // no temporary file left beside it
  // A directory that does not exist: not written, with the reason.
  const SaveResult missing = save_input_file((dir / "none").string(), kSavedInputName, "X\n");
  EXPECT_FALSE(missing.written);
  EXPECT_FALSE(missing.reason.empty());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace helixor

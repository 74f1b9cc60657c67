/*
 * Drives a Units object over string streams and scratch directories and compares what reaches the
 * console, the numbered files and the caller's record. A record goes in through write with its
 * unit number: the console turns the first character into line advances, while a file stores the
 * record as given and ends it with a newline. Reading runs the other way, from an attached stream
 * or a file in the given directory, with a ReadStatus telling a record from the end, an error or a
 * bound. Modes such as batch, capture and holding are state of the object, so the order of calls
 * around them matters.
 */
#include "support/units.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace helixor {
namespace {

struct ConsoleCase {
  const char* name;
  std::vector<std::string> records;
  std::string shown;
};

// The first character of a record decides the advance made before it.
TEST(UnitsTest, ConsoleRendersCarriageControl) {
  // The advance is written before a record and the line is then left open, so the expected texts
  // have no newline at their end. A digit n gives n + 1 newlines: "3B" ends A's line with one and
  // leaves three empty lines. Without a terminal "1B" follows the same count, two newlines and so
  // one empty line. An empty record has no control character and advances like a blank.
  const ConsoleCase cases[] = {
      {"blank starts a new line", {" A", " B"}, "A\nB"},
      {"zero leaves one empty line", {" A", "0B"}, "A\n\nB"},
      {"digit leaves that many empty lines", {" A", "3B"}, "A\n\n\n\nB"},
      {"plus returns to the line start", {" AAA", "+B"}, "AAA\rB"},
      {"ampersand continues the line", {" A", "&B"}, "AB"},
      {"other characters start a new line", {" A", "XB"}, "A\nB"},
      {"empty record is an empty line", {" A", "", " B"}, "A\n\nB"},
      {"page on a pipe is a new line", {" A", "1B"}, "A\n\nB"},
  };
  for (const auto& c : cases) {
    std::istringstream keyboard;
    std::ostringstream console;
    // A new object for each case: whether a record needs a newline before it depends on what was
    // written earlier, and only the first record on a fresh console starts without one.
    Units units(keyboard, console, false);
    for (const auto& r : c.records) units.write(Units::kConsole, r);
    EXPECT_EQ(console.str(), c.shown) << c.name;
  }
}

TEST(UnitsTest, FilesKeepTheControlCharacter) {
  std::istringstream keyboard;
  std::ostringstream console;
  std::ostringstream out;
  Units units(keyboard, console, false);
  units.attach_output(Units::kOutput, out);
  units.write(Units::kOutput, "0HEADING");
  units.write(Units::kOutput, " ROW");
  // Unit 0 discards the record: it must show neither in the attached output nor on the console.
  units.write(0, " nowhere");
  EXPECT_EQ(out.str(), "0HEADING\n ROW\n");
  EXPECT_EQ(console.str(), "");
}

TEST(UnitsTest, PauseGoesOnAtEndOfKeyboardInput) {
  // One line for three pauses. The first pause takes it, and the end is not yet noted because the
  // read stopped at the line end. The second finds nothing and must return instead of waiting, and
  // the third still shows its prompt.
  std::istringstream keyboard("\n");
  std::ostringstream console;
  Units units(keyboard, console, false);
  units.pause();
  EXPECT_FALSE(units.keyboard_ended());
  units.pause();
  units.pause();
  EXPECT_TRUE(units.keyboard_ended());
  EXPECT_EQ(console.str(),
            "Press Enter to Continue.\nPress Enter to Continue.\nPress Enter to Continue.\n");
}

// What is typed at a pause: Enter goes on, c skips every later pause, any
// other text is shown in OUTPUT as a comment and is never read as input.
TEST(UnitsTest, TextTypedAtAPauseIsEchoedAndCSkipsTheRest) {
  struct Case {
    const char* what;
    const char* keys;
    int prompts;         // pause prompts shown for three pauses
    const char* output;  // what OUTPUT received
    const char* left;    // what the keyboard still holds
  };
  // Each prompt takes exactly one line, whatever it holds. With DESVAR typed, three pauses use up
  // DESVAR and two empty lines, so NEXT is left. With c at the second pause the third neither
  // prompts nor reads, so two lines are used and NEXT is left again. Blanks around the c and its
  // case do not matter.
  const Case cases[] = {
      {"Enter at each", "\n\n\nNEXT\n", 3, "", "NEXT"},
      {"c at the first", "c\nNEXT\n", 1, "", "NEXT"},
      {"C with blanks at the second", "\n  C \nNEXT\n", 2, "", "NEXT"},
      {"a line typed", "DESVAR\n\n\nNEXT\n", 3, " ! typed at a pause and ignored: DESVAR\n",
       "NEXT"},
  };
  for (const Case& c : cases) {
    std::istringstream keyboard(c.keys);
    std::ostringstream console;
    std::ostringstream output;
    Units units(keyboard, console, /*terminal=*/true);
    units.attach_output(Units::kOutput, output);
    for (int k = 0; k < 3; ++k) units.pause();
    const std::string shown = console.str();
    int prompts = 0;
    // Restarting one character past the last match counts the prompts. The hint at the first pause
    // does not contain the searched sentence, so it adds nothing to the count.
    for (std::size_t at = shown.find("Press Enter to Continue."); at != std::string::npos;
         at = shown.find("Press Enter to Continue.", at + 1)) {
      ++prompts;
    }
    EXPECT_EQ(prompts, c.prompts) << c.what;
    // The first pause at a terminal says how to do without pauses, once.
    EXPECT_EQ(shown.find("(Type c and Enter at a pause to skip the remaining pauses;\n"
                         " helixor --batch runs without any.)\nPress Enter to Continue."),
              0u)
        << c.what;
    // The search starts at 1 to pass over the hint already found at position 0; any match from
    // there on would be a second copy.
    EXPECT_EQ(shown.find("(Type c", 1), std::string::npos) << c.what;
    units.flush_all();
    EXPECT_EQ(output.str(), c.output) << c.what;
    std::string next;
    // Reading the keyboard after the pauses shows that they took their own lines and no more.
    ASSERT_EQ(units.read(Units::kKeyboard, next), ReadStatus::kOk) << c.what;
    EXPECT_EQ(next, c.left) << c.what;
  }
}

TEST(UnitsTest, AnsiSequencesOnlyOnATerminal) {
  for (bool terminal : {false, true}) {
    std::istringstream keyboard;
    std::ostringstream console;
    Units units(keyboard, console, terminal);
    units.set_colours();
    units.clear_screen();
    // The loop's flag is also the expected result: the escape character must be present with a
    // terminal and absent without one.
    EXPECT_EQ(console.str().find('\x1b') != std::string::npos, terminal);
  }
}

class UnitsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("helixor_units_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a run that ended before TearDown may have left under the same name; the tests on
    // missing files need an empty directory.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(UnitsFileTest, UnitNumbersNameTheirFiles) {
  EXPECT_EQ(Units::file_name(1), "INPUT");
  EXPECT_EQ(Units::file_name(2), "OUTPUT");
  EXPECT_EQ(Units::file_name(4), "INPUT.DEF");
  EXPECT_EQ(Units::file_name(17), "fort.17");
  std::istringstream keyboard;
  std::ostringstream console;
  {
    Units units(keyboard, console, false, dir_.string());
    // No open comes first: writing to a unit that is not open creates its file. The close then
    // puts the record on disk before the test reads the file by itself.
    units.write(17, " SEVENTEEN");
    units.close_all();
  }
  std::ifstream in(dir_ / "fort.17");
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, " SEVENTEEN");
}

TEST_F(UnitsFileTest, MissingInputIsReportedAndNotCreated) {
  std::istringstream keyboard;
  std::ostringstream console;
  Units units(keyboard, console, false, dir_.string());
  EXPECT_FALSE(units.open(Units::kInput, OpenMode::kRead));
  // Starts non-empty so that the later comparison shows a failed read clearing the caller's string
  // instead of leaving the old record in it.
  std::string record = "x";
  EXPECT_EQ(units.read(Units::kInput, record), ReadStatus::kError);
  EXPECT_EQ(units.read(7, record), ReadStatus::kError);
  EXPECT_EQ(record, "");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "INPUT"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "fort.7"));
  // A dangling link: its target is not created either.
  std::filesystem::create_symlink(dir_ / "elsewhere", dir_ / "INPUT");
  // Opening a dangling link in a creating mode would make its target. exists follows links, so the
  // check below looks at the target and not at the link.
  EXPECT_FALSE(units.open(Units::kInput, OpenMode::kRead));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "elsewhere"));
}

TEST_F(UnitsFileTest, ReadsRecordsWithoutLineEnds) {
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before Units opens it. The last record has no line end on purpose: it still counts as
  // kOk, and kEnd comes only with the read after it.
  std::ofstream(dir_ / "INPUT") << "TITLE\r\nSECOND\nLAST";
  std::istringstream keyboard;
  std::ostringstream console;
  Units units(keyboard, console, false, dir_.string());
  std::string record;
  ASSERT_EQ(units.read(Units::kInput, record), ReadStatus::kOk);
  EXPECT_EQ(record, "TITLE");
  ASSERT_EQ(units.read(Units::kInput, record), ReadStatus::kOk);
  EXPECT_EQ(record, "SECOND");
  ASSERT_EQ(units.read(Units::kInput, record), ReadStatus::kOk);
  EXPECT_EQ(record, "LAST");
  EXPECT_EQ(units.read(Units::kInput, record), ReadStatus::kEnd);
}

// Records from a stream: every line end (LF, CR, CR LF) ends one, only the
// characters kept are stored, and skipped characters other than blanks are
// noted.
TEST(UnitsReadTest, LineEndsAndKeptCharacters) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t keep;
    std::vector<std::string> records;
    std::vector<bool> cut;
  };
  // Two CRs in a row are two line ends with an empty record between them, but CR LF is one, so
  // "C\r\n\nD" gives C, an empty record and D. With three characters kept, "ABCDEF" loses DEF and
  // is cut; "AB    " loses only blanks and is not, though the blank within the first three stays.
  const Case cases[] = {
      {"carriage returns alone",
       "A\rB\r\rC",
       kKeepWholeRecord,
       {"A", "B", "", "C"},
       {false, false, false, false}},
      {"mixed line ends",
       "A\r\nB\nC\r\n\nD",
       kKeepWholeRecord,
       {"A", "B", "C", "", "D"},
       {false, false, false, false, false}},
      {"characters beyond those kept",
       "ABCDEF\nAB    \nABC\n",
       3,
       {"ABC", "AB ", "ABC"},
       {true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream keyboard(c.text);
    std::ostringstream console;
    Units units(keyboard, console, false, ".");
    std::string record;
    for (std::size_t k = 0; k < c.records.size(); ++k) {
      ASSERT_EQ(units.read(Units::kKeyboard, record, c.keep), ReadStatus::kOk) << k;
      EXPECT_EQ(record, c.records[k]) << k;
      // The flag belongs to the latest read, so it is checked before the next one.
      EXPECT_EQ(units.last_read_cut(), c.cut[k]) << k;
    }
    // A line end closes a record and does not begin another: the text ending in a newline gives no
    // extra empty record here.
    EXPECT_EQ(units.read(Units::kKeyboard, record, c.keep), ReadStatus::kEnd);
    EXPECT_TRUE(units.keyboard_ended());
  }
}

// Bounds on reading: a record too long gives the unit up, and past the
// bound on all input nothing more is read.
TEST(UnitsReadTest, RecordAndTotalBoundsEndTheReading) {
  std::istringstream keyboard;
  std::ostringstream console;
  Units units(keyboard, console, false, ".");
  // The bound counts the characters of the record in the stream, not the 127 kept, so asking for a
  // short record does not help an overlong one.
  std::istringstream too_long(std::string(kMaxRecordRead + 1, 'X') + "\nNEXT\n");
  units.attach_input(7, too_long);
  std::string record;
  EXPECT_EQ(units.read(7, record, 127), ReadStatus::kTooLong);
  EXPECT_EQ(record, "");

  // Exactly the longest record is still a record.
  std::istringstream longest(std::string(kMaxRecordRead, 'X') + "\n");
  units.attach_input(8, longest);
  EXPECT_EQ(units.read(8, record, 127), ReadStatus::kOk);
  EXPECT_EQ(record.size(), 127u);

  // A line takes 1001 characters with its newline, though only 127 are kept. The text is made
  // longer than the bound, so the reading has to stop before its last record, and the count of
  // records times 1001 stays below the bound.
  const std::string line(1000, 'Y');
  std::string endless;
  while (endless.size() <= kMaxInputRead) endless += line + "\n";
  std::istringstream many(endless);
  units.attach_input(9, many);
  ReadStatus status = ReadStatus::kOk;
  std::size_t records = 0;
  while ((status = units.read(9, record, 127)) == ReadStatus::kOk) ++records;
  EXPECT_EQ(status, ReadStatus::kTooMuch);
  EXPECT_LT(records * 1001, kMaxInputRead);
  // The bound is reported once as kTooMuch; from then on the unit simply looks ended.
  EXPECT_EQ(units.read(9, record), ReadStatus::kEnd);
  EXPECT_EQ(units.read(Units::kKeyboard, record), ReadStatus::kEnd);
}

TEST_F(UnitsFileTest, UnwritableFileIsReportedAsFailed) {
  // A directory in the file's place makes the open fail whatever rights the user has, which file
  // permissions would not do for root.
  std::filesystem::create_directories(dir_ / "OUTPUT");
  std::istringstream keyboard;
  std::ostringstream console;
  Units units(keyboard, console, false, dir_.string());
  EXPECT_FALSE(units.open(Units::kOutput, OpenMode::kWrite));
  units.write(Units::kOutput, " LOST");
  EXPECT_TRUE(units.write_failed(Units::kOutput));
}

TEST(UnitsTest, InputFileIsNeverWritten) {
  std::istringstream keyboard;
  std::ostringstream console;
  std::istringstream input("TITLE\n");
  Units units(keyboard, console, false);
  units.attach_input(Units::kInput, input);
  units.write(Units::kInput, " OVERWRITE");
  EXPECT_TRUE(units.write_failed(Units::kInput));
}

// Batch use on a terminal: no ANSI sequence, no pause prompt, and the
// keyboard is never read (its lines stay unread).
TEST(UnitsTest, BatchSendsNoSequencesAndNeverReadsTheKeyboard) {
  std::istringstream keyboard("typed\n");
  std::ostringstream console;
  // A terminal is given so that the missing sequences are due to set_batch alone; without it the
  // same flag makes set_colours and clear_screen send them.
  Units units(keyboard, console, /*terminal=*/true);
  units.set_batch();
  units.set_colours();
  units.write(Units::kConsole, " REPORT");
  units.write(Units::kConsole, "1NEW PAGE");
  units.pause();
  units.clear_screen();
  units.reset_colours();
  std::string record = "x";
  EXPECT_EQ(units.read(Units::kKeyboard, record), ReadStatus::kEnd);
  EXPECT_EQ(record, "");
  EXPECT_TRUE(units.keyboard_ended());
  EXPECT_TRUE(units.batch());
  EXPECT_EQ(console.str(), "REPORT\n\nNEW PAGE\n");
  // The position has not moved from the start. tellg gives -1 on a failed stream, so this also
  // shows that no read was tried and failed.
  EXPECT_EQ(keyboard.tellg(), 0);
}

// The console records between the two calls, as shown: carriage control
// and trailing blanks dropped, blank records left out.
TEST(UnitsTest, ConsoleCaptureKeepsTheMessageShown) {
  std::istringstream keyboard;
  std::ostringstream console;
  std::ostringstream out;
  Units units(keyboard, console, false);
  units.attach_output(Units::kOutput, out);
  units.write(Units::kConsole, " BEFORE");
  units.begin_console_capture();
  units.write(Units::kConsole, "");
  units.write(Units::kConsole, " ***ERROR...   LIMITS   ");
  units.write(Units::kOutput, " ON OUTPUT ONLY");
  units.write(Units::kConsole, "0   LOWER LIMIT=  1.0");
  units.write(Units::kConsole, "    ");
  // Only the control character and trailing blanks go: the "0" is dropped without leaving an empty
  // line in the list, and the blanks before LOWER LIMIT stay. The record for OUTPUT is not
  // captured.
  EXPECT_EQ(units.end_console_capture(),
            (std::vector<std::string>{"***ERROR...   LIMITS", "   LOWER LIMIT=  1.0"}));
  units.write(Units::kConsole, " AFTER");
  // The first end closed the capture and emptied it, so neither the old message nor AFTER comes
  // back.
  EXPECT_EQ(units.end_console_capture(), std::vector<std::string>{});
}

// Records written while holding go nowhere and come back as given, to
// whichever unit they were written; writing resumes afterwards.
TEST(UnitsTest, HeldRecordsAreKeptNotWritten) {
  std::istringstream keyboard;
  std::ostringstream console;
  std::ostringstream output;
  Units units(keyboard, console, false);
  units.attach_output(Units::kOutput, output);
  units.begin_holding();
  units.write(Units::kConsole, "");
  units.write(Units::kOutput, "0 SPACED   ");
  // Both units share one list in the order of writing. Unlike a capture, holding keeps the control
  // character, trailing blanks and empty records, so the records could be written later unchanged.
  EXPECT_EQ(units.end_holding(), (std::vector<std::string>{"", "0 SPACED   "}));
  EXPECT_EQ(console.str(), "");
  EXPECT_EQ(output.str(), "");
  units.write(Units::kOutput, " AFTER");
  EXPECT_EQ(output.str(), " AFTER\n");
  EXPECT_EQ(units.end_holding(), std::vector<std::string>{});
}

TEST_F(UnitsFileTest, FilesWrittenAreNamedOnceInOrder) {
  std::istringstream keyboard;
  std::ostringstream console;
  Units units(keyboard, console, false, dir_.string());
  ASSERT_TRUE(units.open(Units::kOutput, OpenMode::kWrite));
  units.write(17, " SEVENTEEN");
  units.close(17);
  units.write(17, " AGAIN");
  std::ofstream(dir_ / "INPUT") << "TITLE\n";
  std::string record;
  units.read(Units::kInput, record);
  // OUTPUT is listed for being opened to write, though no record went to it. Unit 17 was reopened
  // by its second write and still appears once; INPUT was only read and is left out.
  EXPECT_EQ(units.files_written(), (std::vector<std::string>{"OUTPUT", "fort.17"}));
}

}  // namespace
}  // namespace helixor

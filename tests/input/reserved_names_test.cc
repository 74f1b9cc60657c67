// The table of reserved names drives READX's dispatch, HELP's page of
// reserved names and the command screen: a name in the table is taken by the
// commander and listed by HELP, and neither knows a name the table does not.
#include "input/reserved_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iomanip>
#include <set>
#include <sstream>
#include <string>

#include "input_fixture.h"

namespace helixor {
namespace {

using testing_input::run_input;

// One group whose name is under test, holding one integer.
struct NamedGroup {
  std::int32_t X = 0;
  Schema schema;
  explicit NamedGroup(std::string_view group) {
    schema.READC(group);
    schema.READV(kTypeInteger, "X", X);
  }
};

testing_input::Run run_named(NamedGroup& g, const std::string& input) {
  // run_input takes the fixture's variables; only the schema matters here.
  testing_input::TestVariables t;
  t.schema = g.schema;
  return run_input(t, input);
}

// The names HELP lists on its page of reserved names: the words after the
// heading and those of the lines indented under them.
std::set<std::string> help_names(const std::string& output) {
  static const std::string kHeading = "RESERVED NAMES: ";
  std::set<std::string> names;
  std::istringstream lines(output);
  std::string line;
  std::size_t indent = std::string::npos;
  while (std::getline(lines, line)) {
    std::size_t at = line.find(kHeading);
    if (at != std::string::npos) {
      indent = at + kHeading.size();
    } else if (indent == std::string::npos || line.size() <= indent ||
               line.find_first_not_of(' ') != indent) {
      indent = std::string::npos;
      continue;
    }
    std::istringstream words(line.substr(indent));
    std::string word;
    while (words >> word) names.insert(word);
  }
  return names;
}

TEST(ReservedNames, EveryNameOfTheTableIsDispatchedAndListedByHelp) {
  testing_input::TestVariables t;
  const auto r = run_input(t, "HELP\nEOF\n");
  const std::set<std::string> listed = help_names(r.output);
  std::set<std::string> table;
  for (const ReservedName& entry : kReservedNames) table.insert(std::string(entry.name));
  EXPECT_EQ(listed, table);

  for (const ReservedName& entry : kReservedNames) {
    SCOPED_TRACE(std::string(entry.name));
    Name16 name;
    name.set(entry.name);
    const ReservedName* found = find_reserved(name);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->what, entry.what);
    // A group of a reserved name is hidden by it: its variable is never read.
    NamedGroup g(entry.name);
    run_named(g, std::string(entry.name).append("\nX= 5\nRUN\n"));
    EXPECT_EQ(g.X, 0);
  }
  // SAVE wrote the inputs beside the fixture's files.
  EXPECT_TRUE(std::filesystem::remove(::testing::TempDir() + "INPUT.SAVED"));
}

TEST(ReservedNames, NamesOutsideTheTableReachTheGroups) {
  for (const char* group : {"ENDS", "RU", "HELPS", "DUMPX", "EO"}) {
    SCOPED_TRACE(group);
    Name16 name;
    name.set(group);
    EXPECT_EQ(find_reserved(name), nullptr);
    NamedGroup g(group);
    const auto r = run_named(g, std::string(group).append("\nX= 5\nRUN\n"));
    EXPECT_EQ(g.X, 5);
    EXPECT_EQ(r.NERR, 0);
  }
}

TEST(ReservedNames, CommandScreenListsTheCommandsOfTheTableInOrder) {
  std::vector<std::string> expected;
  for (const ReservedName& entry : kReservedNames) {
    if (!entry.command.empty()) {
      std::ostringstream line;
      line << ' ' << std::left << std::setw(8) << entry.name << "- " << entry.command;
      expected.push_back(line.str());
    }
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(command_screen_lines(), expected);
  EXPECT_EQ(command_screen_lines().front(),
            " DUMP    - List names and values throughout ALL groups.");
}

}  // namespace
}  // namespace helixor

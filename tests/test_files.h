// What the tests read back: a whole file, and the few shapes of the
// reference files (tests/data/examples/*/reference.json) that they check
// against: an array of strings, a string and a number, each found by its
// key. The reference files hold no escaped characters, so no JSON library
// is needed to read them as the tests do.
#ifndef HELIXOR_TESTS_TEST_FILES_H_
#define HELIXOR_TESTS_TEST_FILES_H_

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace helixor::testing {

// The bytes of the file as they stand (empty when it cannot be read).
inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary files a writer left in dir (name.part.XXXXXX): none is
// left by a write that completed or failed.
inline std::vector<std::string> temporary_files(const std::filesystem::path& dir) {
  std::vector<std::string> left;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".part") != std::string::npos) left.push_back(name);
  }
  return left;
}

// The strings of the first array under key ("key": ["...", ...]).
inline std::vector<std::string> json_strings(const std::string& json, const std::string& key) {
  std::vector<std::string> result;
  std::size_t at = json.find("\"" + key + "\"");
  if (at == std::string::npos) return result;
  at = json.find('[', at);
  const std::size_t end = json.find(']', at);
  for (;;) {
    const std::size_t open = json.find('"', at);
    if (open == std::string::npos || open > end) break;
    const std::size_t close = json.find('"', open + 1);
    result.push_back(json.substr(open + 1, close - open - 1));
    at = close + 1;
  }
  return result;
}

// The string under key ("" when the key is missing).
inline std::string json_string(const std::string& json, const std::string& key) {
  const std::size_t at = json.find("\"" + key + "\"");
  if (at == std::string::npos) return "";
  const std::size_t open = json.find('"', json.find(':', at));
  const std::size_t close = json.find('"', open + 1);
  return json.substr(open + 1, close - open - 1);
}

// The number under key (NaN when the key is missing).
inline double json_number(const std::string& json, const std::string& key) {
  const std::size_t at = json.find("\"" + key + "\"");
  if (at == std::string::npos) return NAN;
  return std::strtod(json.c_str() + json.find(':', at) + 1, nullptr);
}

}  // namespace helixor::testing

#endif  // HELIXOR_TESTS_TEST_FILES_H_

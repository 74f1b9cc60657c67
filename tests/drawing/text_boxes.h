// The text lines of a PDF's text layer with their boxes, as pdftotext
// -bbox-layout reads them, and the pairs of lines whose boxes overlap.
#ifndef HELIXOR_TESTS_DRAWING_TEXT_BOXES_H_
#define HELIXOR_TESTS_DRAWING_TEXT_BOXES_H_

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "blade_fixture.h"

namespace helixor::testing_fixture {

struct TextLine {
  int page = 0;
  double x_min = 0.0, y_min = 0.0, x_max = 0.0, y_max = 0.0;  // points
  std::string text;
};

inline std::vector<TextLine> text_lines(const std::filesystem::path& pdf) {
  const std::string xml = run_output("pdftotext -bbox-layout '" + pdf.string() + "' -");
  std::vector<TextLine> lines;
  int page = 0;
  const std::regex tag(
      R"re(<page |<line xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([\s\S]*?)</line>)re");
  const std::regex word(R"re(>([^<]*)</word>)re");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), tag); it != std::sregex_iterator();
       ++it) {
    const std::smatch& m = *it;
    if (!m[1].matched) {
      ++page;
      continue;
    }
    TextLine line{page, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), ""};
    const std::string body = m[5];
    for (auto w = std::sregex_iterator(body.begin(), body.end(), word); w != std::sregex_iterator();
         ++w) {
      if (!line.text.empty()) line.text += ' ';
      line.text += (*w)[1].str();
    }
    lines.push_back(line);
  }
  return lines;
}

// "page n: [a] x [b]" for every two lines of a page whose boxes overlap by
// more than a trace (a third of a point each way).
inline std::vector<std::string> overlapping_lines(const std::filesystem::path& pdf) {
  const std::vector<TextLine> lines = text_lines(pdf);
  std::vector<std::string> found;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    for (std::size_t j = i + 1; j < lines.size() && lines[j].page == lines[i].page; ++j) {
      const TextLine& a = lines[i];
      const TextLine& b = lines[j];
      const double x = std::min(a.x_max, b.x_max) - std::max(a.x_min, b.x_min);
      const double y = std::min(a.y_max, b.y_max) - std::max(a.y_min, b.y_min);
      if (x > 0.3 && y > 0.3) {
        std::string pair = "page ";
        pair += std::to_string(a.page);
        pair += ": [";
        pair += a.text;
        pair += "] x [";
        pair += b.text;
        pair += ']';
        found.push_back(pair);
      }
    }
  }
  return found;
}

}  // namespace helixor::testing_fixture

#endif  // HELIXOR_TESTS_DRAWING_TEXT_BOXES_H_

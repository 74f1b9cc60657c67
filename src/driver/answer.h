// The answer of a run that reports a design, in a few lines at its end: the
// propeller to carve, its design point, its static figures, the top speed
// and the best climb, how many notes and warnings came with it and the
// files written. OUTPUT, the console and RESULT.JSON (its `summary`) all
// take it from one set of facts.
#ifndef HELIXOR_DRIVER_ANSWER_H_
#define HELIXOR_DRIVER_ANSWER_H_

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "model/design_notes.h"
#include "model/model.h"
#include "model/performance_table.h"
#include "model/printed_design.h"

namespace helixor {

struct AnswerFacts {
  bool optimised = false;
  PrintedDesign design;  // the final design as printed
  // The full-throttle performance the files keep (none with NOPERF).
  std::optional<PerformanceReport> performance;
  double drag_area = 0.0;     // ADRAG of input, sq ft
  bool weight_given = false;  // WEIGHT > 0: the table has rates of climb
  // The drag area calibrated from VELREF, when the full-throttle figures
  // use it.
  std::optional<double> calibrated_drag_area;
  int notes = 0;
  int warnings = 0;
  std::vector<std::string> files;  // the files written, in order
};

// The facts of the design the model reported last, with the notes written
// after it and the files of the run so far.
AnswerFacts answer_facts(const Model& model, const PrintedDesign& design, bool optimised,
                         const std::vector<DesignNote>& notes, std::vector<std::string> files);

// The block's lines, each with its leading blank; the first and the last
// are empty.
std::vector<std::string> answer_lines(const AnswerFacts& facts);

// The same as RESULT.JSON's `summary`.
nlohmann::ordered_json answer_json(const AnswerFacts& facts);

}  // namespace helixor

#endif  // HELIXOR_DRIVER_ANSWER_H_

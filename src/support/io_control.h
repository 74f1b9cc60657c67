// The program's unit numbers and print switches, shared by the run, the
// input commander (which reads them and sets NPRINT) and the model's reports.
#ifndef HELIXOR_SUPPORT_IO_CONTROL_H_
#define HELIXOR_SUPPORT_IO_CONTROL_H_

#include <cstdint>

namespace helixor {

// What a model evaluation prints.
enum class PrintFlag : std::int32_t {
  kSilent = 0,   // nothing
  kInitial = 1,  // the initial design, on the console
  kFinal = 2,    // the final design, on OUTPUT and the console
};

// The flag of a print level given as a number (an optimiser's print flag):
// 0 or below silent, 1 the initial design, 2 or above the final design.
constexpr PrintFlag print_flag_of(int level) {
  if (level <= 0) return PrintFlag::kSilent;
  return level == 1 ? PrintFlag::kInitial : PrintFlag::kFinal;
}

struct IoControl {
  std::int32_t IOUT = 2;                  // unit of the OUTPUT file
  std::int32_t ICON = 6;                  // unit of the console
  PrintFlag PRFLAG = PrintFlag::kSilent;  // what the next evaluation prints
  std::int32_t NPRINT = 0;  // evaluation number printed as final (input commander control)
  std::int32_t IIN = 1;     // unit of the INPUT file
};

}  // namespace helixor

#endif  // HELIXOR_SUPPORT_IO_CONTROL_H_

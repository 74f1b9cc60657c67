// The program's unit numbers and print switches, shared by the run, the
// input commander (which reads them and sets NPRINT) and the model's reports.
#ifndef HELIXOR_SUPPORT_IO_CONTROL_H_
#define HELIXOR_SUPPORT_IO_CONTROL_H_

#include <cstdint>

namespace helixor {

struct IoControl {
  std::int32_t IOUT = 2;    // unit of the OUTPUT file
  std::int32_t ICON = 6;    // unit of the console
  std::int32_t PRFLAG = 0;  // 0 silent, 1 initial-design printing, 2 final printing
  std::int32_t NPRINT = 0;  // evaluation number printed as final (input commander control)
  std::int32_t IIN = 1;     // unit of the INPUT file
};

}  // namespace helixor

#endif  // HELIXOR_SUPPORT_IO_CONTROL_H_

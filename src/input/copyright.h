// The title banner that opens the design report on OUTPUT and the console,
// and the title page of the definitions file.
#ifndef HELIXOR_INPUT_COPYRIGHT_H_
#define HELIXOR_INPUT_COPYRIGHT_H_

#include <string_view>

#include "support/units.h"

namespace helixor {

// Writes on unit: an empty line, title indented by 13 blanks, the maker's
// notice lines and two empty lines. The title is written as given (a padded
// title keeps its trailing blanks).
void COPYRT(Units& units, int unit, std::string_view title);

}  // namespace helixor

#endif  // HELIXOR_INPUT_COPYRIGHT_H_

// The program's version, set by the build from the project's version.
#ifndef HELIXOR_DRIVER_VERSION_H_
#define HELIXOR_DRIVER_VERSION_H_

#include <string_view>

#ifndef HELIXOR_VERSION
#define HELIXOR_VERSION "unknown"
#endif

namespace helixor {

inline constexpr std::string_view kProgramVersion = HELIXOR_VERSION;

}  // namespace helixor

#endif  // HELIXOR_DRIVER_VERSION_H_

/*
 * Exposes the version string that the build must supply, or compilation stops.
 */
#include "platform/app/version.hpp"

#ifndef KELVORIN_VERSION
#error "the build defines KELVORIN_VERSION"
#endif

namespace kelvorin::platform::app {

std::string_view ProgramVersion() {
  return KELVORIN_VERSION;
}

}  // namespace kelvorin::platform::app

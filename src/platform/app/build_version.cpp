/*
 * Joins version and revision into one static string, so the returned view stays valid after the
 * call.
 */
#include "platform/app/build_version.hpp"

#include <string>

#include "build_revision.hpp"
#include "platform/app/version.hpp"

namespace kelvorin::platform::app {

std::string_view BuildVersion() {
  static const std::string text = std::string(ProgramVersion()) + " (" + KELVORIN_REVISION + ")";
  return text;
}

}  // namespace kelvorin::platform::app

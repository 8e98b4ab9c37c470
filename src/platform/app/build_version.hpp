#pragma once

#include <string_view>

namespace kelvorin::platform::app {

/// The program's version and the source revision it was built from ("1.0.0 (3f9c2a1b7d0e)"). Two builds
/// with the same text play a recorded run the same way; a replay names the build that recorded it.
std::string_view BuildVersion();

}  // namespace kelvorin::platform::app

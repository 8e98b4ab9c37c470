#pragma once

#include <string_view>

namespace kelvorin::platform::app {

/// The program's version, as the build states it ("1.0.0").
std::string_view ProgramVersion();

}  // namespace kelvorin::platform::app

#pragma once

#include <cstdint>
#include <functional>

#include "platform/app/application.hpp"

namespace kelvorin::platform::app {

/// The log file of a run, in the save folder, and the size past which it is moved aside to "<name>.1".
inline constexpr const char* LogFileName = "kelvorin.log";
inline constexpr uintmax_t LogFileLimit = 1024 * 1024;

/// The whole command line: parses it (a bad one prints one line naming the flag and returns 2), prints the
/// usage for --help and the version for --version, runs `prefs ...` on the store in the save folder, or makes
/// the application, lets `installGame` add the game to it and runs it. Returns the process's exit code. The
/// game's flags must be registered (Options::RegisterFlag) before. A run logs to LogFileName in the save
/// folder at --log-level (info by default); the terminal shows only alerts unless --verbose.
int RunProgram(int argc, char** argv, const std::function<void(Application&)>& installGame);

}  // namespace kelvorin::platform::app

#pragma once

#include <functional>

#include "platform/app/application.hpp"

namespace kelvorin::platform::app {

/// The whole command line: parses it (a bad one prints one line naming the flag and returns 2), prints the
/// usage for --help, runs `prefs ...` on the store in the save folder, or makes the application, lets
/// `installGame` add the game to it and runs it. Returns the process's exit code. The game's flags must be
/// registered (Options::RegisterFlag) before.
int RunProgram(int argc, char** argv, const std::function<void(Application&)>& installGame);

}  // namespace kelvorin::platform::app

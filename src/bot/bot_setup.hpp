#pragma once

#include "platform/app/application.hpp"

/// The autoplayer's place in the program: its flags and its hook into the frame.
namespace kelvorin::bot {

/// Registers --bot, --bot-videos and --runs N. Call before the command line is parsed.
void RegisterBotFlags();

/// With --bot, makes the autoplayer at start-up and runs it once a frame just before the frame's input phase;
/// its run reports go to standard output, and after --runs N reports it ends the run.
void InstallBot(platform::app::Application& application);

}  // namespace kelvorin::bot

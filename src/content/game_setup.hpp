#pragma once

#include "platform/app/application.hpp"

/// The game's entry into the application: its flags, stages, templates and start-up.
namespace kelvorin::content {

/// The game's own command-line flags (Options::RegisterFlag). Called before the command line is parsed.
void RegisterGameFlags();

/// Registers the game's stages and state providers with `application`, and at start-up loads the saved
/// record (a first start stores the start record) and opens the loading stage.
void InstallGame(platform::app::Application& application);

/// The first stage of the game.
inline constexpr const char* LoadingStage = "Loading";

}  // namespace kelvorin::content

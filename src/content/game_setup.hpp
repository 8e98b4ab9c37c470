#pragma once

#include <functional>

#include "platform/app/application.hpp"

/// The game's entry into the application: its flags, stages, templates and start-up.
namespace kelvorin::content {

/// What answers the game's calls to the phone's SDKs in this build (on the desktop
/// standins::InstallServices). Called once while the game installs itself, it registers its own start-up
/// step with the application, which then runs after the configuration values are in place and before
/// the first stage loads.
using ServicesBackEnd = std::function<void(platform::app::Application&)>;

/// Registers the game's stages and state providers with `application`, and at start-up hands the
/// configuration table to the game, brings up `services`, loads the saved record (a first start stores
/// the start record) and opens the loading stage.
void InstallGame(platform::app::Application& application, const ServicesBackEnd& services);

/// The first stage of the game.
inline constexpr const char* LoadingStage = "Loading";

}  // namespace kelvorin::content

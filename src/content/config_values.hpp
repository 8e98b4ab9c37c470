#pragma once

#include "services/config_values.hpp"

namespace kelvorin::content {

/// The game's configuration table: placeholders of the forms the ad networks, analytics, statistics
/// library, game services and store use. A release build replaces them here and nowhere else.
services::ConfigValues ConfigValueTable();

/// Hands the table to the game (services::ConfigValues::Set). Called at start-up.
void InstallConfigValues();

}  // namespace kelvorin::content

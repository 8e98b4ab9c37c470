#pragma once

#include "platform/app/application.hpp"

/// The desktop answers to the phone's SDKs in a run of the game: the flags that shape them, the stand-ins
/// themselves with their screens, and what the game's services register with them.
namespace kelvorin::standins {

/// Registers --ads MODE, --notch PX, --events FILE, --offline and --host-activity-frame N. A bad value
/// stops the program at parse time with a message naming the flag. Call before the command line is parsed.
void RegisterServiceFlags();

/// The game's services back end on the desktop (content::InstallGame calls it): at start-up, once the
/// configuration values are in place and before the first stage loads, installs the desktop stand-ins as
/// the run's flags say (the ads mode defaults to watch in a window, instant headless), their screens over
/// the game, the leaderboard screen's rows (best survival score, highest level), and the "ads" state
/// provider (the ad manager's six flags, the banner, the overlay on screen).
void InstallServices(platform::app::Application& application);

}  // namespace kelvorin::standins

#pragma once

#include "platform/app/application.hpp"
#include "platform/core/node.hpp"

/// The outside services of a desktop run: the flags that shape the stand-ins of the phone's SDKs, the
/// stand-ins themselves with their screens, and the service nodes of the first stage.
namespace kelvorin::content {

/// Registers --ads MODE, --notch PX, --events FILE, --offline and --host-activity-frame N. A bad value
/// stops the program at parse time with a message naming the flag. Call before the command line is parsed.
void RegisterServiceFlags();

/// At start-up (before the first stage loads): hands the configuration table to the game, installs the
/// desktop stand-ins as the run's flags say (the ads mode defaults to watch in a window, instant headless),
/// their screens over the game, the leaderboard screen's rows (best survival score, highest level), and
/// the "ads" state provider (the ad manager's six flags, the banner, the overlay on screen).
void InstallServices(platform::app::Application& application);

/// The service nodes of the first stage, at the top level: AndroidHelper, AdsManager,
/// GooglePlayServiceManager, QVRandel and UmengManager (the first three keep themselves across stages;
/// QVRandel's node is kept too, as the statistics library is started once per run).
void BuildServiceNodes();

/// The root's service controllers: "AdsController" and "AnalyticsController" as children of `root` (the
/// application root, whose creation step finds them).
void BuildRootServiceControllers(platform::core::Node* root);

}  // namespace kelvorin::content

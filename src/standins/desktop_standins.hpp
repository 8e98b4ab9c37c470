#pragma once

#include <memory>
#include <string>

#include "standins/standin_ad_sdk.hpp"
#include "standins/standin_call_recorder.hpp"
#include "standins/standin_game_services.hpp"
#include "standins/standin_host_activity.hpp"
#include "standins/standin_options.hpp"
#include "standins/standin_registry.hpp"

namespace kelvorin::standins {

/// The stand-ins of a desktop run, as installed.
struct DesktopStandIns {
  /// Owned by the bridge (its back end); valid until the next SetBackend or Reset.
  StandInRegistry* Registry = nullptr;
  std::shared_ptr<AdSdkStandIn> Ads;
  std::shared_ptr<CallRecorderStandIn> Statistics;
  std::shared_ptr<HostActivityStandIn> HostActivity;
  std::shared_ptr<GameServicesStandIn> GameServices;
};

/// The class name of the maker's statistics library.
inline constexpr std::string_view StatisticsClassName = "com.qvrandel.qvstatisticslib.LaunchActivity";

/// Makes the registry with the ad SDK, the statistics library, the host activity (named `hostActivityClass`)
/// and the game services, installs it as the bridge's back end and the game services provider, and opens
/// the event log when the options name a file (false when it cannot be opened, the rest installed anyway).
/// `windowed` picks the default ads mode.
bool InstallDesktopStandIns(const StandInOptions& options, bool windowed, std::string hostActivityClass);
/// The stand-ins installed last, or nullptr. Main thread.
const DesktopStandIns* CurrentDesktopStandIns();
/// Forgets them (with Bridge::Reset, for tests).
void ForgetDesktopStandIns();

}  // namespace kelvorin::standins

/*
 * Builds the desktop replacements for the phone's services and puts them behind the bridge. Three
 * of them are registered under their class names in a registry that becomes the bridge's back end,
 * while the game services are set as a separate provider. The installed set is kept in Current(),
 * which the lookup reads and the forget call clears.
 */
#include "standins/desktop_standins.hpp"

#include <optional>

#include "platform/bridge/bridge.hpp"
#include "platform/bridge/event_log.hpp"

namespace kelvorin::standins {
namespace {

std::optional<DesktopStandIns>& Current() {
  static std::optional<DesktopStandIns> current;
  return current;
}

}  // namespace

bool InstallDesktopStandIns(const StandInOptions& options, bool windowed, std::string hostActivityClass) {
  using K = ValueKind;
  DesktopStandIns s;
  auto registry = std::make_unique<StandInRegistry>();
  // The raw pointer is taken now because ownership of the registry moves to the bridge below.
  s.Registry = registry.get();

  s.Ads = std::make_shared<AdSdkStandIn>(options.ResolvedAds(windowed), options.NotchHeight);
  registry->Register(std::string(AdSdkStandIn::ClassName), s.Ads);

  s.Statistics = std::make_shared<CallRecorderStandIn>(
      std::string(StatisticsClassName), "statistics",
      std::vector<CallRecorderStandIn::Method>{
          {"init", {K::String, K::Bool}}, {"updateLevel", {K::Int}}, {"updateLuckWheel", {}}});
  registry->Register(std::string(StatisticsClassName), s.Statistics);

  // The class name is needed twice, so it is moved only in the Register call that follows.
  s.HostActivity = std::make_shared<HostActivityStandIn>(hostActivityClass, options.HostActivityFromFrame);
  registry->Register(std::move(hostActivityClass), s.HostActivity);

  s.GameServices = std::make_shared<GameServicesStandIn>(options.Offline);
  platform::bridge::GameServices::SetProvider(s.GameServices);

  platform::bridge::Bridge::SetBackend(std::move(registry));
  Current() = std::move(s);

  if (options.EventsFile.empty()) {
    platform::bridge::EventLog::Close();
    return true;
  }
  return platform::bridge::EventLog::Open(options.EventsFile);
}

const DesktopStandIns* CurrentDesktopStandIns() {
  auto& c = Current();
  // Registry may dangle once the bridge has another back end, so it is only compared, not
  // dereferenced; a mismatch means this set is no longer in use.
  if (!c || platform::bridge::Bridge::CurrentBackend() != c->Registry) return nullptr;
  return &*c;
}

// Leaves the bridge's back end in place; Bridge::Reset has to remove that.
void ForgetDesktopStandIns() {
  Current().reset();
  platform::bridge::GameServices::SetProvider(nullptr);
}

}  // namespace kelvorin::standins

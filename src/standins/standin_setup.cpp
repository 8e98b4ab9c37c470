#include "standins/standin_setup.hpp"

#include <string>

#include "platform/app/json.hpp"
#include "platform/app/state_providers.hpp"
#include "platform/bridge/event_log.hpp"
#include "platform/log/log.hpp"
#include "record/preference.hpp"
#include "services/ads_manager.hpp"
#include "services/config_values.hpp"
#include "services/umeng_manager.hpp"
#include "standins/desktop_standins.hpp"
#include "standins/standin_screens.hpp"

namespace kelvorin::standins {

namespace papp = platform::app;

namespace {

// One row of the flag table. valueName is only the word shown for the value; whether a flag takes
// one is decided by StandInFlagTakesValue.
struct Flag {
  const char* name;
  const char* valueName;
  const char* help;
  papp::FlagUse use;
};

constexpr Flag kFlags[] = {
    {"--ads", "MODE",
     "simulated rewarded videos: watch (window default), instant (headless default), skip, error, none",
     papp::FlagUse::Play},
    {"--notch", "PX", "the screen cut-out height the device reports (default 0)", papp::FlagUse::Play},
    {"--events", "FILE",
     "append analytics events, statistics calls and opened addresses to FILE as JSON lines",
     papp::FlagUse::Output},
    {"--offline", "", "game services sign-in fails", papp::FlagUse::Play},
    {"--host-activity-frame", "N", "the host activity appears from frame N on (default 0)",
     papp::FlagUse::Play},
};

StandInOptions OptionsFrom(const papp::Options& options) {
  StandInOptions out;
  std::string error;
  for (const auto& [name, value] : options.GameFlags)
    if (IsStandInFlag(name)) ApplyStandInFlag(name, value, out, error);  // checked at parse time
  return out;
}

std::vector<LeaderboardRow> LeaderboardRows() {
  const record::DataGame& data = record::Preference::Instance().DataGame;
  // CurrentLevel is one below the level number shown, so 19 is listed as 20. It is widened to 64
  // bits before adding 1, which keeps the largest 32-bit value from overflowing.
  return {{"Survival high score", std::to_string(data.HighScore)},
          {"Highest level", std::to_string((int64_t)data.CurrentLevel + 1)}};
}

void RegisterAdsState() {
  papp::StateProviders::Register("ads", [] {
    papp::Json j = papp::Json::MakeObject();
    const services::AdsManager* ads = services::AdsManager::Ins.Get();
    j.Set("AdmobVideoLoaded", ads && ads->AdmobVideoLoaded);
    j.Set("FaceBookVideoLoaded", ads && ads->FaceBookVideoLoaded);
    j.Set("IronVideoLoaded", ads && ads->IronVideoLoaded);
    j.Set("AdmobInterstitialLoaded", ads && ads->AdmobInterstitialLoaded);
    j.Set("FacebookInterstitialLoaded", ads && ads->FacebookInterstitialLoaded);
    j.Set("IronInterstitialLoaded", ads && ads->IronInterstitialLoaded);
    const DesktopStandIns* s = CurrentDesktopStandIns();
    j.Set("banner", s && s->Ads->BannerVisible());
    const char* overlay = "none";
    if (s && s->Ads->Showing() == AdSdkStandIn::Overlay::RewardedVideo) overlay = "rewarded";
    if (s && s->Ads->Showing() == AdSdkStandIn::Overlay::Interstitial) overlay = "interstitial";
    j.Set("overlay", overlay);
    return j;
  });
}

}  // namespace

void RegisterServiceFlags() {
  for (const Flag& f : kFlags) {
    std::string name = f.name;
    bool takesValue = StandInFlagTakesValue(name);
    // The check returns an empty string for a good value and the error text for a bad one. It
    // holds its own copy of the name, because it is called after this loop has ended.
    papp::Options::RegisterFlag(
        name, takesValue,
        [name](std::string_view value) {
          StandInOptions scratch;
          std::string error;
          if (ApplyStandInFlag(name, value, scratch, error)) return std::string();
          // The parser names the flag itself.
          std::string prefix = name + ": ";
          // Cuts the flag's name off the front, so "--notch: bad" becomes "bad" and the name is
          // not printed twice.
          return error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error;
        },
        f.help, f.valueName, f.use);
  }
}

void InstallServices(papp::Application& application) {
  application.OnStart([&application] {
    const papp::Options& options = application.GetOptions();
    bool windowed = options.PlaysWindowed();
    // Events asked for and not written are a failed run: one line (naming the file), then exit code 1.
    platform::bridge::EventLog::SetFailureHandler([&application](const std::string& message) {
      platform::log::Alert(message);
      application.Quit(1);
    });
    if (!InstallDesktopStandIns(OptionsFrom(options), windowed,
                                services::ConfigValues::Get().HostActivityClass))
      application.Quit(1);
    if (const DesktopStandIns* s = CurrentDesktopStandIns()) {
      s->GameServices->SetLeaderboardSource(LeaderboardRows);
      // Lists the two methods the recorder answers for, with the kinds of their arguments.
      auto umeng = std::make_shared<CallRecorderStandIn>(
          services::UmengManager::AgentClass, "umeng",
          std::vector<CallRecorderStandIn::Method>{
              {"init", {platform::bridge::ValueKind::String, platform::bridge::ValueKind::String}, true},
              {"setLogEnabled", {platform::bridge::ValueKind::Bool}, true}});
      s->Registry->Register(services::UmengManager::AgentClass, umeng);
    }
    StandInScreens::Create();
    RegisterAdsState();
  });
}

}  // namespace kelvorin::standins

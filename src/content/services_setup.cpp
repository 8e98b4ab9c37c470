#include "content/services_setup.hpp"

#include <string>

#include "content/config_values.hpp"
#include "platform/app/json.hpp"
#include "platform/app/standin_screens.hpp"
#include "platform/app/state_providers.hpp"
#include "platform/bridge/desktop_standins.hpp"
#include "platform/core/scene.hpp"
#include "record/preference.hpp"
#include "services/ads_controller.hpp"
#include "services/ads_manager.hpp"
#include "services/analytics_controller.hpp"
#include "services/android_helper.hpp"
#include "services/google_play_service_manager.hpp"
#include "services/qv_randel.hpp"
#include "services/umeng_manager.hpp"

namespace kelvorin::content {

namespace bridge = platform::bridge;
namespace core = platform::core;
namespace papp = platform::app;

namespace {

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
    {"--events", "FILE", "append analytics events, statistics calls and opened addresses to FILE as JSON lines",
     papp::FlagUse::Output},
    {"--offline", "", "game services sign-in fails", papp::FlagUse::Play},
    {"--host-activity-frame", "N", "the host activity appears from frame N on (default 0)",
     papp::FlagUse::Play},
};

bridge::StandInOptions OptionsFrom(const papp::Options& options) {
  bridge::StandInOptions out;
  std::string error;
  for (const auto& [name, value] : options.GameFlags)
    if (bridge::IsStandInFlag(name))
      bridge::ApplyStandInFlag(name, value, out, error);  // checked at parse time
  return out;
}

std::vector<bridge::LeaderboardRow> LeaderboardRows() {
  const record::DataGame& data = record::Preference::Instance().DataGame;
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
    const bridge::DesktopStandIns* s = bridge::CurrentDesktopStandIns();
    j.Set("banner", s && s->Ads->BannerVisible());
    const char* overlay = "none";
    if (s && s->Ads->Showing() == bridge::AdSdkStandIn::Overlay::RewardedVideo) overlay = "rewarded";
    if (s && s->Ads->Showing() == bridge::AdSdkStandIn::Overlay::Interstitial) overlay = "interstitial";
    j.Set("overlay", overlay);
    return j;
  });
}

}  // namespace

void RegisterServiceFlags() {
  for (const Flag& f : kFlags) {
    std::string name = f.name;
    bool takesValue = bridge::StandInFlagTakesValue(name);
    papp::Options::RegisterFlag(
        name, takesValue,
        [name](std::string_view value) {
          bridge::StandInOptions scratch;
          std::string error;
          if (bridge::ApplyStandInFlag(name, value, scratch, error)) return std::string();
          // The parser names the flag itself.
          std::string prefix = name + ": ";
          return error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error;
        },
        f.help, f.valueName, f.use);
  }
}

void InstallServices(papp::Application& application) {
  application.OnStart([&application] {
    InstallConfigValues();
    const papp::Options& options = application.GetOptions();
    bool windowed = options.PlaysWindowed();
    bridge::InstallDesktopStandIns(OptionsFrom(options), windowed,
                                   services::ConfigValues::Get().HostActivityClass);
    if (const bridge::DesktopStandIns* s = bridge::CurrentDesktopStandIns()) {
      s->GameServices->SetLeaderboardSource(LeaderboardRows);
      auto umeng = std::make_shared<bridge::CallRecorderStandIn>(
          services::UmengManager::AgentClass, "umeng",
          std::vector<bridge::CallRecorderStandIn::Method>{
              {"init", {bridge::ValueKind::String, bridge::ValueKind::String}, true},
              {"setLogEnabled", {bridge::ValueKind::Bool}, true}});
      s->Registry->Register(services::UmengManager::AgentClass, umeng);
    }
    papp::StandInScreens::Create();
    RegisterAdsState();
  });
}

void BuildServiceNodes() {
  core::CreateNode("AndroidHelper")->AddComponent<services::AndroidHelper>();
  core::CreateNode("AdsManager")->AddComponent<services::AdsManager>();
  core::CreateNode("GooglePlayServiceManager")->AddComponent<services::GooglePlayServiceManager>();
  core::Node* statistics = core::CreateNode("QVRandel");
  statistics->AddComponent<services::QVRandel>();
  core::Scene::Instance().MarkPersistent(statistics);
  core::CreateNode("UmengManager")->AddComponent<services::UmengManager>();
}

void BuildRootServiceControllers(core::Node* root) {
  core::CreateNode("AdsController", root)->AddComponent<services::AdsController>();
  core::CreateNode("AnalyticsController", root)->AddComponent<services::AnalyticsController>();
}

}  // namespace kelvorin::content

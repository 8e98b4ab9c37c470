#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bridge/bridge.hpp"
#include "platform/bridge/event_log.hpp"
#include "platform/core/component.hpp"
#include "platform/core/frame.hpp"
#include "platform/core/scene.hpp"
#include "platform/log/log.hpp"
#include "platform/time/game_time.hpp"
#include "services/ads_manager.hpp"
#include "services/config_values.hpp"
#include "services/reward_ad_call_back.hpp"
#include "standins/desktop_standins.hpp"

namespace kelvorin::services::testing {

namespace bridge = platform::bridge;
namespace core = platform::core;
namespace log = platform::log;

// No two fields share a value, so an id seen in a recorded call points to one field and a mix-up
// between networks or formats shows.
inline ConfigValues TestConfig() {
  ConfigValues v;
  v.IronSourceAppKey = "89abcdef";
  v.AdmobRewardedUnitId = "ca-app-pub-1111111111111111/2222222221";
  v.AdmobInterstitialUnitId = "ca-app-pub-1111111111111111/2222222222";
  v.AdmobBannerUnitId = "ca-app-pub-1111111111111111/2222222223";
  v.FacebookRewardedPlacementId = "3333333333333333_4444444444444441";
  v.FacebookInterstitialPlacementId = "3333333333333333_4444444444444442";
  v.FacebookBannerPlacementId = "3333333333333333_4444444444444443";
  v.UmengAppKey = "aaaaaaaaaaaaaaaaaaaaaaaa";
  v.StatisticsAppKey = "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";
  v.LeaderboardSurvivalHighScore = "CgkItestboardEAIQAQ";
  v.LeaderboardChallengeHighLevel = "CgkItestboardEAIQAg";
  v.StoreAddressPrefix = "https://store.test/details?id=";
  v.HostActivityClass = "com.test.HostActivity";
  return v;
}

/// A requester of rewarded videos, the way the game's dialogs are: the callback passes the outcome to the
/// success step, which rewards only "true".
class VideoRequester : public core::Component {
 public:
  int Rewards = 0;
  int NotFinished = 0;
  bool AnsweredOffMainThread = false;

  class Callback final : public RewardAdCallBack {
   public:
    // The callback keeps a plain pointer to the requester and writes through it without a check,
    // so the requester has to live until the answer has come.
    explicit Callback(VideoRequester& r) : _r(&r) { SetOwner(r); }
    void rewardAdShowComplete(const std::string& Finish) override {
      // The |= makes the flag stick: one answer off the main thread keeps it true, whatever thread
      // later answers use.
      _r->AnsweredOffMainThread |= !bridge::Bridge::IsMainThread();
      _r->OnRewardSuccess(Finish);
    }
    void rewardAdShowError(const std::string& Error) override {
      _r->AnsweredOffMainThread |= !bridge::Bridge::IsMainThread();
      AdsManager::ShowHint(std::nullopt);
      log::Error("**********no  ads***********" + Error);
    }

   private:
    VideoRequester* _r;
  };

  void Request() { AdsManager::Ins->ShowRewardAd(std::make_shared<Callback>(*this)); }
  void OnRewardSuccess(const std::string& finish) {
    // Only the exact text "true" earns a reward. "True", "false" or an empty string counts as not
    // finished and logs an error.
    if (finish == "true")
      ++Rewards;
    else {
      ++NotFinished;
      log::Error("未成功播放完视频");
    }
  }
};

/// Stand-ins, configuration, a captured log and the hint display, fresh for each test.
class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::Scene::Instance().Clear();
    platform::time::Time::Reset();
    bridge::Bridge::Reset();
    bridge::Bridge::InstallFrameHook();  // queued answers reach the game even before a back end is set
    standins::ForgetDesktopStandIns();
    log::ResetOnce();
    ConfigValues::Set(TestConfig());
    // The previous sink is kept for TearDown to restore. This lambda and the one below capture the
    // fixture, so neither may stay installed after it is gone.
    previousSink = log::SetSink([this](log::Level, std::string_view text) { logged.emplace_back(text); });
    AdsManager::HintDisplay = [this](std::optional<std::string_view> text) {
      // A hint without text is stored as "<default>", which keeps it apart from a hint whose text
      // is empty.
      hints.emplace_back(text ? std::string(*text) : std::string("<default>"));
    };
  }
  void TearDown() override {
    AdsManager::HintDisplay = nullptr;
    core::Scene::Instance().Clear();
    bridge::Bridge::Reset();
    standins::ForgetDesktopStandIns();
    bridge::EventLog::Close();
    log::SetSink(previousSink);
  }

  const standins::DesktopStandIns& Install(standins::StandInOptions options = {}) {
    // A test that names no ads mode gets Instant; one that sets a mode keeps it.
    if (!options.Ads) options.Ads = standins::AdsMode::Instant;
    EXPECT_TRUE(standins::InstallDesktopStandIns(options, false, TestConfig().HostActivityClass));
    return *standins::CurrentDesktopStandIns();
  }
  static void Frame() { core::FrameRunner::RunFrame(1.f / 60.f); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Matches whole lines only, each hit adding 1. Use LoggedPart when just a piece of the line is
  // known.
  int Count(std::string_view line) const {
    int n = 0;
    for (auto& l : logged) n += l == line;
    return n;
  }
  bool LoggedPart(std::string_view part) const {
    for (auto& l : logged)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> logged;
  std::vector<std::string> hints;
  log::Sink previousSink;
};

}  // namespace kelvorin::services::testing

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/bridge/bridge.hpp"
#include "platform/bridge/event_log.hpp"
#include "platform/bridge/game_services.hpp"
#include "platform/core/frame.hpp"
#include "platform/core/json_text.hpp"
#include "platform/core/scene.hpp"
#include "platform/log/log.hpp"
#include "platform/time/game_time.hpp"
#include "standins/desktop_standins.hpp"

namespace kelvorin::standins {

using namespace platform::bridge;
using namespace platform;
namespace {

constexpr const char* kHost = "com.test.Host";

/// Records every answer the ad SDK sends, whatever the interface.
class AnyCallback final : public BridgeProxy {
 public:
  AnyCallback() : BridgeProxy("com.test.AnyCallback") {}
  std::vector<std::string> answers;
  // Returns true for any method name, so the same proxy serves rewarded videos and interstitials.
  // A call without arguments is kept with empty brackets, as in interstitialAdShowComplete().
  bool Invoke(std::string_view method, std::span<const Value> args) override {
    answers.push_back(std::string(method) + Describe(args));
    return true;
  }
};

class StandInsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::Scene::Instance().Clear();
    time::Time::Reset();
    Bridge::Reset();
    Bridge::InstallFrameHook();  // answers reach the game in a frame even before any back end is set
    log::ResetOnce();
    previousSink = log::SetSink([](log::Level, std::string_view) {});
  }
  void TearDown() override {
    Bridge::Reset();
    Bridge::InstallFrameHook();  // answers reach the game in a frame even before any back end is set
    ForgetDesktopStandIns();
    // The sink goes back last, so anything logged by the resets above still lands in the silent
    // one.
    log::SetSink(previousSink);
  }
  const DesktopStandIns& Install(AdsMode mode, int notch = 0) {
    StandInOptions o;
    o.Ads = mode;
    o.NotchHeight = notch;
    EXPECT_TRUE(InstallDesktopStandIns(o, false, kHost));
    return *CurrentDesktopStandIns();
  }
  /// The SDK entry object with its context set, as the device helper leaves it.
  BridgeObject ReadySdk() {
    BridgeObject sdk = BridgeObject::New(AdSdkStandIn::ClassName);
    BridgeObject activity = BridgeClass(kHost).GetStatic<BridgeObject>("currentActivity");
    EXPECT_TRUE(sdk.Call("setContext", activity, false));
    return sdk;
  }
  // One step is 1/60 s, so 60 calls make one second of unscaled time.
  static void Frame() { core::FrameRunner::RunFrame(1.f / 60.f); }
  log::Sink previousSink;
};

TEST(StandInOptionsTest, FlagsAcceptGoodValuesAndExplainBadOnes) {
  struct Case {
    const char* flag;
    const char* value;
    bool ok;
    const char* errorPart;
  };
  const Case cases[] = {
      {"--ads", "watch", true, ""},
      {"--ads", "none", true, ""},
      {"--ads", "WATCH", false, "--ads: unknown mode 'WATCH'"},
      {"--ads", "", false, "expected watch, instant, skip, error or none"},
      {"--notch", "0", true, ""},
      {"--notch", "640", true, ""},
      {"--notch", "641", false, "from 0 to 640"},
      {"--notch", "-1", false, "got '-1'"},
      {"--notch", "12px", false, "--notch: expected a cut-out height"},
      {"--notch", "", false, "--notch"},
      {"--host-activity-frame", "30", true, ""},
      {"--host-activity-frame", "x", false, "--host-activity-frame"},
      {"--events", "", false, "--events: expected a file name"},
      {"--offline", "", true, ""},
  };
  for (const Case& c : cases) {
    // Fresh options and an empty error for each row keep one flag's result from leaking into the
    // next.
    StandInOptions o;
    std::string error;
    EXPECT_EQ(ApplyStandInFlag(c.flag, c.value, o, error), c.ok) << c.flag << " " << c.value;
    // An empty errorPart is found in any string, so rows with good values check only the return
    // value.
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.flag << " " << c.value << ": " << error;
  }
  // Flags add up in one options object: setting a later one must leave the earlier ones as they
  // were.
  StandInOptions o;
  std::string error;
  ApplyStandInFlag("--notch", "74", o, error);
  ApplyStandInFlag("--ads", "skip", o, error);
  ApplyStandInFlag("--offline", "", o, error);
  EXPECT_EQ(o.NotchHeight, 74);
  // A mode given by flag wins over the argument of ResolvedAds. Without one the argument decides,
  // as the two default cases below show: true gives Watch and false gives Instant.
  EXPECT_EQ(o.ResolvedAds(true), AdsMode::Skip);
  EXPECT_TRUE(o.Offline);
  EXPECT_EQ(StandInOptions{}.ResolvedAds(true), AdsMode::Watch);
  EXPECT_EQ(StandInOptions{}.ResolvedAds(false), AdsMode::Instant);
}

TEST_F(StandInsTest, TheAdSdkRefusesEverythingBeforeItsContext) {
  const auto& s = Install(AdsMode::Instant);
  BridgeObject sdk = BridgeObject::New(AdSdkStandIn::ClassName);
  EXPECT_FALSE(sdk.Call("initAdMobSdk"));
  EXPECT_FALSE(sdk.Call("setContext", BridgeObject(), false)) << "a null activity";
  // A refused setContext must leave no trace, or later calls would be accepted without an
  // activity.
  EXPECT_FALSE(s.Ads->ContextSet());
  BridgeObject activity = BridgeClass(kHost).GetStatic<BridgeObject>("currentActivity");
  EXPECT_TRUE(sdk.Call("setContext", activity, false));
  EXPECT_TRUE(sdk.Call("initAdMobSdk"));
  EXPECT_FALSE(sdk.Call("initRewardAd", 2, "x")) << "networks are 0, 1 and 6";
  // The network has to be an integer: the text "0" is refused although the number 0 is a known
  // network.
  EXPECT_FALSE(sdk.Call("initRewardAd", "0", "x"));
  EXPECT_FALSE(sdk.Call("showOffer")) << "not a call the SDK has";
}

TEST_F(StandInsTest, TheCutOutReadsZeroUntilMeasured) {
  Install(AdsMode::Instant, 88);
  BridgeObject sdk = ReadySdk();
  // The height of 88 is configured from the start, yet the getter reports 0 until
  // setNotchInScreenResult has run, so callers must measure first and read second.
  EXPECT_EQ(sdk.Call<int>("getNotchInScreenResult"), 0);
  sdk.Call("setNotchInScreenResult");
  EXPECT_EQ(sdk.Call<int>("getNotchInScreenResult"), 88);
}

TEST_F(StandInsTest, EachModeAnswersARewardedVideoExactlyOnce) {
  struct Case {
    AdsMode mode;
    bool registerPlacement;
    std::string answer;
  };
  // None refuses the registration itself, which is why its answer equals that of the row where
  // nothing was registered.
  const Case cases[] = {
      {AdsMode::Instant, true, "rewardAdShowComplete(\"true\")"},
      {AdsMode::Skip, true, "rewardAdShowComplete(\"false\")"},
      {AdsMode::Error, true, "rewardAdShowError(\"simulated: no video could be shown\")"},
      {AdsMode::Instant, false, "rewardAdShowError(\"no rewarded placement is registered\")"},
      {AdsMode::None, true, "rewardAdShowError(\"no rewarded placement is registered\")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(AdsModeName(c.mode)) + (c.registerPlacement ? "" : ", nothing registered"));
    // All rows share one fixture, so each starts from a reset bridge, with the frame hook put in
    // again after the reset.
    Bridge::Reset();
    Bridge::InstallFrameHook();  // answers reach the game in a frame even before any back end is set
    Install(c.mode);
    BridgeObject sdk = ReadySdk();
    if (c.registerPlacement) {
      EXPECT_EQ(sdk.Call("initRewardAd", 0, "unit"), c.mode != AdsMode::None);
    }
    auto callback = std::make_shared<AnyCallback>();
    // The call is accepted even when the ad will fail; the outcome comes only through the
    // callback, and not before a frame has run.
    EXPECT_TRUE(sdk.Call("startRewardAd", callback));
    EXPECT_TRUE(callback->answers.empty());
    Frame();
    // The second frame gives a repeated answer time to show up, since the comparison below holds
    // for exactly one entry.
    Frame();
    EXPECT_EQ(callback->answers, (std::vector<std::string>{c.answer}));
    EXPECT_EQ(Bridge::HeldProxyCount(), 0u) << "the SDK lets the callback go after answering";
  }
}

TEST_F(StandInsTest, TheWatchOverlayTakesOneAdAtATime) {
  const auto& s = Install(AdsMode::Watch);
  BridgeObject sdk = ReadySdk();
  sdk.Call("initRewardAd", 6, "1a2b3c4d");
  sdk.Call("initInterPage", 6, "1a2b3c4d");
  auto video = std::make_shared<AnyCallback>();
  auto page = std::make_shared<AnyCallback>();
  sdk.Call("startRewardAd", video);
  sdk.Call("showInterPage", page);  // while the video is on screen
  Frame();
  // The refused page gets an error of its own, while the running video stays on screen and has not
  // been answered.
  EXPECT_EQ(page->answers,
            (std::vector<std::string>{"interstitialAdShowError(\"another ad is on screen\")"}));
  EXPECT_EQ(s.Ads->Showing(), AdSdkStandIn::Overlay::RewardedVideo);
  // Closing before the video has run its length reports "false", meaning no reward; left to
  // finish, it reports "true".
  s.Ads->CloseOverlay();
  Frame();
  EXPECT_EQ(video->answers, (std::vector<std::string>{"rewardAdShowComplete(\"false\")"}));

  auto page2 = std::make_shared<AnyCallback>();
  sdk.Call("showInterPage", page2);
  EXPECT_EQ(s.Ads->Showing(), AdSdkStandIn::Overlay::Interstitial);
  // 400 frames are about 6.7 seconds.
  for (int i = 0; i < 400; ++i) Frame();
  EXPECT_TRUE(page2->answers.empty()) << "an interstitial stays until closed";
  s.Ads->CloseOverlay();
  Frame();
  EXPECT_EQ(page2->answers, (std::vector<std::string>{"interstitialAdShowComplete()"}));
}

// The game stops behind a full-screen ad as it does on the phone: a countdown waiting for the video must
// not run out while the video plays.
TEST_F(StandInsTest, GameTimeStandsStillBehindAFullScreenAd) {
  const auto& s = Install(AdsMode::Watch);
  BridgeObject sdk = ReadySdk();
  sdk.Call("initRewardAd", 6, "1a2b3c4d");
  sdk.Call("initInterPage", 6, "1a2b3c4d");
  // A scale other than 1 shows that the old value is really restored: code that simply went back
  // to 1 would fail below.
  time::Time::SetTimeScale(0.5f);
  auto video = std::make_shared<AnyCallback>();
  sdk.Call("startRewardAd", video);
  // The freeze takes hold inside startRewardAd, before any frame runs.
  EXPECT_EQ(time::Time::timeScale(), 0.f);
  Frame();
  const float frozenAt = time::Time::time();
  while (video->answers.empty() && time::Time::unscaledTime() < 10.f) Frame();
  // The loop above gives up after 10 unscaled seconds, so a video that never ends fails here and
  // does not hang the test.
  EXPECT_EQ(video->answers, (std::vector<std::string>{"rewardAdShowComplete(\"true\")"}));
  // Unscaled time began at zero in SetUp and the video started before the first frame, so the
  // clock itself is the length of the video.
  EXPECT_NEAR(time::Time::unscaledTime(), AdSdkStandIn::VideoSeconds, 0.1f) << "the video runs on real time";
  EXPECT_LT(time::Time::time() - frozenAt, 0.1f);
  EXPECT_EQ(time::Time::timeScale(), 0.5f) << "the scale from before the ad comes back";

  auto page = std::make_shared<AnyCallback>();
  sdk.Call("showInterPage", page);
  EXPECT_EQ(time::Time::timeScale(), 0.f);
  s.Ads->CloseOverlay();
  // The old scale is back as soon as CloseOverlay returns, with no frame in between.
  EXPECT_EQ(time::Time::timeScale(), 0.5f);

  // A scale the game sets while the ad is up, even a freeze of its own, is left as the game set it.
  for (float ownScale : {2.f, 0.f}) {
    // The 0 case is the hard one: the game's own freeze has the same value as the ad's, so
    // comparing the current scale with 0 cannot tell them apart. Restoring by mistake would give
    // 0.5.
    sdk.Call("showInterPage", std::make_shared<AnyCallback>());
    time::Time::SetTimeScale(ownScale);
    s.Ads->CloseOverlay();
    EXPECT_EQ(time::Time::timeScale(), ownScale);
    // Gives the next round a scale that differs from both values under test.
    time::Time::SetTimeScale(0.5f);
  }
  // TearDown does not touch the time scale, so the test puts it back itself.
  time::Time::SetTimeScale(1.f);
}

TEST_F(StandInsTest, TheBannerNeedsARegisteredPlacement) {
  const auto& s = Install(AdsMode::Instant);
  BridgeObject sdk = ReadySdk();
  // Without a placement the call has no effect, and it is not remembered: the banner needs a
  // second showBanner after initBanner.
  sdk.Call("showBanner");
  EXPECT_FALSE(s.Ads->BannerVisible());
  sdk.Call("initBanner", 1, "1234567890123456_1000000000000003");
  sdk.Call("showBanner");
  EXPECT_TRUE(s.Ads->BannerVisible());
  sdk.Call("hiddenBanner");
  EXPECT_FALSE(s.Ads->BannerVisible());
}

TEST_F(StandInsTest, TheHostActivityAppearsFromItsFrame) {
  const auto& s = Install(AdsMode::Instant);
  s.HostActivity->SetFromFrame(3);
  BridgeClass host(kHost);
  std::vector<bool> present;
  // Each look follows a frame, so the four entries stand for frames 1 to 4, and the activity is
  // first there in frame 3.
  for (int i = 0; i < 4; ++i) {
    Frame();
    present.push_back(!host.GetStatic<BridgeObject>("currentActivity").IsNull());
  }
  EXPECT_EQ(present, (std::vector<bool>{false, false, true, true}));
  EXPECT_FALSE(host.CallStatic<bool>("JudgeAdsLoad", 2));
  s.HostActivity->SetAdLoaded(2, true);
  EXPECT_TRUE(host.CallStatic<bool>("JudgeAdsLoad", 2));
}

TEST_F(StandInsTest, GameServicesAnswerOnTheMainThreadInALaterFrame) {
  std::vector<bool> answers;
  GameServices::Authenticate([&answers](bool ok) { answers.push_back(ok); });
  Frame();
  EXPECT_EQ(answers, (std::vector<bool>{false})) << "no provider: sign-in fails";

  StandInOptions o;
  o.Offline = true;
  InstallDesktopStandIns(o, false, kHost);
  GameServices::Authenticate([&answers](bool ok) { answers.push_back(ok); });
  // Going online between two requests shows that each result is settled when the request is made:
  // the first stays false though both are delivered in the same frame.
  CurrentDesktopStandIns()->GameServices->SetOffline(false);
  GameServices::Authenticate([&answers](bool ok) { answers.push_back(ok); });
  // Still only the answer from the first part, so neither new request was answered inside its
  // call.
  EXPECT_EQ(answers.size(), 1u);
  Frame();
  EXPECT_EQ(answers, (std::vector<bool>{false, false, true}));
}

TEST(EventLogTest, WritesJsonThatKeepsTextIntact) {
  std::string out;
  core::AppendJsonString(out, "a\"b\\c\nd\x01 é 刘海");
  EXPECT_EQ(out, "\"a\\\"b\\\\c\\nd\\u0001 é 刘海\"");
  out.clear();
  core::AppendJsonFloat(out, 0.1f);
  out += ' ';
  // JSON has no NaN, so null is written in its place.
  core::AppendJsonFloat(out, std::nanf(""));
  out += ' ';
  core::AppendJsonFloat(out, -2.f);
  EXPECT_EQ(out, "0.1 null -2");
  EXPECT_FALSE(EventLog::IsOpen());
  EventLog::Event("analytics", "nowhere");  // closed: nothing happens
  // A missing directory makes Open return false.
  EXPECT_FALSE(EventLog::Open("/nonexistent-dir/events.jsonl"));
}

}  // namespace
}  // namespace kelvorin::standins

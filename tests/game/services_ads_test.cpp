#include <thread>

#include "services/ads_controller.hpp"
#include "services/ads_manager.hpp"
#include "services/android_helper.hpp"
#include "services/morwen_ads_controllrt.hpp"
#include "services_fixture.hpp"

namespace kelvorin::services::testing {
namespace {

using standins::AdSdkStandIn;
using standins::AdsMode;

class AdsTestBase : public ServicesTest {
 protected:
  /// The first stage's service nodes; the helper starts (and checks for the host activity) in the next frame.
  void CreateServices() {
    core::CreateNode("AdsManager")->AddComponent<AdsManager>();
    helper = core::CreateNode("AndroidHelper")->AddComponent<AndroidHelper>();
    requester = core::CreateNode("Dialog")->AddComponent<VideoRequester>();
  }
  /// The calls the game made on the ad SDK, as "method(args)".
  std::vector<std::string> SdkCalls(const standins::DesktopStandIns& s) const {
    std::vector<std::string> out;
    // The registry also holds calls to other classes, so these are filtered by class name; the
    // order of the calls is kept.
    for (auto& c : s.Registry->Calls())
      if (c.ClassName == AdSdkStandIn::ClassName) out.push_back(c.Member + bridge::Describe(c.Args));
    return out;
  }
  // Each match overwrites the one before, so the latest request wins. With no startRewardAd call
  // the result is an empty ref, which the caller has to check before using it.
  bridge::ProxyRef LastRewardCallback(const standins::DesktopStandIns& s) const {
    bridge::ProxyRef ref;
    for (auto& c : s.Registry->Calls())
      if (c.Member == "startRewardAd") ref = std::get<bridge::ProxyRef>(c.Args[0]);
    return ref;
  }

  // Both pointers are null until CreateServices runs, so a test must call it, or set the pointer
  // itself, before using them.
  AndroidHelper* helper = nullptr;
  VideoRequester* requester = nullptr;
};

TEST_F(AdsTestBase, FlagsStayFalseUntilTheHostActivityExistsThenInitAdRegistersEveryPlacement) {
  standins::StandInOptions options;
  options.HostActivityFromFrame = 4;
  const auto& s = Install(options);
  CreateServices();
  Frames(3);
  const AdsManager& ads = *AdsManager::Ins;
  EXPECT_FALSE(helper->InitFinished);
  // One line is logged for each frame without an activity: it appears in frame 4, so frames 1 to 3
  // give three lines.
  EXPECT_EQ(Count("Context = null"), 3);
  for (bool flag : {ads.AdmobVideoLoaded, ads.FaceBookVideoLoaded, ads.IronVideoLoaded,
                    ads.AdmobInterstitialLoaded, ads.FacebookInterstitialLoaded, ads.IronInterstitialLoaded})
    EXPECT_FALSE(flag);

  // A video asked for now finds no placement: the default hint, and the callback is never called.
  requester->Request();
  Frame();
  EXPECT_EQ(hints, (std::vector<std::string>{"<default>"}));
  EXPECT_EQ(Count("广告初始化失败******暂无视频广告"), 1);
  EXPECT_EQ(requester->Rewards + requester->NotFinished, 0);
  EXPECT_TRUE(helper->InitFinished);  // frame 4: the activity appeared

  for (bool flag : {ads.AdmobVideoLoaded, ads.FaceBookVideoLoaded, ads.IronVideoLoaded,
                    ads.AdmobInterstitialLoaded, ads.FacebookInterstitialLoaded, ads.IronInterstitialLoaded})
    EXPECT_TRUE(flag);
  EXPECT_EQ(Count("************初始化广告*****************"), 1);
  // Taken from the helper at run time, so the expected texts here and in the setContext entry do
  // not depend on a fixed object id.
  std::string activity = helper->Context.ToString();
  EXPECT_EQ(Count("Context != null=================" + activity), 2);
  // The comparison covers order as well as content: context first, then the three SDK starts, then
  // the reward, interstitial and banner placements. Adding, dropping or moving a registration call
  // means changing this list too.
  const std::vector<std::string> expected = {
      "<init>()",
      "setContext(object#" + std::to_string(helper->Context.Ref().id) + ", false)",
      "initAdMobSdk()",
      "initFaceBookSdk()",
      "initIronSourceSdk(\"89abcdef\")",
      "initRewardAd(0, \"ca-app-pub-1111111111111111/2222222221\")",
      "initRewardAd(1, \"3333333333333333_4444444444444441\")",
      "initRewardAd(6, \"89abcdef\")",
      "initInterPage(0, \"ca-app-pub-1111111111111111/2222222222\")",
      "initInterPage(1, \"3333333333333333_4444444444444442\")",
      "initInterPage(6, \"89abcdef\")",
      "initBanner(0, \"ca-app-pub-1111111111111111/2222222223\")",
      "initBanner(1, \"3333333333333333_4444444444444443\")",
      "initBanner(6, \"89abcdef\")",
  };
  EXPECT_EQ(SdkCalls(s), expected);
}

TEST_F(AdsTestBase, WithTheActivityAtTheFirstCheckTheAdsStartInTheHelpersFirstFrame) {
  Install();
  CreateServices();
  Frame();
  EXPECT_TRUE(helper->InitFinished);
  EXPECT_TRUE(AdsManager::Ins->AdmobVideoLoaded);
  EXPECT_EQ(Count("Context = null"), 0);
}

TEST_F(AdsTestBase, WhenRegistrationFailsNoVideoIsOffered) {
  standins::StandInOptions options;
  options.Ads = AdsMode::None;
  const auto& s = Install(options);
  CreateServices();
  Frame();
  // Initialisation counts as finished even though no placement was registered, so InitFinished
  // alone does not tell whether a video can be offered.
  EXPECT_TRUE(helper->InitFinished);
  EXPECT_FALSE(AdsManager::Ins->AdmobVideoLoaded || AdsManager::Ins->FaceBookVideoLoaded ||
               AdsManager::Ins->IronVideoLoaded);
  requester->Request();
  Frames(2);
  EXPECT_EQ(hints, (std::vector<std::string>{"<default>"}));
  EXPECT_EQ(s.Registry->CountCalls(AdSdkStandIn::ClassName, "startRewardAd"), 0u);
}

TEST_F(AdsTestBase, TheRewardIsGrantedOnlyForAVideoWatchedToTheEnd) {
  struct Case {
    AdsMode mode;
    int rewards;
    int notFinished;
    std::vector<std::string> hints;
    const char* logLine;
  };
  // Skip reports back through NotFinished, while Error calls neither callback and shows the
  // default hint instead. A null logLine means no log line is checked for that case.
  const Case cases[] = {
      {AdsMode::Instant, 1, 0, {}, nullptr},
      {AdsMode::Skip, 0, 1, {}, "未成功播放完视频"},
      {AdsMode::Error, 0, 0, {"<default>"}, "**********no  ads***********simulated: no video could be shown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(standins::AdsModeName(c.mode)));
    // Google Test runs these once per test, so the loop repeats them by hand to give each mode a
    // fresh fixture. CreateServices then replaces the helper and requester pointers left from the
    // previous case.
    TearDown();
    SetUp();
    standins::StandInOptions options;
    options.Ads = c.mode;
    Install(options);
    CreateServices();
    Frame();
    requester->Request();
    EXPECT_EQ(requester->Rewards + requester->NotFinished, 0) << "the answer comes in a later frame";
    Frames(3);
    EXPECT_EQ(requester->Rewards, c.rewards);
    EXPECT_EQ(requester->NotFinished, c.notFinished);
    EXPECT_EQ(hints, c.hints);
    if (c.logLine) {
      EXPECT_EQ(Count(c.logLine), 1);
    }
    EXPECT_FALSE(requester->AnsweredOffMainThread);
  }
}

TEST_F(AdsTestBase, AWatchedVideoRunsFiveSecondsAndAnswersOnce) {
  standins::StandInOptions options;
  options.Ads = AdsMode::Watch;
  const auto& s = Install(options);
  CreateServices();
  Frame();
  requester->Request();
  EXPECT_EQ(s.Ads->Showing(), AdSdkStandIn::Overlay::RewardedVideo);
  // At 60 frames a second, 290 frames is just short of the five-second end: progress is about 4.83
  // / 5 = 0.97, and no reward may have come yet.
  Frames(290);  // 4.83 s
  EXPECT_EQ(requester->Rewards, 0);
  EXPECT_GT(s.Ads->VideoProgress(), 0.9f);
  // 290 + 15 = 305 frames, about 5.08 s, which takes the video past its end.
  Frames(15);
  EXPECT_EQ(requester->Rewards, 1);
  EXPECT_EQ(s.Ads->Showing(), AdSdkStandIn::Overlay::None);
  // Closing after the video has ended must not send a second answer, so the reward count and
  // AnswersSent both stay at 1.
  s.Ads->CloseOverlay();  // nothing left to close
  Frames(5);
  EXPECT_EQ(requester->Rewards, 1);
  EXPECT_EQ(requester->NotFinished, 0);
  EXPECT_EQ(s.Ads->AnswersSent(), 1);
}

TEST_F(AdsTestBase, AVideoClosedEarlyGrantsNothing) {
  standins::StandInOptions options;
  options.Ads = AdsMode::Watch;
  const auto& s = Install(options);
  CreateServices();
  Frame();
  requester->Request();
  Frames(120);
  s.Ads->CloseOverlay();
  // The video was closed after 120 frames, or 2 s. Another 400 frames go well past the point where
  // it would have ended, so a late reward would show up here.
  Frames(400);
  EXPECT_EQ(requester->Rewards, 0);
  EXPECT_EQ(requester->NotFinished, 1);
}

TEST_F(AdsTestBase, ASecondAnswerToOneRequestIsIgnored) {
  const auto& s = Install();
  CreateServices();
  Frame();
  requester->Request();
  bridge::ProxyRef callback = LastRewardCallback(s);
  // Stops the test here if no request reached the SDK, as the second answer needs a real callback
  // to be sent to.
  ASSERT_TRUE(callback);
  s.Ads->Settle();  // the SDK has answered and let the callback go
  // A misbehaving SDK answering again, from its own thread.
  std::thread sdk(
      [callback] { bridge::Bridge::PostInvoke(callback, "rewardAdShowComplete", {std::string("true")}); });
  // Joining before the frames run guarantees that the second answer is already posted when they
  // could deliver it.
  sdk.join();
  Frames(2);
  EXPECT_EQ(requester->Rewards, 1);
  EXPECT_TRUE(LoggedPart("rewardAdShowComplete"));
}

TEST_F(AdsTestBase, AnAnswerForARequesterDestroyedMeanwhileIsDroppedWithALogLine) {
  standins::StandInOptions options;
  options.Ads = AdsMode::Watch;
  const auto& s = Install(options);
  CreateServices();
  Frame();
  requester->Request();
  // The requester pointer must not be read after this, so the checks below rely on log lines
  // alone. The frame before CloseOverlay puts the answer after the destruction.
  core::Destroy(requester->GetNode());
  Frame();
  s.Ads->CloseOverlay();
  Frame();
  EXPECT_TRUE(LoggedPart(
      "RewardAdCallBack.rewardAdShowComplete(\"false\") arrived after its game object was destroyed"));
  EXPECT_FALSE(LoggedPart("未成功播放完视频"));
}

TEST_F(AdsTestBase, InterstitialOutcomesAreOnlyLogged) {
  standins::StandInOptions options;
  options.Ads = AdsMode::Error;
  const auto& s = Install(options);
  // The manager is created without the helper, because the helper's first frame is what starts
  // registration and this part needs the state before it.
  core::CreateNode("AdsManager")->AddComponent<AdsManager>();
  AdsManager::Ins->ShowInterPageAd();  // before InitAd: a log line and nothing else
  EXPECT_EQ(Count("展示插页广告"), 1);
  EXPECT_EQ(Count("广告初始化失败******暂无插页广告"), 1);
  EXPECT_EQ(s.Registry->CountCalls(AdSdkStandIn::ClassName, "showInterPage"), 0u);

  helper = core::CreateNode("AndroidHelper")->AddComponent<AndroidHelper>();
  Frame();
  AdsManager::Ins->ShowInterPageAd();
  AdsManager::Ins->ShowInterPageAd();
  Frames(2);
  EXPECT_EQ(Count("**********no  ads***********simulated: no interstitial could be shown"), 2);
  // A failed interstitial leaves the hints empty, whereas a failed video adds the default one.
  EXPECT_TRUE(hints.empty());
  std::vector<bridge::ProxyRef> callbacks;
  for (auto& c : s.Registry->Calls())
    if (c.Member == "showInterPage") callbacks.push_back(std::get<bridge::ProxyRef>(c.Args[0]));
  ASSERT_EQ(callbacks.size(), 2u);
  EXPECT_NE(callbacks[0], callbacks[1]) << "each interstitial gets its own callback";
}

TEST_F(AdsTestBase, BannerRequestsReachTheSdkEveryTime) {
  const auto& s = Install();
  CreateServices();
  Frame();
  AdsManager::Ins->ShowBannerAd();
  AdsManager::Ins->ShowBannerAd();
  EXPECT_TRUE(s.Ads->BannerVisible());
  AdsManager::Ins->HideBannerAd();
  AdsManager::Ins->HideBannerAd();
  EXPECT_FALSE(s.Ads->BannerVisible());
  // Repeated requests are passed on and not merged, so two shows and two hides give two SDK calls
  // each, even when the banner is already in the wanted state.
  EXPECT_EQ(s.Registry->CountCalls(AdSdkStandIn::ClassName, "showBanner"), 2u);
  EXPECT_EQ(s.Registry->CountCalls(AdSdkStandIn::ClassName, "hiddenBanner"), 2u);
  EXPECT_EQ(Count("展示横幅"), 2);
  EXPECT_EQ(Count("关闭横幅"), 2);
}

TEST_F(AdsTestBase, TheCutOutIsMeasuredThroughTheSdk) {
  standins::StandInOptions options;
  options.NotchHeight = 120;
  Install(options);
  CreateServices();
  Frame();
  // The value is static and outlives the fixture, so it is cleared here to prove that the 120
  // comes from this measurement, and again at the end so it does not leak into later tests.
  AndroidHelper::isScreenFlowSea = 0;
  helper->DetectionFullSceen();
  EXPECT_EQ(AndroidHelper::isScreenFlowSea, 120);
  EXPECT_TRUE(helper->GetFlowSea);
  EXPECT_EQ(Count("isScreenFlowSea======================120"), 1);
  EXPECT_EQ(Count("将刘海高度设置为**********isScreenFlowSea"), 1);
  AndroidHelper::isScreenFlowSea = 0;
}

// ---- the standby controllers

class FakeAdService final : public bridge::AdServiceProvider {
 public:
  bool ready = true;
  bridge::ShowResult result = bridge::ShowResult::Finished;
  std::vector<std::string> shown;
  bool IsReady(std::string_view) const override { return ready; }
  bool IsShowing() const override { return false; }
  void Show(std::string_view placement, std::function<void(bridge::ShowResult)> done) override {
    shown.emplace_back(placement);
    // Answers inside the Show call itself, so any delay a test sees comes from the code between
    // this provider and the game. Calling an empty std::function would throw, hence the check.
    if (done) done(result);
  }
};

TEST_F(AdsTestBase, AdsControllerRewardsOneFrameAfterAFinishedVideoAndHonoursTheTestSwitch) {
  // The test keeps its own shared pointer so that it can change the result after the provider has
  // been installed.
  auto service = std::make_shared<FakeAdService>();
  bridge::AdService::SetProvider(service);
  auto* c = core::CreateNode("GameController")->AddComponent<AdsController>();
  Frame();
  int rewards = 0;
  c->ShowReward([&rewards] { ++rewards; });
  Frame();  // the result arrives
  EXPECT_EQ(Count("Video completed - Offer a reward to the player"), 1);
  EXPECT_EQ(rewards, 0);
  // The reward takes two frames in all: the first logs the completed video and the second runs the
  // callback.
  Frame();
  EXPECT_EQ(rewards, 1);

  service->result = bridge::ShowResult::Skipped;
  c->ShowReward([&rewards] { ++rewards; });
  // Three frames are more than the two a reward needs, so an unchanged count shows that a skipped
  // video grants nothing.
  Frames(3);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(Count("Video was skipped - Do NOT reward the player"), 1);

  // The switch makes IsReady false although the fake service still reports ready.
  c->testNoAdAvailable = true;
  EXPECT_FALSE(c->IsReady());
  c->testNoAdAvailable = false;
  EXPECT_TRUE(c->IsReady());
  // Without a provider the controller is not ready and a request grants nothing. This also
  // detaches the fake, which is set through a static call, before the test ends.
  bridge::AdService::SetProvider(nullptr);
  EXPECT_FALSE(c->IsReady());
  c->ShowReward([&rewards] { ++rewards; });
  Frames(3);
  EXPECT_EQ(rewards, 1);
}

TEST_F(AdsTestBase, MorwenControllerShowsEverySecondLoadedFullScreenVideoAndRemembersAReward) {
  const auto& s = Install();
  auto* m = core::CreateNode("Morwen")->AddComponent<MorwenAdsControllrt>();
  Frame();
  m->ShowFullScreenVideoAd();  // nothing loaded: does not count
  EXPECT_EQ(m->ShowFullADTimes, 0);
  s.HostActivity->SetAdLoaded(MorwenAdsControllrt::FullScreenVideo, true);
  // The first loaded request is only counted; the second shows the video and sets the count back
  // to 0, so the next one starts a new pair.
  m->ShowFullScreenVideoAd();
  EXPECT_EQ(s.HostActivity->ShowAdsCalls(MorwenAdsControllrt::FullScreenVideo), 0);
  m->ShowFullScreenVideoAd();
  EXPECT_EQ(s.HostActivity->ShowAdsCalls(MorwenAdsControllrt::FullScreenVideo), 1);
  EXPECT_EQ(m->ShowFullADTimes, 0);

  // A reward reported with no request waiting is remembered. The next ShowReward uses it up at
  // once, without a frame passing, and clears isShowAdSuccesee, so the request after that has to
  // wait for a new report.
  MorwenAdsControllrt::MwAdOnReward();  // before any request
  int rewards = 0;
  m->ShowReward([&rewards] { ++rewards; });
  EXPECT_EQ(rewards, 1);
  EXPECT_FALSE(m->isShowAdSuccesee);
  m->ShowReward([&rewards] { ++rewards; });
  Frames(3);
  EXPECT_EQ(rewards, 1) << "waits for the next reported reward";
  MorwenAdsControllrt::MwAdOnReward();
  // A request that is already waiting gets its reward in the frame after the report, unlike the
  // immediate one above.
  Frame();
  EXPECT_EQ(rewards, 2);
}

}  // namespace
}  // namespace kelvorin::services::testing

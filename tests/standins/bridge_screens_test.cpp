/*
 * Taps through the desktop screens that stand in for the ad SDK and the leaderboard. A test calls
 * the service, runs a frame so the screens can catch up, then looks up nodes below the
 * StandInScreens root or taps them. A game button under everything counts clicks, which tells
 * whether an open screen lets the pointer through.
 */
#include <memory>
#include <string>
#include <vector>

#include "platform/bridge/bridge.hpp"
#include "platform/log/log.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui_fixture.hpp"
#include "standins/desktop_standins.hpp"
#include "standins/standin_screens.hpp"

namespace kelvorin::standins {

using namespace platform::bridge;
using namespace platform;
namespace {

using standins::AdSdkStandIn;

class Answers final : public bridge::BridgeProxy {
 public:
  Answers() : BridgeProxy("com.test.Answers") {}
  std::vector<std::string> heard;
  // Keeps the method name and its described arguments as one string, such as
  // rewardAdShowComplete("false"), so a single comparison checks name, arguments and number of
  // calls.
  bool Invoke(std::string_view method, std::span<const bridge::Value> args) override {
    heard.push_back(std::string(method) + bridge::Describe(args));
    return true;
  }
};

/// The SDK's screens over a game whose own button covers the whole canvas.
class StandInScreensTest : public ui::testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    bridge::Bridge::Reset();
    previousSink = log::SetSink([](log::Level, std::string_view) {});
    standins::StandInOptions options;
    options.Ads = standins::AdsMode::Watch;
    standins::InstallDesktopStandIns(options, true, "com.test.Host");
    standIns = standins::CurrentDesktopStandIns();
    // Centred at 360, 640 and sized 720 by 1280, the button reaches from 0 to 720 across and 0 to
    // 1280 down.
    ui::RectTransform* game = MakeBox("GameButton", nullptr, {360.f, 640.f}, {720.f, 1280.f});
    game->GetNode()->AddComponent<ui::Button>()->OnClick.AddListener([this] { ++gameClicks; });
    StandInScreens::Create();
    sdk = bridge::BridgeObject::New(AdSdkStandIn::ClassName);
    sdk.Call("setContext",
             bridge::BridgeClass("com.test.Host").GetStatic<bridge::BridgeObject>("currentActivity"), false);
    sdk.Call("initRewardAd", 6, "1a2b3c4d");
    sdk.Call("initBanner", 6, "1a2b3c4d");
  }
  void TearDown() override {
    sdk = {};
    UiTest::TearDown();
    bridge::Bridge::Reset();
    standins::ForgetDesktopStandIns();
    log::SetSink(previousSink);
  }
  // Needs the StandInScreens root from SetUp. A wrong path fails the test but still yields a
  // point, so the test runs on to its other checks.
  core::Vec2 CenterOf(const char* path) {
    core::Node* node = core::Scene::Instance().FindNode("StandInScreens")->Find(path);
    EXPECT_NE(node, nullptr) << path;
    return node ? ui::ScreenCenter(*node).value_or(core::Vec2{}) : core::Vec2{};
  }
  // A node that is missing counts as not shown, and an active node under an inactive parent does
  // too.
  bool Shown(const char* name) {
    core::Node* node = core::Scene::Instance().FindNode("StandInScreens")->Find(name);
    return node && node->ActiveInHierarchy();
  }

  const standins::DesktopStandIns* standIns = nullptr;
  bridge::BridgeObject sdk;
  int gameClicks = 0;
  log::Sink previousSink;
};

TEST_F(StandInScreensTest, TheCloseButtonEndsTheVideoEarlyAndTheGameBelowGetsNoClick) {
  auto answers = std::make_shared<Answers>();
  sdk.Call("startRewardAd", answers);
  Frame();
  EXPECT_TRUE(Shown("RewardedVideoAd"));
  Tap(CenterOf("RewardedVideoAd/ButtonClose"));
  Frame();
  EXPECT_FALSE(Shown("RewardedVideoAd"));
  EXPECT_EQ(answers->heard, (std::vector<std::string>{"rewardAdShowComplete(\"false\")"}));
  EXPECT_EQ(gameClicks, 0);
  // The count must be exactly 1 here, which also rules out the earlier tap reaching the game late.
  Tap({360.f, 300.f});
  EXPECT_EQ(gameClicks, 1) << "with the overlay gone the game takes the pointer again";
}

TEST_F(StandInScreensTest, TheBannerFollowsShowAndHide) {
  Frame();
  EXPECT_FALSE(Shown("BannerAd"));
  sdk.Call("showBanner");
  Frame();
  EXPECT_TRUE(Shown("BannerAd"));
  sdk.Call("hiddenBanner");
  Frame();
  EXPECT_FALSE(Shown("BannerAd"));
}

TEST_F(StandInScreensTest, TheLeaderboardScreenListsTheBoardsUntilClosed) {
  // One row becomes two lines of text, the board's name and then its score, hence "Highest
  // level\n8" below.
  standIns->GameServices->SetLeaderboardSource([] {
    return std::vector<standins::LeaderboardRow>{{"Highest level", "8"}};
  });
  standIns->GameServices->Authenticate(nullptr);
  standIns->GameServices->ShowLeaderboardUI();
  Frame();
  ASSERT_TRUE(Shown("Leaderboards"));
  auto* rows =
      core::Scene::Instance().FindNode("StandInScreens")->Find("Leaderboards/Rows")->GetComponent<ui::Text>();
  EXPECT_EQ(rows->GetText(), "Highest level\n8");
  Tap(CenterOf("Leaderboards/ButtonClose"));
  Frame();
  EXPECT_FALSE(Shown("Leaderboards"));
  // The close button lies over the game button as well, so a tap passing through would have
  // counted.
  EXPECT_EQ(gameClicks, 0);
}

}  // namespace
}  // namespace kelvorin::standins

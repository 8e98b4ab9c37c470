#include <memory>
#include <string>
#include <vector>

#include "app/game_controller.hpp"
#include "app/load_controller.hpp"
#include "app/screen_manager.hpp"
#include "game/shell_fixture.hpp"
#include "platform/bridge/bridge.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "services/android_helper.hpp"
#include "standins/standin_registry.hpp"

namespace kelvorin::app {
namespace {

namespace bridge = platform::bridge;
namespace core = platform::core;
namespace pui = platform::ui;
using platform::time::Time;
using services::AndroidHelper;

/// The ad SDK's cut-out calls: it remembers when each came and reports `notch` once measured.
class NotchSdk final : public standins::StandInClass {
 public:
  int notch = 0;
  std::vector<std::string> calls;

  class Entry final : public standins::StandInObject {
   public:
    explicit Entry(NotchSdk& sdk) : StandInObject(AndroidHelper::SdkClassName), _sdk(sdk) {}
    bridge::CallResult Call(standins::StandInRegistry&, std::string_view method,
                            std::span<const bridge::Value>) override {
      // Recorded before the name is looked at, so an unexpected call also lands in the list and
      // breaks the exact comparisons.
      _sdk.calls.emplace_back(method);
      if (method == "setNotchInScreenResult") return bridge::CallResult::Success();
      if (method == "getNotchInScreenResult") return bridge::CallResult::Success(_sdk.notch);
      return bridge::CallResult::Failure(bridge::CallStatus::NoSuchMember);
    }

   private:
    // Entries share the class object's notch and call list, so a test can change or read them
    // through sdk after the entry was made.
    NotchSdk& _sdk;
  };
  bridge::CallResult New(standins::StandInRegistry& registry, std::span<const bridge::Value>) override {
    // Track hands the new object to the registry, and its result is what the bridge caller gets
    // back.
    return bridge::CallResult::Success(registry.Track(std::make_shared<Entry>(*this)));
  }
};

class ShellLoadingTest : public testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // These are static and would carry over from one test to the next.
    ScreenManager::isLoadScreen = false;
    AndroidHelper::isScreenFlowSea = 0;
    sdk = std::make_shared<NotchSdk>();
    auto registry = std::make_unique<standins::StandInRegistry>();
    registry->Register(AndroidHelper::SdkClassName, sdk);
    // The class is registered first because the registry belongs to the bridge after this move.
    // The test keeps its own share of sdk.
    bridge::Bridge::SetBackend(std::move(registry));
    // "Play" loads but holds no stage controller: the test ends where the play stage would open.
    core::Stages::Register("Play", [] { core::CreateNode("PlayStage"); });

    core::Scene::BuildScope scope;
    core::Node* root = core::CreateNode("GameController");
    root->AddComponent<GameController>();
    core::CreateNode("ScreenManager", root)->AddComponent<ScreenManager>();
    // The helper's own start (host activity, ad start) is not under test: it stays disabled and the test
    // sets InitFinished itself.
    helper = core::CreateNode("AndroidHelper")->AddComponent<AndroidHelper>();
    helper->SetEnabled(false);
    // Made by hand because the disabled helper does not run its own start. The back end has to be
    // set by now for the class to be found.
    helper->sDKJavaObject = bridge::BridgeObject::New(AndroidHelper::SdkClassName);

    pui::RectTransform* canvas = pui::CreateRect("LoadingScreen", nullptr);
    canvas->GetNode()->AddComponent<pui::Canvas>();
    load = canvas->GetNode()->AddComponent<LoadController>();
    bar = pui::CreateRect("Pmgressbar", canvas->GetNode())->GetNode()->AddComponent<pui::Image>();
    bar->ImageType = pui::Image::Type::Filled;
    bar->SetFillAmount(0.f);
    text = pui::CreateRect("ScheduleText", canvas->GetNode())->GetNode()->AddComponent<pui::Text>();
    load->Pmgressbar = bar;
    load->ScheduleText = text;
  }
  void TearDown() override {
    ShellTest::TearDown();
    // Runs after the base has cleared the scene, so the helper and its SDK object go before the
    // back end does.
    bridge::Bridge::Reset();
    AndroidHelper::isScreenFlowSea = 0;
  }

  /// Runs frames until the text changes from what it shows now; returns the game time it changed at.
  float NextStep() {
    // A copy, since the text changes underneath. If nothing changes within 600 frames, about 10 s,
    // the check fails and the current time is still returned.
    std::string before = text->GetText();
    EXPECT_TRUE(RunUntil([&] { return text->GetText() != before; }));
    return Time::time();
  }

  std::shared_ptr<NotchSdk> sdk;
  AndroidHelper* helper = nullptr;
  LoadController* load = nullptr;
  pui::Image* bar = nullptr;
  pui::Text* text = nullptr;
};

TEST_F(ShellLoadingTest, StepsWaitForTheDeviceHelperThenOpenThePlayStage) {
  sdk->notch = 60;
  Frame();  // start steps: the sequence begins
  float started = Time::time();
  float at60 = NextStep();
  // Steps can only land on a frame, so they may come up to one frame late; the extra 1e-4 covers
  // float rounding.
  EXPECT_NEAR(at60 - started, 0.2f, 1.f / 60.f + 1e-4f);
  EXPECT_EQ(text->GetText(), "60%");
  EXPECT_FLOAT_EQ(bar->FillAmount(), 0.6f);

  // No time-out: without the helper the screen stays at 60%.
  RunFor(3.f);
  EXPECT_EQ(text->GetText(), "60%");
  EXPECT_TRUE(sdk->calls.empty());
  EXPECT_FALSE(helper->GetFlowSea);

  helper->InitFinished = true;
  Frame();
  // Only the measurement has been asked for so far. The result is read in the next step, after the
  // SDK has had 0.6 s.
  EXPECT_EQ(sdk->calls, std::vector<std::string>{"setNotchInScreenResult"});
  EXPECT_TRUE(Logged("isScreenFlowSea************"));
  float measuredFrom = Time::time();

  float at90 = NextStep();
  EXPECT_NEAR(at90 - measuredFrom, 0.6f, 1.f / 60.f + 1e-4f);
  EXPECT_EQ(text->GetText(), "90%");
  EXPECT_FLOAT_EQ(bar->FillAmount(), 0.9f);
  EXPECT_EQ(sdk->calls, (std::vector<std::string>{"setNotchInScreenResult", "getNotchInScreenResult"}));
  EXPECT_TRUE(helper->GetFlowSea);
  // A height of 60 is below the correction limit, so it is stored as measured.
  EXPECT_EQ(AndroidHelper::isScreenFlowSea, 60);
  EXPECT_FALSE(GameController::ScreenManager->stateGame == base::StateGame::PLAY);

  float at100 = NextStep();
  EXPECT_NEAR(at100 - at90, 0.1f, 1.f / 60.f + 1e-4f);
  EXPECT_EQ(text->GetText(), "100%");
  EXPECT_FLOAT_EQ(bar->FillAmount(), 1.f);
  EXPECT_EQ(GameController::ScreenManager->stateGame, base::StateGame::PLAY);
  EXPECT_TRUE(ScreenManager::isLoadScreen);
  // The flag is still up at 100% and drops a little later, by which time the play stage must be
  // the active one.
  ASSERT_TRUE(RunUntil([] { return !ScreenManager::isLoadScreen; }));
  EXPECT_EQ(core::Stages::ActiveName(), "Play");
}

TEST_F(ShellLoadingTest, LargeCutOutsLoseThirtyFive) {
  struct Case {
    int measured;
    int kept;
  };
  // The limit lies between 74 and 75: 74 is kept, while 75 becomes 75 - 35 = 40 and 120 becomes
  // 85. The corrected height therefore drops at the limit.
  for (Case c : {Case{0, 0}, Case{74, 74}, Case{75, 40}, Case{120, 85}}) {
    EXPECT_EQ(LoadController::CorrectCutOut(c.measured), c.kept) << c.measured;
  }
  sdk->notch = 120;
  helper->InitFinished = true;
  // The height is stored by the time 90% shows, so the test need not wait for the play stage.
  ASSERT_TRUE(RunUntil([&] { return text->GetText() == "90%"; }));
  EXPECT_EQ(AndroidHelper::isScreenFlowSea, 85);
  EXPECT_TRUE(Logged("isScreenFlowSea======================将刘海高度设置为: 85"));
}

}  // namespace
}  // namespace kelvorin::app

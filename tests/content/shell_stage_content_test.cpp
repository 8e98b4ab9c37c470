/*
 * Loads the loading stage in this process and checks that the game's root, its controllers and its
 * dialogs are put together properly. SetUp registers the content and loads the stage, and the
 * tests then reach everything through the static handles of GameController. Scene, stages, clock
 * and tweens are shared by the process, so they are cleared around each test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/game_controller.hpp"
#include "app/load_controller.hpp"
#include "app/screen_manager.hpp"
#include "content/daily_content.hpp"
#include "content/game_setup.hpp"
#include "content/shell_content.hpp"
#include "platform/app/state_providers.hpp"
#include "platform/core/frame.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/stages.hpp"
#include "platform/time/game_time.hpp"
#include "platform/tween/tween.hpp"
#include "presentation/audio_controller.hpp"
#include "services/ads_controller.hpp"
#include "services/ads_manager.hpp"
#include "services/analytics_controller.hpp"
#include "ui/dialog_daily_mission.hpp"
#include "ui/dialog_daily_reward.hpp"
#include "ui/dialog_game_over.hpp"
#include "ui/dialog_idle_earn.hpp"
#include "ui/dialog_level_clear.hpp"
#include "ui/dialog_manager.hpp"
#include "ui/dialog_rate_us.hpp"
#include "ui/dialog_second_chance.hpp"
#include "ui/dialog_setting.hpp"
#include "ui/dialog_shop_canon.hpp"
#include "ui/feature_not_open.hpp"
#include "ui/hint_manager.hpp"
#include "ui/toast.hpp"

namespace kelvorin::content {
namespace {

namespace core = platform::core;

// Every test starts with the loading stage just loaded and no frame run yet; a test that needs one
// calls Frames.
class ShellStageContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::Scene::Instance().Clear();
    core::Stages::Clear();
    platform::time::Time::Reset();
    platform::tween::Tweens::Clear();
    platform::tween::InstallFrameHook();
    // Both registrations have to come before the load, so that the stage is built with its content
    // in place.
    RegisterShellContent();
    RegisterDailyContent();
    // A fatal failure here makes the test framework skip the test body, which relies on the loaded
    // stage.
    ASSERT_TRUE(core::Stages::LoadNow(LoadingStage));
  }
  void TearDown() override {
    core::Scene::Instance().Clear();
    core::Stages::Clear();
    platform::tween::Tweens::Clear();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) core::FrameRunner::RunFrame(1.f / 60.f);
  }
};

// The controllers are checked twice: through the static handles the game uses, and as named
// children of the root node.
TEST_F(ShellStageContentTest, LoadingStageHoldsTheRootItsControllersAndTheLoadingScreen) {
  EXPECT_NE(app::GameController::Instance(), nullptr);
  EXPECT_NE(app::GameController::DialogManager.Get(), nullptr);
  EXPECT_NE(app::GameController::ScreenManager.Get(), nullptr);
  EXPECT_NE(app::GameController::AudioController.Get(), nullptr);
  EXPECT_NE(app::GameController::AdsController.Get(), nullptr);
  EXPECT_NE(app::GameController::AnalyticsController.Get(), nullptr);
  core::Node* root = app::GameController::Instance()->GetNode();
  for (const char* child :
       {"DialogManager", "ScreenManager", "AudioController", "AdsController", "AnalyticsController"})
    EXPECT_NE(root->Find(child), nullptr) << child;
  auto* load = core::Scene::Instance().FindObjectOfType<app::LoadController>();
  ASSERT_NE(load, nullptr);
  // The node names show that each handle is wired to its own part of the loading screen and that
  // the two are not swapped.
  EXPECT_EQ(load->Pmgressbar->GetNode()->Name, "Pmgressbar");
  EXPECT_EQ(load->ScheduleText->GetNode()->Name, "ScheduleText");
  EXPECT_NE(core::Scene::Instance().FindNode("AndroidHelper"), nullptr);
  // The later stages only need to be registered at this point; they are not loaded by this test.
  EXPECT_TRUE(core::Stages::Has("Main"));
  EXPECT_TRUE(core::Stages::Has("Play"));
}

// Checks what the dialogs share: the right node name, a group, a blurred background, and a node
// that stays inactive until the dialog is shown. The ASSERT leaves only this helper, so a missing
// dialog does not keep the caller from checking the others.
template <class T>
void ExpectDialog(T* dialog, const char* name) {
  ASSERT_NE(dialog, nullptr) << name;
  EXPECT_EQ(dialog->GetNode()->Name, name);
  EXPECT_FALSE(dialog->GetNode()->ActiveSelf()) << name;
  EXPECT_TRUE(dialog->Group) << name;
  EXPECT_TRUE(dialog->BackgroundBlur) << name;
}

TEST_F(ShellStageContentTest, EveryDialogKindHasATemplateOfItsClass) {
  ui::DialogManager* d = app::GameController::DialogManager.Get();
  ExpectDialog(d->Toast(), "Toast");
  ExpectDialog(d->FeatureNotOpen(), "FeatureNotOpen");
  ExpectDialog(d->DialogLevelClear(), "DialogLevelClear");
  ExpectDialog(d->DialogSecondChance(), "DialogSecondChance");
  ExpectDialog(d->DialogGameOver(), "DialogGameOver");
  ExpectDialog(d->DialogShopCanon(), "DialogShopCanon");
  ExpectDialog(d->DialogIdleEarn(), "DialogIdleEarn");
  ExpectDialog(d->DialogDailyReward(), "DialogDailyReward");
  ExpectDialog(d->DialogSetting(), "DialogSetting");
  ExpectDialog(d->DialogRateUs(), "DialogRateUs");
  ExpectDialog(d->DialogDailyMission(), "DialogDailyMission");
  // One entry for each of the eleven kinds asked for above, so asking for a dialog must not list
  // it twice.
  EXPECT_EQ(d->ListDialogs.size(), 11u);
  EXPECT_TRUE(d->Toast()->Text);
  EXPECT_TRUE(d->FeatureNotOpen()->ButtonDone);
}

TEST_F(ShellStageContentTest, TheAdManagersNoAdsNoticeShowsInTheHint) {
  // The hint manager is expected to be in place once one frame has run.
  Frames(1);
  ASSERT_TRUE(ui::HintManager::Ins);
  // Without a text the notice falls back to "no ads"; a given text is shown as it is. The result
  // is read through the "hint" state, the same name that scenario scripts use.
  services::AdsManager::ShowHint(std::nullopt);
  EXPECT_EQ(platform::app::StateProviders::Get("hint"), platform::app::Json("no ads"));
  services::AdsManager::ShowHint("NO COINS");
  EXPECT_EQ(platform::app::StateProviders::Get("hint"), platform::app::Json("NO COINS"));
}

}  // namespace
}  // namespace kelvorin::content

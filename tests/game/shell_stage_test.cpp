/*
 * Runs the game's root object and screen manager through stage switches, pauses and quits, and
 * reads the saved record back from the store. SetUp registers a "Main" stage whose controller
 * counts its callbacks, builds the root with its managers and runs a frame before taking the
 * screen manager from its slot. A switch raises isLoadScreen, loads the scene and opens the stage
 * a frame later, so tests wait on that flag or on the counters with RunUntil. The damaged record
 * test builds its own root, because the bad text must be stored before the root exists.
 */
#include <string>

#include "app/game_controller.hpp"
#include "app/main_controller.hpp"
#include "app/screen_manager.hpp"
#include "game/shell_fixture.hpp"
#include "platform/app/state_providers.hpp"
#include "platform/core/stages.hpp"
#include "platform/time/local_clock.hpp"
#include "platform/ui/button.hpp"
#include "record/data_game_xml.hpp"
#include "services/config_values.hpp"
#include "ui/dialog_manager.hpp"

namespace kelvorin::app {
namespace {

namespace core = platform::core;
using platform::app::Json;
using platform::app::StateProviders;
using platform::time::LocalClock;

/// A title stage controller that counts what the screen manager tells it.
struct CountingMain : MainController {
  // The counters are static because each load of the stage makes a new controller, and a test has
  // to count across them.
  static inline int made = 0;
  static inline int opened = 0;
  static inline int closed = 0;
  // Identifies the controller of the latest opened stage; another load replaces the scene that
  // holds it.
  static inline CountingMain* lastOpened = nullptr;
  void OnCreate() override { ++made; }
  void OnStageOpen() override {
    ++opened;
    lastOpened = this;
  }
  void OnStageClose() override { ++closed; }
};

class ShellStageTest : public testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Static values outlive a test, so the counters and the loading flag start afresh here, before
    // any stage is requested.
    CountingMain::made = CountingMain::opened = CountingMain::closed = 0;
    CountingMain::lastOpened = nullptr;
    ScreenManager::isLoadScreen = false;
    core::Stages::Register("Main", [] { core::CreateNode("MainController")->AddComponent<CountingMain>(); });
    {
      // The root and its two managers are built in one scope, with the managers as children of the
      // root.
      core::Scene::BuildScope scope;
      core::Node* root = core::CreateNode("GameController");
      root->AddComponent<GameController>();
      core::CreateNode("DialogManager", root)->AddComponent<ui::DialogManager>();
      core::CreateNode("ScreenManager", root)->AddComponent<ScreenManager>();
    }
    Frame();
    screens = GameController::ScreenManager.Get();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use screens
    // without checking it.
    ASSERT_NE(screens, nullptr);
  }

  /// The record as it is stored now.
  record::DataGame Stored() {
    // Parses the stored text into a new record instead of looking at the live one, so a matching
    // value shows that a save took place.
    record::DataGame stored;
    record::DataGameXml::Read(Store.GetString("Kelvorin"), stored);
    return stored;
  }

  ScreenManager* screens = nullptr;
};

TEST_F(ShellStageTest, RootFillsItsSlotsAndSurvivesStageSwitches) {
  EXPECT_NE(GameController::DialogManager.Get(), nullptr);
  // The singleton must be the object already in the scene, not a second one made on demand.
  EXPECT_EQ(GameController::Instance(), platform::core::Scene::Instance().FindObjectOfType<GameController>());
  EXPECT_FLOAT_EQ(GameController::Instance()->CanvasScale, 1.f);
  screens->OpenStage(base::StateGame::MAIN);
  ASSERT_TRUE(RunUntil([] { return !ScreenManager::isLoadScreen; }));
  // The same pointer after the switch shows that the manager lived through the scene load.
  EXPECT_EQ(GameController::ScreenManager.Get(), screens);
  EXPECT_NE(GameController::Instance(), nullptr);
}

TEST_F(ShellStageTest, StorePageIsThePrefixAndThePackageId) {
  // The settings are shared by the whole process, so the full set is kept here and one field is
  // changed in a copy.
  services::ConfigValues values = services::ConfigValues::Get();
  services::ConfigValues changed = values;
  changed.StoreAddressPrefix = "https://store.example/details?id=";
  services::ConfigValues::Set(changed);
  GameController::PackageIdentifier = "com.kelvorin.game";
  EXPECT_EQ(GameController::LinkGame(), "https://store.example/details?id=com.kelvorin.game");
  EXPECT_TRUE(Logged("评价"));
  // Reached even if a check above fails, because EXPECT macros do not leave the test.
  services::ConfigValues::Set(values);
}

TEST_F(ShellStageTest, SwitchOpensTheStageAFrameAfterItsSceneAndClosesTheCurrentOne) {
  EXPECT_EQ(screens->stateGame, base::StateGame::LOAD);
  screens->OpenStage(base::StateGame::MAIN);
  EXPECT_TRUE(ScreenManager::isLoadScreen);
  EXPECT_EQ(StateProviders::Get("stage.isLoadScreen"), Json(true));
  // Stops as soon as the new scene has built its controller, which makes the gap between loading
  // and opening visible.
  ASSERT_TRUE(RunUntil([] { return CountingMain::made == 1; }));
  // Loaded, but the stage opens one frame later.
  EXPECT_EQ(CountingMain::opened, 0);
  EXPECT_TRUE(ScreenManager::isLoadScreen);
  ASSERT_TRUE(RunUntil([] { return CountingMain::opened == 1; }, 3));
  EXPECT_FALSE(ScreenManager::isLoadScreen);
  // Nothing was current in the loading stage, so nothing was closed.
  EXPECT_EQ(CountingMain::closed, 0);
  EXPECT_EQ(screens->stateGame, base::StateGame::MAIN);
  EXPECT_EQ(screens->backState, base::StateGame::LOAD);
  EXPECT_EQ(screens->currentStage.Get(), CountingMain::lastOpened);
  EXPECT_EQ(screens->MainController.Get(), CountingMain::lastOpened);

  // The published state is compared as a whole, so an extra, absent or renamed field fails too.
  Json expected = Json::MakeObject();
  expected.Set("name", "Main");
  expected.Set("state", "MAIN");
  expected.Set("isLoadScreen", false);
  EXPECT_EQ(StateProviders::Get("stage"), expected);

  // Asking for the current stage again is a real switch: the stage is closed, backState becomes
  // MAIN and a second controller is made.
  screens->OpenStage(base::StateGame::MAIN);
  EXPECT_EQ(CountingMain::closed, 1);  // at once, before the new scene loads
  EXPECT_EQ(screens->backState, base::StateGame::MAIN);
  ASSERT_TRUE(RunUntil([] { return CountingMain::opened == 2; }));
  EXPECT_EQ(CountingMain::made, 2);
}

TEST_F(ShellStageTest, TwoQuickRequestsOpenOnlyTheLatest) {
  int firstCalls = 0;
  int secondCalls = 0;
  screens->OpenStage(base::StateGame::MAIN, [&] { ++firstCalls; });
  // One frame lets the first switch get under way before the second request overtakes it.
  Frame();
  screens->OpenStage(base::StateGame::MAIN, [&] { ++secondCalls; });
  ASSERT_TRUE(RunUntil([] { return !ScreenManager::isLoadScreen; }));
  // The extra frames give the overtaken switch time to open its stage or run its callback, if it
  // were still alive.
  Frames(10);
  // Each request loaded the scene; only the second switch ran to its end.
  EXPECT_EQ(CountingMain::made, 2);
  EXPECT_EQ(CountingMain::opened, 1);
  EXPECT_EQ(firstCalls, 0);
  EXPECT_EQ(secondCalls, 1);
  // The opened controller must be the one in the live scene, not the one built by the first load.
  EXPECT_EQ(CountingMain::lastOpened, core::Scene::Instance().FindObjectOfType<CountingMain>());
  // The first stage never opened, so the second request found no current stage to close.
  EXPECT_EQ(CountingMain::closed, 0);
}

TEST_F(ShellStageTest, TitleStagePlayButtonRequestsThePlayStage) {
  // Takes the place of the "Main" stage registered in SetUp, adding a play button assigned while
  // the scene is built.
  core::Stages::Register("Main", [] {
    core::Node* node = core::CreateNode("MainController");
    auto* main = node->AddComponent<CountingMain>();
    core::Node* button = core::CreateNode("ButtonPlay", node);
    main->ButtonPlay = button->AddComponent<platform::ui::Button>();
  });
  // This stage has no controller at all, and the switch must still finish and lower the loading
  // flag.
  core::Stages::Register("Play", [] { core::CreateNode("PlayStage"); });
  screens->OpenStage(base::StateGame::MAIN);
  ASSERT_TRUE(RunUntil([] { return CountingMain::opened == 1; }));
  // No frame runs between the press and the next checks, so closing and the change of state must
  // happen within the press.
  CountingMain::lastOpened->ButtonPlay->Press();
  EXPECT_EQ(CountingMain::closed, 1);
  EXPECT_EQ(screens->stateGame, base::StateGame::PLAY);
  EXPECT_EQ(screens->backState, base::StateGame::MAIN);
  ASSERT_TRUE(RunUntil([] { return !ScreenManager::isLoadScreen; }));
  EXPECT_EQ(core::Stages::ActiveName(), "Play");
}

TEST_F(ShellStageTest, RequestingTheLoadingStageChangesNothing) {
  screens->OpenStage(base::StateGame::LOAD);
  // OpenStage raises this flag at once for a real switch, so a lowered flag shows that none began.
  EXPECT_FALSE(ScreenManager::isLoadScreen);
  EXPECT_EQ(screens->stateGame, base::StateGame::LOAD);
}

TEST_F(ShellStageTest, PauseAndQuitStampTheTimeResumeOnlySaves) {
  // A reference to the live record: edits made here are what the next save writes, and new stamps
  // show through it.
  record::DataGame& data = record::Preference::Instance().DataGame;
  data.Coin = 4321;
  data.LastOnlineTime = 0;
  LocalClock::Advance(5.0);
  // The exact comparison below needs the clock to stand still between this reading and the
  // broadcast.
  int64_t pausedAt = LocalClock::NowTicks();
  core::Scene::Instance().BroadcastApplicationPause(true);
  EXPECT_EQ(data.LastOnlineTime, pausedAt);
  EXPECT_EQ(Stored().LastOnlineTime, pausedAt);
  EXPECT_EQ(Stored().Coin, 4321);

  // Resuming saves but keeps the pause time, so the time away is measured from the pause.
  LocalClock::Advance(3600.0);
  // A changed balance proves that resuming saves, even though the stamp stays the same.
  data.Coin = 5;
  core::Scene::Instance().BroadcastApplicationPause(false);
  EXPECT_EQ(data.LastOnlineTime, pausedAt);
  EXPECT_EQ(Stored().LastOnlineTime, pausedAt);
  EXPECT_EQ(Stored().Coin, 5);

  // Moves the clock on, so that the old pause stamp cannot pass for the quit stamp.
  LocalClock::Advance(60.0);
  int64_t quitAt = LocalClock::NowTicks();
  core::Scene::Instance().BroadcastApplicationQuit();
  EXPECT_EQ(data.LastOnlineTime, quitAt);
  EXPECT_EQ(Stored().LastOnlineTime, quitAt);
}

// A save edited by hand must not reach the menu with a negative level or balance.
class ShellRecordTest : public testing::ShellTest {};

TEST_F(ShellRecordTest, TheRootStartsADamagedRecordFromSoundValues) {
  record::DataGame damaged;
  damaged.Coin = -50;
  damaged.CurrentLevel = -3;
  // Stored before the root is built, so that the root finds the damaged text when it loads the
  // record.
  ASSERT_TRUE(Store.SetString("Kelvorin", record::DataGameXml::Write(damaged)));
  {
    // The inner block ends the build scope before the record is examined.
    core::Scene::BuildScope scope;
    core::CreateNode("GameController")->AddComponent<GameController>();
  }
  record::DataGame& data = record::Preference::Instance().DataGame;
  // Both negative values are raised to 0, and the log line names both fields.
  EXPECT_EQ(data.Coin, 0);
  EXPECT_EQ(data.CurrentLevel, 0);
  EXPECT_TRUE(
      Logged("Preference: the saved record held values outside their ranges (Coin, CurrentLevel), which are "
             "brought into range; the stored text is kept under \"Kelvorin.backup-1\""));
}

TEST_F(ShellStageTest, QuitFromAnotherStageStillStampsAndSaves) {
  screens->OpenStage(base::StateGame::MAIN);
  ASSERT_TRUE(RunUntil([] { return CountingMain::opened == 1; }));
  // The root outlives the switch to MAIN, so the quit broadcast still reaches it and the stored
  // copy carries this time.
  int64_t quitAt = LocalClock::NowTicks();
  core::Scene::Instance().BroadcastApplicationQuit();
  EXPECT_EQ(Stored().LastOnlineTime, quitAt);
}

}  // namespace
}  // namespace kelvorin::app

#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/game_controller.hpp"
#include "app/screen_manager.hpp"
#include "content/game_setup.hpp"
#include "gameplay/play_controller.hpp"
#include "platform/app/application.hpp"
#include "platform/core/scene.hpp"
#include "program_runner.hpp"
#include "record/preference.hpp"
#include "standins/standin_setup.hpp"
#include "ui/dialog_manager.hpp"

namespace kelvorin::testing {

/// The whole game running in this process, headless without drawing, from a fresh save folder with the
/// clock fixed, stepped by hand at 1/60 s a frame. It stands on the menu (START) with the day's reward
/// notice closed when the test begins; analytics events go to `events.jsonl` in the test's folder.
class RunningGameTest : public TempFolderTest {
 protected:
  RunningGameTest() : TempFolderTest("kelvorin_game_") {}

  void SetUp() override {
    TempFolderTest::SetUp();
    platform::app::Options options;
    options.Headless = true;
    options.NoRender = true;
    options.Seed = 1;
    options.SaveDir = dir / "save";
    options.NowTicks = 638000000000000000;
    options.GameFlags.emplace_back("--events", (dir / "events.jsonl").string());
    for (const auto& flag : gameFlags) options.GameFlags.push_back(flag);
    app = std::make_unique<platform::app::Application>(options);
    content::InstallGame(*app, standins::InstallServices);
    ASSERT_TRUE(app->Start());
    auto onMenu = [] { return Play() && Play()->GameStatus == gameplay::PlayController::Game_Status::START; };
    for (int i = 0; i < 600 && !onMenu(); ++i) app->Step();
    ASSERT_TRUE(onMenu()) << "the play stage never reached its menu";
    Frames(30);
    Dialogs()->HideAllDialog();
    Frames(30);
  }
  void TearDown() override {
    if (app) app->Shutdown();
    app.reset();
    // Tests that share a process start each from its own save folder's record.
    record::Preference::ResetForTests(nullptr);
    TempFolderTest::TearDown();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) app->Step();
  }
  void RunFor(float seconds) { Frames((int)std::lround(seconds * 60.f)); }

  /// The play stage's controller, or nullptr before the stage is loaded.
  static gameplay::PlayController* Play() {
    app::ScreenManager* screens = app::GameController::ScreenManager.Get();
    return screens ? screens->PlayController.Get() : nullptr;
  }
  static ui::DialogManager* Dialogs() { return app::GameController::DialogManager.Get(); }
  static record::DataGame& Data() { return record::Preference::Instance().DataGame; }
  /// The analytics events logged so far, one JSON object a line.
  std::string Events() const { return ReadFile(dir / "events.jsonl"); }

  std::unique_ptr<platform::app::Application> app;
  /// More of the game's own flags for the run (set before SetUp), as on its command line.
  std::vector<std::pair<std::string, std::string>> gameFlags;
};

}  // namespace kelvorin::testing

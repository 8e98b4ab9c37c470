#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "app/game_controller.hpp"
#include "content/content.hpp"
#include "content/play_stage_content.hpp"
#include "game/shell_fixture.hpp"
#include "gameplay/play_controller.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/stages.hpp"
#include "platform/physics/physics2d.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "ui/dialog_manager.hpp"

namespace kelvorin::testing {

/// The shell with every template and picture of the game registered and physics stepping with the frames.
class ContentShellTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    platform::physics::Physics2D::ResetSettings();
    platform::physics::InstallFrameHook();
    content::RegisterAll();
  }
  void TearDown() override {
    app::GameController::DialogManager.Reset();
    ShellTest::TearDown();
    platform::physics::Physics2D::ResetSettings();
  }

  /// The play stage opened on the menu, under a dialog layer like the loading stage's whose dialog
  /// templates `templates` sets.
  void OpenPlayStage(const std::function<void(ui::DialogManager&)>& templates) {
    platform::ui::RectTransform* layer = platform::ui::CreateRect("DialogManager", nullptr);
    layer->GetNode()->AddComponent<platform::ui::Canvas>()->SortingOrder = 100;
    platform::core::Scene::Instance().MarkPersistent(layer->GetNode());
    Dialogs = layer->GetNode()->AddComponent<ui::DialogManager>();
    templates(*Dialogs);
    app::GameController::DialogManager = Dialogs;
    ASSERT_TRUE(platform::core::Stages::LoadNow(content::PlayStage));
    Play = platform::core::Scene::Instance().FindObjectOfType<gameplay::PlayController>();
    ASSERT_NE(Play, nullptr);
    Frame();
    Play->OnStageOpen();
    RunFor(0.5f);
  }

  ui::DialogManager* Dialogs = nullptr;
  gameplay::PlayController* Play = nullptr;
};

}  // namespace kelvorin::testing

/*
 * Connects the title button to a stage request: a click reaches Play, which asks the root's screen
 * manager for PLAY or logs an error when there is none.
 */
#include "app/main_controller.hpp"

#include "app/game_controller.hpp"
#include "app/screen_manager.hpp"
#include "platform/log/log.hpp"

namespace kelvorin::app {

void MainController::OnStart() {
  base::StageController::OnStart();
  if (platform::ui::Button* button = ButtonPlay.Get()) {
    // The listener holds a handle, so a click after the controller is gone does nothing.
    platform::core::Handle<MainController> self(this);
    button->OnClick.AddListener([self] {
      if (self) self->Play();
    });
  }
}

void MainController::Play() {
  if (app::ScreenManager* screens = GameController::ScreenManager.Get()) {
    screens->OpenStage(base::StateGame::PLAY);
  } else {
    platform::log::Once(platform::log::Level::Error, "MainController.Play",
                        "MainController.Play: no ScreenManager");
  }
}

}  // namespace kelvorin::app

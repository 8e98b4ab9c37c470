/*
 * Runs the loading screen as one routine, started after the base start step. Progress steps
 * alternate with waits: once the device helper is ready, one call asks for the cut-out height and
 * a second fetches it 0.6 s later. The routine ends by requesting PLAY from the root's screen
 * manager.
 */
#include "app/load_controller.hpp"

#include <string>

#include "app/game_controller.hpp"
#include "app/screen_manager.hpp"
#include "platform/log/log.hpp"
#include "services/android_helper.hpp"

namespace kelvorin::app {

using platform::routine::Until;
using platform::routine::Wait;
using services::AndroidHelper;

void LoadController::OnStart() {
  base::StageController::OnStart();
  StartRoutine(StartGame());
}

void LoadController::ShowProgress(float fill, const char* text) {
  if (platform::ui::Image* bar = Pmgressbar.Get()) bar->SetFillAmount(fill);
  if (platform::ui::Text* label = ScheduleText.Get()) label->SetText(text);
}

platform::routine::Routine LoadController::StartGame() {
  co_await Wait(0.2f);
  ShowProgress(0.6f, "60%");
  // No time-out: without the device helper's start the screen stays at 60%.
  co_await Until([] { return AndroidHelper::Ins && AndroidHelper::Ins->InitFinished; });

  AndroidHelper::Ins->sDKJavaObject.Call("setNotchInScreenResult");
  platform::log::Error("isScreenFlowSea************");
  co_await Wait(0.6f);

  ShowProgress(0.9f, "90%");
  // The handle is read again because the helper may have gone during the wait; the height then
  // keeps its old value and loading still goes on.
  if (AndroidHelper* helper = AndroidHelper::Ins.Get()) {
    AndroidHelper::isScreenFlowSea = helper->sDKJavaObject.Call<int32_t>("getNotchInScreenResult");
    // A measured 80 is stored as 45 and 75 as 40, while 74 stays 74.
    AndroidHelper::isScreenFlowSea = CorrectCutOut(AndroidHelper::isScreenFlowSea);
    platform::log::Error("isScreenFlowSea======================将刘海高度设置为: " +
                         std::to_string(AndroidHelper::isScreenFlowSea));
    helper->GetFlowSea = true;
  }
  co_await Wait(0.1f);

  ShowProgress(1.f, "100%");
  if (app::ScreenManager* screens = GameController::ScreenManager.Get())
    screens->OpenStage(base::StateGame::PLAY);
}

}  // namespace kelvorin::app

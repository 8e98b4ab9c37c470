#include "app/screen_manager.hpp"

#include <memory>
#include <utility>

#include "app/main_controller.hpp"
#include "app/stage_controller.hpp"
#include "gameplay/play_controller.hpp"
#include "platform/app/json.hpp"
#include "platform/app/state_providers.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/stages.hpp"
#include "platform/log/log.hpp"

namespace kelvorin::app {

using platform::core::Scene;
using platform::core::Stages;
using platform::routine::NextFrame;

bool ScreenManager::isLoadScreen = false;

const char* ScreenManager::SceneName(StateGame stateGame) {
  switch (stateGame) {
    case StateGame::MAIN:
      return "Main";
    case StateGame::PLAY:
      return "Play";
    case StateGame::LOAD:
      break;
  }
  return "";
}

void ScreenManager::OpenStage(StateGame stateGame) {
  OpenStage(stateGame, nullptr);
}

void ScreenManager::OpenStage(StateGame stateGame, CallBack callBack) {
  if (stateGame == StateGame::LOAD) {
    // The loading stage is the first scene of the run and cannot be loaded again.
    platform::log::Once(platform::log::Level::Error, "ScreenManager.OpenStage.LOAD",
                        "OpenStage(LOAD) ignored: the loading stage is only the first scene");
    return;
  }
  isLoadScreen = true;
  StopAllRoutines();
  StartRoutine(_OpenStage(stateGame, std::move(callBack)));
}

platform::routine::Routine ScreenManager::_OpenStage(StateGame stateGame, CallBack callBack) {
  if (StageController* current = currentStage.Get()) current->OnStageClose();
  backState = this->stateGame;
  this->stateGame = stateGame;

  std::shared_ptr<const platform::core::StageLoad> load = Stages::LoadAsync(SceneName(stateGame));
  while (!load->IsDone()) co_await NextFrame();
  co_await NextFrame();

  if (stateGame == StateGame::PLAY) {
    gameplay::PlayController* play = Scene::Instance().FindObjectOfType<gameplay::PlayController>();
    PlayController = play;
    currentStage = play;
  } else if (stateGame == StateGame::MAIN) {
    app::MainController* main = Scene::Instance().FindObjectOfType<app::MainController>();
    MainController = main;
    currentStage = main;
  }
  if (callBack) callBack();
  if (this->stateGame == stateGame) {
    isLoadScreen = false;
    if (StageController* current = currentStage.Get()) current->OnStageOpen();
  }
}

void ScreenManager::OnCreate() {
  using platform::app::Json;
  using platform::app::StateProviders;
  platform::core::Handle<ScreenManager> self(this);
  auto snapshot = [self]() -> Json {
    Json v = Json::MakeObject();
    v.Set("name", Json(Stages::ActiveName()));
    v.Set("state", Json(self ? StateGameName(self->stateGame) : "LOAD"));
    v.Set("isLoadScreen", Json(isLoadScreen));
    return v;
  };
  StateProviders::Register("stage", snapshot);
  StateProviders::Register("stage.name", [] { return Json(Stages::ActiveName()); });
  StateProviders::Register("stage.isLoadScreen", [] { return Json(isLoadScreen); });
}

void ScreenManager::OnDestroy() {
  using platform::app::StateProviders;
  StateProviders::Unregister("stage");
  StateProviders::Unregister("stage.name");
  StateProviders::Unregister("stage.isLoadScreen");
}

}  // namespace kelvorin::app

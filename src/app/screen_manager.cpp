/*
 * Runs stage switches as routines and publishes their state. A request raises isLoadScreen, stops
 * the previous routine and starts _OpenStage, which closes the current stage, loads the scene,
 * finds the new controller, runs the callback and opens the stage. stateGame already changes when
 * the switch begins, so isLoadScreen is what tells whether the switch is still under way. Menus
 * read the manager through ScreenLinks, and the state providers report it as JSON.
 */
#include "app/screen_manager.hpp"

#include <memory>
#include <utility>

#include "app/main_controller.hpp"
#include "base/provided.hpp"
#include "base/screen_links.hpp"
#include "base/shared_controllers.hpp"
#include "base/stage_controller.hpp"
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

namespace {

/// What the menus and dialogs read of the root's screen manager.
class ScreenLinks final : public base::ScreenLinks {
 public:
  bool HasScreenManager() const override { return base::SharedControllers::ScreenManager.Get() != nullptr; }
  gameplay::PlayController* PlayController() const override {
    ScreenManager* screens = base::SharedControllers::ScreenManager.Get();
    return screens ? screens->PlayController.Get() : nullptr;
  }
  base::StateGame stateGame() const override {
    ScreenManager* screens = base::SharedControllers::ScreenManager.Get();
    return screens ? screens->stateGame : base::StateGame::LOAD;
  }
};
const ScreenLinks kScreenLinks;
// Provides the links during static initialisation. Provide keeps only the address, so kScreenLinks
// needs static storage.
[[maybe_unused]] const bool kScreenLinksProvided = base::Provided<base::ScreenLinks>::Provide(kScreenLinks);

}  // namespace

const char* ScreenManager::SceneName(base::StateGame stateGame) {
  switch (stateGame) {
    case base::StateGame::MAIN:
      return "Main";
    case base::StateGame::PLAY:
      return "Play";
    case base::StateGame::LOAD:
      break;
  }
  return "";
}

void ScreenManager::OpenStage(base::StateGame stateGame) {
  OpenStage(stateGame, nullptr);
}

void ScreenManager::OpenStage(base::StateGame stateGame, CallBack callBack) {
  if (stateGame == base::StateGame::LOAD) {
    // The loading stage is the first scene of the run and cannot be loaded again.
    platform::log::Once(platform::log::Level::Error, "ScreenManager.OpenStage.LOAD",
                        "OpenStage(LOAD) ignored: the loading stage is only the first scene");
    return;
  }
  isLoadScreen = true;
  // A switch stopped while loading never reaches its callback or the line that lowers
  // isLoadScreen; the new routine takes over lowering it.
  StopAllRoutines();
  StartRoutine(_OpenStage(stateGame, std::move(callBack)));
}

platform::routine::Routine ScreenManager::_OpenStage(base::StateGame stateGame, CallBack callBack) {
  // currentStage is replaced only after a load, so a second request during a switch can tell the
  // same controller to close again.
  if (base::StageController* current = currentStage.Get()) current->OnStageClose();
  // Takes the stage requested last, opened or not: from MAIN, asking for PLAY and then for MAIN
  // during the load leaves backState at PLAY.
  backState = this->stateGame;
  this->stateGame = stateGame;

  std::shared_ptr<const platform::core::StageLoad> load = Stages::LoadAsync(SceneName(stateGame));
  while (!load->IsDone()) co_await NextFrame();
  co_await NextFrame();

  if (stateGame == base::StateGame::PLAY) {
    // If the scene holds no such controller, both handles become empty and OnStageOpen is skipped,
    // though isLoadScreen still drops.
    gameplay::PlayController* play = Scene::Instance().FindObjectOfType<gameplay::PlayController>();
    PlayController = play;
    currentStage = play;
  } else if (stateGame == base::StateGame::MAIN) {
    app::MainController* main = Scene::Instance().FindObjectOfType<app::MainController>();
    MainController = main;
    currentStage = main;
  }
  if (callBack) callBack();
  // The callback may request another stage; once that has changed stateGame, this switch neither
  // lowers the flag nor opens its stage.
  if (this->stateGame == stateGame) {
    isLoadScreen = false;
    if (base::StageController* current = currentStage.Get()) current->OnStageOpen();
  }
}

void ScreenManager::OnCreate() {
  using platform::app::Json;
  using platform::app::StateProviders;
  platform::core::Handle<ScreenManager> self(this);
  auto snapshot = [self]() -> Json {
    Json v = Json::MakeObject();
    v.Set("name", Json(Stages::ActiveName()));
    v.Set("state", Json(self ? base::StateGameName(self->stateGame) : "LOAD"));
    v.Set("isLoadScreen", Json(isLoadScreen));
    return v;
  };
  StateProviders::Register("stage", snapshot);
  StateProviders::Register("stage.name", [] { return Json(Stages::ActiveName()); });
  StateProviders::Register("stage.isLoadScreen", [] { return Json(isLoadScreen); });
}

void ScreenManager::OnDestroy() {
  using platform::app::StateProviders;
  // These names must match the ones registered in OnCreate; a provider added there needs its own
  // line here.
  StateProviders::Unregister("stage");
  StateProviders::Unregister("stage.name");
  StateProviders::Unregister("stage.isLoadScreen");
}

}  // namespace kelvorin::app

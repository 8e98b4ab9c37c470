#pragma once

#include <functional>

#include "base/state_game.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/routine/routine.hpp"

namespace kelvorin::base {
class StageController;
}
namespace kelvorin::gameplay {
class PlayController;
}

namespace kelvorin::app {

class MainController;

/// Switches stages: closes the current one, loads the next stage's scene, finds its stage controller and
/// opens it. A newer request abandons a switch that is still under way.
class ScreenManager : public platform::core::Component {
 public:
  /// An optional notification run once the requested stage is loaded, before it opens.
  using CallBack = std::function<void()>;

  /// True from a request until the requested stage has opened (also across abandoned switches).
  static bool isLoadScreen;

  platform::core::Handle<gameplay::PlayController> PlayController;
  platform::core::Handle<app::MainController> MainController;
  platform::core::Handle<base::StageController> currentStage;
  /// The stage requested last.
  base::StateGame stateGame = base::StateGame::LOAD;
  /// The stage that was current before the last request.
  base::StateGame backState = base::StateGame::LOAD;

  void OpenStage(base::StateGame stateGame);
  /// Requests a switch to MAIN ("Main") or PLAY ("Play"). The stage opens a frame after its scene has
  /// loaded; `callBack` runs just before that, unless a newer request abandons this one first.
  void OpenStage(base::StateGame stateGame, CallBack callBack);

  /// The scene name of a stage ("Main", "Play"; empty for LOAD, which is never loaded again).
  static const char* SceneName(base::StateGame stateGame);

  void OnCreate() override;
  void OnDestroy() override;

 private:
  platform::routine::Routine _OpenStage(base::StateGame stateGame, CallBack callBack);
};

}  // namespace kelvorin::app

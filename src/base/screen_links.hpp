#pragma once

#include "base/state_game.hpp"

namespace kelvorin::gameplay {
class PlayController;
}

namespace kelvorin::base {

/// What the menus and dialogs read of the root's screen manager (app::ScreenManager, at the top of the
/// game). Provided by the screen manager's file; each read goes to SharedControllers::ScreenManager.
class ScreenLinks {
 public:
  /// Whether the root has a screen manager.
  virtual bool HasScreenManager() const = 0;
  /// The play controller it found when the play stage opened last (nullptr: none, or gone, or no manager).
  virtual gameplay::PlayController* PlayController() const = 0;
  /// The stage requested last (LOAD without a manager).
  virtual StateGame stateGame() const = 0;

 protected:
  ~ScreenLinks() = default;
};

}  // namespace kelvorin::base

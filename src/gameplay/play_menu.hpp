#pragma once

namespace kelvorin::base {
class GameState;
}
namespace kelvorin::platform::ui {
class Text;
}
namespace kelvorin::ui {
class MenuUI;
}

namespace kelvorin::gameplay {

/// What the play field asks of the menu panel (PlayController::MenuUI), which sits above it. Provided by
/// the menu's file.
class PlayMenu {
 public:
  /// The menu as one of the two play panels.
  virtual base::GameState* Panel(ui::MenuUI& menu) const = 0;
  virtual platform::ui::Text* TextSwipeToPlay(ui::MenuUI& menu) const = 0;
  virtual platform::ui::Text* TextLevel(ui::MenuUI& menu) const = 0;
  virtual platform::ui::Text* TextHighScore(ui::MenuUI& menu) const = 0;
  virtual void UpdateMission(ui::MenuUI& menu) const = 0;

 protected:
  ~PlayMenu() = default;
};

}  // namespace kelvorin::gameplay

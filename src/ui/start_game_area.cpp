#include "ui/start_game_area.hpp"

#include "ui/menu_ui.hpp"

namespace kelvorin::ui {

// The press alone starts nothing: a tap on the play area may be a mistaken touch.
void StartGameArea::OnPointerDown(platform::ui::PointerEvent&) {}

void StartGameArea::OnBeginDrag(platform::ui::PointerEvent&) {
  if (ui::MenuUI* menu = MenuUI.Get()) menu->StartGame();
}

void StartGameArea::OnDrag(platform::ui::PointerEvent&) {}

}  // namespace kelvorin::ui

#pragma once

#include "platform/core/node.hpp"

namespace kelvorin::gameplay {
class PlayController;
class PlayUI;
}  // namespace kelvorin::gameplay
namespace kelvorin::ui {
class MenuUI;
}

/// The menu panel, the in-play panel and the four end-of-run dialogs: their layouts, pictures and
/// templates ("Prefabs/Dialogs/DialogGameOver", ...).
namespace kelvorin::content {

/// Registers the pictures and the dialog templates.
void RegisterMenusContent();

/// The menu panel "MenuUI" under `canvas` (a full-screen interface canvas of the play stage), wired to
/// `play`: its MenuUI and MenuTopNeedToMove, and the mode switch's controller. The panel starts closed.
ui::MenuUI* BuildMenuUI(platform::core::Node* canvas, gameplay::PlayController* play);

/// The in-play panel "PlayUI" under `canvas`, wired to `play` (its PlayUI). It starts closed.
gameplay::PlayUI* BuildPlayUI(platform::core::Node* canvas, gameplay::PlayController* play);

/// The play stage's interface canvas "PlayCanvas" with both panels (the in-play panel below the menu).
platform::core::Node* BuildPlayPanels(gameplay::PlayController* play);

}  // namespace kelvorin::content

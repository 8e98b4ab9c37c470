#pragma once

#include "ui/popup.hpp"

namespace kelvorin::ui {

/// The game-over dialog. For now it only opens and closes as every dialog does.
class DialogGameOver : public Popup {};

}  // namespace kelvorin::ui

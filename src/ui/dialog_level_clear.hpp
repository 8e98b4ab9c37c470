#pragma once

#include "ui/popup.hpp"

namespace kelvorin::ui {

/// The level-clear dialog. For now it only opens and closes as every dialog does.
class DialogLevelClear : public Popup {};

}  // namespace kelvorin::ui

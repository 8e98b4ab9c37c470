#pragma once

#include "ui/popup.hpp"

namespace kelvorin::ui {

/// The settings dialog. For now it only opens and closes as every dialog does.
class DialogSetting : public Popup {};

}  // namespace kelvorin::ui

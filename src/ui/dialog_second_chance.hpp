#pragma once

#include "ui/popup.hpp"

namespace kelvorin::ui {

/// The revival dialog. For now it only opens and closes as every dialog does.
class DialogSecondChance : public Popup {};

}  // namespace kelvorin::ui

#pragma once

#include "ui/popup.hpp"

namespace kelvorin::ui {

/// The rating prompt. For now it only opens and closes as every dialog does.
class DialogRateUs : public Popup {};

}  // namespace kelvorin::ui

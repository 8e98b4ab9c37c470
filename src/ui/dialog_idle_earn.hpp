#pragma once

#include "ui/popup.hpp"

namespace kelvorin::ui {

/// The offline-earnings dialog. For now it only opens and closes as every dialog does.
class DialogIdleEarn : public Popup {};

}  // namespace kelvorin::ui

#pragma once

#include "ui/popup.hpp"

namespace kelvorin::ui {

/// The cannon shop. For now it only opens and closes as every dialog does.
class DialogShopCanon : public Popup {};

}  // namespace kelvorin::ui

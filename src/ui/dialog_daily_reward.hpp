#pragma once

#include "ui/popup.hpp"

namespace kelvorin::ui {

/// The seven-day reward calendar. For now it only opens and closes as every dialog does.
class DialogDailyReward : public Popup {
 protected:
  bool WantsBanner() const override { return false; }
};

}  // namespace kelvorin::ui

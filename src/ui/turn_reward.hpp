#pragma once

#include "platform/core/object.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "ui/popup.hpp"

namespace kelvorin::ui {

class TurnTable;
class TurnCD;

/// The lucky wheel's prize window: "+" and the coins just paid. Confirming it closes it and counts the spin.
class TurnReward : public Popup {
 public:
  // Scene-editor fields.
  platform::core::Handle<TurnTable> turnTable;
  platform::core::Handle<TurnCD> turnCD;
  platform::core::Handle<platform::ui::Text> RewardTxt;
  /// The confirm button, bound to SureOrClose.
  platform::core::Handle<platform::ui::Button> ButtonSure;

  void Show() override;
  /// Closes the window and starts the cooldown, once per prize.
  void SureOrClose();
  /// Shown and not yet confirmed.
  bool Waiting() const { return _waiting; }

  void OnStart() override;

 private:
  bool _waiting = false;
  bool _shown = false;
};

}  // namespace kelvorin::ui

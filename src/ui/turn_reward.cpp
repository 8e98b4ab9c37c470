#include "ui/turn_reward.hpp"

#include "ui/turn_cd.hpp"

namespace kelvorin::ui {

void TurnReward::OnStart() {
  Popup::OnStart();
  base::BindClick(ButtonSure, this, &TurnReward::SureOrClose);
  // Closed until a prize is shown.
  if (!_shown) GetNode()->SetActive(false);
}

void TurnReward::Show() {
  _shown = true;
  Popup::Show();
  _waiting = true;
}

void TurnReward::SureOrClose() {
  // A second press while the window slides out must not count the spin twice.
  if (!_waiting) return;
  _waiting = false;
  Hide();
  if (TurnCD* counter = turnCD.Get()) counter->EnterCD();
}

}  // namespace kelvorin::ui

#include "ui/ad_button.hpp"

#include "platform/tween/shortcuts.hpp"

namespace kelvorin::ui {

namespace tween = platform::tween;

void AdButton::OnStart() {
  platform::ui::Image* load = Load.Get();
  if (!load) return;
  // One full turn clockwise, past 360 degrees, again and again.
  _turn = tween::LocalRotate(load->GetNode(), {0.f, 0.f, -360.f}, AdRingTurnTime,
                             tween::RotateMode::FastBeyond360)
              .SetEase(tween::Ease::Linear)
              .SetLoops(-1, tween::LoopType::Restart);
}

}  // namespace kelvorin::ui

/*
 * Drives a looping sweep from one accumulated clock: each update either waits, places the shine by
 * interpolation, or ends the sweep and restarts it.
 */
#include "presentation/flash_efffect.hpp"

#include "platform/time/game_time.hpp"
#include "platform/tween/ease.hpp"
#include "platform/ui/rect_transform.hpp"

namespace kelvorin::presentation {

void FlashEfffect::OnStart() {
  StartFlashEffect(Flash.Get());
}

float FlashEfffect::Width() const {
  platform::ui::Image* across = Image.Get();
  auto* rect = across ? across->GetComponent<platform::ui::RectTransform>() : nullptr;
  return rect ? rect->Size().x : 0.f;
}

void FlashEfffect::StartFlashEffect(platform::ui::Image* image) {
  _shine = image;
  if (!image || !Image) return;
  // The width is read again for each sweep, so a resized image takes effect from the next one.
  _width = Width();
  _elapsed = 0.f;
  image->GetNode()->SetLocalPosition({_width, 0.f, 0.f});
}

void FlashEfffect::OnUpdate() {
  platform::ui::Image* shine = _shine.Get();
  if (!shine) return;
  _elapsed += platform::time::Time::deltaTime();
  // The pause must be passed before the sweep moves, and what is left over goes into the sweep.
  if (_elapsed <= timeDelay) return;
  // With both times at 1.5 s, an elapsed 2.25 s gives 0.75 s into the sweep, halfway, so x is 0.
  float into = _elapsed - timeDelay;
  platform::core::Node* node = shine->GetNode();
  platform::core::Vec3 p = node->LocalPosition();
  if (into < time) {
    float e = platform::tween::Evaluate(platform::tween::Ease::Linear, into, time);
    node->SetLocalPosition({_width + (-_width - _width) * e, p.y, p.z});
    return;
  }
  node->SetLocalPosition({-_width, p.y, p.z});
  ++_sweeps;
  // Restarting zeroes the clock, so time beyond the sweep's end is dropped.
  StartFlashEffect(shine);
}

}  // namespace kelvorin::presentation

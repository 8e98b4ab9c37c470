/*
 * Animates a preview bullet in its parent's local space: the fixed step raises it and returns it
 * to the pool past the top, while the frame update eases its x. The slide rewrites x alone, so the
 * height gained by the rise is kept.
 */
#include "combat/bullet_ui.hpp"

#include "platform/time/game_time.hpp"
#include "platform/tween/ease.hpp"
#include "presentation/vemo_pool.hpp"

namespace kelvorin::combat {

void BulletUI::SpreadTo(float x, float duration) {
  platform::core::Node* node = GetNode();
  _slide = {node->LocalPosition().x, x, 0.f, duration, duration > 0.f};
  // A zero or negative duration places the bullet at once and leaves OnUpdate nothing to ease.
  if (!_slide.Active) {
    platform::core::Vec3 position = node->LocalPosition();
    position.x = x;
    node->SetLocalPosition(position);
  }
}

void BulletUI::OnUpdate() {
  if (!_slide.Active) return;
  _slide.Elapsed += platform::time::Time::deltaTime();
  float e = platform::tween::Evaluate(platform::tween::Ease::OutQuad, _slide.Elapsed, _slide.Duration);
  if (_slide.Elapsed >= _slide.Duration) {
    e = 1.f;
    _slide.Active = false;
  }
  platform::core::Node* node = GetNode();
  platform::core::Vec3 position = node->LocalPosition();
  position.x = _slide.From + (_slide.To - _slide.From) * e;
  node->SetLocalPosition(position);
}

void BulletUI::OnFixedUpdate() {
  platform::core::Node* node = GetNode();
  node->SetLocalPosition(node->LocalPosition() + _bulletVelocity * platform::time::Time::fixedDeltaTime);
  if (node->LocalPosition().y > 300.f) {
    // Ends an unfinished slide so that it cannot carry on when the bullet is reused.
    _slide.Active = false;
    presentation::VemoPool::Despawn(node);
  }
}

}  // namespace kelvorin::combat

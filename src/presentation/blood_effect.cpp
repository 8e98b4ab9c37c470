/*
 * Places, tints and scales a drop at random, then lets one tween carry it down and hand it back
 * when it lands; without a picture it goes untinted and its height counts as 0.
 */
#include "presentation/blood_effect.hpp"

#include "platform/core/scene.hpp"
#include "platform/random/random.hpp"
#include "platform/tween/shortcuts.hpp"
#include "presentation/vemo_pool.hpp"

namespace kelvorin::presentation {

using platform::core::Vec3;
using platform::random::Random;

// For a target at (0, 5), 2 wide and high, the drop starts at y 4.5; if 0.4 high, it lands at y
// 3.6 to 3.8 and x -1 to 1.
void BloodEffect::StartEffect(Vec3 target, platform::core::Vec2 size, platform::core::Color color) {
  platform::core::Node* node = GetNode();
  node->SetPosition({target.x, target.y - 0.25f * size.y, target.z});
  auto* picture = Picture.Get();
  if (picture) picture->Color = color;
  float scale = Random::Range(0.05f, 0.3f);
  node->SetLocalScale({scale, scale, scale});
  // The drop falls by about its own size, so the bounds are read after the scale is set.
  float d = picture ? picture->WorldBounds().height : 0.f;
  float duration = Random::Range(0.2f, 0.3f);
  float x = target.x + Random::Range(-size.x / 2.f, size.x / 2.f);
  float y = target.y - size.y / 2.f - Random::Range(d / 2.f, d);
  platform::tween::LocalMove(node, {x, y, node->LocalPosition().z}, duration)
      .SetEase(platform::tween::Ease::OutQuad)
      .OnComplete([node] { VemoPool::Despawn(node); });
}

}  // namespace kelvorin::presentation

/*
 * Runs a rise and a fade sequence together on one node and destroys it when they are over.
 */
#include "presentation/power_up_effect.hpp"

#include "platform/core/scene.hpp"
#include "platform/tween/shortcuts.hpp"
#include "presentation/effect_tweens.hpp"

namespace kelvorin::presentation {

namespace tween = platform::tween;

void PowerUpEffect::StartEffect(platform::core::Vec3 position) {
  platform::core::Node* node = GetNode();
  node->SetPosition({position.x, position.y + 0.5f, position.z});
  // For a cannon at y = 2 the flash climbs from 2.5 to 3.
  tween::MoveY(node, position.y + 1.f, 0.5f);
  auto* picture = Picture.Get();
  if (!picture) {
    platform::core::Destroy(node, 0.5f);
    return;
  }
  // The steps add up to 0.1 + 0.3 + 0.1 = 0.5 s, the length of the rise.
  tween::NewSequence()
      .Append(effect::FadeSprite(picture, 0.5f, 0.1f))
      .AppendInterval(0.3f)
      .Append(effect::FadeSprite(picture, 0.f, 0.1f))
      .AppendCallback([node] { platform::core::Destroy(node); })
      .SetTarget(*picture);
}

}  // namespace kelvorin::presentation

#include "presentation/dust_effect.hpp"

#include "platform/core/scene.hpp"
#include "platform/random/random.hpp"
#include "platform/tween/shortcuts.hpp"
#include "presentation/effect_tweens.hpp"

namespace kelvorin::presentation {

using platform::core::Vec2;
using platform::core::Vec3;
using platform::random::Random;
namespace tween = platform::tween;

void DustEffect::StartEffect(Vec3 position, float scale, float colliderWidth) {
  platform::core::Node* node = GetNode();
  node->SetLocalScale({scale, scale, scale});
  node->SetPosition(position);
  platform::core::Node* blur = BallBlur.Get();
  // A fresh bound before every puff: 5 to 9 puffs, the higher counts less likely.
  for (_puffCount = 0; _puffCount < Random::Range(5, 10); ++_puffCount) {
    auto* puff = blur ? effect::CopySprite(*blur, node) : nullptr;
    float duration = Random::Range(0.4f, 0.6f);
    float distance = Random::Range(colliderWidth / 4.f, colliderWidth / 3.f);
    int angle = Random::Range(0, 360);
    float k = Random::Range(0.2f, 0.4f);
    if (!puff) continue;
    puff->GetNode()->SetLocalScale({k, k, 1.f});
    Vec2 to = effect::Direction((float)angle) * distance;
    tween::LocalMove(puff->GetNode(), {to.x, to.y, 0.f}, duration).SetEase(tween::Ease::OutQuad);
    effect::FadeSprite(puff, 0.f, duration).SetEase(tween::Ease::InQuad);
  }
  platform::core::Destroy(node, LIFETIME);
}

}  // namespace kelvorin::presentation

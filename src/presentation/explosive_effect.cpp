/*
 * Builds a burst from tweens that all start in one call: rings that widen and fade, then copies of
 * two template children thrown outwards. The copies are parented to the burst's own node, so
 * destroying that node clears them too. The first ring's fade decides when this happens, and a
 * timed destroy stands in when that ring is absent.
 */
#include "presentation/explosive_effect.hpp"

#include <cassert>

#include "platform/core/scene.hpp"
#include "platform/random/random.hpp"
#include "platform/tween/shortcuts.hpp"
#include "presentation/effect_tweens.hpp"
#include "presentation/game_color.hpp"

namespace kelvorin::presentation {

using platform::core::Node;
using platform::core::Vec2;
using platform::core::Vec3;
using platform::random::Random;
using platform::render::SpriteRenderer;
namespace tween = platform::tween;

namespace {

/// A ring widens to `scale` over `grow` seconds and, after 0.2 s, fades out over `fade` seconds.
tween::Tween Ring(SpriteRenderer* ring, platform::core::Color color, float scale, float grow, float fade) {
  // Growth and fade run together, and only the fade is returned, so a caller's OnComplete fires
  // when the ring has vanished.
  ring->Color = color;
  tween::Scale(ring->GetNode(), scale, grow).SetEase(tween::Ease::OutQuad);
  return effect::FadeSprite(ring, 0.f, fade).SetDelay(0.2f).SetEase(tween::Ease::InQuad);
}

}  // namespace

void ExplosiveEffect::StartEffect(Vec3 position, float scale, int colorIndex, bool thirdRing) {
  assert(colorIndex >= 0 && colorIndex < (int)GameColor::GAME_COLOR.size() && "a palette index");
  _colorIndex = colorIndex;
  Node* node = GetNode();
  node->SetLocalScale({scale, scale, scale});
  node->SetPosition(position);
  platform::core::Color color = GameColor::GAME_COLOR[(size_t)colorIndex];

  // This fade ends at 0.2 + 0.4 = 0.6 s, matching the fallback delay; the other rings end at 0.5
  // and 0.4 s.
  if (auto* c1 = Circle1.Get())
    Ring(c1, color, 0.8f, 0.6f, 0.4f).OnComplete([node] { platform::core::Destroy(node); });
  else
    platform::core::Destroy(node, 0.6f);
  if (auto* c2 = Circle2.Get()) Ring(c2, color, 1.1f, 0.5f, 0.3f);
  if (auto* c3 = Circle3.Get()) {
    if (thirdRing)
      Ring(c3, color, 1.4f, 0.4f, 0.2f);
    else
      c3->GetNode()->SetActive(false);
  }

  // Without Circle2 the width is 0, so every spark and puff heads for the burst's centre instead
  // of outwards.
  float w = Circle2 ? Circle2->WorldBounds().width : 0.f;
  if (Node* line = Line.Get()) {
    for (int i = 0; i < LINE_COUNT; ++i) {
      SpriteRenderer* spark = effect::CopySprite(*line, node);
      // Each pass copies the same source, so one failure means the rest would fail too.
      if (!spark) break;
      Node* sparkNode = spark->GetNode();
      sparkNode->SetLocalScale({1.f, Random::Range(0.5f, 1.f), 1.f});
      spark->Color = color;
      int a = Random::Range(0, 360);
      sparkNode->SetLocalEulerAngles({0.f, 0.f, (float)a});
      float distance = Random::Range(w / 2.f, w);
      float duration = Random::Range(0.4f, 0.6f);
      // The spark travels along its own downward axis: turned by a = 90, it moves at 0 degrees,
      // towards +x.
      Vec2 to = effect::Direction((float)a - 90.f) * distance;
      tween::LocalMove(sparkNode, {to.x, to.y, 0.f}, duration).SetEase(tween::Ease::OutQuad);
      effect::FadeSprite(spark, 0.f, duration).SetEase(tween::Ease::InQuad);
    }
  }
  if (Node* blur = BallBlur.Get()) {
    for (int i = 0; i < PUFF_COUNT; ++i) {
      SpriteRenderer* puff = effect::CopySprite(*blur, node);
      if (!puff) break;
      float duration = Random::Range(0.4f, 0.6f);
      // Puffs stay near the middle: for w = 2 they travel 0.4 to 0.5, while sparks travel 1 to 2.
      float distance = Random::Range(w / 5.f, w / 4.f);
      int b = Random::Range(0, 360);
      Vec2 to = effect::Direction((float)b) * distance;
      tween::LocalMove(puff->GetNode(), {to.x, to.y, 0.f}, duration).SetEase(tween::Ease::OutQuad);
      effect::FadeSprite(puff, 0.f, duration).SetEase(tween::Ease::InQuad);
    }
  }
}

}  // namespace kelvorin::presentation

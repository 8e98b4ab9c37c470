/*
 * Helpers for effects assembled from sprites in code: an alpha tween, a sprite-node copier and an
 * angle-to-vector conversion.
 */
#include "presentation/effect_tweens.hpp"

#include <cassert>
#include <cmath>

#include "platform/core/scene.hpp"

namespace kelvorin::presentation::effect {

using platform::core::Node;
using platform::render::SpriteRenderer;
namespace tween = platform::tween;

tween::Tween FadeSprite(SpriteRenderer* sprite, float alpha, float duration) {
  assert(sprite && "FadeSprite needs a sprite");
  // Both lambdas keep the raw sprite pointer, so the tween must not outlive the sprite; SetTarget
  // ties it to that lifetime.
  return tween::To([sprite] { return sprite->Color.a; }, [sprite](float a) { sprite->Color.a = a; }, alpha,
                   duration)
      .SetTarget(*sprite);
}

SpriteRenderer* CopySprite(const Node& source, Node* parent) {
  const auto* from = source.GetComponent<SpriteRenderer>();
  assert(from && "an effect particle carries a sprite");
  // Where asserts are compiled out, this null result is what tells the burst's copy loops to stop.
  if (!from) return nullptr;
  Node* copy = platform::core::CreateNode(source.Name, parent);
  copy->SetLocalPosition(source.LocalPosition());
  copy->SetLocalEulerAngles(source.LocalEulerAngles());
  copy->SetLocalScale(source.LocalScale());
  auto* sprite = copy->AddComponent<SpriteRenderer>(from->Sprite);
  sprite->Color = from->Color;
  sprite->SortingOrder = from->SortingOrder;
  return sprite;
}

platform::core::Vec2 Direction(float degrees) {
  constexpr float kDeg2Rad = 0.0174532924f;
  float radians = degrees * kDeg2Rad;
  // 0 degrees gives (1, 0) and 90 gives about (0, 1); callers multiply by a distance.
  return {(float)std::cos((double)radians), (float)std::sin((double)radians)};
}

}  // namespace kelvorin::presentation::effect

#pragma once

#include "platform/math/math.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/world_drawable.hpp"

namespace kelvorin::platform::render {

/// Shows a sprite at its node's world position, rotation and scale: its size in world units is the sprite's
/// pixels / pixels per unit times the node's world scale, placed by the sprite's pivot.
class SpriteRenderer : public WorldDrawable {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(const render::Sprite* sprite) : Sprite(sprite) {}

  /// Null draws nothing.
  const render::Sprite* Sprite = nullptr;
  /// Multiplies the sprite's pixels; alpha fades it.
  core::Color Color = core::Color::White();
  /// Mirror about the pivot.
  bool FlipX = false;
  bool FlipY = false;

  /// The drawn area in world units (axis-aligned, ignoring rotation), as the engine's bounds.
  core::Rect WorldBounds() const;
  void Draw(const Camera& camera) override;
};

}  // namespace kelvorin::platform::render

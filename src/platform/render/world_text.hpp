#pragma once

#include <string>

#include "platform/math/math.hpp"
#include "platform/render/font.hpp"
#include "platform/render/world_drawable.hpp"

namespace kelvorin::platform::render {

/// Text in the world (numbers on balls, floating rewards), drawn from the glyph atlas. Its em height in
/// world units is FontSize × CharacterSize / 10, times the node's world y scale. It is drawn unrotated.
class WorldText : public WorldDrawable {
 public:
  std::string Text;
  /// Null: the default font.
  const render::Font* Font = nullptr;
  int FontSize = 40;
  float CharacterSize = 0.1f;
  core::Color Color = core::Color::White();
  TextAnchor Anchor = TextAnchor::MiddleCenter;
  /// How lines of several-line texts align with each other.
  TextAlign Alignment = TextAlign::Center;
  /// Outline width in font pixels (0: none).
  float OutlineWidth = 0.f;
  core::Color OutlineColor = core::Color::Black();
  float LineSpacing = 1.f;

  /// Size of the laid-out text in world units at the node's current scale.
  core::Vec2 WorldSize() const;
  void Draw(const Camera& camera) override;
};

}  // namespace kelvorin::platform::render

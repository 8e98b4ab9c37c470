#pragma once

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace kelvorin::presentation {

/// One drop of colour thrown down from a hit ball or boss; goes back to its pool (or is destroyed, when no
/// pool made it) when it lands.
class BloodEffect : public platform::core::Component {
 public:
  platform::core::Handle<platform::render::SpriteRenderer> Picture;

  /// Drops from `target` (world units), below a target `size` wide and high, tinted `color`; lives
  /// 0.2 to 0.3 s of game time.
  void StartEffect(platform::core::Vec3 target, platform::core::Vec2 size, platform::core::Color color);
};

}  // namespace kelvorin::presentation

#pragma once

#include "combat/canon_plugin.hpp"
#include "platform/core/object.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace kelvorin::combat {

class Canon;
class LazeLine;

/// A pair of sweeping laser beams held by the cannon's arms. The beams swing in mirror image from the
/// add-on's first activation on, shown or not; the emitters follow the animated arms every frame.
class LazeBullet : public CanonPlugin {
 public:
  platform::core::Handle<combat::Canon> Canon;
  platform::core::Handle<combat::LazeLine> LeftLaze;
  platform::core::Handle<combat::LazeLine> RightLaze;
  /// The laser emitters in the cannon's hands.
  platform::core::Handle<platform::render::SpriteRenderer> HandLeft;
  platform::core::Handle<platform::render::SpriteRenderer> HandRight;

  void OnCreate() override;
  void OnUpdate() override;
};

}  // namespace kelvorin::combat

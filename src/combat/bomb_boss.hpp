#pragma once

#include "base/base_controller.hpp"
#include "platform/core/node.hpp"
#include "platform/core/object.hpp"
#include "platform/core/templates.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/tween/tween.hpp"

namespace kelvorin::presentation {
class EffectController;
}

namespace kelvorin::combat {

/// A bomb dropped by the moving boss. Its node carries the tag "bomb", which the cannon treats like a
/// ball; it falls under gravity and explodes when it hits the ground or the cannon.
class BombBoss : public base::BaseController {
 public:
  platform::core::Handle<platform::render::SpriteRenderer> Picture;
  /// The explosion effect template.
  platform::core::Template BombEffect;
  /// Where the explosion is shown.
  platform::core::Handle<platform::core::Node> BombEff;

 private:
  platform::tween::Tween _tween;

 public:
  void OnCollisionEnter(const platform::core::Collision& collision) override;
  /// Back to the pool, ready for reuse, and off the field's list of bombs.
  void Despawwn();

  /// The bomb has exploded and is fading out.
  bool Exploding() const { return _exploding; }

 private:
  presentation::EffectController* Effects() const;
  bool _exploding = false;
};

}  // namespace kelvorin::combat

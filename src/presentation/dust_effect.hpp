#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/node.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace kelvorin::presentation {

/// The puff of dust under a ball that lands: 5 to 9 puffs spread and fade; gone after 0.6 s (back to its
/// pool, or destroyed when no pool made it).
class DustEffect : public platform::core::Component {
 public:
  static constexpr float LIFETIME = 0.6f;
  /// The most puffs one landing makes.
  static constexpr int MAX_PUFFS = 9;

  /// Inactive child copied for each puff.
  platform::core::Handle<platform::core::Node> BallBlur;

  /// `position` is the ball's lowest point (world units), `scale` the effect's uniform scale and
  /// `colliderWidth` the ball collider's width in world units.
  void StartEffect(platform::core::Vec3 position, float scale, float colliderWidth);

  int PuffCount() const { return _puffCount; }
  /// Makes the puffs up to MAX_PUFFS, hidden, so that no later landing makes one (pool warm-up).
  void MakePuffs();
  void OnUpdate() override;

 private:
  int _puffCount = 0;
  /// The puffs made so far, reused when the pool hands this effect out again.
  std::vector<platform::core::Handle<platform::render::SpriteRenderer>> _puffs;
  /// Scaled game time at which the effect ends (goes back to its pool, or is destroyed).
  double _endAt = -1.0;
};

}  // namespace kelvorin::presentation

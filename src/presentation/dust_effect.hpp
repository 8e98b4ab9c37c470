#pragma once

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/node.hpp"
#include "platform/core/object.hpp"

namespace kelvorin::presentation {

/// The puff of dust under a ball that lands: 5 to 9 puffs spread and fade; gone after 0.6 s.
class DustEffect : public platform::core::Component {
 public:
  static constexpr float LIFETIME = 0.6f;

  /// Inactive child copied for each puff.
  platform::core::Handle<platform::core::Node> BallBlur;

  /// `position` is the ball's lowest point (world units), `scale` the effect's uniform scale and
  /// `colliderWidth` the ball collider's width in world units.
  void StartEffect(platform::core::Vec3 position, float scale, float colliderWidth);

  int PuffCount() const { return _puffCount; }

 private:
  int _puffCount = 0;
};

}  // namespace kelvorin::presentation

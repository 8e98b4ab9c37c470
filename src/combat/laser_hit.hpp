#pragma once

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/tween/tween.hpp"

namespace kelvorin::combat {

class Canon;

/// The bright end point of a laser beam. A ball on the field entering it takes two bullets' damage; while
/// balls or a boss hit zone stay inside, one of them takes two bullets' damage every 0.4 s — one timer
/// for everything inside, so two balls share the ticks. Its picture flickers.
class LaserHit : public platform::core::Component {
 public:
  /// The glowing end point.
  platform::core::Handle<platform::render::SpriteRenderer> Picture;

 private:
  /// Seconds since the last damage tick.
  float _timeStay = 0.f;

 public:
  platform::core::Handle<combat::Canon> Canon;

  /// Seconds between damage ticks of the staying colliders.
  static constexpr float StayTick = 0.4f;

  float TimeStay() const { return _timeStay; }

  void OnCreate() override;
  void OnDestroy() override;
  void OnUpdate() override;
  void OnTriggerEnter(platform::core::Component& other) override;
  void OnTriggerStay(platform::core::Component& other) override;

 private:
  platform::tween::Tween _flicker;
};

}  // namespace kelvorin::combat

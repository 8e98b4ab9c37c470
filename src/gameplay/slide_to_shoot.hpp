#pragma once

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"
#include "platform/routine/routine.hpp"
#include "platform/ui/image.hpp"

namespace kelvorin::gameplay {

/// The looping swipe hint: a hand and three swoosh strokes sweep 300 units to the right, fade out, and
/// start again 2 s later. Runs on scaled game time for as long as its node is active.
class SlideToShoot : public platform::core::Component {
 public:
  static constexpr float Sweep = 300.f;

  // Scene-editor fields.
  platform::core::Handle<platform::ui::Image> ImageHand;
  platform::core::Handle<platform::ui::Image> ImageSwoosh1;
  platform::core::Handle<platform::ui::Image> ImageSwoosh2;
  platform::core::Handle<platform::ui::Image> ImageSwoosh3;

  void OnStart() override;
  /// Restarts the loop when the hint is shown again (deactivation stops it).
  void OnEnable() override;

  void SwipeHand();

 private:
  platform::routine::Routine SwipeLoop();

  platform::core::Vec2 _handPos;
  platform::core::Vec2 _sw1Pos;
  platform::core::Vec2 _sw2Pos;
  platform::core::Vec2 _sw3Pos;
  bool _started = false;
};

}  // namespace kelvorin::gameplay

#pragma once

#include <cstdint>

#include "base/base_controller.hpp"
#include "platform/core/object.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/event_trigger.hpp"

namespace kelvorin::presentation {

/// The press feedback of a button, on the button's own node: the click sound, the button shrinking to
/// 0.95 while held, and for round and wide buttons a ripple around it. The feedback type is a scene field,
/// read at the creation step. The shrink and the ripple run in real time, so that a button pressed while
/// game time stands still (the pause screen's) answers all the same.
class AdditionButton : public base::BaseController {
 public:
  enum class EFFECT_TYPE : int32_t {
    /// Click sound and press scaling.
    NORMAL = 0,
    /// As NORMAL, plus a circular ripple.
    CIRCLE = 1,
    /// As NORMAL, plus a rectangular ripple.
    RECTANGLE = 2,
    /// The click sound only, when the click completes.
    NOEFF = 3,
  };

  /// Added to the node at the creation step unless the type is NOEFF.
  platform::core::Handle<platform::ui::EventTrigger> trigger;
  EFFECT_TYPE EffectType = EFFECT_TYPE::NORMAL;

  /// The press: the click sound, the shrink over 0.2 s and the ripple of the type.
  void EffectOnDown();
  /// The release, wherever the pointer is: back to full size over 0.2 s.
  void EffectOnExit();

  void OnCreate() override;
  /// A button hidden while held (its dialog closing under the finger) hears no release: it is put back
  /// to full size here, so that it shows unpressed the next time.
  void OnDisable() override;

 private:
  static void PlayClick();

  platform::tween::Tween _press;
  bool _held = false;
};

/// The scale a pressed button shrinks to, and how long the shrink and the way back take (seconds).
inline constexpr float PressedScale = 0.95f;
inline constexpr float PressScaleTime = 0.2f;

}  // namespace kelvorin::presentation

#pragma once

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/image.hpp"

namespace kelvorin::presentation {

/// The ripple of a pressed button: an outline that appears around the button, grows outwards and fades,
/// then destroys itself. One template per shape (circle, rectangle).
class EffectButton : public platform::core::Component {
 public:
  /// Its own interface image, looked up at the creation step.
  platform::core::Handle<platform::ui::Image> Image;

  /// Runs the ripple around `parent` (its own image when absent): 0.5 s.
  void StartEff(platform::ui::Image* parent);

  void OnCreate() override;

  /// Ripples in the scene now (state "fx.ripples").
  static int LiveCount();
};

/// How much bigger than the button a ripple starts, how much further it grows, and its timing (seconds).
inline constexpr float RippleStartMargin = 10.f;
inline constexpr float RippleGrowth = 70.f;
inline constexpr float RippleTime = 0.5f;
inline constexpr float RippleFadeIn = 0.1f;
inline constexpr float RippleFadeOut = 0.4f;

}  // namespace kelvorin::presentation

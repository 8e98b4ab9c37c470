#pragma once

#include "presentation/addition_button.hpp"

namespace kelvorin::platform::core {
class Node;
}
namespace kelvorin::platform::ui {
class Button;
class Image;
}  // namespace kelvorin::platform::ui
namespace kelvorin::presentation {
class FlashEfffect;
class SnowBackground;
}  // namespace kelvorin::presentation
namespace kelvorin::ui {
class AdButton;
}

/// The interface's small living touches: the press feedback of buttons and their ripple templates
/// ("Prefabs/Effect/CircleButtonEff", "Prefabs/Effect/RecButtonEff"), the turning ring of the video
/// buttons, the shine that sweeps over images and the falling snow, with their pictures.
namespace kelvorin::content {

using Feedback = presentation::AdditionButton::EFFECT_TYPE;

inline constexpr const char* CircleRippleSprite = "UI/Effect/CircleRipple";
inline constexpr const char* RecRippleSprite = "UI/Effect/RecRipple";
inline constexpr const char* ShineSprite = "UI/Effect/Shine";
inline constexpr const char* SnowFlakeSprite = "UI/Effect/SnowFlake";
inline constexpr const char* AdRingSprite = "UI/Common/AdRing";
inline constexpr const char* SnowFlakePath = "Prefabs/Effect/SnowFlake";

/// Registers the pictures, the two ripple templates and the flake template; safe to call more than once.
void RegisterButtonEffects();

/// Gives `button` (on its own node) the press feedback `type`, and returns it.
presentation::AdditionButton* AddPressFeedback(platform::ui::Button* button, Feedback type);

/// Puts the turning ring "Load" around `icon` (a picture on the button) and the AdButton on the button.
ui::AdButton* AddAdRing(platform::ui::Button* button, platform::ui::Image* icon);

/// A shine "Flash" sweeping over `image` inside a clipping child "Shine" (the FlashEfffect's node, laid
/// under the image's other children); `time` and `timeDelay` as FlashEfffect has them.
presentation::FlashEfffect* AddShine(platform::ui::Image* image, float time = 1.5f, float timeDelay = 1.5f);

/// Falling snow: a node "SnowBackground" stretched over `parent`, drawn where it is placed among the
/// parent's children (above what came before). Its flakes let the pointer through.
presentation::SnowBackground* AddSnow(platform::core::Node* parent);

/// The ripples and flakes alive now, as the states "fx.ripples" and "fx.flakes".
void RegisterEffectStates();

}  // namespace kelvorin::content

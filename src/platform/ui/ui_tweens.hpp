#pragma once

#include "platform/math/math.hpp"
#include "platform/tween/tween.hpp"

/// Tween shortcuts for interface components. Each tween targets the component it animates, so
/// tween::Tweens::Kill(component) stops it and it dies silently with the component. Durations are
/// seconds of scaled game time (SetUpdate(true) for real time); values start from the component's state
/// on the tween's first tick. A null component logs once and gives an empty handle.
namespace kelvorin::platform::ui {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

/// The alpha of an image's or a text's Color.
tween::Tween Fade(Graphic* graphic, float alpha, float duration);
/// The whole Color, alpha included.
tween::Tween ColorTo(Graphic* graphic, core::Color color, float duration);
tween::Tween FadeGroup(CanvasGroup* group, float alpha, float duration);
tween::Tween FillAmountTo(Image* image, float amount, float duration);
/// Anchored position in design units.
tween::Tween AnchorPosTo(RectTransform* rect, core::Vec2 target, float duration);
/// Only x (or y) of the anchored position; the other is kept as it is each tick.
tween::Tween AnchorPosX(RectTransform* rect, float x, float duration);
tween::Tween AnchorPosY(RectTransform* rect, float y, float duration);
tween::Tween SizeDeltaTo(RectTransform* rect, core::Vec2 size, float duration);

}  // namespace kelvorin::platform::ui

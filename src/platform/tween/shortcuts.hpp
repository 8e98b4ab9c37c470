#pragma once

#include "platform/core/node.hpp"
#include "platform/math/math.hpp"
#include "platform/tween/tween.hpp"

/// Tweens of a node's transform. Each one targets the node: it dies with the node, and
/// Tweens::Kill(*node) finds it. Positions are in world units (design pixels under an interface
/// canvas), angles in degrees, durations in seconds of the tween's clock (scaled game time unless
/// SetUpdate(true)). Start values are read on the tween's first tick.
namespace kelvorin::platform::tween {

/// World position.
Tween Move(core::Node* node, core::Vec3 to, float duration);
Tween MoveX(core::Node* node, float x, float duration);
Tween MoveY(core::Node* node, float y, float duration);
/// Position in the parent's space.
Tween LocalMove(core::Node* node, core::Vec3 to, float duration);
Tween LocalMoveX(core::Node* node, float x, float duration);
Tween LocalMoveY(core::Node* node, float y, float duration);
/// Local scale: uniform, per axis, or one axis.
Tween Scale(core::Node* node, float to, float duration);
Tween Scale(core::Node* node, core::Vec3 to, float duration);
Tween ScaleX(core::Node* node, float x, float duration);
Tween ScaleY(core::Node* node, float y, float duration);
/// World Euler angles (z is the one drawn).
Tween Rotate(core::Node* node, core::Vec3 to, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(core::Node* node, core::Vec3 to, float duration, RotateMode mode = RotateMode::Fast);

/// Shakes the local position around its start and returns there. `strength` in the position's units,
/// `vibrato` kicks per second, `randomness` in degrees (0–180) of deviation from reversing each
/// kick; with `fadeOut` the kicks weaken and lengthen towards the end. The segments are linear
/// whatever the ease. A duration of zero or less makes no tween (the handle reads as inactive).
Tween ShakePosition(core::Node* node, float duration, float strength = 1.f, int vibrato = 10,
                    float randomness = 90.f, bool snapping = false, bool fadeOut = true);
/// As ShakePosition, on the local scale.
Tween ShakeScale(core::Node* node, float duration, float strength = 1.f, int vibrato = 10,
                 float randomness = 90.f, bool fadeOut = true);
/// Kicks the local scale by `punch` and springs back to the start, each swing shorter; `elasticity`
/// (0–1) is how far a swing goes past the start. Segments follow the tween's ease.
Tween PunchScale(core::Node* node, core::Vec3 punch, float duration, int vibrato = 10,
                 float elasticity = 1.f);
Tween PunchPosition(core::Node* node, core::Vec3 punch, float duration, int vibrato = 10,
                    float elasticity = 1.f);

/// The shake behind ShakePosition and ShakeScale, for any Vec3 property (anchored positions...).
/// Draws from the tweens' own seeded generator (Tweens::SeedShakes).
Tween Shake(Getter<core::Vec3> getter, Setter<core::Vec3> setter, float duration, float strength = 1.f,
            int vibrato = 10, float randomness = 90.f, bool fadeOut = true, bool snapping = false);
/// The punch behind PunchScale and PunchPosition.
Tween Punch(Getter<core::Vec3> getter, Setter<core::Vec3> setter, core::Vec3 punch, float duration,
            int vibrato = 10, float elasticity = 1.f);

}  // namespace kelvorin::platform::tween

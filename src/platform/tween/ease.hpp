#pragma once

#include <cstdint>

namespace kelvorin::platform::tween {

/// Easing curves: the share e(x) of the change applied at x = elapsed / duration.
enum class Ease : uint8_t {
  Linear,
  InQuad,
  /// The default of every tweener.
  OutQuad,
  InQuart,
  /// Overshoots the end (by about 10 % with the default overshoot) and settles back.
  OutBack,
  OutBounce,
};

/// Overshoot of Ease::OutBack unless a tween sets another.
inline constexpr float kDefaultOvershoot = 1.70158f;

/// e(elapsed / duration), computed in float in the curve's own order of operations. A duration of
/// zero or less gives 1 (the end). `overshoot` is used by OutBack only.
float Evaluate(Ease ease, float elapsed, float duration, float overshoot = kDefaultOvershoot);

}  // namespace kelvorin::platform::tween

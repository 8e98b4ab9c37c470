/*
 * Maps elapsed time to the share of a change by evaluating one polynomial per curve; x is not
 * clamped, so callers keep elapsed within the duration.
 */
#include "platform/tween/ease.hpp"

namespace kelvorin::platform::tween {

float Evaluate(Ease ease, float elapsed, float duration, float overshoot) {
  if (duration <= 0.f) return 1.f;
  float x = elapsed / duration;
  switch (ease) {
    case Ease::Linear:
      return x;
    case Ease::InQuad:
      return x * x;
    case Ease::OutQuad:
      return -x * (x - 2.f);
    case Ease::InQuart:
      return x * x * x * x;
    case Ease::OutBack: {
      float u = x - 1.f;
      // At x = 0, u is -1 and the result is 0; at x = 1, u is 0 and the result is 1.
      return u * u * ((overshoot + 1.f) * u + overshoot) + 1.f;
    }
    case Ease::OutBounce:
      if (x < 1.f / 2.75f) return 7.5625f * x * x;
      if (x < 2.f / 2.75f) {
        x -= 1.5f / 2.75f;
        return 7.5625f * x * x + 0.75f;
      }
      if (x < 2.5f / 2.75f) {
        x -= 2.25f / 2.75f;
        return 7.5625f * x * x + 0.9375f;
      }
      x -= 2.625f / 2.75f;
      return 7.5625f * x * x + 0.984375f;
  }
  return x;
}

}  // namespace kelvorin::platform::tween

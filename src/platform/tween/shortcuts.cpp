/*
 * Builds tweens of a node's transform by pairing a getter and a setter lambda with the generic To,
 * ToAxis, ToRotation, Shake or Punch, then binding the result to the node through SetTarget. Shake
 * and Punch work out all their offsets up front, one per segment, together with a matching list of
 * segment durations, and pass both to ToPath. In both, the last offset stays zero, which brings
 * the property back to where it began. A null node or a duration that is not positive yields an
 * empty Tween.
 */
#include "platform/tween/shortcuts.hpp"

#include <cassert>
#include <vector>

#include "platform/log/log.hpp"
#include "platform/math/mathf.hpp"
#include "platform/tween/tween_state.hpp"

namespace kelvorin::platform::tween {

namespace Mathf = core::Mathf;
using core::Node;
using core::Vec3;
using detail::Lanes;
using detail::PathArray;

namespace {

// More segments than this would only cost memory: a 10-per-second shake reaches it after 100 s.
constexpr int kMaxSegments = 1000;

// With asserts compiled out, a null node gives false here and the caller returns an empty handle
// instead of dereferencing it.
bool Check(Node* node) {
  assert(node && "A transform tween needs a node");
  return node != nullptr;
}

// The lambda holds a bare pointer and does not keep the node alive. The SetTarget call in each
// shortcut is what ties the tween's life to the node, so a new shortcut must not leave it out.
Getter<Vec3> WorldPosition(Node* n) {
  return [n] { return n->Position(); };
}
Setter<Vec3> SetWorldPosition(Node* n) {
  return [n](Vec3 p) { n->SetPosition(p); };
}
Getter<Vec3> LocalPosition(Node* n) {
  return [n] { return n->LocalPosition(); };
}
Setter<Vec3> SetLocalPosition(Node* n) {
  return [n](Vec3 p) { n->SetLocalPosition(p); };
}
Getter<Vec3> LocalScale(Node* n) {
  return [n] { return n->LocalScale(); };
}
Setter<Vec3> SetLocalScale(Node* n) {
  return [n](Vec3 s) { n->SetLocalScale(s); };
}

// Kicks per second times seconds, held between 2 and kMaxSegments: 10 for 0.5 s gives 5. Two is
// the least that works, because the final segment is the return and the loops below fill only n -
// 1 offsets; with one segment there would be no kick.
int SegmentCount(int vibrato, float duration) {
  int n = Mathf::SaturateToInt((double)((float)vibrato * duration));
  if (n < 2) n = 2;
  if (n > kMaxSegments) {
    log::Once(log::Level::Warning, "tween.shake-segments", "A shake or punch was capped at 1000 segments");
    n = kMaxSegments;
  }
  return n;
}

// Segment i of n lasts 2·d·(i+1)/(n(n+1)) when fading (later ones longer), else d/n.
PathArray<float> SegmentDurations(int n, float duration, bool fadeOut) {
  // With n = 4, one second and fading, the parts are 0.1, 0.2, 0.3 and 0.4, which add up to the
  // full duration.
  PathArray<float> durations((size_t)n);
  for (int i = 0; i < n; ++i)
    durations[(size_t)i] =
        fadeOut ? 2.f * duration * (float)(i + 1) / ((float)n * (float)(n + 1)) : duration / (float)n;
  return durations;
}

// Shortens v to length max and keeps its direction: length 10 with max 5 is halved. The test for m
// above zero prevents a division by zero.
Vec3 ClampMagnitude(Vec3 v, float max) {
  float m = v.Magnitude();
  return m > max && m > 0.f ? v * (max / m) : v;
}

}  // namespace

Tween Move(Node* node, Vec3 to, float duration) {
  if (!Check(node)) return Tween();
  return To(WorldPosition(node), SetWorldPosition(node), to, duration).SetTarget(*node);
}
Tween MoveX(Node* node, float x, float duration) {
  if (!Check(node)) return Tween();
  // The integer after the end value picks the component: 0 for x here, 1 for y in the Y variants.
  return ToAxis(WorldPosition(node), SetWorldPosition(node), x, 0, duration).SetTarget(*node);
}
Tween MoveY(Node* node, float y, float duration) {
  if (!Check(node)) return Tween();
  return ToAxis(WorldPosition(node), SetWorldPosition(node), y, 1, duration).SetTarget(*node);
}
Tween LocalMove(Node* node, Vec3 to, float duration) {
  if (!Check(node)) return Tween();
  return To(LocalPosition(node), SetLocalPosition(node), to, duration).SetTarget(*node);
}
Tween LocalMoveX(Node* node, float x, float duration) {
  if (!Check(node)) return Tween();
  return ToAxis(LocalPosition(node), SetLocalPosition(node), x, 0, duration).SetTarget(*node);
}
Tween LocalMoveY(Node* node, float y, float duration) {
  if (!Check(node)) return Tween();
  return ToAxis(LocalPosition(node), SetLocalPosition(node), y, 1, duration).SetTarget(*node);
}
Tween Scale(Node* node, float to, float duration) {
  // The Vec3 overload does the null check.
  return Scale(node, Vec3{to, to, to}, duration);
}
Tween Scale(Node* node, Vec3 to, float duration) {
  if (!Check(node)) return Tween();
  return To(LocalScale(node), SetLocalScale(node), to, duration).SetTarget(*node);
}
Tween ScaleX(Node* node, float x, float duration) {
  if (!Check(node)) return Tween();
  return ToAxis(LocalScale(node), SetLocalScale(node), x, 0, duration).SetTarget(*node);
}
Tween ScaleY(Node* node, float y, float duration) {
  if (!Check(node)) return Tween();
  return ToAxis(LocalScale(node), SetLocalScale(node), y, 1, duration).SetTarget(*node);
}
Tween Rotate(Node* node, Vec3 to, float duration, RotateMode mode) {
  if (!Check(node)) return Tween();
  return ToRotation([node] { return node->EulerAngles(); }, [node](Vec3 e) { node->SetEulerAngles(e); }, to,
                    duration, mode)
      .SetTarget(*node);
}
Tween LocalRotate(Node* node, Vec3 to, float duration, RotateMode mode) {
  if (!Check(node)) return Tween();
  return ToRotation([node] { return node->LocalEulerAngles(); },
                    [node](Vec3 e) { node->SetLocalEulerAngles(e); }, to, duration, mode)
      .SetTarget(*node);
}

Tween ShakePosition(Node* node, float duration, float strength, int vibrato, float randomness, bool snapping,
                    bool fadeOut) {
  if (!Check(node)) return Tween();
  // Shake takes fadeOut before snapping, the reverse of this function's own parameters. Both are
  // bool, so a swap would compile silently.
  return Shake(LocalPosition(node), SetLocalPosition(node), duration, strength, vibrato, randomness, fadeOut,
               snapping)
      .SetTarget(*node);
}
Tween ShakeScale(Node* node, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  if (!Check(node)) return Tween();
  return Shake(LocalScale(node), SetLocalScale(node), duration, strength, vibrato, randomness, fadeOut, false)
      .SetTarget(*node);
}
Tween PunchScale(Node* node, Vec3 punch, float duration, int vibrato, float elasticity) {
  if (!Check(node)) return Tween();
  return Punch(LocalScale(node), SetLocalScale(node), punch, duration, vibrato, elasticity).SetTarget(*node);
}
Tween PunchPosition(Node* node, Vec3 punch, float duration, int vibrato, float elasticity) {
  if (!Check(node)) return Tween();
  return Punch(LocalPosition(node), SetLocalPosition(node), punch, duration, vibrato, elasticity)
      .SetTarget(*node);
}

Tween Shake(Getter<Vec3> getter, Setter<Vec3> setter, float duration, float strength, int vibrato,
            float randomness, bool fadeOut, bool snapping) {
  // Written as a negated comparison so that NaN is turned away along with zero and negative
  // durations.
  if (!(duration > 0.f)) return Tween();
  const int n = SegmentCount(vibrato, duration);
  // Every shake draws from this one generator, so a repeatable result needs the same seed and the
  // same order of shakes and draws.
  random::Generator& rng = detail::Registry::Instance().Shakes;
  PathArray<Lanes> offsets((size_t)n, Lanes{});
  // Each kick roughly reverses the previous one; the last segment returns to the start.
  float angle = rng.Range(0.f, 360.f);
  for (int i = 0; i < n - 1; ++i) {
    // With randomness 90, a kick at 30 degrees is followed by one between -240 and -60, centred on
    // the exact opposite, -150. With randomness 0 each kick reverses the last one precisely.
    if (i > 0) angle = angle - 180.f + rng.Range(-randomness, randomness);
    const float beta = rng.Range(-randomness, randomness);
    // For strength 10 and n = 5 the fading kicks measure 10, 8, 6 and 4, and the last segment goes
    // to zero.
    const float magnitude = fadeOut ? strength * (float)(n - i) / (float)n : strength;
    const float a = angle * Mathf::Deg2Rad;
    const float b = beta * Mathf::Deg2Rad;
    const float x = magnitude * Mathf::Cos(a);
    const float y = magnitude * Mathf::Sin(a);
    // The kick (x, y, 0) turned by beta about the vertical axis.
    offsets[(size_t)i] = {x * Mathf::Cos(b), y, -x * Mathf::Sin(b), 0.f};
  }
  // The offsets and the durations must have the same length, hence the shared n. The true keeps
  // segments linear whatever the ease; Punch passes false there so that its segments follow the
  // ease.
  return detail::ToPath(std::move(getter), std::move(setter), std::move(offsets),
                        SegmentDurations(n, duration, fadeOut), duration, true, snapping);
}

// Swings alternate between the punch direction and its opposite, both limited by a strength that
// drops by an equal step per segment. A punch of length 1 with n = 5 and elasticity 0.5 gives 1,
// -0.4, 0.6, -0.2 and 0.
Tween Punch(Getter<Vec3> getter, Setter<Vec3> setter, Vec3 punch, float duration, int vibrato,
            float elasticity) {
  if (!(duration > 0.f)) return Tween();
  elasticity = Mathf::Clamp01(elasticity);
  const int n = SegmentCount(vibrato, duration);
  float strength = punch.Magnitude();
  const float decay = strength / (float)n;
  PathArray<Lanes> offsets((size_t)n, Lanes{});
  for (int i = 0; i < n - 1; ++i) {
    // Odd segments swing to the far side, scaled by elasticity; at elasticity 0 they stop at the
    // start value. The first segment uses the punch unclamped.
    Vec3 v = i == 0 ? punch
                    : (i % 2 != 0 ? -ClampMagnitude(punch, strength * elasticity)
                                  : ClampMagnitude(punch, strength));
    offsets[(size_t)i] = {v.x, v.y, v.z, 0.f};
    strength -= decay;
  }
  return detail::ToPath(std::move(getter), std::move(setter), std::move(offsets),
                        SegmentDurations(n, duration, true), duration, false, false);
}

}  // namespace kelvorin::platform::tween

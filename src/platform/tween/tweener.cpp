/*
 * Animates floats, vectors, colours and angles through a getter and setter pair. The factory
 * functions pack each value into four float lanes, so the same arithmetic serves all the types,
 * and hand the state to the registry; the Tween they return carries the id by which later settings
 * find it. Startup reads the current value and derives the change or waypoints, which ValueAt then
 * needs. Apply passes ValueAt's result to Write, which calls the setter. SetRelative and From take
 * effect only before startup, because startup consumes what they set.
 */
#include <cassert>
#include <utility>

#include "platform/log/log.hpp"
#include "platform/math/mathf.hpp"
#include "platform/tween/tween.hpp"
#include "platform/tween/tween_state.hpp"

namespace kelvorin::platform::tween {

namespace Mathf = core::Mathf;
using detail::Lanes;
using detail::Registry;
using detail::TweenerState;

namespace {

Lanes ToLanes(core::Vec2 v) {
  return {v.x, v.y, 0.f, 0.f};
}
Lanes ToLanes(core::Vec3 v) {
  return {v.x, v.y, v.z, 0.f};
}
Lanes ToLanes(core::Color c) {
  return {c.r, c.g, c.b, c.a};
}

// Angles as the engine reports them: in [0, 360).
float Wrap360(float degrees) {
  float r = Mathf::Repeat(degrees, 360.f);
  // The range excludes 360, so a remainder that comes out as 360 itself becomes 0.
  return r >= 360.f ? 0.f : r;
}

float SanitizeDuration(float seconds) {
  // Written as a positive test so that NaN, which fails every comparison, becomes 0 along with
  // negative values.
  return seconds > 0.f ? seconds : 0.f;
}

bool CheckAccessors(bool ok) {
  assert(ok && "A tween needs both a getter and a setter");
  // With NDEBUG the assert vanishes; this branch then reports the error and the callers hand back
  // an empty Tween.
  if (!ok)
    log::Once(log::Level::Error, "tween.no-accessor", "A tween was made without a getter or setter; skipped");
  return ok;
}

// Takes ownership of the state and gives it to the registry. Duration is set first, while `state`
// still owns the object.
Tween Add(std::unique_ptr<TweenerState> state, float duration) {
  state->Duration = SanitizeDuration(duration);
  return Tween(Registry::Instance().Add(std::move(state)));
}

std::unique_ptr<TweenerState> Vec3Tweener(Getter<core::Vec3> getter, Setter<core::Vec3> setter) {
  auto s = std::make_unique<TweenerState>();
  s->LaneCount = 3;
  s->GetVec3 = std::move(getter);
  s->SetVec3 = std::move(setter);
  return s;
}

TweenerState* Tweener(TweenId id) {
  // Sequences share the registry and the id type with tweeners. The IsSequence test is what makes
  // the downcast valid, so callers get null for a sequence as well as for an id with no active
  // tween.
  detail::TweenState* t = Registry::Instance().FindActive(id);
  return t && !t->IsSequence ? static_cast<TweenerState*>(t) : nullptr;
}

}  // namespace

namespace detail {

// Only the accessor pair matching LaneCount is filled in by the factories, so the switch has to
// agree with them here and in Set. Lanes the type lacks read as 0.
Lanes TweenerState::Get() const {
  switch (LaneCount) {
    case 1:
      return Lanes{GetFloat(), 0.f, 0.f, 0.f};
    case 2:
      return ToLanes(GetVec2());
    case 3:
      return ToLanes(GetVec3());
    default:
      return ToLanes(GetColor());
  }
}

void TweenerState::Set(const Lanes& v) const {
  switch (LaneCount) {
    case 1:
      SetFloat(v[0]);
      break;
    case 2:
      SetVec2(core::Vec2{v[0], v[1]});
      break;
    case 3:
      SetVec3(core::Vec3{v[0], v[1], v[2]});
      break;
    default:
      SetColor(core::Color{v[0], v[1], v[2], v[3]});
      break;
  }
}

// Resolves the end values against the target as it is now, not as it was when the tween was made.
// False means a path has no usable waypoints.
bool TweenerState::Startup() {
  if (Type == Kind::Path) {
    if (Offsets.empty() || Points.size() != Offsets.size()) return false;
    Start = Get();
    // Offsets are measured from the start, not from the previous waypoint: a start of 5 with
    // offsets 1 and -1 gives waypoints 6 and 4.
    for (size_t i = 0; i < Offsets.size(); ++i)
      for (int k = 0; k < 4; ++k) Points[i][k] = Start[k] + Offsets[i][k];
    return true;
  }
  // After From() both ends are already known, and reading the target here would replace the start
  // it chose.
  if (!StartFixed) {
    Start = Get();
    if (Type == Kind::Rotation)
      for (int k = 0; k < 3; ++k) Start[k] = Wrap360(Start[k]);
    // Turns End from an offset into an absolute value; a second call would add the start again.
    if (Relative)
      for (int k = 0; k < 4; ++k) End[k] = Start[k] + End[k];
  }
  // Fast takes the shorter way round. From 350 to 10 the plain change is -340, its size exceeds
  // 180, and it becomes 360 - 340 = +20; from 10 to 350 it becomes -20. Relative rotations skip
  // this so that a turn by 270 really covers 270 degrees.
  if (Type == Kind::Rotation && Rotate == RotateMode::Fast && !Relative) {
    for (int k = 0; k < 3; ++k) {
      float end = End[k];
      if (end > 360.f) end = Mathf::Mod(end, 360.f);
      float change = end - Start[k];
      float size = change > 0.f ? change : -change;
      if (size > 180.f) change = change > 0.f ? -(360.f - size) : 360.f - size;
      Change[k] = change;
    }
    Change[3] = 0.f;
  } else {
    for (int k = 0; k < 4; ++k) Change[k] = End[k] - Start[k];
  }
  return true;
}

Lanes TweenerState::ValueAt(float elapsed, bool inverse) const {
  Lanes out{};
  if (Type == Kind::Path) {
    // The ends are exact: the start before the first segment, the last waypoint once the time is up.
    if (Duration <= 0.f) return inverse ? Start : Points.back();
    if (elapsed <= 0.f) return Start;
    if (elapsed >= Duration) return Points.back();
    const size_t n = Points.size();
    size_t i = 0;
    float before = 0.f;
    // Finds the segment holding `elapsed`. With segments of 0.1 and 0.2, a time of 0.25 passes the
    // first and lies 0.15 into the second. A time exactly on a boundary stays at the end of the
    // earlier segment, and the last segment takes whatever remains if the sum falls short of
    // Duration.
    while (i + 1 < n && elapsed > before + SegmentDurations[i]) {
      before += SegmentDurations[i];
      ++i;
    }
    float segment = SegmentDurations[i];
    float within = Mathf::Clamp(elapsed - before, 0.f, segment);
    const Lanes& from = i == 0 ? Start : Points[i - 1];
    const Lanes& to = Points[i];
    // Easing runs anew within each segment, not once over the whole path.
    float e = Evaluate(PathLinear ? Ease::Linear : EaseType, within, segment, Overshoot);
    for (int k = 0; k < 4; ++k) out[k] = from[k] + (to[k] - from[k]) * e;
    return out;
  }
  float e = Duration <= 0.f ? (inverse ? 0.f : 1.f) : Evaluate(EaseType, elapsed, Duration, Overshoot);
  if (Loop == LoopType::Incremental) {
    // Each finished loop shifts the base by one full change. On completion the final loop is
    // already counted while e still covers it, hence the -1: three loops from 0 by 10 end at 0 +
    // 10 * 2 + 10 = 30, not 40.
    auto finished = (float)(IsComplete ? CompletedLoops - 1 : CompletedLoops);
    for (int k = 0; k < 4; ++k) {
      float base = Start[k] + Change[k] * finished;
      out[k] = base + Change[k] * e;
    }
    return out;
  }
  for (int k = 0; k < 4; ++k) out[k] = Start[k] + Change[k] * e;
  return out;
}

void TweenerState::Write(const Lanes& value) const {
  // One bit for each lane in use: 3 lanes give 7. When some are masked out, the target is read
  // again so that those lanes keep their present values, which lets tweens on different axes share
  // one vector.
  const auto all = (uint8_t)((1u << LaneCount) - 1u);
  Lanes out = (Mask & all) == all ? value : Get();
  for (int k = 0; k < LaneCount; ++k) {
    if (!(Mask & (1u << k))) continue;
    out[k] = Snapping ? Mathf::Round(value[k]) : value[k];
  }
  Set(out);
}

void TweenerState::Apply(float, int, bool inverse, UpdateMode) {
  // An inverse pass is evaluated as time running back from Duration, so the easing curve is
  // retraced: position 0.25 of 1 samples 0.75.
  Write(ValueAt(inverse ? Duration - Position : Position, inverse));
}

// Swaps the roles of the ends: the present value becomes the end and the given one the start. With
// a current value of 10 and a given 3, it runs from 3 to 10, or from 13 to 10 when relative.
void TweenerState::SetFrom(bool relative) {
  Lanes current = Get();
  if (Type == Kind::Rotation)
    for (int k = 0; k < 3; ++k) current[k] = Wrap360(current[k]);
  Lanes given = End;
  End = current;
  for (int k = 0; k < 4; ++k) Start[k] = relative ? current[k] + given[k] : given[k];
  // The offset has been used up, and StartFixed stops Startup from reading the target again.
  Relative = false;
  StartFixed = true;
  // The target jumps to the start at once, without waiting for the first update.
  Write(Start);
}

Tween ToPath(Getter<core::Vec3> getter, Setter<core::Vec3> setter, PathArray<Lanes> offsets,
             PathArray<float> segmentDurations, float duration, bool linear, bool snapping) {
  if (!CheckAccessors(getter && setter) || offsets.empty() || offsets.size() != segmentDurations.size())
    return Tween();
  auto s = Vec3Tweener(std::move(getter), std::move(setter));
  s->Type = TweenerState::Kind::Path;
  // Points are sized before `offsets` is moved from; Startup fills them in.
  s->Points.resize(offsets.size());
  s->Offsets = std::move(offsets);
  s->SegmentDurations = std::move(segmentDurations);
  s->PathLinear = linear;
  s->Snapping = snapping;
  return Add(std::move(s), duration);
}

}  // namespace detail

Tween To(Getter<float> getter, Setter<float> setter, float end, float duration) {
  if (!CheckAccessors(getter && setter)) return Tween();
  auto s = std::make_unique<TweenerState>();
  s->LaneCount = 1;
  s->GetFloat = std::move(getter);
  s->SetFloat = std::move(setter);
  s->End = {end, 0.f, 0.f, 0.f};
  return Add(std::move(s), duration);
}

Tween To(Getter<core::Vec2> getter, Setter<core::Vec2> setter, core::Vec2 end, float duration) {
  if (!CheckAccessors(getter && setter)) return Tween();
  auto s = std::make_unique<TweenerState>();
  s->LaneCount = 2;
  s->GetVec2 = std::move(getter);
  s->SetVec2 = std::move(setter);
  s->End = ToLanes(end);
  return Add(std::move(s), duration);
}

Tween To(Getter<core::Vec3> getter, Setter<core::Vec3> setter, core::Vec3 end, float duration) {
  if (!CheckAccessors(getter && setter)) return Tween();
  auto s = Vec3Tweener(std::move(getter), std::move(setter));
  s->End = ToLanes(end);
  return Add(std::move(s), duration);
}

Tween To(Getter<core::Color> getter, Setter<core::Color> setter, core::Color end, float duration) {
  if (!CheckAccessors(getter && setter)) return Tween();
  auto s = std::make_unique<TweenerState>();
  s->LaneCount = 4;
  s->GetColor = std::move(getter);
  s->SetColor = std::move(setter);
  s->End = ToLanes(end);
  return Add(std::move(s), duration);
}

Tween ToAxis(Getter<core::Vec3> getter, Setter<core::Vec3> setter, float end, int axis, float duration) {
  assert(axis >= 0 && axis < 3 && "ToAxis takes axis 0, 1 or 2");
  // Repeats the assert's range check for builds without asserts, since `axis` goes on to be a
  // shift count and a lane index.
  if (axis < 0 || axis > 2 || !CheckAccessors(getter && setter)) return Tween();
  auto s = Vec3Tweener(std::move(getter), std::move(setter));
  // End is set in this lane alone; Write ignores the lanes outside the mask.
  s->Mask = (uint8_t)(1u << axis);
  s->End[axis] = end;
  return Add(std::move(s), duration);
}

Tween ToRotation(Getter<core::Vec3> getter, Setter<core::Vec3> setter, core::Vec3 end, float duration,
                 RotateMode mode) {
  if (!CheckAccessors(getter && setter)) return Tween();
  auto s = Vec3Tweener(std::move(getter), std::move(setter));
  s->Type = TweenerState::Kind::Rotation;
  s->Rotate = mode;
  s->End = ToLanes(end);
  return Add(std::move(s), duration);
}

Tween Tween::SetRelative(bool relative) const {
  TweenerState* t = Tweener(_id);
  // Path waypoints are offsets already, so the setting does not apply to them.
  if (!t || t->Type == TweenerState::Kind::Path) return *this;
  // Relative is read only in Startup, and From() has already settled both ends, so a later change
  // could not take effect.
  if (t->Locked || t->StartupDone || t->StartFixed) {
    log::Once(log::Level::Warning, "tween.locked.relative",
              "Tween relative set after the tween started; ignored");
    return *this;
  }
  t->Relative = relative;
  return *this;
}

Tween Tween::SetSnapping(bool snapping) const {
  // Needs no lock check: Write reads the flag each time, so it may change while the tween runs.
  if (TweenerState* t = Tweener(_id)) t->Snapping = snapping;
  return *this;
}

Tween Tween::From(bool relative) const {
  TweenerState* t = Tweener(_id);
  if (!t) return *this;
  // StartFixed also turns away a second From(), which would take the value just written as the new
  // end.
  if (t->Type == TweenerState::Kind::Path || t->Locked || t->StartupDone || t->StartFixed) {
    log::Once(log::Level::Warning, "tween.locked.from",
              "Tween From() on a shake or a started tween; ignored");
    return *this;
  }
  // SetFrom calls the getter and setter straight away, so the target has to be alive first.
  if (!t->TargetAlive()) return *this;
  t->SetFrom(relative);
  return *this;
}

}  // namespace kelvorin::platform::tween

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/object.hpp"
#include "platform/math/math.hpp"
#include "platform/tween/ease.hpp"

/// Value tweens: a value moves from its current state to an end over a duration, through an ease.
///
///   tween::To([this] { return _shown; }, [this](float v) { _shown = v; }, 100.f, 0.5f)
///       .SetEase(tween::Ease::OutBack).SetDelay(0.2f).OnComplete([this] { Done(); });
///
/// Timing. Tweens advance once per frame, after every component's update and before the timed
/// sequences resume (install the frame hook with InstallFrameHook). A tick advances a tween by the
/// frame's scaled delta (the real delta with SetUpdate(true)) times Tweens::TimeScale() times its own
/// SetTimeScale. A tween made during frame N starts on its first tick — frame N when made in an update
/// step, N+1 otherwise — by reading its start value through the getter, and that tick already advances
/// it by the whole delta. With a delay the start value is read on the tick the delay runs out; the delay
/// must be strictly exceeded and the excess carries into the tween. Within one tick the order is: start
/// (first time), new value, OnUpdate, OnStepComplete once per loop finished, OnComplete, auto-kill.
///
/// Handles. `Tween` and `Sequence` are small, copyable, generation-checked handles: once the tween is
/// killed (by Kill, auto-kill on completion, kill-by-target or the death of its target) every call on
/// the handle does nothing and queries read as inactive. Keep handles across frames, never references.
///
/// Targets. A tween with a target (SetTarget; the node shortcuts set the node) dies silently, without
/// any callback, on its first tick after the target object is deleted, so its getter and setter never
/// touch a dead object. Tweens::Kill(target) kills the tweens of exactly that object. A tween without
/// a target must only capture what outlives it.
///
/// Building shortcuts for other kinds of objects (the media layer's fades and colours): wrap the
/// property in To and set the component as the target, for example
///
///   Tween Fade(render::Sprite* s, float alpha, float d) {
///     return To([s] { return s->Color.a; }, [s](float a) { s->Color.a = a; }, alpha, d).SetTarget(*s);
///   }
namespace kelvorin::platform::tween {

enum class LoopType : uint8_t {
  /// Each loop starts again from the start value.
  Restart,
  /// Each direction counts as one loop: 2 loops go there and back, an odd count ends at the end value.
  Yoyo,
  /// Each loop continues from where the previous one ended (tweeners; sequences loop as Restart).
  Incremental,
};

enum class RotateMode : uint8_t {
  /// The shortest way (ends above 360° are taken modulo 360; a change of exactly 180° is kept).
  Fast,
  /// The change is taken as given: 350 → 720 turns +370°.
  FastBeyond360,
};

template <class T>
using Getter = std::function<T()>;
template <class T>
using Setter = std::function<void(T)>;
using Callback = std::function<void()>;

/// A tween's slot and the generation the slot had when the tween took it.
struct TweenId {
  uint32_t index = 0;
  uint32_t generation = 0;
  constexpr bool operator==(const TweenId&) const = default;
};

class Tween;
class Sequence;

namespace detail {
void SetEase(TweenId id, Ease ease, float overshoot);
void SetEase(TweenId id, Ease ease);
void SetDelay(TweenId id, float seconds);
void SetLoops(TweenId id, int loops);
void SetLoops(TweenId id, int loops, LoopType type);
void SetAutoKill(TweenId id, bool autoKill);
void SetIndependentUpdate(TweenId id, bool independent);
void SetTimeScale(TweenId id, float scale);
void SetIntId(TweenId id, int value);
void SetStringId(TweenId id, std::string value);
void SetTarget(TweenId id, core::ObjectId target);
enum class CallbackKind : uint8_t { Start, Update, StepComplete, Complete, Kill };
void SetCallback(TweenId id, CallbackKind kind, Callback callback);
void Pause(TweenId id);
void Play(TweenId id);
void PlayForward(TweenId id);
void PlayBackwards(TweenId id);
void Rewind(TweenId id, bool includeDelay);
void Restart(TweenId id, bool includeDelay);
void Complete(TweenId id);
void Kill(TweenId id, bool complete);
void Goto(TweenId id, float seconds, bool andPlay);
bool IsActive(TweenId id);
bool IsPlaying(TweenId id);
bool IsComplete(TweenId id);
bool IsBackwards(TweenId id);
float Elapsed(TweenId id, bool includeLoops);
float Duration(TweenId id, bool includeLoops);
int CompletedLoops(TweenId id);
int Loops(TweenId id);
}  // namespace detail

/// The settings, controls and queries that tweeners and sequences share. Settings return the handle so
/// that they chain; on a killed tween they do nothing.
template <class Self>
class TweenControls {
 public:
  // Settings. Loops, delay and (for tweeners) relative/from take effect only before the first tick;
  // later calls are ignored. The others apply from the next tick on.
  /// Default Ease::OutQuad for tweeners, Ease::Linear for sequences.
  Self SetEase(Ease ease) const {
    detail::SetEase(_id, ease);
    return self();
  }
  Self SetEase(Ease ease, float overshoot) const {
    detail::SetEase(_id, ease, overshoot);
    return self();
  }
  /// Seconds (on the tween's clock) before the first loop starts; runs once, not per loop.
  Self SetDelay(float seconds) const {
    detail::SetDelay(_id, seconds);
    return self();
  }
  /// Number of loops, or -1 for endless (0 counts as 1). Keeps the loop type.
  Self SetLoops(int loops) const {
    detail::SetLoops(_id, loops);
    return self();
  }
  Self SetLoops(int loops, LoopType type) const {
    detail::SetLoops(_id, loops, type);
    return self();
  }
  /// On by default: the tween is killed on the tick it completes. Turn it off to rewind or replay it.
  Self SetAutoKill(bool autoKill = true) const {
    detail::SetAutoKill(_id, autoKill);
    return self();
  }
  /// true: driven by real (unscaled) frame time, so it runs while the game's time scale is 0.
  Self SetUpdate(bool independentOfTimeScale) const {
    detail::SetIndependentUpdate(_id, independentOfTimeScale);
    return self();
  }
  /// Multiplies this tween's delta (0 or more).
  Self SetTimeScale(float scale) const {
    detail::SetTimeScale(_id, scale);
    return self();
  }
  /// An id for Tweens::KillById. A tween has at most one integer and one text id.
  Self SetId(int id) const {
    detail::SetIntId(_id, id);
    return self();
  }
  Self SetId(std::string id) const {
    detail::SetStringId(_id, std::move(id));
    return self();
  }
  /// The object this tween animates: it dies with it and Tweens::Kill(object) finds it.
  Self SetTarget(const core::Object& target) const {
    detail::SetTarget(_id, target.Id());
    return self();
  }
  Self SetTarget(core::ObjectId target) const {
    detail::SetTarget(_id, target);
    return self();
  }

  // Callbacks, one of each kind (a later call replaces an earlier one).
  /// Once, on the first tick that plays the tween (after its delay), before its first value.
  Self OnStart(Callback c) const { return Set(detail::CallbackKind::Start, std::move(c)); }
  /// Every time the tween applies a value.
  Self OnUpdate(Callback c) const { return Set(detail::CallbackKind::Update, std::move(c)); }
  /// Each time a loop ends while ticking (also the last one); not on Complete().
  Self OnStepComplete(Callback c) const { return Set(detail::CallbackKind::StepComplete, std::move(c)); }
  /// When the last loop ends, by ticking or by Complete(). Never for endless loops.
  Self OnComplete(Callback c) const { return Set(detail::CallbackKind::Complete, std::move(c)); }
  /// When the tween is removed by a kill or by auto-kill; not when its target died.
  Self OnKill(Callback c) const { return Set(detail::CallbackKind::Kill, std::move(c)); }

  // Controls; they take effect at once. Tweens inside a sequence are controlled through the sequence.
  /// Stops advancing, keeping the current value.
  void Pause() const { detail::Pause(_id); }
  /// Resumes in the current direction; does nothing when already at that direction's end.
  void Play() const { detail::Play(_id); }
  void PlayForward() const { detail::PlayForward(_id); }
  void PlayBackwards() const { detail::PlayBackwards(_id); }
  /// Back to the start: applies the start values (reading them first if the tween never ran), resets
  /// the delay unless told not to, and pauses.
  void Rewind(bool includeDelay = true) const { detail::Rewind(_id, includeDelay); }
  /// Rewind, then play forward.
  void Restart(bool includeDelay = true) const { detail::Restart(_id, includeDelay); }
  /// Jumps to the end and calls OnComplete (no OnStepComplete); auto-kills if set. Endless tweens
  /// cannot complete.
  void Complete() const { detail::Complete(_id); }
  /// Removes the tween, freezing its value, or first completing it when `complete`. Inside a tick the
  /// removal (and OnKill) happens at the end of the tick; the handle reads as inactive at once.
  void Kill(bool complete = false) const { detail::Kill(_id, complete); }
  /// Jumps to `seconds` of elapsed time (loops included) without start or step callbacks.
  void Goto(float seconds, bool andPlay = false) const { detail::Goto(_id, seconds, andPlay); }

  // Queries; a killed tween reads as inactive, not playing, zero.
  bool IsActive() const { return detail::IsActive(_id); }
  bool IsPlaying() const { return detail::IsPlaying(_id); }
  bool IsComplete() const { return detail::IsComplete(_id); }
  bool IsBackwards() const { return detail::IsBackwards(_id); }
  /// Seconds played, without the delay; with `includeLoops` the finished loops count too.
  float Elapsed(bool includeLoops = true) const { return detail::Elapsed(_id, includeLoops); }
  /// Seconds of one loop, or of all loops (infinity when endless).
  float Duration(bool includeLoops = true) const { return detail::Duration(_id, includeLoops); }
  int CompletedLoops() const { return detail::CompletedLoops(_id); }
  int Loops() const { return detail::Loops(_id); }

  explicit operator bool() const { return IsActive(); }
  TweenId Key() const { return _id; }
  bool operator==(const TweenControls& other) const { return _id == other._id; }

 protected:
  TweenControls() = default;
  explicit TweenControls(TweenId id) : _id(id) {}
  TweenId _id;

 private:
  Self self() const { return Self(_id); }
  Self Set(detail::CallbackKind kind, Callback c) const {
    detail::SetCallback(_id, kind, std::move(c));
    return self();
  }
};

/// A handle to a tweener (one value) or to any tween, sequences included.
class Tween : public TweenControls<Tween> {
 public:
  Tween() = default;
  explicit Tween(TweenId id) : TweenControls(id) {}

  /// The end value is added to the start value read on the first tick (ignored by shakes).
  Tween SetRelative(bool relative = true) const;
  /// Rounds every written component to the nearest whole number, halves to even.
  Tween SetSnapping(bool snapping = true) const;
  /// Plays from the given end value to the current one instead: the current value is read and the
  /// given one applied at once. With `relative` the start is current + given.
  Tween From(bool relative = false) const;
};

/// A timeline of tweens, intervals and callbacks, played as one tween (default ease linear). Its
/// contents are frozen at its first tick; changes after that are ignored. A tween put in a sequence
/// leaves the frame's tick: its delay becomes an offset, endless loops become one loop, auto-kill is
/// off, and it lives and dies with the sequence. The sequence's duration is the latest end.
class Sequence : public TweenControls<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(TweenId id) : TweenControls(id) {}
  operator Tween() const { return Tween(_id); }  // NOLINT: a sequence is a tween

  /// At the current end of the timeline.
  Sequence Append(Tween tween) const;
  /// At the start of the last tween, callback or interval added.
  Sequence Join(Tween tween) const;
  /// At `seconds` from the start of the timeline.
  Sequence Insert(float seconds, Tween tween) const;
  /// At the start, shifting everything already there by its delay plus duration.
  Sequence Prepend(Tween tween) const;
  /// Adds `seconds` of nothing at the end.
  Sequence AppendInterval(float seconds) const;
  /// Adds `seconds` of nothing at the start, shifting everything.
  Sequence PrependInterval(float seconds) const;
  /// Callbacks fire when the playhead crosses their time while ticking, in either direction, including
  /// on the tick that completes the sequence; not on jumps (Complete, Rewind, Goto).
  Sequence AppendCallback(Callback callback) const;
  Sequence InsertCallback(float seconds, Callback callback) const;
  Sequence PrependCallback(Callback callback) const;
};

/// Tweens a value from its current state (read on the first tick) to `end` over `duration` seconds.
Tween To(Getter<float> getter, Setter<float> setter, float end, float duration);
Tween To(Getter<core::Vec2> getter, Setter<core::Vec2> setter, core::Vec2 end, float duration);
Tween To(Getter<core::Vec3> getter, Setter<core::Vec3> setter, core::Vec3 end, float duration);
/// Components interpolate independently, alpha included.
Tween To(Getter<core::Color> getter, Setter<core::Color> setter, core::Color end, float duration);
/// Only component `axis` (0 x, 1 y, 2 z) moves; the others are read back each tick and kept.
Tween ToAxis(Getter<core::Vec3> getter, Setter<core::Vec3> setter, float end, int axis, float duration);
/// Euler angles in degrees, turned per `mode` from the current angles taken in [0, 360).
Tween ToRotation(Getter<core::Vec3> getter, Setter<core::Vec3> setter, core::Vec3 end, float duration,
                 RotateMode mode = RotateMode::Fast);
/// An empty sequence; fill it before the first tick.
Sequence NewSequence();

/// The set of live tweens.
class Tweens {
 public:
  /// Advances every playing tween by one frame: `scaledDelta` for game-time tweens, `unscaledDelta`
  /// for independent ones. InstallFrameHook calls it with the game clock's deltas.
  static void Update(float scaledDelta, float unscaledDelta);

  /// Kills the tweens whose target is exactly this object (sequences only if given the target).
  /// Returns how many.
  static int Kill(const core::Object& target, bool complete = false);
  static int Kill(core::ObjectId target, bool complete = false);
  static int KillById(int id, bool complete = false);
  static int KillById(std::string_view id, bool complete = false);
  static int KillAll(bool complete = false);
  /// Whether a live tween targets this object (playing or not).
  static bool IsTweening(const core::Object& target);
  /// Live tweens outside sequences.
  static int ActiveCount();

  /// Multiplies every tween's delta. Default 1.
  static void SetTimeScale(float scale);
  static float TimeScale();
  /// Restarts the sequence of random draws that shakes use. Shakes draw from their own generator so
  /// that they never change the game's random stream.
  static void SeedShakes(uint32_t seed);

  /// Drops every tween at once without callbacks and restores the defaults (tests, program end).
  static void Clear();
};

/// Installs Tweens::Update as the frame runner's tween step, fed by time::Time's deltas.
void InstallFrameHook();

}  // namespace kelvorin::platform::tween

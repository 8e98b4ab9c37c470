#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/block_pool.hpp"
#include "platform/core/object.hpp"
#include "platform/random/random.hpp"
#include "platform/tween/tween.hpp"

/// The tween system's inner state; only the tween sources include this.
namespace kelvorin::platform::tween::detail {

/// Update: a tick (every callback). Goto: a jump (no start, step-complete or sequence callbacks).
enum class UpdateMode : uint8_t { Update, Goto };

/// Up to four float components: float, Vec2, Vec3 or Color.
using Lanes = std::array<float, 4>;
/// The arrays of a path tween, from the block pool so that a shake or punch allocates nothing once warm.
template <class T>
using PathArray = std::vector<T, core::BlockAllocator<T>>;

class SequenceState;

/// The timing state machine that tweeners and sequences share. Positions are seconds within the
/// current loop, accumulated in float.
class TweenState : public core::PooledAllocation {
 public:
  explicit TweenState(bool isSequence) : IsSequence(isSequence) {}
  virtual ~TweenState() = default;
  TweenState(const TweenState&) = delete;
  TweenState& operator=(const TweenState&) = delete;

  /// Reads start values and prepares the change; false when the tween cannot run.
  virtual bool Startup() = 0;
  /// Applies the value for the current Position and CompletedLoops. `inverse` is the yoyo way back.
  virtual void Apply(float prevPosition, int prevCompletedLoops, bool inverse, UpdateMode mode) = 0;

  bool TargetAlive() const { return !HasTarget || core::Object::IsAlive(Target); }
  /// The outermost sequence holding this tween, or the tween itself.
  TweenState& Root();
  bool Stopped() { return Root().Killed; }

  const bool IsSequence;
  TweenId Id;

  // Settings.
  float Duration = 0.f;
  int Loops = 1;
  LoopType Loop = LoopType::Restart;
  Ease EaseType = Ease::OutQuad;
  float Overshoot = kDefaultOvershoot;
  float Delay = 0.f;
  bool AutoKill = true;
  bool Independent = false;
  float TimeScale = 1.f;
  bool HasIntId = false;
  int IntId = 0;
  std::string StringId;
  bool HasTarget = false;
  core::ObjectId Target;
  Callback OnStart, OnUpdate, OnStepComplete, OnComplete, OnKill;

  // State.
  float Position = 0.f;
  int CompletedLoops = 0;
  float ElapsedDelay = 0.f;
  bool DelayComplete = true;
  bool Playing = true;
  bool Backwards = false;
  bool IsComplete = false;
  bool StartupDone = false;
  bool PlayedOnce = false;
  /// Settings that shape the timeline are frozen from the first tick (or from joining a sequence).
  bool Locked = false;
  /// Marked for removal; removed at the end of the tick (or at once outside one).
  bool Killed = false;
  bool SilentKill = false;
  /// Kill(true) asked while this tween was applying: completed right after.
  bool CompleteOnKill = false;
  /// Inside Apply: jumps on this tween wait.
  bool Busy = false;
  /// A tween inside a sequence whose target died or that could not start: skipped from then on.
  bool Dead = false;
  /// Grows with every jump, so a callback that jumps the tween ends the outer jump's callbacks.
  uint32_t GotoSerial = 0;
  SequenceState* Parent = nullptr;
  /// Its place in the registry's list of top-level tweens while it is there.
  size_t ActiveIndex = 0;
};

/// One tweened value: plain interpolation, rotation or a path of waypoints (shakes and punches).
class TweenerState final : public TweenState {
 public:
  enum class Kind : uint8_t { Value, Rotation, Path };

  TweenerState() : TweenState(false) {}
  bool Startup() override;
  void Apply(float prevPosition, int prevCompletedLoops, bool inverse, UpdateMode mode) override;
  /// Swaps start and end for From(): reads the current value as the end and applies the start.
  void SetFrom(bool relative);

  Kind Type = Kind::Value;
  int LaneCount = 1;
  /// Bit i set: lane i is written; the others are read back and kept.
  uint8_t Mask = 0xF;
  RotateMode Rotate = RotateMode::Fast;
  bool Relative = false;
  bool Snapping = false;
  bool StartFixed = false;
  /// The value through the typed accessor of its lane count (1 float, 2 Vec2, 3 Vec3, 4 Color).
  Lanes Get() const;
  void Set(const Lanes& value) const;
  // The typed accessors, kept here so that making a tween allocates nothing beyond the (pooled) state itself.
  Getter<float> GetFloat;
  Setter<float> SetFloat;
  Getter<core::Vec2> GetVec2;
  Setter<core::Vec2> SetVec2;
  Getter<core::Vec3> GetVec3;
  Setter<core::Vec3> SetVec3;
  Getter<core::Color> GetColor;
  Setter<core::Color> SetColor;
  Lanes Start{}, End{}, Change{};
  // Paths: offsets from the start value, one per segment, and each segment's seconds.
  PathArray<Lanes> Offsets;
  PathArray<Lanes> Points;
  PathArray<float> SegmentDurations;
  bool PathLinear = false;

 private:
  Lanes ValueAt(float elapsed, bool inverse) const;
  void Write(const Lanes& value) const;
};

/// A timeline of nested tweens and callbacks.
class SequenceState final : public TweenState {
 public:
  struct Item {
    float At = 0.f;
    float End = 0.f;
    TweenState* Nested = nullptr;
    Callback Fn;
  };

  SequenceState() : TweenState(true) { EaseType = Ease::Linear; }
  bool Startup() override;
  void Apply(float prevPosition, int prevCompletedLoops, bool inverse, UpdateMode mode) override;

  std::vector<Item> Items;
  float LastInsertTime = 0.f;

 private:
  int LegOf(float position, int completedLoops) const;
  bool LegForward(int leg) const;
  float Eased(float local) const;
  void Traverse(float from, float to, UpdateMode mode, bool includeFrom);
  void ForwardPass(float from, float to, UpdateMode mode, bool includeFrom);
  void BackwardPass(float from, float to, UpdateMode mode, bool includeFrom);
  void GotoNested(TweenState& t, float time, bool forward, UpdateMode mode);
};

/// Runs a callback if set.
inline void Fire(const Callback& c) {
  if (c) c();
}

/// Moves a tween to (toPosition, toCompletedLoops): startup if needed, then start, value, update,
/// step-complete and complete callbacks as `mode` allows.
void GotoState(TweenState& t, float toPosition, int toCompletedLoops, UpdateMode mode);
/// A tweener that follows waypoints: the start value plus each offset, one segment each.
Tween ToPath(Getter<core::Vec3> getter, Setter<core::Vec3> setter, PathArray<Lanes> offsets,
             PathArray<float> segmentDurations, float duration, bool linear, bool snapping);
/// Splits `seconds` of elapsed time (loops included) into a loop and a position and jumps there.
void GotoTime(TweenState& t, float seconds, UpdateMode mode);

/// Owns every tween; the public API forwards here.
class Registry {
 public:
  static Registry& Instance();

  TweenId Add(std::unique_ptr<TweenState> state);
  /// The live (possibly killed but not yet removed) tween, or nullptr.
  TweenState* Find(TweenId id) const;
  /// Live and not killed.
  TweenState* FindActive(TweenId id) const;

  void Update(float scaledDelta, float unscaledDelta);
  void Kill(TweenState& t, bool complete);
  void KillSilently(TweenState& t);
  void CompleteTween(TweenState& t);
  /// Runs a completion that Kill(true) deferred while the tween was applying.
  void AfterGoto(TweenState& t);
  /// Takes a top-level tween out of the frame's tick (it joined a sequence).
  void Nest(TweenState& t, SequenceState& parent);
  template <class Pred>
  int KillWhere(Pred pred, bool complete);
  /// KillWhere for the tweens of `target`, found from a list of targets rather than every tween's state.
  int KillTarget(core::ObjectId target, bool complete);
  /// Call after a tween's target changed.
  void TargetChanged(const TweenState& t);
  bool AnyActive(core::ObjectId target) const;
  int ActiveCount() const;
  void Clear();

  float GlobalTimeScale = 1.f;
  random::Generator Shakes;

  /// Holds back removals while callbacks may run; the outermost scope removes what was killed.
  class Scope {
   public:
    Scope() { ++Instance()._depth; }
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };

 private:
  struct Slot {
    std::unique_ptr<TweenState> State;
    uint32_t Generation = 1;
  };

  Registry();
  void Tick(TweenState& t, float dt);
  void Flush();
  void Despawn(TweenId id, bool callbacks);

  std::vector<Slot> _slots;
  std::vector<uint32_t> _freeSlots;
  std::vector<TweenState*> _active;
  /// Beside each of _active: its target (an empty id for none), so that killing a node's tweens reads a
  /// short list instead of every tween.
  std::vector<core::ObjectId> _activeTargets;
  std::vector<TweenId> _pendingKills;
  int _depth = 0;
  bool _flushing = false;
  bool _updating = false;
  bool _activeDirty = false;
};

template <class Pred>
int Registry::KillWhere(Pred pred, bool complete) {
  Scope scope;
  int count = 0;
  for (size_t i = 0, n = _active.size(); i < n; ++i) {
    TweenState* t = _active[i];
    if (t->Killed || t->Parent || !pred(*t)) continue;
    Kill(*t, complete);
    ++count;
  }
  return count;
}

}  // namespace kelvorin::platform::tween::detail

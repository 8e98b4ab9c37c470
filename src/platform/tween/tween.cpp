/*
 * Runs all tweens from one Registry, which owns their states in numbered slots and hands out ids
 * made of a slot index and a generation. Each frame Update passes a time step to Tick, which turns
 * it into a position and a loop count; GotoState then applies the values and fires callbacks.
 * Callbacks may kill, jump or create tweens, so kills only mark and queue a state, and Flush
 * deletes it once the outermost Scope has closed. The free functions look an id up again on each
 * call and do nothing if the tween is gone or killed.
 */
#include "platform/tween/tween.hpp"

#include <algorithm>
#include <cassert>
#include <limits>

#include "platform/core/frame.hpp"
#include "platform/log/log.hpp"
#include "platform/math/mathf.hpp"
#include "platform/time/game_time.hpp"
#include "platform/tween/tween_state.hpp"

namespace kelvorin::platform::tween {
namespace detail {

namespace Mathf = core::Mathf;

// A tween outside a sequence is its own root.
TweenState& TweenState::Root() {
  TweenState* t = this;
  while (t->Parent) t = t->Parent;
  return *t;
}

// Moves t to a position and loop count, applies the values and fires what that step has earned.
// After each callback it checks whether t was stopped or moved meanwhile and, if so, drops the
// remaining callbacks.
void GotoState(TweenState& t, float toPosition, int toCompletedLoops, UpdateMode mode) {
  // A nested GotoState on the same tween raises the serial again, which tells this outer call that
  // its own step is out of date.
  const uint32_t serial = ++t.GotoSerial;
  auto superseded = [&t, serial] { return t.Stopped() || t.Dead || t.GotoSerial != serial; };
  if (!t.StartupDone) {
    if (!t.Startup()) {
      t.Dead = true;
      return;
    }
    t.StartupDone = true;
  }
  // Only ticking spends OnStart, so a tween that is first moved by a jump still fires it on its
  // next tick.
  if (!t.PlayedOnce && mode == UpdateMode::Update) {
    t.PlayedOnce = true;
    Fire(t.OnStart);
    if (superseded()) return;
  }

  const float prevPosition = t.Position;
  const int prevLoops = t.CompletedLoops;
  const bool wasRewound = t.Position <= 0.f && prevLoops <= 0;
  const bool wasComplete = t.IsComplete;
  t.CompletedLoops = toCompletedLoops;
  // A tween with endless loops never becomes complete.
  if (t.Loops != -1) t.IsComplete = t.CompletedLoops == t.Loops;

  int newSteps = 0;
  // Jumps made with UpdateMode::Goto count no steps and so fire no OnStepComplete.
  if (mode == UpdateMode::Update) {
    if (t.Backwards) {
      // Going backwards, each loop left behind is a step, and so is arriving at the very start
      // unless the tween was already there.
      newSteps = t.CompletedLoops < prevLoops ? prevLoops - t.CompletedLoops
                                              : (toPosition <= 0.f && !wasRewound ? 1 : 0);
      // Leaving the completed state lowers the loop count without crossing a boundary: 3 of 3
      // becomes 2 as soon as the third loop is re-entered, and that must not count as a step.
      if (wasComplete) --newSteps;
    } else {
      newSteps = t.CompletedLoops > prevLoops ? t.CompletedLoops - prevLoops : 0;
    }
  }

  // At a loop boundary the position reads as the end of the loop just finished.
  t.Position = toPosition;
  // Position 0 is kept only at the very start. With a 2 s loop and one loop done, 0 is stored as
  // 2, and Tick, Elapsed and the yoyo test below rely on that form.
  if (t.Position > t.Duration) {
    t.Position = t.Duration;
  } else if (t.Position <= 0.f) {
    t.Position = t.CompletedLoops > 0 || t.IsComplete ? t.Duration : 0.f;
  }
  // This can only clear Playing; starting a tween is left to the handle functions.
  if (t.Playing) t.Playing = t.Backwards ? !(t.CompletedLoops == 0 && t.Position <= 0.f) : !t.IsComplete;

  // Within a yoyo loop, an odd count means this pass runs in reverse. At a boundary the count
  // already includes the finished loop, so the parity flips: after 2 loops the pass that just
  // ended was the reversed one.
  const bool inverse = t.Loop == LoopType::Yoyo &&
                       (t.Position < t.Duration ? t.CompletedLoops % 2 != 0 : t.CompletedLoops % 2 == 0);
  // While Busy is set, jumps and completions of this tween are refused and a completing kill is
  // put off, since they would re-enter Apply.
  t.Busy = true;
  t.Apply(prevPosition, prevLoops, inverse, mode);
  t.Busy = false;
  if (superseded()) return;

  // OnUpdate and OnComplete do not depend on the mode, so they also fire for jumps.
  Fire(t.OnUpdate);
  if (superseded()) return;
  for (int i = 0; i < newSteps; ++i) {
    Fire(t.OnStepComplete);
    if (superseded()) return;
  }
  if (t.IsComplete && !wasComplete) Fire(t.OnComplete);
}

// Takes time from the start across all loops, without the delay: 5 s into 2 s loops is 2 finished
// loops and position 1.
void GotoTime(TweenState& t, float seconds, UpdateMode mode) {
  const float d = t.Duration;
  const int loops = t.Loops == -1 ? std::numeric_limits<int>::max() : t.Loops;
  // The negated test also turns NaN into zero.
  if (!(seconds > 0.f)) seconds = 0.f;
  if (d <= 0.f) {
    // A tween without length has no position to seek, so any time lands on its end; endless loops
    // count as one finished.
    GotoState(t, 0.f, t.Loops == -1 ? 1 : t.Loops, mode);
    return;
  }
  int completed = Mathf::FloorToInt(seconds / d);
  float position = Mathf::Mod(seconds, d);
  // Time at or past the end stops at the last loop's end: 7 s into 3 loops of 2 s gives 3 loops
  // and position 2.
  if (completed >= loops) {
    completed = loops;
    position = d;
  } else if (position >= d) {
    position = 0.f;
  }
  GotoState(t, position, completed, mode);
}

// --- Registry -------------------------------------------------------------------------------------

Registry& Registry::Instance() {
  static Registry registry;
  return registry;
}

Registry::Registry() {
  _slots.reserve(512);
  _slots.emplace_back();  // slot 0 is never used, so a default TweenId never resolves
  _freeSlots.reserve(512);
  _active.reserve(256);
  _activeTargets.reserve(256);
  _pendingKills.reserve(64);
  // The states of the tweens running at once in a busy run (effects of every hit), ready from the start.
  core::ReserveBlocks(sizeof(TweenerState), 512);
  core::ReserveBlocks(sizeof(SequenceState), 64);
}

Registry::Scope::~Scope() {
  // Inner scopes only lower the depth. States a callback has killed therefore stay valid until the
  // outermost caller has finished with them.
  Registry& r = Instance();
  if (--r._depth == 0) r.Flush();
}

// Takes ownership and lists the tween for updates. A reused slot already had its generation raised
// when it was freed, so ids of its former tween do not match the new one.
TweenId Registry::Add(std::unique_ptr<TweenState> state) {
  uint32_t index;
  if (!_freeSlots.empty()) {
    index = _freeSlots.back();
    _freeSlots.pop_back();
  } else {
    index = (uint32_t)_slots.size();
    _slots.emplace_back();
  }
  // Taken only after the table has grown, because growth moves the slots.
  Slot& slot = _slots[index];
  state->Id = TweenId{index, slot.Generation};
  // The index is shared by _active and _activeTargets, which must stay the same length and in the
  // same order.
  state->ActiveIndex = _active.size();
  _active.push_back(state.get());
  _activeTargets.push_back(state->HasTarget ? state->Target : core::ObjectId{});
  slot.State = std::move(state);
  return slot.State->Id;
}

// Also returns states that are killed but not yet deleted, which Flush needs; FindActive hides
// those from handles.
TweenState* Registry::Find(TweenId id) const {
  if (id.index == 0 || id.index >= _slots.size()) return nullptr;
  const Slot& slot = _slots[id.index];
  return slot.Generation == id.generation ? slot.State.get() : nullptr;
}

TweenState* Registry::FindActive(TweenId id) const {
  TweenState* t = Find(id);
  return t && !t->Killed ? t : nullptr;
}

void Registry::Update(float scaledDelta, float unscaledDelta) {
  if (_updating) {
    log::Once(log::Level::Error, "tween.reentrant-update",
              "Tweens::Update called from a tween callback; ignored");
    return;
  }
  // Holds off Flush for the whole tick, so the list is not compacted and no state is deleted while
  // the loop below runs by index.
  Scope scope;
  _updating = true;
  // Tweens made by callbacks during this tick wait for the next one.
  for (size_t i = 0, n = _active.size(); i < n; ++i) {
    TweenState& t = *_active[i];
    // Tweens inside a sequence are not ticked here; their sequence drives them.
    if (t.Killed || t.Parent) continue;
    // Comes before the Playing test, so a paused tween is removed too when its target is gone.
    if (!t.TargetAlive()) {
      KillSilently(t);
      continue;
    }
    if (!t.Playing) continue;
    // From here on the delay and loop settings are fixed, even if this tick's time step turns out
    // to be zero.
    t.Locked = true;
    // The global scale also applies to independent tweens; independence only swaps the frame
    // delta.
    float dt = (t.Independent ? unscaledDelta : scaledDelta) * GlobalTimeScale * t.TimeScale;
    if (!(dt > 0.f)) continue;
    Tick(t, dt);
  }
  _updating = false;
}

void Registry::Tick(TweenState& t, float dt) {
  if (!t.DelayComplete) {
    float elapsed = t.ElapsedDelay + dt;
    // Time beyond the delay is carried into the tween: with a delay of 0.5, 0.45 elapsed and a
    // step of 0.1, the tween starts 0.05 in. Landing exactly on the delay waits for the next tick.
    if (!(elapsed > t.Delay)) {
      t.ElapsedDelay = elapsed;
      return;
    }
    t.ElapsedDelay = t.Delay;
    t.DelayComplete = true;
    dt = elapsed - t.Delay;
  }
  if (!t.StartupDone) {
    // Started here rather than left to GotoState, which would only mark a failed tween Dead and
    // not remove it.
    if (!t.Startup()) {
      KillSilently(t);
      return;
    }
    t.StartupDone = true;
  }

  const float d = t.Duration;
  float toPosition = t.Position;
  int toLoops = t.CompletedLoops;
  // Without length, all loops finish in one tick; an endless tween counts one loop per tick.
  if (d <= 0.f) {
    toPosition = 0.f;
    toLoops = t.Loops == -1 ? t.CompletedLoops + 1 : t.Loops;
  } else if (t.Backwards) {
    // At a loop's end the count already includes that loop, so one is taken off below. From
    // position 2 with 3 loops of 2 s done, a step of 0.5 gives position 1.5 with 2 loops done.
    const bool wasEnd = toPosition >= d;
    toPosition -= dt;
    while (toPosition < 0.f && toLoops > -1) {
      toPosition += d;
      --toLoops;
    }
    // The step went past the very start, so it is held there. The 1 for wasEnd is brought to 0 by
    // the decrement that follows.
    if (toLoops < 0 || (wasEnd && toLoops < 1)) {
      toPosition = 0.f;
      toLoops = wasEnd ? 1 : 0;
    }
    if (wasEnd) --toLoops;
    if (t.Loops != -1 && toLoops >= t.Loops) toPosition = d;
  } else {
    const bool wasEnd = toPosition >= d;
    // With 2 s loops, position 1.5 plus a step of 1 becomes 0.5 and one more finished loop.
    toPosition += dt;
    if (toPosition >= d * 1024.f) {
      // Far more loops than one tick normally finishes: skip most of them at once.
      int skip = Mathf::FloorToInt(toPosition / d) - 1;
      // Keeps the skip from counting past the last loop.
      if (t.Loops != -1) skip = std::min(skip, t.Loops - toLoops);
      if (skip > 0) {
        toPosition -= (float)skip * d;
        toLoops += skip;
      }
    }
    while (toPosition >= d && (t.Loops == -1 || toLoops < t.Loops)) {
      toPosition -= d;
      ++toLoops;
    }
    // From the end of loop 1 (position 2, count 1), a step of 0.5 makes the loop above count the
    // same boundary again; this restores the count to 1 at position 0.5.
    if (wasEnd) --toLoops;
    if (t.Loops != -1 && toLoops >= t.Loops) toPosition = d;
  }

  GotoState(t, toPosition, toLoops, UpdateMode::Update);
  AfterGoto(t);
  if (!t.Killed && t.AutoKill && t.IsComplete) Kill(t, false);
}

// Must follow each jump or tick that may have run callbacks, or a completing kill requested while
// the tween was busy would never complete it.
void Registry::AfterGoto(TweenState& t) {
  if (!t.CompleteOnKill) return;
  // Kill(true) came from a callback while this tween was applying: complete it now. It is already
  // marked killed, so lift the mark for the jump (its callbacks would otherwise be cut short).
  t.CompleteOnKill = false;
  t.Killed = false;
  CompleteTween(t);
  t.Killed = true;
  t.Playing = false;
}

// Marks and queues t; Flush fires OnKill and deletes it. Outside any Scope that happens before
// this returns, so a caller that touches t afterwards must hold a Scope of its own.
void Registry::Kill(TweenState& t, bool complete) {
  if (t.Killed) return;
  if (t.Parent) {
    log::Once(log::Level::Warning, "tween.kill-nested",
              "A tween inside a sequence lives as long as the sequence; kill the sequence instead");
    return;
  }
  Scope scope;
  if (complete) {
    if (t.Busy) {
      t.CompleteOnKill = true;
    } else {
      CompleteTween(t);
      // A callback fired by the completion may have killed t already; going on would queue it
      // twice.
      if (t.Killed) return;
    }
  }
  t.Killed = true;
  t.Playing = false;
  _pendingKills.push_back(t.Id);
  _activeDirty = true;
}

// For tweens whose target is gone or whose startup failed: no callback fires, OnKill included.
// With no Scope open, t is deleted before this returns.
void Registry::KillSilently(TweenState& t) {
  if (t.Killed) return;
  t.Killed = true;
  t.SilentKill = true;
  t.Playing = false;
  _pendingKills.push_back(t.Id);
  _activeDirty = true;
  if (_depth == 0) Flush();
}

// Endless tweens have no end to jump to and are left alone. The jump fires the tween's OnUpdate
// and OnComplete but neither its OnStart nor its OnStepComplete.
void Registry::CompleteTween(TweenState& t) {
  if (t.Loops == -1 || t.IsComplete) return;
  if (!t.TargetAlive()) {
    KillSilently(t);
    return;
  }
  if (t.Busy) {
    log::Once(log::Level::Warning, "tween.reentrant-complete",
              "A sequence was asked to complete from one of its own callbacks; ignored");
    return;
  }
  GotoState(t, t.Duration, t.Loops, UpdateMode::Goto);
  t.Playing = false;
}

// The tween leaves the active list but keeps its slot and id; Despawn frees it along with the
// parent.
void Registry::Nest(TweenState& t, SequenceState& parent) {
  t.Parent = &parent;
  _activeDirty = true;
  if (_depth == 0) Flush();
}

// OnKill callbacks can kill or nest further tweens, so this repeats until the queue is empty. The
// raised depth keeps scopes opened by those callbacks from flushing again.
void Registry::Flush() {
  if (_flushing) return;
  _flushing = true;
  ++_depth;
  for (;;) {
    // Compact first, so the list never points at a tween that is about to be deleted.
    if (_activeDirty) {
      _activeDirty = false;
      size_t kept = 0;
      for (size_t i = 0; i < _active.size(); ++i) {
        TweenState* t = _active[i];
        // Survivors slide down in their original order, and both arrays move together with
        // ActiveIndex.
        if (t->Killed || t->Parent != nullptr) continue;
        t->ActiveIndex = kept;
        _activeTargets[kept] = _activeTargets[i];
        _active[kept++] = t;
      }
      _active.resize(kept);
      _activeTargets.resize(kept);
    }
    if (_pendingKills.empty()) break;
    // Kills queued by callbacks land behind these n and are handled in the next round, after
    // another compaction.
    const size_t n = _pendingKills.size();
    for (size_t i = 0; i < n; ++i) {
      TweenId id = _pendingKills[i];
      // An id queued twice is harmless: the first pass raises the generation, so the second lookup
      // finds nothing.
      if (TweenState* t = Find(id)) Despawn(id, !t->SilentKill);
    }
    _pendingKills.erase(_pendingKills.begin(), _pendingKills.begin() + (std::ptrdiff_t)n);
  }
  --_depth;
  _flushing = false;
}

void Registry::Despawn(TweenId id, bool callbacks) {
  TweenState* t = Find(id);
  if (!t) return;
  t->Killed = true;
  if (t->IsSequence) {
    auto& sequence = static_cast<SequenceState&>(*t);
    // Nested tweens go first, so their OnKill fires before the sequence's own; a silent kill stays
    // silent for them as well.
    for (size_t i = 0; i < sequence.Items.size(); ++i)
      if (TweenState* nested = sequence.Items[i].Nested) Despawn(nested->Id, callbacks);
  }
  if (callbacks) Fire(t->OnKill);
  Slot& slot = _slots[id.index];  // callbacks may have grown the table
  // Makes every id given out for this tween stale before the slot can be reused.
  ++slot.Generation;
  slot.State.reset();
  _freeSlots.push_back(id.index);
}

int Registry::KillTarget(core::ObjectId target, bool complete) {
  Scope scope;
  int count = 0;
  for (size_t i = 0, n = _active.size(); i < n; ++i) {
    if (!(_activeTargets[i] == target)) continue;
    TweenState* t = _active[i];
    // The target array is a quick filter; the state decides. An empty id would match the entries
    // of tweens without a target, and HasTarget rules those out.
    if (t->Killed || t->Parent || !(t->HasTarget && t->Target == target)) continue;
    Kill(*t, complete);
    ++count;
  }
  return count;
}

void Registry::TargetChanged(const TweenState& t) {
  // A nested or removed tween can hold an outdated index, so the entry is checked to be this tween
  // before it is overwritten.
  if (t.ActiveIndex < _active.size() && _active[t.ActiveIndex] == &t)
    _activeTargets[t.ActiveIndex] = t.HasTarget ? t.Target : core::ObjectId{};
}

bool Registry::AnyActive(core::ObjectId target) const {
  for (size_t i = 0; i < _active.size(); ++i) {
    if (!(_activeTargets[i] == target)) continue;
    const TweenState* t = _active[i];
    // Paused tweens count as active here.
    if (!t->Killed && !t->Parent && t->HasTarget && t->Target == target) return true;
  }
  return false;
}

int Registry::ActiveCount() const {
  int count = 0;
  for (const TweenState* t : _active)
    if (!t->Killed && !t->Parent) ++count;
  return count;
}

// Deletes every state without firing callbacks and resets the global time scale and the shake
// seed. Raised generations keep old handles from resolving.
void Registry::Clear() {
  assert(_depth == 0 && "Tweens::Clear must not be called from a tween callback");
  if (_depth != 0) return;
  _active.clear();
  _activeTargets.clear();
  _pendingKills.clear();
  _activeDirty = false;
  for (size_t i = 1; i < _slots.size(); ++i) {
    // An empty slot is already in the free list; adding it again would hand it to two tweens.
    if (!_slots[i].State) continue;
    _slots[i].State.reset();
    ++_slots[i].Generation;
    _freeSlots.push_back((uint32_t)i);
  }
  GlobalTimeScale = 1.f;
  Shakes.Seed(random::Generator::kDefaultSeed);
}

// --- Handle operations ----------------------------------------------------------------------------

namespace {

TweenState* Active(TweenId id) {
  return Registry::Instance().FindActive(id);
}

// A tween that the caller may control directly: live, and not inside a sequence.
TweenState* Controllable(TweenId id) {
  TweenState* t = Active(id);
  if (t && t->Parent) {
    log::Once(log::Level::Warning, "tween.control-nested",
              "A tween inside a sequence is controlled through its sequence; call ignored");
    return nullptr;
  }
  return t;
}

// Settings that shape the timeline; false (logged once) when the tween has already run.
TweenState* Unlocked(TweenId id, const char* what) {
  TweenState* t = Active(id);
  if (t && t->Locked) {
    // The setting's name is part of the key, so each setting gets its own single warning.
    log::Once(log::Level::Warning, std::string("tween.locked.") + what,
              std::string("Tween ") + what + " set after the tween started or joined a sequence; ignored");
    return nullptr;
  }
  return t;
}

// Jumps wait while the tween is applying one of its own callbacks.
bool CanJump(TweenState& t) {
  // After false the caller must leave t alone, as it may just have been killed.
  if (!t.TargetAlive()) {
    Registry::Instance().KillSilently(t);
    return false;
  }
  if (t.Busy) {
    log::Once(log::Level::Warning, "tween.reentrant-jump",
              "A sequence was asked to jump from one of its own callbacks; ignored");
    return false;
  }
  return true;
}

}  // namespace

void SetEase(TweenId id, Ease ease, float overshoot) {
  if (TweenState* t = Active(id)) {
    t->EaseType = ease;
    t->Overshoot = overshoot;
  }
}
// Leaves the overshoot as it was.
void SetEase(TweenId id, Ease ease) {
  if (TweenState* t = Active(id)) t->EaseType = ease;
}
void SetDelay(TweenId id, float seconds) {
  if (TweenState* t = Unlocked(id, "delay")) {
    // Negative and NaN delays become zero, which counts as already waited out.
    t->Delay = seconds > 0.f ? seconds : 0.f;
    t->ElapsedDelay = 0.f;
    t->DelayComplete = t->Delay <= 0.f;
  }
}
void SetLoops(TweenId id, int loops) {
  // Zero loops become one, and anything below -1 means endless.
  if (TweenState* t = Unlocked(id, "loops")) t->Loops = loops < -1 ? -1 : (loops == 0 ? 1 : loops);
}
void SetLoops(TweenId id, int loops, LoopType type) {
  if (TweenState* t = Unlocked(id, "loops")) {
    t->Loops = loops < -1 ? -1 : (loops == 0 ? 1 : loops);
    t->Loop = type;
  }
}
void SetAutoKill(TweenId id, bool autoKill) {
  if (TweenState* t = Controllable(id)) t->AutoKill = autoKill;
}
void SetIndependentUpdate(TweenId id, bool independent) {
  if (TweenState* t = Active(id)) t->Independent = independent;
}
void SetTimeScale(TweenId id, float scale) {
  // Scale 0 freezes the tween, as Update skips steps that are not positive.
  if (TweenState* t = Active(id)) t->TimeScale = scale > 0.f ? scale : 0.f;
}
void SetIntId(TweenId id, int value) {
  if (TweenState* t = Active(id)) {
    t->HasIntId = true;
    t->IntId = value;
  }
}
void SetStringId(TweenId id, std::string value) {
  if (TweenState* t = Active(id)) t->StringId = std::move(value);
}
void SetTarget(TweenId id, core::ObjectId target) {
  if (TweenState* t = Active(id)) {
    // An empty id removes the target, and with it the tween from kills by target.
    t->HasTarget = !(target == core::ObjectId{});
    t->Target = target;
    Registry::Instance().TargetChanged(*t);
  }
}
// Replaces the earlier callback of that kind; callbacks are not chained.
void SetCallback(TweenId id, CallbackKind kind, Callback callback) {
  TweenState* t = Active(id);
  if (!t) return;
  switch (kind) {
    case CallbackKind::Start:
      t->OnStart = std::move(callback);
      break;
    case CallbackKind::Update:
      t->OnUpdate = std::move(callback);
      break;
    case CallbackKind::StepComplete:
      t->OnStepComplete = std::move(callback);
      break;
    case CallbackKind::Complete:
      t->OnComplete = std::move(callback);
      break;
    case CallbackKind::Kill:
      t->OnKill = std::move(callback);
      break;
  }
}

void Pause(TweenId id) {
  if (TweenState* t = Controllable(id)) t->Playing = false;
}
void Play(TweenId id) {
  TweenState* t = Controllable(id);
  if (!t || t->Playing) return;
  // A tween already at the end of its direction stays stopped.
  const bool atEnd = t->Backwards ? (t->CompletedLoops <= 0 && t->Position <= 0.f) : t->IsComplete;
  if (!atEnd) t->Playing = true;
}
void PlayForward(TweenId id) {
  if (TweenState* t = Controllable(id)) {
    // Set before Play, whose end test depends on the direction. A tween that is already playing
    // simply turns round.
    t->Backwards = false;
    Play(id);
  }
}
void PlayBackwards(TweenId id) {
  if (TweenState* t = Controllable(id)) {
    t->Backwards = true;
    Play(id);
  }
}
void Rewind(TweenId id, bool includeDelay) {
  TweenState* t = Controllable(id);
  if (!t) return;
  Registry::Scope scope;
  if (!CanJump(*t)) return;
  t->Playing = false;
  if (t->Delay > 0.f) {
    t->ElapsedDelay = includeDelay ? 0.f : t->Delay;
    t->DelayComplete = !includeDelay;
  }
  // A tween that has not started up also makes the jump, because GotoState runs its startup.
  if (t->Position > 0.f || t->CompletedLoops > 0 || !t->StartupDone) {
    GotoState(*t, 0.f, 0, UpdateMode::Goto);
    Registry::Instance().AfterGoto(*t);
  }
}
void Restart(TweenId id, bool includeDelay) {
  Registry::Scope scope;
  Rewind(id, includeDelay);
  // Looked up again because Rewind may have killed the tween.
  if (TweenState* t = Controllable(id)) {
    t->Backwards = false;
    t->Playing = true;
  }
}
void Complete(TweenId id) {
  TweenState* t = Controllable(id);
  if (!t) return;
  // Keeps t valid through the completion and the kill below.
  Registry::Scope scope;
  Registry& r = Registry::Instance();
  r.CompleteTween(*t);
  r.AfterGoto(*t);
  if (!t->Killed && t->AutoKill && t->IsComplete) r.Kill(*t, false);
}
void Kill(TweenId id, bool complete) {
  if (TweenState* t = Active(id)) Registry::Instance().Kill(*t, complete);
}
void Goto(TweenId id, float seconds, bool andPlay) {
  TweenState* t = Controllable(id);
  if (!t) return;
  Registry::Scope scope;
  if (!CanJump(*t)) return;
  // Set before the jump, so GotoState can clear it again if the target time is the end.
  t->Playing = andPlay;
  t->DelayComplete = true;
  t->ElapsedDelay = t->Delay;
  GotoTime(*t, seconds, UpdateMode::Goto);
  Registry& r = Registry::Instance();
  r.AfterGoto(*t);
  if (!t->Killed && t->AutoKill && t->IsComplete) r.Kill(*t, false);
}

bool IsActive(TweenId id) {
  return Active(id) != nullptr;
}
bool IsPlaying(TweenId id) {
  TweenState* t = Active(id);
  return t && t->Playing;
}
bool IsComplete(TweenId id) {
  TweenState* t = Active(id);
  return t && t->IsComplete;
}
bool IsBackwards(TweenId id) {
  TweenState* t = Active(id);
  return t && t->Backwards;
}
float Elapsed(TweenId id, bool includeLoops) {
  TweenState* t = Active(id);
  if (!t) return 0.f;
  if (!includeLoops) return t->Position;
  // At a loop's end both the count and the position include that loop. With 2 s loops and one
  // done, this gives 2 rather than 4.
  int finished = t->Position >= t->Duration ? t->CompletedLoops - 1 : t->CompletedLoops;
  if (finished < 0) finished = 0;
  return (float)finished * t->Duration + t->Position;
}
float Duration(TweenId id, bool includeLoops) {
  TweenState* t = Active(id);
  if (!t) return 0.f;
  if (!includeLoops) return t->Duration;
  // Endless loops report infinity, while a dead handle reports 0.
  return t->Loops == -1 ? std::numeric_limits<float>::infinity() : t->Duration * (float)t->Loops;
}
int CompletedLoops(TweenId id) {
  TweenState* t = Active(id);
  return t ? t->CompletedLoops : 0;
}
int Loops(TweenId id) {
  TweenState* t = Active(id);
  return t ? t->Loops : 0;
}

}  // namespace detail

// --- The set of tweens ----------------------------------------------------------------------------

void Tweens::Update(float scaledDelta, float unscaledDelta) {
  detail::Registry::Instance().Update(scaledDelta, unscaledDelta);
}

int Tweens::Kill(const core::Object& target, bool complete) {
  return Kill(target.Id(), complete);
}

int Tweens::Kill(core::ObjectId target, bool complete) {
  return detail::Registry::Instance().KillTarget(target, complete);
}

int Tweens::KillById(int id, bool complete) {
  return detail::Registry::Instance().KillWhere(
      [id](const detail::TweenState& t) { return t.HasIntId && t.IntId == id; }, complete);
}

int Tweens::KillById(std::string_view id, bool complete) {
  return detail::Registry::Instance().KillWhere(
      [id](const detail::TweenState& t) { return !t.StringId.empty() && t.StringId == id; }, complete);
}

int Tweens::KillAll(bool complete) {
  return detail::Registry::Instance().KillWhere([](const detail::TweenState&) { return true; }, complete);
}

bool Tweens::IsTweening(const core::Object& target) {
  return detail::Registry::Instance().AnyActive(target.Id());
}

int Tweens::ActiveCount() {
  return detail::Registry::Instance().ActiveCount();
}

void Tweens::SetTimeScale(float scale) {
  // Negative and NaN scales become 0, which halts every tween until a positive scale is set.
  detail::Registry::Instance().GlobalTimeScale = scale > 0.f ? scale : 0.f;
}

float Tweens::TimeScale() {
  return detail::Registry::Instance().GlobalTimeScale;
}

void Tweens::SeedShakes(uint32_t seed) {
  detail::Registry::Instance().Shakes.Seed(seed);
}

void Tweens::Clear() {
  detail::Registry::Instance().Clear();
}

void InstallFrameHook() {
  // Assigns the frame runner's tween hook, so all tweens advance once each time it is called.
  core::FrameRunner::Hooks().tweens = [] {
    Tweens::Update(time::Time::deltaTime(), time::Time::unscaledDeltaTime());
  };
}

}  // namespace kelvorin::platform::tween

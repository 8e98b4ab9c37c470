/*
 * Builds sequences of tweens and callbacks on a shared timeline, and plays them. The building
 * methods place items and extend Duration while the sequence is unlocked; Startup then sorts the
 * items. Apply turns a change of position and loop count into stretches of that timeline, Traverse
 * picks a direction for each, and the passes fire callbacks and move nested tweens through
 * GotoNested.
 */
#include <utility>

#include "platform/log/log.hpp"
#include "platform/math/mathf.hpp"
#include "platform/tween/tween.hpp"
#include "platform/tween/tween_state.hpp"

namespace kelvorin::platform::tween {

namespace Mathf = core::Mathf;
using detail::Registry;
using detail::SequenceState;
using detail::TweenState;

namespace {

// The sequence, if it can still take contents.
SequenceState* Building(TweenId id) {
  TweenState* t = Registry::Instance().FindActive(id);
  if (!t || !t->IsSequence) return nullptr;
  if (t->Locked) {
    log::Once(log::Level::Warning, "tween.sequence-frozen",
              "A sequence cannot change once it has started or joined another sequence; ignored");
    return nullptr;
  }
  return static_cast<SequenceState*>(t);
}

// Returns the tween only if it is active, has no parent and is not locked. The walk up the parents
// catches a sequence being added to itself or to one nested inside it.
TweenState* Joinable(SequenceState& sequence, TweenId id) {
  TweenState* t = Registry::Instance().FindActive(id);
  const char* problem = nullptr;
  if (!t) {
    problem = "A killed or empty tween cannot join a sequence; ignored";
  } else if (t->Parent) {
    problem = "A tween can be in one sequence only; ignored";
  } else if (t->Locked) {
    problem = "A tween that has already started cannot join a sequence; ignored";
  } else {
    for (TweenState* p = &sequence; p; p = p->Parent)
      if (p == t) problem = "A sequence cannot contain itself; ignored";
  }
  if (!problem) return t;
  // The message doubles as the log key, so each kind of problem has its own key.
  log::Once(log::Level::Warning, problem, problem);
  return nullptr;
}

// Moves the items but not Duration or LastInsertTime, which the callers adjust themselves.
void Shift(SequenceState& s, float seconds) {
  for (SequenceState::Item& item : s.Items) {
    item.At += seconds;
    item.End += seconds;
  }
}

void InsertAt(SequenceState& s, TweenState& t, float at) {
  // Inside a sequence the delay becomes an offset, endless loops play once and the sequence owns it.
  at += t.Delay;
  // Recorded with the delay included, so a later Join lines up with the tween's real start. With a
  // delay of 1 and a duration of 2 inserted at 0, the item spans 1 to 3 and Join starts from 1.
  s.LastInsertTime = at;
  // Must come before the end is computed, since -1 loops would put the end before the start.
  if (t.Loops == -1) t.Loops = 1;
  t.AutoKill = false;
  t.Delay = 0.f;
  t.ElapsedDelay = 0.f;
  t.DelayComplete = true;
  t.Locked = true;
  const float end = at + t.Duration * (float)t.Loops;
  s.Items.push_back({at, end, &t, {}});
  if (end > s.Duration) s.Duration = end;
  Registry::Instance().Nest(t, s);
}

float NonNegative(float seconds) {
  // The comparison also turns NaN into 0.
  return seconds > 0.f ? seconds : 0.f;
}

}  // namespace

namespace detail {

// The passes walk Items in index order, so callbacks fire in time order only because of this sort.
bool SequenceState::Startup() {
  // Stable insertion sort by start time: few items, and no allocation.
  for (size_t i = 1; i < Items.size(); ++i) {
    for (size_t j = i; j > 0 && Items[j - 1].At > Items[j].At; --j) std::swap(Items[j - 1], Items[j]);
  }
  return true;
}

int SequenceState::LegOf(float position, int completedLoops) const {
  // A position at the very end belongs to the loop just finished: with one completed loop,
  // position Duration is still leg 0, while position 0 is leg 1.
  return position >= Duration && completedLoops > 0 ? completedLoops - 1 : completedLoops;
}

bool SequenceState::LegForward(int leg) const {
  return !(Loop == LoopType::Yoyo && leg % 2 != 0);
}

float SequenceState::Eased(float local) const {
  if (EaseType == Ease::Linear) return local;
  // The ease bends the sequence's own time, not the nested values. With OutBack the result can run
  // past Duration for a while.
  return Duration * Evaluate(EaseType, local, Duration, Overshoot);
}

void SequenceState::Apply(float prevPosition, int prevCompletedLoops, bool, UpdateMode mode) {
  const float d = Duration;
  // With no length there is no stretch to cross, so everything sits at 0 and is either played or
  // rewound in one pass.
  if (d <= 0.f) {
    if (CompletedLoops > 0 || IsComplete) {
      ForwardPass(0.f, 0.f, mode, true);
    } else {
      BackwardPass(0.f, 0.f, mode, false);
    }
    return;
  }

  // A leg is one loop; yoyo legs alternate direction. Positions below are on the sequence's own
  // timeline [0, d], after the sequence's ease.
  const bool fromRewound = prevPosition <= 0.f && prevCompletedLoops <= 0;
  const int fromLeg = LegOf(prevPosition, prevCompletedLoops);
  const int toLeg = LegOf(Position, CompletedLoops);
  // A backward leg is mirrored: with d = 2, position 0.5 on an odd yoyo leg lies at 1.5.
  const float from = Eased(LegForward(fromLeg) ? prevPosition : d - prevPosition);
  const float to = Eased(LegForward(toLeg) ? Position : d - Position);
  if (fromLeg == toLeg) {
    Traverse(from, to, mode, fromRewound);
    return;
  }

  const int step = toLeg > fromLeg ? 1 : -1;
  // Entry and exit are the ends of a leg in the direction of travel. Stepping forward through yoyo
  // legs, leg 0 goes from 0 to d and leg 1 from d to 0.
  auto entry = [&](int leg) { return LegForward(leg) == (step > 0) ? 0.f : d; };
  auto exit = [&](int leg) { return LegForward(leg) == (step > 0) ? d : 0.f; };
  // A goto skips the legs in between and goes through the target leg's entry alone.
  if (mode == UpdateMode::Goto) {
    Traverse(from, entry(toLeg), mode, false);
    Traverse(entry(toLeg), to, mode, false);
    return;
  }
  Traverse(from, exit(fromLeg), mode, fromRewound);
  for (int leg = fromLeg + step;; leg += step) {
    // The passes run callbacks, which may have stopped the sequence, so this is tested before each
    // further leg.
    if (Stopped()) return;
    const float in = entry(leg);
    const float out = exit(leg - step);
    // A restart loop jumps back to its start without callbacks; a yoyo turn continues from the end.
    const bool jump = in != out;
    if (jump) Traverse(out, in, UpdateMode::Goto, false);
    const bool last = leg == toLeg;
    // After a jump the entry point has not been visited in this mode, so callbacks there are
    // included. After a yoyo turn they fired on arrival, and including them would fire them twice.
    Traverse(in, last ? to : exit(leg), mode, jump);
    if (last) return;
  }
}

void SequenceState::Traverse(float from, float to, UpdateMode mode, bool includeFrom) {
  if (to > from) {
    ForwardPass(from, to, mode, includeFrom);
  } else if (to < from) {
    BackwardPass(from, to, mode, includeFrom);
  } else if (includeFrom) {
    ForwardPass(from, to, mode, true);
  }
}

void SequenceState::ForwardPass(float from, float to, UpdateMode mode, bool includeFrom) {
  for (size_t i = 0; i < Items.size(); ++i) {
    Item& item = Items[i];
    if (!item.Nested) {
      // The start is normally excluded and the end included, so a callback on the border of two
      // updates fires once.
      const bool crossed = (item.At > from || (includeFrom && item.At == from)) && item.At <= to;
      if (mode == UpdateMode::Update && crossed) {
        Fire(item.Fn);
        if (Stopped()) return;
      }
      continue;
    }
    // Tweens not yet reached are left alone. Those already past their end are still visited, and
    // GotoNested holds them at the end.
    if (item.At > to) continue;
    GotoNested(*item.Nested, to - item.At, true, mode);
    if (Stopped()) return;
  }
}

void SequenceState::BackwardPass(float from, float to, UpdateMode mode, bool includeFrom) {
  // Runs from last to first, so that later items are undone before earlier ones.
  for (size_t i = Items.size(); i-- > 0;) {
    Item& item = Items[i];
    if (!item.Nested) {
      const bool crossed = (item.At < from || (includeFrom && item.At == from)) && item.At >= to;
      if (mode == UpdateMode::Update && crossed) {
        Fire(item.Fn);
        if (Stopped()) return;
      }
      continue;
    }
    // A nested tween that never started has nothing to rewind.
    if (!item.Nested->StartupDone) continue;
    GotoNested(*item.Nested, to - item.At, false, mode);
    if (Stopped()) return;
  }
}

void SequenceState::GotoNested(TweenState& t, float time, bool forward, UpdateMode mode) {
  if (t.Dead) return;
  if (!t.TargetAlive()) {
    // Marked here so that later passes skip it at the first check.
    t.Dead = true;
    return;
  }
  const float d = t.Duration;
  const int loops = t.Loops < 1 ? 1 : t.Loops;
  int completed = 0;
  float position = 0.f;
  if (d <= 0.f) {
    // A zero-length tween completes when playing forward reaches its start, and is undone when
    // playing backward returns to it.
    completed = time > 0.f || (forward && time >= 0.f) ? loops : 0;
  } else if (time >= d * (float)loops) {
    completed = loops;
    position = d;
  } else if (time > 0.f) {
    completed = Mathf::FloorToInt(time / d);
    position = time - (float)completed * d;
    // Floating-point rounding can make the quotient and the product disagree by one loop; these
    // branches bring position back into [0, d).
    if (position < 0.f) {
      position += d;
      --completed;
    } else if (position >= d) {
      position -= d;
      ++completed;
    }
  }
  // Skip tweens the playhead left where they already are, so they do not report updates.
  const float shown = position <= 0.f && completed > 0 ? d : position;
  // A loop boundary is compared as the end of the finished loop: time 2 with d = 1 and three loops
  // gives position 0, two completed loops and shown = 1.
  if (t.StartupDone && t.Position == shown && t.CompletedLoops == completed) return;
  t.Backwards = !forward;
  GotoState(t, position, completed, mode);
}

}  // namespace detail

Sequence NewSequence() {
  return Sequence(Registry::Instance().Add(std::make_unique<SequenceState>()));
}

Sequence Sequence::Append(Tween tween) const {
  if (SequenceState* s = Building(_id))
    if (TweenState* t = Joinable(*s, tween.Key())) InsertAt(*s, *t, s->Duration);
  return *this;
}

Sequence Sequence::Join(Tween tween) const {
  if (SequenceState* s = Building(_id))
    if (TweenState* t = Joinable(*s, tween.Key())) InsertAt(*s, *t, s->LastInsertTime);
  return *this;
}

Sequence Sequence::Insert(float seconds, Tween tween) const {
  if (SequenceState* s = Building(_id))
    if (TweenState* t = Joinable(*s, tween.Key())) InsertAt(*s, *t, NonNegative(seconds));
  return *this;
}

Sequence Sequence::Prepend(Tween tween) const {
  SequenceState* s = Building(_id);
  if (!s) return *this;
  TweenState* t = Joinable(*s, tween.Key());
  if (!t) return *this;
  // Length and loops are read before InsertAt clears the delay, and count endless loops as one, as
  // it does. A delay of 0.5 with two loops of 1 second shifts the existing items by 2.5.
  const int loops = t->Loops == -1 ? 1 : t->Loops;
  const float length = t->Delay + t->Duration * (float)loops;
  s->Duration += length;
  Shift(*s, length);
  InsertAt(*s, *t, 0.f);
  return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
  if (SequenceState* s = Building(_id)) {
    // Marks the start of the gap: with Duration 3 and an interval of 1, a following Join starts
    // from 3 and a following Append from 4.
    s->LastInsertTime = s->Duration;
    s->Duration += NonNegative(seconds);
  }
  return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
  if (SequenceState* s = Building(_id)) {
    const float length = NonNegative(seconds);
    s->LastInsertTime = 0.f;
    s->Duration += length;
    Shift(*s, length);
  }
  return *this;
}

Sequence Sequence::InsertCallback(float seconds, Callback callback) const {
  if (SequenceState* s = Building(_id)) {
    const float at = NonNegative(seconds);
    s->LastInsertTime = at;
    // The null tween is what tells the passes that this item is a callback.
    s->Items.push_back({at, at, nullptr, std::move(callback)});
    if (s->Duration < at) s->Duration = at;
  }
  return *this;
}

Sequence Sequence::AppendCallback(Callback callback) const {
  SequenceState* s = Building(_id);
  return s ? InsertCallback(s->Duration, std::move(callback)) : *this;
}

Sequence Sequence::PrependCallback(Callback callback) const {
  // Nothing is shifted, and the stable sort places this callback after items already at 0.
  return InsertCallback(0.f, std::move(callback));
}

}  // namespace kelvorin::platform::tween

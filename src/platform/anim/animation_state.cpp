/*
 * Advances animation entries on numbered tracks and poses a skeleton from them. Each track holds a
 * linked chain: its head plays and the rest wait. Update moves the times, switches to queued
 * entries and collects finished plays, then runs the callbacks for them; Apply afterwards resets
 * the channels of replaced animations and poses the tracks in order. Entries come from a pool, and
 * a replaced one passes through _retired before reuse, because collected events still point at it.
 */
#include "platform/anim/animation_state.hpp"

#include <algorithm>
#include <cassert>
#include <string>

#include "platform/anim/skeleton.hpp"
#include "platform/log/log.hpp"
#include "platform/math/mathf.hpp"

namespace kelvorin::platform::anim {

namespace {
// More loop ends than this in one update (a tiny looping animation after a long frame) report as this many.
constexpr int64_t MaxCompletesPerUpdate = 64;
}  // namespace

// A looping entry wraps: with a duration of 2 and a TrackTime of 5 it shows time 1. A looping
// animation of zero length shows time 0, which avoids wrapping by zero.
float TrackEntry::AnimationTime() const {
  float duration = Duration();
  if (Loop) return duration > 0.f ? core::Mathf::Repeat(TrackTime, duration) : 0.f;
  return std::min(TrackTime, duration);
}

// Entries are recycled, so every field is set again; a Complete left from the previous use would
// otherwise fire for the new animation.
void TrackEntry::Reset(int track, const anim::Animation* animation, bool loop) {
  _animation = animation;
  _next = nullptr;
  _track = track;
  _completedOnce = false;
  Loop = loop;
  TimeScale = 1.f;
  Delay = 0.f;
  TrackTime = 0.f;
  Complete = nullptr;
}

AnimationState::AnimationState() {
  _tracks.reserve(4);
  _pool.reserve(8);
  _free.reserve(8);
  _retired.reserve(8);
  _events.reserve(8);
  _resets.reserve(8);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : AnimationState() {
  _data = std::move(data);
}

AnimationState::~AnimationState() = default;

void AnimationState::SetData(std::shared_ptr<const SkeletonData> data) {
  ClearTracks();
  // Pending resets point at animations of the old data and must not reach a skeleton built from
  // the new.
  _resets.clear();
  _data = std::move(data);
}

const anim::Animation* AnimationState::Find(std::string_view name) const {
  const anim::Animation* animation = _data ? _data->FindAnimation(name) : nullptr;
  if (!animation) {
    std::string skeleton = _data ? _data->Name : std::string("(no data)");
    log::Once(log::Level::Error, "anim-missing:" + skeleton + ":" + std::string(name),
              "Skeleton " + skeleton + " has no animation " + std::string(name));
  }
  return animation;
}

bool AnimationState::EnsureTrack(int track) {
  assert(track >= 0 && track < MaxTracks && "track index out of range");
  // Repeats the assert's test for builds where asserts are compiled out. The caller then returns
  // null and no track is touched.
  if (track < 0 || track >= MaxTracks) return false;
  if ((size_t)track >= _tracks.size()) _tracks.resize((size_t)track + 1, nullptr);
  return true;
}

TrackEntry* AnimationState::NewEntry(int track, const anim::Animation* animation, bool loop) {
  // Retired entries may be reused early only when no event is queued or being delivered, as an
  // event could still refer to one of them.
  if (!_draining && _events.empty()) {
    _free.insert(_free.end(), _retired.begin(), _retired.end());
    _retired.clear();
  }
  TrackEntry* e;
  if (!_free.empty()) {
    e = _free.back();
    _free.pop_back();
  } else {
    // Each entry has its own allocation, so pointers to entries stay valid when the pool vector
    // grows.
    _pool.push_back(std::make_unique<TrackEntry>());
    e = _pool.back().get();
  }
  e->Reset(track, animation, loop);
  return e;
}

void AnimationState::Retire(TrackEntry* entry, bool reset) {
  for (TrackEntry* e = entry; e;) {
    TrackEntry* next = e->_next;
    // A queued entry never posed anything, so only the first of the chain can need a reset.
    if (reset && e == entry && e->_animation &&
        std::find(_resets.begin(), _resets.end(), e->_animation) == _resets.end())
      _resets.push_back(e->_animation);
    // The link was saved above, because clearing it here would otherwise lose the rest of the
    // chain.
    e->_next = nullptr;
    _retired.push_back(e);
    e = next;
  }
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
  const anim::Animation* animation = Find(name);
  return animation ? SetAnimation(track, animation, loop) : nullptr;
}

TrackEntry* AnimationState::SetAnimation(int track, const anim::Animation* animation, bool loop) {
  if (!animation || !EnsureTrack(track)) return nullptr;
  // The old chain is retired before the new entry is taken, so the new entry may reuse the same
  // address. A pointer kept to the old one could then silently refer to the new play.
  if (TrackEntry* current = _tracks[(size_t)track]) Retire(current, true);
  TrackEntry* e = NewEntry(track, animation, loop);
  _tracks[(size_t)track] = e;
  return e;
}

TrackEntry* AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
  const anim::Animation* animation = Find(name);
  return animation ? AddAnimation(track, animation, loop, delay) : nullptr;
}

TrackEntry* AnimationState::AddAnimation(int track, const anim::Animation* animation, bool loop,
                                         float delay) {
  if (!animation || !EnsureTrack(track)) return nullptr;
  TrackEntry* last = _tracks[(size_t)track];
  TrackEntry* e = NewEntry(track, animation, loop);
  if (!last) {
    // With nothing playing, the delay is a plain countdown that Update runs down, not a point on a
    // previous entry's TrackTime.
    e->Delay = std::max(delay, 0.f);
    _tracks[(size_t)track] = e;
    return e;
  }
  while (last->_next) last = last->_next;
  last->_next = e;
  // Turns a relative delay into a TrackTime of the previous entry. For a loop of 2 s at TrackTime
  // 5, the next loop end is 2 × (1 + 2) = 6, so a delay of -0.2 gives 5.8. A single play counts
  // from its end, or from now if it is already past it.
  if (delay <= 0.f) {
    float duration = last->Duration();
    if (duration > 0.f) {
      if (last->Loop)
        delay += duration * (float)(1 + core::Mathf::FloorToInt(last->TrackTime / duration));
      else
        delay += std::max(duration, last->TrackTime);
    } else {
      delay += last->TrackTime;
    }
  }
  e->Delay = std::max(delay, 0.f);
  return e;
}

void AnimationState::ClearTracks() {
  for (size_t i = 0; i < _tracks.size(); ++i) ClearTrack((int)i);
}

void AnimationState::ClearTrack(int track) {
  if (track < 0 || (size_t)track >= _tracks.size()) return;
  // Passing false queues no channel reset, which is what leaves the pose in place.
  if (TrackEntry* current = _tracks[(size_t)track]) Retire(current, false);
  _tracks[(size_t)track] = nullptr;
}

TrackEntry* AnimationState::GetCurrent(int track) const {
  return track >= 0 && (size_t)track < _tracks.size() ? _tracks[(size_t)track] : nullptr;
}

void AnimationState::QueueCompletes(TrackEntry* e, float from, float to) {
  float duration = e->Duration();
  int64_t count = 0;
  // Counts the loop ends crossed: going from 1.5 to 4.5 with a duration of 2 gives 2 - 0 = 2. A
  // loop of zero length reports one end for each update that moves time forward.
  if (e->Loop) {
    if (duration > 0.f)
      count = core::Mathf::FloorToInt(to / duration) - (int64_t)core::Mathf::FloorToInt(from / duration);
    else
      count = to > from ? 1 : 0;
  } else if (to >= duration && (from < duration || !e->_completedOnce)) {
    count = 1;
  }
  if (count <= 0) return;
  e->_completedOnce = true;
  for (int64_t i = 0; i < std::min(count, MaxCompletesPerUpdate); ++i) _events.push_back(e);
}

void AnimationState::Update(float seconds) {
  float delta = seconds * TimeScale;
  for (size_t i = 0; i < _tracks.size(); ++i) {
    float remaining = delta;  // in the state's seconds
    while (TrackEntry* e = _tracks[i]) {
      // Converts the state's seconds into the entry's own; the remainder is divided back below
      // before it passes to the next entry, which may run at another TimeScale.
      float d = remaining * e->TimeScale;
      if (e->Delay > 0.f) {
        e->Delay -= d;
        if (e->Delay > 0.f) break;
        // The overshoot of the countdown is played at once: a Delay of 0.1 with a step of 0.25
        // starts the entry 0.15 s in.
        d = -e->Delay;
        e->Delay = 0.f;
        remaining = e->TimeScale != 0.f ? d / e->TimeScale : 0.f;
      }
      float from = e->TrackTime, to = from + d;
      TrackEntry* next = e->_next;
      if (next && to >= next->Delay) {
        // If the switch point has already passed, the switch happens at the present time, so
        // TrackTime never runs backwards. Going from 1.9 to 2.1 with a switch at 2.0 leaves 0.1
        // for the next entry.
        float switchAt = std::max(next->Delay, from);
        QueueCompletes(e, from, switchAt);
        e->TrackTime = switchAt;
        remaining = e->TimeScale != 0.f ? (to - switchAt) / e->TimeScale : 0.f;
        // From here on Delay would be read as a countdown, so the old switch point is cleared.
        next->Delay = 0.f;
        // Unlinked before Retire, which walks the whole chain and would otherwise retire the entry
        // that has just taken over.
        e->_next = nullptr;
        _tracks[i] = next;
        Retire(e, true);
        // The loop runs again with the new head, so one long frame can pass through several short
        // entries.
        continue;
      }
      QueueCompletes(e, from, to);
      e->TrackTime = to;
      break;
    }
  }
  DrainEvents();
}

void AnimationState::DrainEvents() {
  // A callback that calls Update gets here again. Its events are only appended, and the outer loop
  // picks them up because it checks the size on every pass.
  if (_draining) return;
  _draining = true;
  // Callbacks may set animations (which may queue nothing here) or replace themselves: each is copied
  // before it runs.
  for (size_t k = 0; k < _events.size(); ++k) {
    TrackEntry* e = _events[k];
    if (e->Complete) {
      auto callback = e->Complete;
      callback(*e);
    }
    if (OnComplete) {
      auto callback = OnComplete;
      callback(*e);
    }
  }
  _events.clear();
  _draining = false;
  // No event refers to the retired entries any more, so they can be handed out again.
  _free.insert(_free.end(), _retired.begin(), _retired.end());
  _retired.clear();
}

void AnimationState::Apply(Skeleton& skeleton) {
  assert((!_data || &skeleton.Data() == _data.get()) && "an animation state poses the skeleton of its data");
  // Resets come before posing, so channels that a current animation keys are written again, and
  // only the abandoned ones stay at the setup pose.
  for (const anim::Animation* a : _resets) skeleton.ResetChannels(*a);
  _resets.clear();
  for (TrackEntry* e : _tracks)
    if (e && e->Delay <= 0.f) skeleton.ApplyAnimation(*e->_animation, e->AnimationTime());
}

}  // namespace kelvorin::platform::anim

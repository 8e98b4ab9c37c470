#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/anim/skeleton_data.hpp"

namespace kelvorin::platform::anim {

class Skeleton;
class AnimationState;

/// One animation played on a track. Entries are pooled by their state: a pointer stays valid while the entry
/// is on its track (playing or queued) and must not be used after it was replaced or cleared.
class TrackEntry {
 public:
  const anim::Animation* Animation() const { return _animation; }
  int TrackIndex() const { return _track; }
  /// The animation's length in seconds.
  float Duration() const { return _animation ? _animation->Duration : 0.f; }

  /// Repeats the animation without end; otherwise it holds its last pose once it has played through.
  bool Loop = false;
  /// Multiplies the time this entry advances by (the state's delta already includes its own time scale).
  float TimeScale = 1.f;
  /// Playing entry: seconds left before it starts. Queued entry: the previous entry's TrackTime at which it
  /// takes over.
  float Delay = 0.f;
  /// Seconds this entry has played, growing past the duration (the pose wraps when looping and holds when
  /// not).
  float TrackTime = 0.f;
  /// Called at every end of the animation: each loop of a looping entry, once for a single play.
  std::function<void(TrackEntry&)> Complete;

  /// The time within the animation that is shown.
  float AnimationTime() const;
  /// TrackTime has reached the animation's duration.
  bool IsComplete() const { return TrackTime >= Duration(); }
  /// The entry queued after this one, or null.
  TrackEntry* Next() const { return _next; }

 private:
  friend class AnimationState;
  void Reset(int track, const anim::Animation* animation, bool loop);
  const anim::Animation* _animation = nullptr;
  TrackEntry* _next = nullptr;
  int _track = 0;
  bool _completedOnce = false;
};

/// Plays animations on numbered tracks; higher tracks are applied over lower ones. Changing animation is an
/// instant switch: the channels the old animation keyed and the new one does not return to the setup pose.
/// Clearing a track leaves the pose as it is.
///
/// Time: Update advances every track by seconds × TimeScale (the skeleton components pass the frame's
/// scaled game time, in the update step); Apply then poses the skeleton. Complete callbacks run at the end
/// of Update, after the times moved and before the pose is applied, so an animation they set shows in the
/// same frame. Names are looked up in the skeleton data the state was given.
class AnimationState {
 public:
  AnimationState();
  explicit AnimationState(std::shared_ptr<const SkeletonData> data);
  ~AnimationState();
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  /// Clears every track and uses `data` for names from now on.
  void SetData(std::shared_ptr<const SkeletonData> data);
  const SkeletonData* Data() const { return _data.get(); }

  /// Multiplies the seconds Update is given.
  float TimeScale = 1.f;
  /// Called after the entry's own Complete, for every entry of every track.
  std::function<void(TrackEntry&)> OnComplete;

  /// Plays `name` on `track` from its start, replacing what the track played and dropping its queue. Takes
  /// effect on the next Apply. A name the skeleton lacks returns null (logged once per name) and leaves the
  /// track alone.
  TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
  TrackEntry* SetAnimation(int track, const anim::Animation* animation, bool loop);
  /// Queues `name` after the last entry of `track`. A positive `delay` is the previous entry's TrackTime at
  /// which it starts; zero or less counts from the end of the previous entry's current play (its next loop
  /// end when looping), so −0.2 starts 0.2 s before that. On an empty track it plays after `delay` seconds.
  TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay);
  TrackEntry* AddAnimation(int track, const anim::Animation* animation, bool loop, float delay);
  /// Removes the playing and queued entries of every track, leaving the pose where it is.
  void ClearTracks();
  void ClearTrack(int track);
  /// The playing entry of `track`, or null.
  TrackEntry* GetCurrent(int track) const;
  int TrackCount() const { return (int)_tracks.size(); }

  /// Advances the tracks by `seconds` × TimeScale: delays run down, queued entries take over with the time
  /// left, Complete callbacks fire.
  void Update(float seconds);
  /// Poses `skeleton` from the playing entries (those still waiting on their delay are skipped).
  void Apply(Skeleton& skeleton);

  static constexpr int MaxTracks = 16;

 private:
  TrackEntry* NewEntry(int track, const anim::Animation* animation, bool loop);
  /// Gives `entry` and its queue back to the pool; with `reset`, its animation's channels go back to the
  /// setup pose on the next Apply.
  void Retire(TrackEntry* entry, bool reset);
  void QueueCompletes(TrackEntry* entry, float from, float to);
  void DrainEvents();
  bool EnsureTrack(int track);
  const anim::Animation* Find(std::string_view name) const;

  std::shared_ptr<const SkeletonData> _data;
  std::vector<TrackEntry*> _tracks;
  std::vector<std::unique_ptr<TrackEntry>> _pool;
  std::vector<TrackEntry*> _free;
  /// Retired since the last event drain; reused only after it, so queued events never see a recycled entry.
  std::vector<TrackEntry*> _retired;
  std::vector<TrackEntry*> _events;
  std::vector<const anim::Animation*> _resets;
  bool _draining = false;
};

}  // namespace kelvorin::platform::anim

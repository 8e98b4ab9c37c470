#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"
#include "platform/routine/routine.hpp"
#include "platform/tween/tween.hpp"

namespace kelvorin::platform::audio {
class AudioClip;
}

namespace kelvorin::presentation {

/// The game's music and sound effects, by resource path, on one player of the root; obeys the sound and
/// music switches of the saved record and keeps quick effects from piling up.
class AudioController : public platform::core::Component {
 public:
  std::map<std::string, const platform::audio::AudioClip*, std::less<>> AudioClips;
  float timeWaitClickButton = 0.07f;
  bool haveOtherSoundPlay = false;

  void PlayOneShot(std::string_view audioName);
  void PlayLoop(std::string_view audioName);
  /// Fades whatever plays out over 0.5 s, then stops it. The path does not matter.
  void StopBackgroundMusic(std::string_view audioName);
  bool CheckClipExist(std::string_view audioName);
  /// Vibration hooks. The desktop has no vibrator: while the vibration switch is on they are counted.
  void PlayVibrate();
  void PlayDeadVibrate();
  platform::audio::AudioSource* AudioPlayer();

  /// Registers the scenario states "audio.played", "audio.lastPlayed", "audio.last" (the path and run
  /// time of the last effect started, or null), "audio.dropped", "audio.music" (the music playing, or null)
  /// and "audio.vibrations".
  void OnCreate() override;
  void OnDestroy() override;

  /// Vibration requests made while the switch was on (observable in tests and scenarios).
  int VibrateCount() const { return _vibrateCount; }
  /// Effects actually started, and the path of the last one ("" before any).
  int PlayedCount() const { return _playedCount; }
  std::string_view LastPlayed() const { return _lastPlayed; }
  /// Seconds of run time (unscaled) at which the last effect started.
  float LastPlayedTime() const { return _lastPlayedTime; }
  /// Effects the click and hit throttles dropped: a click while another effect's window was open, a
  /// waiting click that another effect or a later click overtook, a hit inside another effect's window.
  int DroppedCount() const { return _droppedCount; }

 private:
  platform::routine::Routine ClickStep(const platform::audio::AudioClip* clip, std::string_view path);
  platform::routine::Routine ReleaseStep();
  void StopFade();
  /// Ends the pending throttle steps, counting a waiting click as dropped.
  void CancelSteps();
  void Play(const platform::audio::AudioClip* clip, std::string_view path);

  platform::core::Handle<platform::audio::AudioSource> _audioSource;
  platform::tween::Tween _tween;
  float _fadeLevel = 100.f;
  int _vibrateCount = 0;
  int _playedCount = 0;
  std::string_view _lastPlayed;
  float _lastPlayedTime = 0.f;
  int _droppedCount = 0;
  bool _clickPending = false;
};

}  // namespace kelvorin::presentation

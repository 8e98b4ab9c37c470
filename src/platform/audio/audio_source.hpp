#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"

namespace kelvorin::platform::audio {

class AudioClip;

/// A sound player attached to a node, one per controller (keep music and effects on separate sources).
///
/// Play() restarts Clip from its first sample (looping when Loop is set) and replaces what Play started
/// before; setting a new Clip is silent until Play. PlayOneShot plays over whatever plays without stopping
/// it or changing Clip. Stop() silences both. Volume applies to everything the source plays, also while it
/// plays (a one-shot at volume × its scale; the mixer caps at 1). Playing is timed by the game's real-time
/// clock, so IsPlaying answers the same with or without an audio device. Disabling the source or
/// deactivating its node stops it.
class AudioSource : public core::Component {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  const AudioClip* Clip = nullptr;
  bool Loop = false;
  /// Play the clip when the source is enabled.
  bool PlayOnAwake = false;

  float Volume() const { return _volume; }
  /// 0–1 (clamped); takes effect at once on every channel this source plays.
  void SetVolume(float volume);
  bool Mute() const { return _mute; }
  void SetMute(bool mute);

  void Play();
  void Stop();
  /// Plays `clip` once over what plays; `volumeScale` multiplies the source's volume (clamped at 0, may
  /// exceed 1).
  void PlayOneShot(const AudioClip* clip, float volumeScale = 1.f);
  /// Clip or a one-shot still plays.
  bool IsPlaying() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Audio;
  struct Voice {
    const AudioClip* clip = nullptr;
    double endTime = 0.0;
    float scale = 1.f;
    int channel = -1;
    uint32_t ticket = 0;
    bool loop = false;
    bool main = false;
  };
  void ApplyVolumes();
  /// Linear gain of the source before one-shot scales and the master volume.
  float Gain() const { return _mute ? 0.f : _volume; }
  void DropFinished() const;
  void StartVoice(const AudioClip* clip, bool loop, float scale, bool main);
  void HaltVoice(const Voice& voice);

  float _volume = 1.f;
  bool _mute = false;
  mutable std::vector<Voice> _voices;
};

}  // namespace kelvorin::platform::audio

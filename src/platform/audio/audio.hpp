#pragma once

#include <cstdint>

namespace kelvorin::platform::audio {

class AudioClip;
class AudioSource;

/// The mixer. Sounds play on mixer channels that the sources claim as they play. When audio cannot open
/// (no device) everything stays silent and keeps working: sources still report what they would be
/// playing, timed by the game's real-time clock, so headless runs behave alike with or without a device.
class Audio {
 public:
  /// Opens the mixer (SDL_AUDIODRIVER=dummy in headless runs and tests). Returns false and logs once when
  /// it cannot; audio is then a silent no-op.
  static bool Open();
  static void Close();
  static bool IsOpen();
  /// Multiplies every source's volume (0–1).
  static void SetMasterVolume(float volume);
  static float MasterVolume();
  /// Pauses or resumes every channel (application pause).
  static void SetPaused(bool paused);
  static bool IsPaused();
  /// Mixer channels available to sources.
  static constexpr int ChannelCount = 48;
  /// The source's current mixer volume (0–128) on a channel, or -1 when audio is off (tests).
  static int ChannelVolume(int channel);
  static int ChannelCountInUse();
};

}  // namespace kelvorin::platform::audio

#pragma once

#include <cstdint>

namespace kelvorin::platform::audio {

class AudioClip;
class AudioSource;

/// What the mixer's output went through since the mixer opened (or since ResetStats).
struct MixStats {
  /// Frames mixed.
  uint64_t Frames = 0;
  /// Frames whose mix passed the limiter's ceiling before limiting.
  uint64_t FramesOverCeiling = 0;
  /// Largest sample magnitude before and after the limiter, as a share of full scale.
  float PeakBefore = 0.f;
  float PeakAfter = 0.f;
};

/// The mixer. Sounds play on mixer channels that the sources claim as they play. When audio cannot open
/// (no device) everything stays silent and keeps working: sources still report what they would be
/// playing, timed by the game's real-time clock, so headless runs behave alike with or without a device.
///
/// The channels are mixed in floating point and pass a master limiter (Limiter) before the device, so
/// that sounds playing at once never clip. A one-shot of a clip that already started less than MergeWindow
/// ago (real time) is merged into it rather than started again: identical sounds at the same moment would
/// only add up to one louder sound.
class Audio {
 public:
  /// Seconds of real time within which a repeated one-shot of the same clip is merged.
  static constexpr double MergeWindow = 0.01;
  /// The limiter's ceiling, as a share of full scale.
  static constexpr float Ceiling = 0.89f;
  /// Opens the mixer (SDL_AUDIODRIVER=dummy in headless runs and tests). Returns false and logs once when
  /// it cannot; audio is then a silent no-op.
  static bool Open();
  /// Starts opening the mixer on a thread of its own and returns at once (a window's start, where the
  /// device can take a tenth of a second or more to answer). Any sound started, and every call below
  /// but SetMasterVolume, SetPaused and the statistics, first waits for the opening to finish.
  static void BeginOpen();
  /// Whether an opening that BeginOpen started has not been settled yet.
  static bool IsOpening();
  /// Finishes an opening whose thread is done, without waiting (called once a frame).
  static void SettleWhenReady();
  /// Waits for an opening that BeginOpen started and finishes it on this thread.
  static void Settle();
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
  /// One-shots merged into an identical one (see MergeWindow) since the mixer opened.
  static uint64_t MergedCount();
  /// Measured on the audio thread; zero while audio is off.
  static MixStats Stats();
  static void ResetStats();
};

}  // namespace kelvorin::platform::audio

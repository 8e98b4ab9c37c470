#pragma once

#include <cstdint>

/// The game clock. The frame runner advances it; everything else reads it.
namespace kelvorin::platform::time {

class Time {
 public:
  /// Seconds of scaled game time at the start of this frame; inside a fixed step, the fixed clock.
  static float time();
  /// Seconds of scaled game time since the previous frame (clamped to 1/3 s before scaling); inside a
  /// fixed step, the fixed step.
  static float deltaTime();
  /// The fixed physics step in game seconds: 0.02.
  static constexpr float fixedDeltaTime = 0.02f;
  /// Seconds of scaled time at the latest fixed step.
  static float fixedTime();
  /// Real seconds at the start of this frame, unaffected by the time scale.
  static float unscaledTime();
  /// Real seconds since the previous frame (clamped to 1/3 s).
  static float unscaledDeltaTime();
  /// Multiplies the passing of game time; 0 freezes it (no fixed steps, no scaled waits or tweens).
  static float timeScale();
  /// Clamped at 0; takes effect from the next frame's delta (the current frame keeps its own).
  static void SetTimeScale(float scale);
  /// Grows by one on every SetTimeScale, so that a caller that set the scale can tell whether anyone set
  /// it after.
  static uint64_t timeScaleWrites();
  /// Frames begun since the start of the program.
  static int64_t frameCount();
  /// True while the fixed-step loop of the frame runs.
  static bool inFixedStep();

  // Frame runner side.
  /// Starts a frame that lasted `realDelta` real seconds.
  static void BeginFrame(float realDelta);
  /// Whether another fixed step is due this frame; if so, advances the fixed clock and enters it.
  static bool BeginFixedStep();
  static void EndFixedStep();
  /// Back to zero (tests and program start).
  static void Reset();

  /// time() and unscaledTime() as the clocks keep them, in double seconds (the timed waits compare these).
  static double timeAsDouble();
  static double unscaledTimeAsDouble();
};

}  // namespace kelvorin::platform::time

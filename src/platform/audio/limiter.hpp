#pragma once

#include <cstddef>
#include <vector>

namespace kelvorin::platform::audio {

/// The master limiter at the end of the mix: a look-ahead peak limiter, so that however many sounds play
/// at once the output never passes its ceiling and nothing clips. Below the ceiling the signal passes
/// unchanged, only delayed by the look-ahead. Over it, the gain falls smoothly before the peak arrives and
/// comes back slowly afterwards, so loud moments get quieter as a whole and music and effects keep their
/// levels relative to each other.
///
/// The gain for an output frame is the smallest gain any frame in the look-ahead window needs, averaged
/// over the window (which keeps it at or below what that frame needs and free of steps), then released
/// with a time constant. Runs on the audio thread; one instance per stream.
class Limiter {
 public:
  /// `ceiling` as a share of full scale; `lookAhead` and `release` in seconds.
  Limiter(int sampleRate, int channels, float ceiling = 0.89f, float lookAhead = 0.003f,
          float release = 0.12f);

  /// Limits `frames` interleaved frames in place; the output lags the input by Latency() frames.
  void Process(float* samples, size_t frames);
  /// Frames of delay.
  size_t Latency() const { return _window - 1; }
  float Ceiling() const { return _ceiling; }
  /// Forgets the signal (silence in the delay line, gain 1).
  void Reset();

 private:
  int _channels;
  float _ceiling;
  size_t _window;
  float _releaseCoefficient;
  std::vector<float> _delay;    // _window frames of interleaved samples
  std::vector<float> _needed;   // gain each of the last _window frames needs
  std::vector<float> _minimum;  // the window minimum at each of the last _window frames
  std::vector<size_t> _queue;   // indexes into _needed, increasing gains: the sliding minimum
  size_t _queueHead = 0;
  size_t _queueSize = 0;
  size_t _position = 0;
  double _sum = 0.0;
  float _gain = 1.f;
};

}  // namespace kelvorin::platform::audio

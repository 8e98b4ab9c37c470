#include "platform/audio/limiter.hpp"

#include <algorithm>
#include <cmath>

namespace kelvorin::platform::audio {

Limiter::Limiter(int sampleRate, int channels, float ceiling, float lookAhead, float release)
    : _channels(std::max(channels, 1)), _ceiling(ceiling) {
  double rate = std::max(sampleRate, 1);
  _window = (size_t)std::max(1.0, std::round((double)lookAhead * rate));
  _releaseCoefficient = (float)(1.0 - std::exp(-1.0 / std::max((double)release * rate, 1.0)));
  _delay.resize(_window * (size_t)_channels);
  _needed.resize(_window);
  _minimum.resize(_window);
  _queue.resize(_window);
  Reset();
}

void Limiter::Reset() {
  std::fill(_delay.begin(), _delay.end(), 0.f);
  std::fill(_needed.begin(), _needed.end(), 1.f);
  std::fill(_minimum.begin(), _minimum.end(), 1.f);
  _queueHead = _queueSize = 0;
  _position = 0;
  _sum = (double)_window;
  _gain = 1.f;
}

void Limiter::Process(float* samples, size_t frames) {
  const size_t channels = (size_t)_channels;
  const size_t w = _window;
  for (size_t f = 0; f < frames; ++f) {
    float* frame = samples + f * channels;
    float peak = 0.f;
    for (size_t c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(frame[c]));
    const float need = peak > _ceiling ? _ceiling / peak : 1.f;

    // The ring slot of this frame; the frame that leaves the delay line sits in the next one.
    const size_t slot = _position;
    const size_t out = slot + 1 == w ? 0 : slot + 1;
    _needed[slot] = need;

    // Sliding minimum of the needed gains over the window: a queue of slots whose gains increase. The
    // oldest entry leaves when its frame has left the window, which is when its slot comes round again.
    if (_queueSize > 0 && _queue[_queueHead] == slot) {
      _queueHead = _queueHead + 1 == w ? 0 : _queueHead + 1;
      --_queueSize;
    }
    while (_queueSize > 0) {
      size_t back = _queueHead + _queueSize - 1;
      if (back >= w) back -= w;
      if (_needed[_queue[back]] < need) break;
      --_queueSize;
    }
    size_t tail = _queueHead + _queueSize;
    if (tail >= w) tail -= w;
    _queue[tail] = slot;
    ++_queueSize;
    const float minimum = _needed[_queue[_queueHead]];

    // Averaging the window minimum over the window gives a smooth gain that never exceeds what the frame
    // leaving the delay line needs, since each minimum averaged includes that frame.
    _sum += (double)minimum - (double)_minimum[slot];
    _minimum[slot] = minimum;
    const float average = std::min(1.f, (float)(_sum / (double)w));
    if (average < _gain)
      _gain = average;
    else
      _gain += (average - _gain) * _releaseCoefficient;

    float* delayed = _delay.data() + slot * channels;
    const float* leaving = _delay.data() + out * channels;
    for (size_t c = 0; c < channels; ++c) {
      delayed[c] = frame[c];
      frame[c] = leaving[c] * _gain;
    }
    _position = out;
  }
  // Keep the running sum exact over long runs.
  double exact = 0.0;
  for (float m : _minimum) exact += (double)m;
  _sum = exact;
}

}  // namespace kelvorin::platform::audio

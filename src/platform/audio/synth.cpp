/*
 * Builds sounds by adding notes and other buffers into interleaved float samples, then shaping the
 * whole buffer in place. AddTone and Mix extend the buffer when needed and add to what it holds,
 * so sums can pass 1 until Normalize scales them or ToInt16 clamps them. No function keeps state
 * between calls, and the order of steps matters: filtering or removing an offset after Normalize
 * changes the peak it set.
 */
#include "platform/audio/synth.hpp"

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.hpp"

namespace kelvorin::platform::audio::synth {

namespace Mathf = core::Mathf;

// With the default envelope and a 0.2 s note, t = 0.03 is halfway through the decay and gives
// 0.85; t = 0.175 is halfway through the release and gives 0.7 × 0.5 = 0.35.
float Envelope::At(float t, float length) const {
  if (t < 0.f || t >= length) return 0.f;
  float g;
  if (Attack > 0.f && t < Attack)
    g = t / Attack;
  else if (Decay > 0.f && t < Attack + Decay)
    g = 1.f + (Sustain - 1.f) * ((t - Attack) / Decay);
  else
    g = Sustain;
  float tail = length - t;
  // Release multiplies the gain reached so far, so a note too short to finish its attack or decay
  // still fades towards zero.
  if (Release > 0.f && tail < Release) g *= tail / Release;
  return g;
}

Pcm Silence(float seconds, int sampleRate) {
  Pcm pcm;
  pcm.SampleRate = sampleRate;
  pcm.Channels = 1;
  pcm.Samples.assign((size_t)std::max(0, Mathf::CeilToInt(seconds * (float)sampleRate)), 0.f);
  return pcm;
}

void AddTone(Pcm& pcm, Wave wave, float start, float length, float f0, float f1, float volume,
             const Envelope& env, uint32_t seed) {
  if (length <= 0.f || pcm.SampleRate <= 0) return;
  int ch = std::max(pcm.Channels, 1);
  size_t first = (size_t)std::max(0, Mathf::RoundToInt(start * (float)pcm.SampleRate));
  size_t count = (size_t)std::max(0, Mathf::CeilToInt(length * (float)pcm.SampleRate));
  if (pcm.Samples.size() < (first + count) * (size_t)ch)
    pcm.Samples.resize((first + count) * (size_t)ch, 0.f);
  // The xorshift steps below would stay at zero forever from a zero state, so seed 0 becomes 1.
  uint32_t state = seed ? seed : 1u;
  double phase = 0.0;
  for (size_t i = 0; i < count; ++i) {
    float t = (float)i / (float)pcm.SampleRate;
    double f = (double)f0 + (double)(f1 - f0) * ((double)t / (double)length);
    // Adding up the phase step by step keeps the wave continuous while the frequency glides;
    // wrapping it to one cycle keeps the shapes below in range.
    phase += f / (double)pcm.SampleRate;
    phase -= std::floor(phase);
    float v;
    switch (wave) {
      case Wave::Sine:
        v = (float)std::sin(phase * 6.283185307179586);
        break;
      case Wave::Square:
        v = phase < 0.5 ? 1.f : -1.f;
        break;
      case Wave::Triangle:
        // Rises from -1 at phase 0 to 1 at 0.5, then falls back, passing 0 at 0.75.
        v = (float)(phase < 0.5 ? phase * 4.0 - 1.0 : 3.0 - phase * 4.0);
        break;
      case Wave::Saw:
        v = (float)(phase * 2.0 - 1.0);
        break;
      case Wave::Noise:
      default:
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        v = (float)((double)state / 2147483647.5 - 1.0);
        break;
    }
    float s = v * volume * env.At(t, length);
    for (int c = 0; c < ch; ++c) pcm.Samples[(first + i) * (size_t)ch + (size_t)c] += s;
  }
}

void Mix(Pcm& pcm, const Pcm& other, float start, float volume) {
  int ch = std::max(pcm.Channels, 1);
  size_t first = (size_t)std::max(0, Mathf::RoundToInt(start * (float)pcm.SampleRate));
  size_t frames = other.Samples.size() / (size_t)std::max(other.Channels, 1);
  if (pcm.Samples.size() < (first + frames) * (size_t)ch)
    pcm.Samples.resize((first + frames) * (size_t)ch, 0.f);
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < ch; ++c) {
      // A mono source feeds every target channel, while a mono target takes only the first channel
      // of a stereo source.
      size_t oc = (size_t)std::min(c, std::max(other.Channels, 1) - 1);
      pcm.Samples[(first + i) * (size_t)ch + (size_t)c] +=
          other.Samples[i * (size_t)std::max(other.Channels, 1) + oc] * volume;
    }
}

void LowPass(Pcm& pcm, float cutoff) {
  if (cutoff <= 0.f || pcm.SampleRate <= 0) return;
  int ch = std::max(pcm.Channels, 1);
  float rc = 1.f / (cutoff * 2.f * Mathf::PI);
  float dt = 1.f / (float)pcm.SampleRate;
  // The share of the gap to the input that the output closes per sample: about 0.125 for 1000 Hz
  // at 44100 Hz.
  float a = dt / (rc + dt);
  for (int c = 0; c < ch; ++c) {
    float y = 0.f;
    for (size_t i = (size_t)c; i < pcm.Samples.size(); i += (size_t)ch) {
      y += a * (pcm.Samples[i] - y);
      pcm.Samples[i] = y;
    }
  }
}

void Normalize(Pcm& pcm, float peak) {
  float m = 0.f;
  for (float s : pcm.Samples) m = std::max(m, std::fabs(s));
  // A silent or empty buffer has no peak to divide by.
  if (m <= 0.f) return;
  float k = peak / m;
  for (float& s : pcm.Samples) s *= k;
}

void FadeEdges(Pcm& pcm, float seconds) {
  int ch = std::max(pcm.Channels, 1);
  size_t frames = pcm.Samples.size() / (size_t)ch;
  // Capped at half the sound so the two fades never overlap. At 44100 Hz, 0.004 s gives 176
  // frames.
  size_t n = std::min(frames / 2, (size_t)std::max(0, Mathf::RoundToInt(seconds * (float)pcm.SampleRate)));
  for (size_t i = 0; i < n; ++i) {
    float g = (float)i / (float)n;
    for (int c = 0; c < ch; ++c) {
      pcm.Samples[i * (size_t)ch + (size_t)c] *= g;
      pcm.Samples[(frames - 1 - i) * (size_t)ch + (size_t)c] *= g;
    }
  }
}

void RemoveOffset(Pcm& pcm) {
  int ch = std::max(pcm.Channels, 1);
  size_t frames = pcm.Samples.size() / (size_t)ch;
  if (frames == 0) return;
  for (int c = 0; c < ch; ++c) {
    double sum = 0.0;
    for (size_t i = 0; i < frames; ++i) sum += (double)pcm.Samples[i * (size_t)ch + (size_t)c];
    float mean = (float)(sum / (double)frames);
    for (size_t i = 0; i < frames; ++i) pcm.Samples[i * (size_t)ch + (size_t)c] -= mean;
  }
}

void StartAtZeroCrossing(Pcm& pcm, float seconds) {
  int ch = std::max(pcm.Channels, 1);
  size_t frames = pcm.Samples.size() / (size_t)ch;
  size_t limit = std::min(frames, (size_t)std::max(0, Mathf::RoundToInt(seconds * (float)pcm.SampleRate)));
  size_t best = 0;
  float bestLevel = std::fabs(frames > 0 ? pcm.Samples[0] : 0.f);
  for (size_t i = 1; i < limit; ++i) {
    float before = pcm.Samples[(i - 1) * (size_t)ch];
    float at = pcm.Samples[i * (size_t)ch];
    if (before < 0.f && at >= 0.f && std::fabs(at) < bestLevel) {
      best = i;
      bestLevel = std::fabs(at);
    }
  }
  // Rotating by whole frames keeps the channels interleaved and the loop's cyclic order intact.
  if (best > 0)
    std::rotate(pcm.Samples.begin(), pcm.Samples.begin() + (std::ptrdiff_t)(best * (size_t)ch),
                pcm.Samples.end());
}

void ToInt16(const Pcm& pcm, std::span<int16_t> out) {
  // The shorter of the two sizes decides; any rest of `out` is left as it was.
  size_t n = std::min(out.size(), pcm.Samples.size());
  for (size_t i = 0; i < n; ++i)
    out[i] = (int16_t)Mathf::Clamp(Mathf::RoundToInt(pcm.Samples[i] * 32767.f), -32768, 32767);
}

}  // namespace kelvorin::platform::audio::synth

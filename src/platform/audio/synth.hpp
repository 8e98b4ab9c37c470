#pragma once

#include <cstdint>
#include <span>

#include "platform/audio/audio_clip.hpp"

/// Small building blocks for synthesised sounds. Times in seconds, frequencies in hertz, amplitudes in
/// [-1, 1]. Everything is deterministic: noise comes from a seeded generator of its own.
namespace kelvorin::platform::audio::synth {

enum class Wave : uint8_t { Sine, Square, Triangle, Saw, Noise };

/// Attack, decay, sustain level (0–1) and release; the note holds for the rest of its length.
struct Envelope {
  float Attack = 0.005f;
  float Decay = 0.05f;
  float Sustain = 0.7f;
  float Release = 0.05f;
  /// Gain at time `t` of a note `length` seconds long.
  float At(float t, float length) const;
};

/// A silent mono buffer of `seconds`.
Pcm Silence(float seconds, int sampleRate = 44100);
/// Mixes a note into `pcm` starting at `start`: the frequency glides linearly from `freqStart` to
/// `freqEnd`, shaped by `env`, scaled by `volume`. Noise ignores the frequency. `seed` drives noise.
void AddTone(Pcm& pcm, Wave wave, float start, float length, float freqStart, float freqEnd, float volume,
             const Envelope& env = {}, uint32_t seed = 1);
/// Mixes `other` into `pcm` at `start`, scaled by `volume` (extends `pcm` if needed; same rate assumed).
void Mix(Pcm& pcm, const Pcm& other, float start = 0.f, float volume = 1.f);
/// A one-pole low-pass at `cutoff` hertz.
void LowPass(Pcm& pcm, float cutoff);
/// Scales so the loudest sample is `peak`.
void Normalize(Pcm& pcm, float peak = 0.9f);
/// Short fades at both ends (seconds), so clips and loops start and end without clicks.
void FadeEdges(Pcm& pcm, float seconds = 0.004f);
/// Subtracts each channel's mean, so the sound has no constant offset.
void RemoveOffset(Pcm& pcm);
/// For a loop: rotates the samples so that they start where the first channel's wave crosses zero upwards,
/// within the first `seconds` (the crossing nearest zero; nothing moves when there is none). The loop stays
/// seamless and its first sample is as near zero as the wave allows.
void StartAtZeroCrossing(Pcm& pcm, float seconds);
/// Converts to signed 16-bit samples, saturating.
void ToInt16(const Pcm& pcm, std::span<int16_t> out);

}  // namespace kelvorin::platform::audio::synth

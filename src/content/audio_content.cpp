#include "content/audio_content.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "base/data_resources.hpp"
#include "platform/audio/synth.hpp"
#include "platform/math/mathf.hpp"

namespace kelvorin::content {

namespace audio = platform::audio;
namespace synth = platform::audio::synth;
namespace Mathf = platform::core::Mathf;
using Audio = base::DATA_RESOURCES::AUDIO;

namespace {

constexpr int kRate = 44100;

enum class Osc : uint8_t { Pulse, Triangle, Sine, Noise, BrightNoise };

/// How one note sounds: a waveform, a level, a quick linear attack, an exponential decay (time constant
/// in seconds, 0 holds the level) and a short linear release at the note's end.
struct Voice {
  Osc osc = Osc::Pulse;
  /// Share of a pulse period spent high.
  float duty = 0.5f;
  float volume = 0.3f;
  float attack = 0.004f;
  float decay = 0.f;
  float release = 0.01f;
};

float MidiToHz(int midi) {
  return 440.f * Mathf::Pow(2.f, (float)(midi - 69) / 12.f);
}

/// A mono sample buffer that notes are added into. A looping track wraps notes that run past its end
/// round to its start, so that the loop has no seam.
class Track {
 public:
  Track(size_t frames, bool loop) : _samples(frames, 0.f), _loop(loop) {}

  /// A note from `start` seconds lasting `length` seconds whose pitch glides from `f0` to `f1` hertz.
  void Note(double start, double length, float f0, float f1, const Voice& v, uint32_t seed = 0x9E3779B9u) {
    const size_t n = _samples.size();
    if (n == 0 || length <= 0.0) return;
    const int first = Mathf::SaturateToInt(start * kRate);
    const int count = Mathf::SaturateToInt(length * kRate);
    const int attack = Mathf::Max(1, Mathf::SaturateToInt((double)v.attack * kRate));
    const int release = Mathf::Max(1, Mathf::SaturateToInt((double)v.release * kRate));
    const float fall = v.decay > 0.f ? (float)std::exp(-1.0 / ((double)v.decay * kRate)) : 1.f;
    uint32_t noise = seed ? seed : 1u;
    float previous = 0.f;
    float gain = 1.f;
    double phase = 0.0;
    const double step = (double)(f1 - f0) / (double)count / kRate;
    double increment = (double)f0 / kRate;
    for (int i = 0; i < count; ++i) {
      phase += increment;
      increment += step;
      if (phase >= 1.0) phase -= std::floor(phase);
      float s = 0.f;
      switch (v.osc) {
        case Osc::Pulse:
          // Centred on zero whatever the duty: high for `duty` of the period, low for the rest, the two
          // parts of equal area, so a narrow pulse adds no offset.
          s = phase < (double)v.duty ? 2.f * (1.f - v.duty) : -2.f * v.duty;
          break;
        case Osc::Triangle:
          s = (float)(phase < 0.5 ? phase * 4.0 - 1.0 : 3.0 - phase * 4.0);
          break;
        case Osc::Sine:
          s = (float)std::sin(phase * 6.283185307179586);
          break;
        case Osc::Noise:
        case Osc::BrightNoise: {
          noise ^= noise << 13;
          noise ^= noise >> 17;
          noise ^= noise << 5;
          const float white = (float)((double)noise / 2147483647.5 - 1.0);
          // The first difference tilts the noise towards the highs (hats, whooshes).
          s = v.osc == Osc::Noise ? white : (white - previous) * 0.5f;
          previous = white;
          break;
        }
      }
      float env = gain;
      if (i < attack) env *= (float)i / (float)attack;
      const int left = count - i;
      if (left < release) env *= (float)left / (float)release;
      gain *= fall;
      size_t at = (size_t)first + (size_t)i;
      if (at >= n) {
        if (!_loop) break;
        at %= n;
      }
      _samples[at] += s * v.volume * env;
    }
  }

  /// Adds a copy delayed by `seconds` at `level` (a simple echo), wrapping like the notes.
  void Echo(double seconds, float level) {
    const size_t n = _samples.size();
    const size_t delay = (size_t)Mathf::Max(1, Mathf::SaturateToInt(seconds * kRate));
    std::vector<float> dry = _samples;
    for (size_t i = 0; i < n; ++i) {
      const size_t at = i + delay;
      if (at < n)
        _samples[at] += dry[i] * level;
      else if (_loop)
        _samples[at % n] += dry[i] * level;
    }
  }

  /// A one-pole low-pass; a looping track starts with the state its end leaves, so the seam stays smooth.
  void LowPass(float cutoff) {
    const float rc = 1.f / (cutoff * 2.f * Mathf::PI);
    const float dt = 1.f / (float)kRate;
    const float a = dt / (rc + dt);
    float y = 0.f;
    if (_loop)
      for (size_t i = _samples.size() > 4096 ? _samples.size() - 4096 : 0; i < _samples.size(); ++i)
        y += a * (_samples[i] - y);
    for (float& s : _samples) {
      y += a * (s - y);
      s = y;
    }
  }

  void Add(const Track& other, float level) {
    for (size_t i = 0; i < _samples.size() && i < other._samples.size(); ++i)
      _samples[i] += other._samples[i] * level;
  }

  audio::Pcm TakePcm(float peak) {
    audio::Pcm pcm;
    pcm.SampleRate = kRate;
    pcm.Channels = 1;
    pcm.Samples = std::move(_samples);
    synth::RemoveOffset(pcm);
    if (_loop) {
      // A loop must not dip at its seam, so it is not faded; it starts where its wave crosses zero instead.
      synth::StartAtZeroCrossing(pcm, 0.02f);
      synth::Normalize(pcm, peak);
    } else {
      // A one-shot starts and ends at zero without a click.
      synth::Normalize(pcm, peak);
      synth::FadeEdges(pcm, 0.003f);
    }
    return pcm;
  }

 private:
  std::vector<float> _samples;
  bool _loop;
};

Track Shot(double seconds) {
  return Track((size_t)Mathf::SaturateToInt(seconds * kRate), false);
}

// ---- Music ------------------------------------------------------------------------------------------------

struct Chord {
  /// Three chord tones around middle C, and the bass root.
  std::array<int, 3> tones;
  int bass;
};

struct MelodyNote {
  float beat;
  float beats;
  int midi;
};

struct Song {
  /// Beats per minute that give a whole number of samples per beat (126 → 21000, 140 → 18900).
  int bpm;
  /// One chord per four-beat bar.
  std::vector<Chord> bars;
  std::vector<MelodyNote> melody;
  /// Kicks, snares and hats per bar, by eighth (bit i is eighth i).
  uint8_t kicks;
  uint8_t snares;
  uint8_t hats;
  float leadDuty;
};

audio::Pcm RenderSong(const Song& song) {
  const double beat = 60.0 / song.bpm;
  const double bars = (double)song.bars.size();
  const size_t frames = (size_t)Mathf::SaturateToInt(bars * 4.0 * beat * kRate);
  Track mix(frames, true);
  Track lead(frames, true);

  const Voice bass{Osc::Triangle, 0.5f, 0.34f, 0.003f, 0.35f, 0.012f};
  const Voice arp{Osc::Pulse, 0.125f, 0.07f, 0.002f, 0.09f, 0.006f};
  const Voice leadVoice{Osc::Pulse, song.leadDuty, 0.2f, 0.006f, 0.9f, 0.02f};
  const Voice kick{Osc::Sine, 0.5f, 0.75f, 0.001f, 0.07f, 0.01f};
  const Voice snare{Osc::Noise, 0.5f, 0.26f, 0.001f, 0.06f, 0.01f};
  const Voice hat{Osc::BrightNoise, 0.5f, 0.22f, 0.001f, 0.018f, 0.005f};

  for (size_t b = 0; b < song.bars.size(); ++b) {
    const Chord& chord = song.bars[b];
    const double barStart = (double)b * 4.0 * beat;
    // Bass: eighths bouncing between the root and its octave.
    for (int e = 0; e < 8; ++e) {
      const int midi = chord.bass + (e % 2 == 1 ? 12 : 0);
      mix.Note(barStart + e * beat / 2.0, beat / 2.0 * 0.92, MidiToHz(midi), MidiToHz(midi), bass);
    }
    // Arpeggio: sixteenths running up the chord an octave above.
    const std::array<int, 4> arpNotes{chord.tones[0] + 12, chord.tones[1] + 12, chord.tones[2] + 12,
                                      chord.tones[0] + 24};
    for (int s = 0; s < 16; ++s) {
      const int midi = arpNotes[(size_t)(s % 4)];
      mix.Note(barStart + s * beat / 4.0, beat / 4.0 * 0.8, MidiToHz(midi), MidiToHz(midi), arp);
    }
    // Drums.
    for (int e = 0; e < 8; ++e) {
      const double t = barStart + e * beat / 2.0;
      const uint32_t seed = (uint32_t)(b * 8 + (size_t)e + 1) * 2654435761u;
      if (song.kicks & (1u << e)) mix.Note(t, 0.16, 150.f, 42.f, kick);
      if (song.snares & (1u << e)) {
        mix.Note(t, 0.14, 0.f, 0.f, snare, seed);
        mix.Note(t, 0.06, 220.f, 160.f, Voice{Osc::Triangle, 0.5f, 0.2f, 0.001f, 0.03f, 0.005f});
      }
      if (song.hats & (1u << e)) mix.Note(t, 0.05, 0.f, 0.f, hat, seed ^ 0x5bd1e995u);
    }
  }
  for (const MelodyNote& note : song.melody) {
    const float hz = MidiToHz(note.midi);
    lead.Note(note.beat * beat, note.beats * beat * 0.9, hz, hz, leadVoice);
  }
  lead.Echo(beat * 0.75, 0.3f);
  mix.Add(lead, 1.f);
  mix.LowPass(7000.f);
  return mix.TakePcm(0.62f);
}

const Song& SongOne() {
  // A bright C major tune: C G Am F | C G F G.
  static const Song song{
      126,
      {{{60, 64, 67}, 48},
       {{59, 62, 67}, 43},
       {{57, 60, 64}, 45},
       {{57, 60, 65}, 41},
       {{60, 64, 67}, 48},
       {{59, 62, 67}, 43},
       {{57, 60, 65}, 41},
       {{59, 62, 67}, 43}},
      {{0, 1, 72},    {1, 0.5f, 76},    {1.5f, 0.5f, 79},  {2, 1, 84},        {3, 1, 79},
       {4, 1.5f, 83}, {5.5f, 0.5f, 81}, {6, 1, 79},        {7, 1, 74},        {8, 1, 76},
       {9, 0.5f, 79}, {9.5f, 0.5f, 81}, {10, 1.5f, 84},    {11.5f, 0.5f, 83}, {12, 1, 81},
       {13, 1, 77},   {14, 2, 72},      {16, 1, 72},       {17, 0.5f, 76},    {17.5f, 0.5f, 79},
       {18, 1, 84},   {19, 0.5f, 86},   {19.5f, 0.5f, 84}, {20, 1.5f, 83},    {21.5f, 0.5f, 84},
       {22, 1, 86},   {23, 1, 79},      {24, 1, 81},       {25, 0.5f, 84},    {25.5f, 0.5f, 81},
       {26, 1, 77},   {27, 1, 81},      {28, 1, 79},       {29, 1, 83},       {30, 1, 86},
       {31, 1, 74}},
      0b00010001,  // kicks on beats 1 and 3
      0b01000100,  // snares on 2 and 4
      0b10101010,  // hats on the off-beats
      0.25f};
  return song;
}

const Song& SongTwo() {
  // A driving E minor tune: Em C G D | Em C G D.
  static const Song song{
      140,
      {{{64, 67, 71}, 40},
       {{60, 64, 67}, 48},
       {{59, 62, 67}, 43},
       {{62, 66, 69}, 50},
       {{64, 67, 71}, 40},
       {{60, 64, 67}, 48},
       {{59, 62, 67}, 43},
       {{62, 66, 69}, 50}},
      {{0, 0.5f, 76},     {0.5f, 0.5f, 79},  {1, 0.5f, 83},    {1.5f, 0.5f, 79},  {2, 1, 83},
       {3, 1, 86},        {4, 1.5f, 84},     {5.5f, 0.5f, 83}, {6, 1, 79},        {7, 1, 76},
       {8, 0.5f, 74},     {8.5f, 0.5f, 79},  {9, 0.5f, 83},    {9.5f, 0.5f, 86},  {10, 1.5f, 91},
       {11.5f, 0.5f, 86}, {12, 1, 90},       {13, 1, 86},      {14, 1, 81},       {15, 1, 78},
       {16, 0.5f, 76},    {16.5f, 0.5f, 79}, {17, 0.5f, 83},   {17.5f, 0.5f, 88}, {18, 1, 86},
       {19, 1, 83},       {20, 1, 84},       {21, 0.5f, 88},   {21.5f, 0.5f, 84}, {22, 1, 79},
       {23, 1, 84},       {24, 1, 83},       {25, 1, 86},      {26, 1, 91},       {27, 1, 86},
       {28, 1.5f, 90},    {29.5f, 0.5f, 88}, {30, 1, 86},      {31, 1, 81}},
      0b01011001,  // four on the floor with a push before beat 3
      0b01000100,
      0b11111111,
      0.5f};
  return song;
}

// ---- Effects ----------------------------------------------------------------------------------------------

audio::Pcm Click() {
  Track t = Shot(0.06);
  t.Note(0.0, 0.04, 1800.f, 1150.f, {Osc::Sine, 0.5f, 0.7f, 0.001f, 0.012f, 0.004f});
  t.Note(0.0, 0.02, 900.f, 900.f, {Osc::Pulse, 0.5f, 0.15f, 0.001f, 0.006f, 0.003f});
  return t.TakePcm(0.65f);
}

audio::Pcm BallHit() {
  Track t = Shot(0.07);
  t.Note(0.0, 0.06, 1100.f, 560.f, {Osc::Triangle, 0.5f, 0.55f, 0.001f, 0.02f, 0.006f});
  t.Note(0.0, 0.025, 0.f, 0.f, {Osc::BrightNoise, 0.5f, 0.4f, 0.001f, 0.008f, 0.004f}, 11u);
  return t.TakePcm(0.5f);
}

audio::Pcm BallBreak() {
  Track t = Shot(0.3);
  t.Note(0.0, 0.17, 720.f, 170.f, {Osc::Sine, 0.5f, 0.7f, 0.001f, 0.06f, 0.01f});
  t.Note(0.0, 0.12, 0.f, 0.f, {Osc::Noise, 0.5f, 0.32f, 0.001f, 0.035f, 0.01f}, 23u);
  t.Note(0.03, 0.09, MidiToHz(91), MidiToHz(91), {Osc::Pulse, 0.25f, 0.14f, 0.002f, 0.05f, 0.01f});
  t.Note(0.08, 0.16, MidiToHz(96), MidiToHz(96), {Osc::Pulse, 0.25f, 0.12f, 0.002f, 0.06f, 0.02f});
  return t.TakePcm(0.85f);
}

audio::Pcm Monster() {
  Track t = Shot(0.95);
  t.Note(0.0, 0.9, 92.f, 64.f, {Osc::Pulse, 0.3f, 0.5f, 0.04f, 0.7f, 0.15f});
  t.Note(0.0, 0.9, 95.f, 66.f, {Osc::Pulse, 0.42f, 0.4f, 0.05f, 0.7f, 0.15f});
  t.Note(0.0, 0.85, 0.f, 0.f, {Osc::Noise, 0.5f, 0.25f, 0.03f, 0.45f, 0.15f}, 31u);
  t.LowPass(900.f);
  audio::Pcm pcm = t.TakePcm(0.9f);
  // A growl: the level trembles 17 times a second.
  for (size_t i = 0; i < pcm.Samples.size(); ++i) {
    const float time = (float)i / (float)kRate;
    pcm.Samples[i] *= 0.7f + 0.3f * Mathf::Sin(2.f * Mathf::PI * 17.f * time);
  }
  synth::Normalize(pcm, 0.95f);
  return pcm;
}

audio::Pcm BossDie() {
  Track t = Shot(1.5);
  t.Note(0.0, 1.4, 0.f, 0.f, {Osc::Noise, 0.5f, 0.8f, 0.002f, 0.45f, 0.2f}, 41u);
  t.Note(0.3, 1.0, 0.f, 0.f, {Osc::Noise, 0.5f, 0.6f, 0.002f, 0.35f, 0.2f}, 43u);
  t.Note(0.0, 1.1, 170.f, 30.f, {Osc::Sine, 0.5f, 0.85f, 0.002f, 0.45f, 0.2f});
  t.Note(0.0, 0.9, 440.f, 100.f, {Osc::Pulse, 0.3f, 0.22f, 0.01f, 0.4f, 0.1f});
  t.LowPass(1400.f);
  return t.TakePcm(0.95f);
}

audio::Pcm Bomb() {
  Track t = Shot(0.7);
  t.Note(0.0, 0.65, 0.f, 0.f, {Osc::Noise, 0.5f, 0.9f, 0.001f, 0.17f, 0.08f}, 53u);
  t.Note(0.0, 0.38, 125.f, 38.f, {Osc::Sine, 0.5f, 0.9f, 0.001f, 0.12f, 0.05f});
  t.LowPass(1600.f);
  return t.TakePcm(0.9f);
}

audio::Pcm Rocket() {
  Track t = Shot(0.5);
  t.Note(0.0, 0.45, 0.f, 0.f, {Osc::Noise, 0.5f, 0.7f, 0.001f, 0.1f, 0.05f}, 61u);
  t.Note(0.0, 0.22, 280.f, 70.f, {Osc::Sine, 0.5f, 0.65f, 0.001f, 0.07f, 0.03f});
  t.LowPass(2600.f);
  return t.TakePcm(0.8f);
}

audio::Pcm CoinFly() {
  Track t = Shot(0.5);
  const std::array<int, 4> notes{88, 91, 96, 100};
  for (size_t i = 0; i < notes.size(); ++i) {
    const float hz = MidiToHz(notes[i]);
    t.Note(0.05 * (double)i, 0.12, hz, hz, {Osc::Pulse, 0.25f, 0.28f, 0.002f, 0.06f, 0.02f});
    t.Note(0.05 * (double)i + 0.02, 0.2, hz * 2.f, hz * 2.f, {Osc::Sine, 0.5f, 0.1f, 0.002f, 0.08f, 0.04f});
  }
  return t.TakePcm(0.95f);
}

audio::Pcm Success() {
  Track t = Shot(1.0);
  const std::array<int, 3> run{72, 76, 79};
  for (size_t i = 0; i < run.size(); ++i) {
    const float hz = MidiToHz(run[i]);
    t.Note(0.09 * (double)i, 0.1, hz, hz, {Osc::Pulse, 0.5f, 0.3f, 0.003f, 0.2f, 0.02f});
  }
  for (int midi : {84, 88, 91})
    t.Note(0.27, 0.6, MidiToHz(midi), MidiToHz(midi), {Osc::Pulse, 0.25f, 0.17f, 0.004f, 0.35f, 0.12f});
  t.Note(0.27, 0.6, MidiToHz(60), MidiToHz(60), {Osc::Triangle, 0.5f, 0.35f, 0.004f, 0.4f, 0.12f});
  return t.TakePcm(0.95f);
}

audio::Pcm LevelUp() {
  Track t = Shot(0.75);
  t.Note(0.0, 0.24, 400.f, 1250.f, {Osc::Pulse, 0.25f, 0.22f, 0.005f, 0.f, 0.03f});
  t.Note(0.22, 0.16, MidiToHz(79), MidiToHz(79), {Osc::Pulse, 0.5f, 0.25f, 0.003f, 0.12f, 0.02f});
  t.Note(0.36, 0.36, MidiToHz(84), MidiToHz(84), {Osc::Pulse, 0.5f, 0.25f, 0.003f, 0.2f, 0.1f});
  t.Note(0.36, 0.36, MidiToHz(96), MidiToHz(96), {Osc::Sine, 0.5f, 0.15f, 0.003f, 0.2f, 0.1f});
  return t.TakePcm(0.84f);
}

audio::Pcm CoinCollect() {
  Track t = Shot(0.32);
  t.Note(0.0, 0.065, MidiToHz(83), MidiToHz(83), {Osc::Pulse, 0.5f, 0.32f, 0.001f, 0.f, 0.005f});
  t.Note(0.065, 0.24, MidiToHz(88), MidiToHz(88), {Osc::Pulse, 0.5f, 0.32f, 0.001f, 0.1f, 0.05f});
  return t.TakePcm(0.65f);
}

audio::Pcm Appear() {
  Track t = Shot(0.32);
  t.Note(0.0, 0.24, 300.f, 1000.f, {Osc::Sine, 0.5f, 0.5f, 0.05f, 0.2f, 0.06f});
  t.Note(0.0, 0.22, 0.f, 0.f, {Osc::BrightNoise, 0.5f, 0.25f, 0.1f, 0.f, 0.1f}, 71u);
  return t.TakePcm(0.55f);
}

audio::Pcm GunFire() {
  Track t = Shot(0.1);
  t.Note(0.0, 0.085, 1500.f, 340.f, {Osc::Pulse, 0.25f, 0.35f, 0.001f, 0.03f, 0.01f});
  t.Note(0.0, 0.03, 0.f, 0.f, {Osc::BrightNoise, 0.5f, 0.3f, 0.001f, 0.01f, 0.005f}, 83u);
  return t.TakePcm(0.63f);
}

audio::Pcm Reward() {
  Track t = Shot(1.35);
  const std::array<int, 5> run{72, 76, 79, 84, 88};
  for (size_t i = 0; i < run.size(); ++i) {
    const float hz = MidiToHz(run[i]);
    t.Note(0.1 * (double)i, 0.12, hz, hz, {Osc::Pulse, 0.5f, 0.28f, 0.003f, 0.2f, 0.02f});
  }
  for (int midi : {84, 88, 91, 96})
    t.Note(0.55, 0.75, MidiToHz(midi), MidiToHz(midi), {Osc::Pulse, 0.25f, 0.14f, 0.004f, 0.45f, 0.2f});
  t.Note(0.55, 0.75, MidiToHz(48), MidiToHz(48), {Osc::Triangle, 0.5f, 0.4f, 0.004f, 0.5f, 0.2f});
  return t.TakePcm(0.95f);
}

struct Entry {
  std::string_view path;
  audio::Pcm (*make)();
};

const std::array<Entry, 16>& Entries() {
  static const std::array<Entry, 16> entries{{
      {Audio::BACKGROUND, [] { return RenderSong(SongOne()); }},
      {Audio::BACKGROUND2, [] { return RenderSong(SongTwo()); }},
      {Audio::EFFECT_CLICK, Click},
      {Audio::BALL_BREAK1, BallBreak},
      {Audio::BALL_BREAK2, BallHit},
      {Audio::BOSS, Monster},
      {Audio::GUN_FIRE, GunFire},
      {Audio::REWARD, Reward},
      {Audio::BOSS_DIE, BossDie},
      {Audio::BOMB, Bomb},
      {Audio::ROCKET, Rocket},
      {Audio::COIN_FLY, CoinFly},
      {Audio::SUCCESS, Success},
      {Audio::LEVEL_UP, LevelUp},
      {Audio::COIN_COLLECT, CoinCollect},
      {Audio::APPEAR, Appear},
  }};
  return entries;
}

}  // namespace

const std::vector<std::string_view>& AudioContentPaths() {
  static const std::vector<std::string_view> paths = [] {
    std::vector<std::string_view> list;
    for (const Entry& e : Entries()) list.push_back(e.path);
    return list;
  }();
  return paths;
}

audio::Pcm SynthesiseAudio(std::string_view path) {
  for (const Entry& e : Entries())
    if (e.path == path) return e.make();
  return {};
}

void RegisterAudioContent() {
  // Generators run on the first play of each path, so start-up synthesises nothing.
  for (const Entry& e : Entries()) audio::AudioClips::Register(std::string(e.path), e.make);
}

}  // namespace kelvorin::content

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct Mix_Chunk;

namespace kelvorin::platform::audio {

/// Synthesised sound: float samples in [-1, 1], interleaved when Channels is 2.
struct Pcm {
  int SampleRate = 44100;
  int Channels = 1;
  std::vector<float> Samples;
  /// Seconds.
  float Duration() const;
};

/// A sound ready to play: its samples converted once to the mixer's format. Owned by the clip registry.
class AudioClip {
 public:
  AudioClip(std::string name, Pcm pcm);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& Name() const { return _name; }
  /// Seconds.
  float Length() const { return _length; }
  const Pcm& Samples() const { return _pcm; }
  /// The mixer's chunk, made on demand; nullptr while audio is off.
  Mix_Chunk* Chunk() const;

 private:
  std::string _name;
  Pcm _pcm;
  float _length = 0.f;
  mutable Mix_Chunk* _chunk = nullptr;
  mutable std::vector<uint8_t> _converted;
  mutable uint32_t _generation = 0;
};

/// Synthesises a clip's samples. Runs once, on the first Get of its path.
using ClipGenerator = std::function<Pcm()>;

/// Clips by resource path ("Sounds/Shoot"), synthesised by generators the content layer registers, made on
/// first use and kept. Main thread only.
class AudioClips {
 public:
  /// Registering a path again replaces its generator and drops the clip made from the old one.
  static void Register(std::string path, ClipGenerator generator);
  static bool Has(std::string_view path);
  /// nullptr (logged once per path) for a path never registered or a generator that made no samples. The
  /// pointer stays valid until the path is registered again.
  static const AudioClip* Get(std::string_view path);
  /// Forgets every path (tests).
  static void Clear();
};

}  // namespace kelvorin::platform::audio

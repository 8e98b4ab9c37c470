/*
 * Turns generated float samples into chunks that SDL_mixer can play, and keeps the clips by path.
 * Get runs a path's generator on the first request and stores the clip; the clip converts its
 * samples only when Chunk is called with the mixer open. The chunk is tied to the mixer generation
 * it was made for, so reopening the mixer makes the next Chunk call convert again from the kept
 * float samples.
 */
#include "platform/audio/audio_clip.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <map>
#include <memory>

#include "platform/audio/audio_internal.hpp"
#include "platform/log/log.hpp"

namespace kelvorin::platform::audio {

float Pcm::Duration() const {
  if (SampleRate <= 0 || Channels <= 0) return 0.f;
  // Samples counts every channel, so 88200 stereo samples at 44100 Hz last 1 second.
  return (float)((double)Samples.size() / (double)Channels / (double)SampleRate);
}

AudioClip::AudioClip(std::string name, Pcm pcm) : _name(std::move(name)), _pcm(std::move(pcm)) {
  _length = _pcm.Duration();
}

AudioClip::~AudioClip() {
  if (_chunk) Mix_FreeChunk(_chunk);  // safe after the mixer closed too
}

Mix_Chunk* AudioClip::Chunk() const {
  uint32_t gen = mixer::Generation();
  if (gen == 0) return nullptr;
  if (_chunk && _generation == gen) return _chunk;
  if (_chunk) Mix_FreeChunk(_chunk);  // made for an earlier mixer
  _chunk = nullptr;
  _generation = gen;
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&freq, &format, &channels) || _pcm.Samples.empty()) return nullptr;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, (Uint8)_pcm.Channels, _pcm.SampleRate, format, (Uint8)channels,
                        freq) < 0) {
    log::Once(log::Level::Error, "clip-convert:" + _name,
              "Cannot convert sound " + _name + ": " + SDL_GetError());
    return nullptr;
  }
  size_t bytes = _pcm.Samples.size() * sizeof(float);
  // SDL converts in place, so the buffer needs len_mult times the input size for the intermediate
  // steps.
  _converted.assign(bytes * (size_t)std::max(cvt.len_mult, 1), 0);
  std::memcpy(_converted.data(), _pcm.Samples.data(), bytes);
  cvt.buf = _converted.data();
  cvt.len = (int)bytes;
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
  _converted.resize(cvt.needed ? (size_t)cvt.len_cvt : bytes);
  // The chunk points into _converted without copying it, so the buffer must stay unchanged until
  // the chunk is freed.
  _chunk = Mix_QuickLoad_RAW(_converted.data(), (Uint32)_converted.size());
  return _chunk;
}

namespace {

struct Entry {
  ClipGenerator generator;
  std::unique_ptr<AudioClip> clip;
  bool failed = false;
};

std::map<std::string, Entry, std::less<>>& Registry() {
  static std::map<std::string, Entry, std::less<>> registry;
  return registry;
}

}  // namespace

void AudioClips::Register(std::string path, ClipGenerator generator) {
  Entry& e = Registry()[std::move(path)];
  // A fresh entry also clears the failed flag, so the new generator gets its own try.
  e = Entry{};
  e.generator = std::move(generator);
}

bool AudioClips::Has(std::string_view path) {
  return Registry().find(path) != Registry().end();
}

const AudioClip* AudioClips::Get(std::string_view path) {
  auto& reg = Registry();
  auto it = reg.find(path);
  if (it == reg.end()) {
    log::Once(log::Level::Error, std::string("clip-missing:").append(path),
              std::string("Sound not found: ").append(path));
    return nullptr;
  }
  Entry& e = it->second;
  if (e.clip) return e.clip.get();
  if (e.failed) return nullptr;
  Pcm pcm = e.generator ? e.generator() : Pcm{};
  if (pcm.Samples.empty() || pcm.SampleRate <= 0 || pcm.Channels < 1 || pcm.Channels > 2) {
    // Remembered so that later calls return at once instead of running the generator again.
    e.failed = true;
    log::Once(log::Level::Error, std::string("clip-bad:").append(path),
              std::string("Sound generator made no usable samples: ").append(path));
    return nullptr;
  }
  e.clip = std::make_unique<AudioClip>(it->first, std::move(pcm));
  return e.clip.get();
}

void AudioClips::Clear() {
  Registry().clear();
}

}  // namespace kelvorin::platform::audio

#include "platform/audio/audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_internal.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/limiter.hpp"
#include "platform/log/log.hpp"
#include "platform/math/mathf.hpp"
#include "platform/time/game_time.hpp"

namespace kelvorin::platform::audio {

namespace Mathf = core::Mathf;

namespace {

// A one-shot recently started, for merging repeats.
struct RecentStart {
  const AudioClip* clip = nullptr;
  double time = -1.0;
};

// Written by the audio thread, read by the main thread.
struct SharedStats {
  std::atomic<uint64_t> frames{0};
  std::atomic<uint64_t> over{0};
  std::atomic<float> peakBefore{0.f};
  std::atomic<float> peakAfter{0.f};
  void Reset() {
    frames = 0;
    over = 0;
    peakBefore = 0.f;
    peakAfter = 0.f;
  }
};

// What opening the device found: on the opening thread only SDL and the mixer are touched; the rest of
// the opening, its log lines included, happens on the main thread.
struct DeviceResult {
  bool opened = false;
  std::string error;
};

// Opening the device can take a tenth of a second or more (a sound server to reach, or no sound card at
// all, where SDL's device watch is stopped again), so a window opens it on a thread of its own while the
// first frames are drawn. Nothing else calls into SDL's audio or the mixer until it has finished: every
// entry point below settles it first.
// The thread is one of SDL's, which frees what SDL keeps for the thread (its error text) when it ends.
struct PendingOpen {
  SDL_Thread* worker = nullptr;
  std::atomic<bool> done{false};
  DeviceResult device;
  void Join() {
    if (worker) SDL_WaitThread(worker, nullptr);
    worker = nullptr;
  }
  ~PendingOpen() { Join(); }
};

void OpenDevice(DeviceResult& result) {
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    result.error = SDL_GetError();
    return;
  }
  // Floating point, so that channels add up without clipping before the limiter sees them.
  if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0) {
    result.error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  result.opened = true;
}

struct MixerState {
  bool open = false;
  // The device opening on its own thread (Audio::BeginOpen), until settled.
  std::unique_ptr<PendingOpen> opening;
  bool paused = false;
  float master = 1.f;
  uint32_t generation = 0;
  uint32_t generations = 0;
  uint32_t tickets = 0;
  std::array<mixer::ChannelOwner, Audio::ChannelCount> owners{};
  std::array<RecentStart, 16> recent{};
  size_t recentNext = 0;
  uint64_t merged = 0;
  // Used only by the audio thread between Mix_SetPostMix calls.
  std::unique_ptr<Limiter> limiter;
  int mixChannels = 2;
  SharedStats stats;
};

MixerState& M() {
  static MixerState state;
  return state;
}

double Now() {
  return time::Time::unscaledTimeAsDouble();
}

float PeakOf(const float* samples, size_t count) {
  float peak = 0.f;
  for (size_t i = 0; i < count; ++i) peak = std::max(peak, std::fabs(samples[i]));
  return peak;
}

void RaiseTo(std::atomic<float>& value, float candidate) {
  float seen = value.load(std::memory_order_relaxed);
  while (candidate > seen && !value.compare_exchange_weak(seen, candidate, std::memory_order_relaxed)) {
  }
}

// The mixer's output, in floating point, on its way to the device: limited so that it never clips.
void LimitMix(void*, Uint8* stream, int bytes) {
  MixerState& m = M();
  if (!m.limiter || bytes <= 0) return;
  float* samples = reinterpret_cast<float*>(stream);
  const size_t count = (size_t)bytes / sizeof(float);
  const size_t frames = count / (size_t)m.mixChannels;
  const float before = PeakOf(samples, count);
  uint64_t over = 0;
  if (before > m.limiter->Ceiling())
    for (size_t f = 0; f < frames; ++f)
      if (PeakOf(samples + f * (size_t)m.mixChannels, (size_t)m.mixChannels) > m.limiter->Ceiling()) ++over;
  m.limiter->Process(samples, frames);
  m.stats.frames.fetch_add(frames, std::memory_order_relaxed);
  m.stats.over.fetch_add(over, std::memory_order_relaxed);
  RaiseTo(m.stats.peakBefore, before);
  RaiseTo(m.stats.peakAfter, PeakOf(samples, count));
}

// The main thread's part of opening, once the device is open (or could not be).
bool FinishOpen(const DeviceResult& device) {
  MixerState& m = M();
  if (!device.opened) {
    log::AlertOnce("audio-open", "No audio device, sounds are silent: " + device.error);
    return false;
  }
  Mix_AllocateChannels(Audio::ChannelCount);
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  m.stats.Reset();
  m.merged = 0;
  m.recent.fill({});
  if (format == AUDIO_F32SYS && channels > 0) {
    m.mixChannels = channels;
    m.limiter = std::make_unique<Limiter>(frequency, channels, Audio::Ceiling);
    Mix_SetPostMix(LimitMix, nullptr);
  } else {
    log::Warning("Audio: the mixer is not in floating point; loud moments may clip");
  }
  log::Info("Audio: " + std::to_string(frequency) + " Hz, " + std::to_string(channels) + " channels, " +
            std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "no driver"));
  m.owners.fill({});
  m.generation = ++m.generations;
  m.open = true;
  if (m.paused) Mix_Pause(-1);
  return true;
}

}  // namespace

namespace mixer {

uint32_t Generation() {
  return M().open ? M().generation : 0;
}

ChannelOwner* Owner(int channel) {
  if (channel < 0 || channel >= Audio::ChannelCount) return nullptr;
  return &M().owners[(size_t)channel];
}

uint32_t NextTicket() {
  return ++M().tickets;
}

int MixVolume(float gain) {
  return Mathf::Clamp(Mathf::RoundToInt(gain * (float)MIX_MAX_VOLUME), 0, MIX_MAX_VOLUME);
}

}  // namespace mixer

bool Audio::Open() {
  Settle();
  MixerState& m = M();
  if (m.open) return true;
  DeviceResult device;
  OpenDevice(device);
  return FinishOpen(device);
}

void Audio::BeginOpen() {
  MixerState& m = M();
  if (m.open || m.opening) return;
  auto pending = std::make_unique<PendingOpen>();
  pending->worker = SDL_CreateThread(
      [](void* data) {
        auto* opening = static_cast<PendingOpen*>(data);
        OpenDevice(opening->device);
        opening->done.store(true, std::memory_order_release);
        return 0;
      },
      "kelvorin-audio-open", pending.get());
  if (!pending->worker) {
    // No thread to spare: open it here and now.
    Open();
    return;
  }
  m.opening = std::move(pending);
}

bool Audio::IsOpening() {
  return M().opening != nullptr;
}

void Audio::SettleWhenReady() {
  MixerState& m = M();
  if (m.opening && m.opening->done.load(std::memory_order_acquire)) Settle();
}

void Audio::Settle() {
  MixerState& m = M();
  if (!m.opening) return;
  std::unique_ptr<PendingOpen> pending = std::move(m.opening);
  pending->Join();
  FinishOpen(pending->device);
}

void Audio::Close() {
  Settle();
  MixerState& m = M();
  if (!m.open) return;
  Mix_HaltChannel(-1);
  Mix_SetPostMix(nullptr, nullptr);
  MixStats stats = Stats();
  if (stats.Frames > 0) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "Audio: %llu frames mixed, %llu over the limiter's ceiling, peak %.3f of full scale before "
                  "the limiter and %.3f after; %llu repeated sounds merged",
                  (unsigned long long)stats.Frames, (unsigned long long)stats.FramesOverCeiling,
                  (double)stats.PeakBefore, (double)stats.PeakAfter, (unsigned long long)m.merged);
    log::Info(line);
  }
  Mix_CloseAudio();
  m.limiter.reset();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  m.owners.fill({});
  m.open = false;
}

bool Audio::IsOpen() {
  Settle();
  return M().open;
}

void Audio::SetMasterVolume(float volume) {
  // No channel plays before the mixer opens: an opening under way need not be waited for.
  MixerState& m = M();
  m.master = Mathf::Clamp01(volume);
  if (!m.open) return;
  for (int ch = 0; ch < ChannelCount; ++ch) {
    const mixer::ChannelOwner& o = m.owners[(size_t)ch];
    if (o.source) Mix_Volume(ch, mixer::MixVolume(o.source->Gain() * o.scale * m.master));
  }
}

float Audio::MasterVolume() {
  return M().master;
}

void Audio::SetPaused(bool paused) {
  MixerState& m = M();
  if (m.paused == paused) return;
  m.paused = paused;
  if (!m.open) return;
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

bool Audio::IsPaused() {
  return M().paused;
}

int Audio::ChannelVolume(int channel) {
  Settle();
  if (!M().open || channel < 0 || channel >= ChannelCount) return -1;
  return Mix_Volume(channel, -1);
}

int Audio::ChannelCountInUse() {
  Settle();
  return M().open ? Mix_Playing(-1) : 0;
}

uint64_t Audio::MergedCount() {
  return M().merged;
}

MixStats Audio::Stats() {
  const SharedStats& s = M().stats;
  MixStats out;
  out.Frames = s.frames.load(std::memory_order_relaxed);
  out.FramesOverCeiling = s.over.load(std::memory_order_relaxed);
  out.PeakBefore = s.peakBefore.load(std::memory_order_relaxed);
  out.PeakAfter = s.peakAfter.load(std::memory_order_relaxed);
  return out;
}

void Audio::ResetStats() {
  M().stats.Reset();
}

// --- AudioSource ---

AudioSource::~AudioSource() {
  for (const Voice& v : _voices) HaltVoice(v);
  for (mixer::ChannelOwner& o : M().owners)
    if (o.source == this) o = {};
}

void AudioSource::SetVolume(float volume) {
  _volume = Mathf::Clamp01(volume);
  ApplyVolumes();
}

void AudioSource::SetMute(bool mute) {
  _mute = mute;
  ApplyVolumes();
}

void AudioSource::ApplyVolumes() {
  if (!M().open) return;
  for (const Voice& v : _voices) {
    mixer::ChannelOwner* o = mixer::Owner(v.channel);
    if (o && o->ticket == v.ticket) Mix_Volume(v.channel, mixer::MixVolume(Gain() * v.scale * M().master));
  }
}

void AudioSource::DropFinished() const {
  double now = Now();
  std::erase_if(_voices, [&](const Voice& v) {
    if (v.loop || v.endTime > now) return false;
    mixer::ChannelOwner* o = mixer::Owner(v.channel);
    if (o && o->ticket == v.ticket) *o = {};
    return true;
  });
}

void AudioSource::HaltVoice(const Voice& v) {
  mixer::ChannelOwner* o = mixer::Owner(v.channel);
  if (!o || o->ticket != v.ticket) return;
  if (M().open) Mix_HaltChannel(v.channel);
  *o = {};
}

void AudioSource::StartVoice(const AudioClip* clip, bool loop, float scale, bool main) {
  if (!clip) return;
  if (!IsActiveAndEnabled()) {
    log::Once(log::Level::Warning, "audio-inactive",
              "A sound was played on a disabled or inactive audio source");
    return;
  }
  Audio::Settle();
  DropFinished();
  MixerState& m = M();
  if (!main && !loop) {
    const double now = Now();
    for (const RecentStart& r : m.recent)
      if (r.clip == clip && now - r.time < Audio::MergeWindow) {
        ++m.merged;
        return;
      }
    m.recent[m.recentNext] = {clip, now};
    m.recentNext = (m.recentNext + 1) % m.recent.size();
  }
  if (main)
    std::erase_if(_voices, [&](const Voice& v) {
      if (!v.main) return false;
      HaltVoice(v);
      return true;
    });
  if (_voices.capacity() == 0) _voices.reserve(16);
  Voice v;
  v.clip = clip;
  v.loop = loop;
  v.scale = std::max(scale, 0.f);
  v.main = main;
  v.ticket = mixer::NextTicket();
  v.endTime = loop ? std::numeric_limits<double>::infinity() : Now() + (double)clip->Length();
  if (Mix_Chunk* chunk = m.open ? clip->Chunk() : nullptr) {
    // Pick a free channel ourselves so its volume is set before the first sample plays; when all are busy
    // the longest playing one gives way.
    int ch = -1;
    for (int i = 0; i < Audio::ChannelCount && ch < 0; ++i)
      if (!Mix_Playing(i)) ch = i;
    if (ch < 0) {
      ch = Mix_GroupOldest(-1);
      if (ch >= 0) {
        Mix_HaltChannel(ch);
        m.owners[(size_t)ch] = {};
      }
    }
    if (ch >= 0) {
      Mix_Volume(ch, mixer::MixVolume(Gain() * v.scale * m.master));
      if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) == ch) {
        v.channel = ch;
        m.owners[(size_t)ch] = {this, v.ticket, v.scale};
        if (m.paused) Mix_Pause(ch);
      }
    }
  }
  _voices.push_back(v);
}

void AudioSource::Play() {
  StartVoice(Clip, Loop, 1.f, true);
}

void AudioSource::PlayOneShot(const AudioClip* clip, float volumeScale) {
  StartVoice(clip, false, volumeScale, false);
}

void AudioSource::Stop() {
  for (const Voice& v : _voices) HaltVoice(v);
  _voices.clear();
}

bool AudioSource::IsPlaying() const {
  DropFinished();
  return !_voices.empty();
}

void AudioSource::OnEnable() {
  if (PlayOnAwake && Clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

}  // namespace kelvorin::platform::audio

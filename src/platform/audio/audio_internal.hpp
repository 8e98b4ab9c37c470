#pragma once

#include <cstdint>

namespace kelvorin::platform::audio {

class AudioSource;

/// Mixer state shared by clips and sources (main thread).
namespace mixer {

/// Grows on every successful open, so clips know when to convert again; 0 while closed.
uint32_t Generation();
/// The voice a channel plays for, so a source only touches channels still playing its sounds.
struct ChannelOwner {
  AudioSource* source = nullptr;
  uint32_t ticket = 0;
  float scale = 1.f;
};
ChannelOwner* Owner(int channel);
/// A new ticket for a voice.
uint32_t NextTicket();
/// Mixer volume 0–128 for a linear gain.
int MixVolume(float gain);

}  // namespace mixer
}  // namespace kelvorin::platform::audio

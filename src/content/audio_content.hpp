#pragma once

#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.hpp"

/// The game's sounds and music, synthesised by our own code: two seamless chiptune loops and every
/// effect the audio controller plays. Each clip is made the first time its path is played.
namespace kelvorin::content {

/// Registers "Audios/background", "Audios/background2" and every "Audios/Effect/..." path of the
/// game's resource table with the clip registry.
void RegisterAudioContent();

/// Every path RegisterAudioContent registers, music first.
const std::vector<std::string_view>& AudioContentPaths();

/// The samples behind a path, synthesised now (empty Pcm for a path that is not one of ours).
platform::audio::Pcm SynthesiseAudio(std::string_view path);

}  // namespace kelvorin::content

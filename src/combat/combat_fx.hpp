#pragma once

#include <string_view>

#include "platform/render/sprite_renderer.hpp"
#include "platform/tween/tween.hpp"

namespace kelvorin::presentation {
class AudioController;
}

/// Small services the cannon, the bosses and the bombs share.
namespace kelvorin::combat::fx {

/// The root's audio controller, or nullptr while none is loaded.
presentation::AudioController* Audio();
/// Plays a sound effect by resource path through the root's audio controller, if there is one.
void PlayOneShot(std::string_view path);
/// Shakes the main camera's position (fading out, 10 vibrations, randomness 90). A shake still running is
/// completed first, so overlapping shakes never leave the camera off its place.
void ShakeMainCamera(float duration, float strength);
/// Tweens the renderer's alpha; the tween targets the renderer and dies with it.
platform::tween::Tween FadeSprite(platform::render::SpriteRenderer* renderer, float alpha, float duration);

}  // namespace kelvorin::combat::fx

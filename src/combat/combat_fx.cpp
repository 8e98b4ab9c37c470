/*
 * Gives combat code shared sound, camera shake and sprite fades. Each helper accepts a missing
 * audio controller, camera or renderer by doing nothing, so callers need no checks of their own.
 */
#include "combat/combat_fx.hpp"

#include "base/shared_controllers.hpp"
#include "platform/render/camera.hpp"
#include "platform/tween/shortcuts.hpp"
#include "presentation/audio_controller.hpp"

namespace kelvorin::combat::fx {

namespace core = platform::core;
namespace tween = platform::tween;

presentation::AudioController* Audio() {
  return base::SharedControllers::AudioController.Get();
}

void PlayOneShot(std::string_view path) {
  if (presentation::AudioController* audio = Audio()) audio->PlayOneShot(path);
}

void ShakeMainCamera(float duration, float strength) {
  platform::render::Camera* camera = platform::render::Camera::Main();
  if (!camera) return;
  core::Node* node = camera->GetNode();
  // This acts on the node's tweens in general, so another tween on the camera node is completed
  // too.
  tween::Tweens::Kill(*node, true);
  tween::ShakePosition(node, duration, strength, 10, 90.f, false, true);
}

tween::Tween FadeSprite(platform::render::SpriteRenderer* renderer, float alpha, float duration) {
  if (!renderer) return {};
  // The callbacks hold a handle instead of the raw pointer, so they can tell when the renderer is
  // gone.
  core::Handle<platform::render::SpriteRenderer> target(renderer);
  return tween::To([target] { return target ? target->Color.a : 0.f; },
                   [target](float a) {
                     if (target) target->Color.a = a;
                   },
                   alpha, duration)
      .SetTarget(*renderer);
}

}  // namespace kelvorin::combat::fx

/*
 * Runs a smoke puff from Play until it despawns itself. Play stores the settings and draws the
 * first state, OnUpdate advances the time, and Apply derives scale, turn and colour from the
 * elapsed time alone.
 */
#include "combat/smoke_puff.hpp"

#include "platform/core/node.hpp"
#include "platform/math/mathf.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/time/game_time.hpp"
#include "platform/tween/ease.hpp"
#include "platform/ui/graphic.hpp"
#include "presentation/vemo_pool.hpp"

namespace kelvorin::combat {

namespace core = platform::core;
namespace tween = platform::tween;
using core::Color;

void SmokePuff::Play(float life, Color color1, Color color2) {
  _life = life > 0.f ? life : 0.f;
  _elapsed = 0.f;
  _startScale = GetNode()->LocalScale().x;
  _color1 = color1;
  _color2 = color2;
  _playing = true;
  // Drawn at once, so that a reused puff doesn't show the colour and turn its last run ended with.
  Apply();
}

void SmokePuff::OnUpdate() {
  if (!_playing) return;
  _elapsed += platform::time::Time::deltaTime();
  Apply();
  if (_elapsed >= _life) {
    _playing = false;
    presentation::VemoPool::Despawn(GetNode());
  }
}

void SmokePuff::Apply() {
  core::Node* node = GetNode();
  // The last frame usually overshoots the life; the clamp stops the puff exactly at its end state.
  const float t = core::Mathf::Min(_elapsed, _life);
  // Halfway through a life of 0.4 s this is 0.75: the puff is down to a quarter of its starting
  // scale, has turned 135 degrees and is just at _color2.
  const float whole = tween::Evaluate(tween::Ease::OutQuad, t, _life);
  const float scale = _startScale * (1.f - whole);
  node->SetLocalScale({scale, scale, scale});
  node->SetLocalEulerAngles({0.f, 0.f, 180.f * whole});
  // The first half turns the flame's colour to smoke, the second bleaches it.
  const float half = _life * 0.5f;
  if (t < half) {
    SetColor(core::Mathf::Lerp(_color1, _color2, tween::Evaluate(tween::Ease::OutQuad, t, half)));
  } else {
    SetColor(
        core::Mathf::Lerp(_color2, Color::White(), tween::Evaluate(tween::Ease::OutQuad, t - half, half)));
  }
}

// Colours whichever renderer the node has, so the same component serves the sprite puffs and the
// interface ones.
void SmokePuff::SetColor(Color color) {
  core::Node* node = GetNode();
  if (auto* sprite = node->GetComponent<platform::render::SpriteRenderer>()) sprite->Color = color;
  if (auto* graphic = node->GetComponent<platform::ui::Graphic>()) graphic->Color = color;
}

}  // namespace kelvorin::combat

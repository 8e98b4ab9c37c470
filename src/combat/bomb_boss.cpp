/*
 * Turns a bomb's first contact with the ground or the cannon into an explosion, then hands the
 * bomb back to the pool. The collision sets a flag, starts a short fade and triggers the effect,
 * shake and sound; the end of the fade calls the despawn, which restores colour and flag so the
 * object can be used again.
 */
#include "combat/bomb_boss.hpp"

#include <algorithm>

#include "base/data_resources.hpp"
#include "combat/combat_fx.hpp"
#include "gameplay/frame_game.hpp"
#include "gameplay/play_controller.hpp"
#include "presentation/effect_controller.hpp"
#include "presentation/vemo_pool.hpp"

namespace kelvorin::combat {

namespace core = platform::core;

void BombBoss::OnCollisionEnter(const core::Collision& collision) {
  if (!GetNode()->ActiveInHierarchy() || !collision.Other) return;
  std::string_view tag = collision.OtherTag();
  if (tag != "ground" && tag != "canon") return;
  // A bomb explodes once; its bounces while it fades out are not new blasts.
  if (_exploding) return;
  _exploding = true;

  _tween.Kill();
  // The callback holds a handle instead of `this`, so it does nothing if the bomb is gone when the
  // fade ends.
  core::Handle<BombBoss> self(this);
  _tween = fx::FadeSprite(Picture.Get(), 0.f, 0.2f).OnComplete([self] {
    if (BombBoss* bomb = self.Get()) bomb->Despawwn();
  });
  // Without a tween no completion callback will come, so the bomb is returned here.
  if (!_tween) Despawwn();
  if (presentation::EffectController* effects = Effects()) {
    core::Node* at = BombEff.Get();
    effects->StartBombEff(at ? at->Position() : GetNode()->Position(), BombEffect);
  }
  fx::ShakeMainCamera(0.2f, 0.06f);
  fx::PlayOneShot(base::DATA_RESOURCES::AUDIO::BOMB);
}

presentation::EffectController* BombBoss::Effects() const {
  gameplay::FrameGame* field = GetNode()->GetComponentInParent<gameplay::FrameGame>();
  gameplay::PlayController* controller = field ? field->PlayController.Get() : nullptr;
  return controller ? controller->EffectController.Get() : nullptr;
}

void BombBoss::Despawwn() {
  // Looked up before pooling, because the search depends on the node's parents.
  gameplay::FrameGame* field = GetNode()->GetComponentInParent<gameplay::FrameGame>();
  presentation::VemoPool::Despawn(GetNode());
  _tween.Kill();
  if (platform::render::SpriteRenderer* picture = Picture.Get()) picture->Color = core::Color::White();
  _exploding = false;
  if (field) {
    // Empty handles are swept out together with this bomb.
    auto& bombs = field->BombBosss;
    bombs.erase(std::remove_if(bombs.begin(), bombs.end(), [this](const auto& b) { return !b || b == this; }),
                bombs.end());
  }
}

}  // namespace kelvorin::combat

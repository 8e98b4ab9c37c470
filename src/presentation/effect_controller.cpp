#include "presentation/effect_controller.hpp"

#include <algorithm>
#include <cmath>

#include "base/data_resources.hpp"
#include "base/provided.hpp"
#include "base/shared_controllers.hpp"
#include "platform/core/node.hpp"
#include "platform/core/scene.hpp"
#include "platform/log/log.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/random/random.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "presentation/audio_controller.hpp"
#include "presentation/blood_effect.hpp"
#include "presentation/canon_fire_speed.hpp"
#include "presentation/dust_effect.hpp"
#include "presentation/explosive_effect.hpp"
#include "presentation/game_color.hpp"
#include "presentation/power_up_effect.hpp"
#include "presentation/text_blood.hpp"
#include "presentation/vemo_pool.hpp"
#include "record/preference.hpp"

namespace kelvorin::presentation {

using platform::core::Color;
using platform::core::Node;
using platform::core::Template;
using platform::core::Vec2;
using platform::core::Vec3;
using platform::random::Random;

namespace {

/// Width and height of a circle collider's bounds in world units: the radius follows the larger of the
/// node's world scales.
Vec2 CircleBoundsSize(const platform::physics::CircleCollider2D* circle) {
  if (!circle) return {};
  Vec3 s = circle->GetNode()->LossyScale();
  float d = 2.f * circle->Radius() * std::max(std::fabs(s.x), std::fabs(s.y));
  return {d, d};
}

/// Bursts and dust never shrink below 0.4, so the smallest balls still show them.
float EffectScale(const EffectBall& ball) {
  return std::max(ball.EffectNode()->LocalScale().x * 1.2f, 0.4f);
}

}  // namespace

int EffectController::DropCount(float fireSpeed) {
  if (fireSpeed >= 50.f) return 1;
  if (fireSpeed >= 20.f) return 2;
  if (fireSpeed >= 10.f) return 3;
  return Random::Range(4, 6);
}

Node* EffectController::Make(const Template& effect) {
  if (!effect) return nullptr;
  return effect.Instantiate(GetNode());
}

template <class T>
T* EffectController::MakeEffect(const Template& effect, bool pooled) {
  Node* node = pooled ? (effect ? VemoPool::Spawn(effect, GetNode()) : nullptr) : Make(effect);
  if (!node) return nullptr;
  T* component = node->GetComponent<T>();
  if (!component) {
    // Such a copy would never end itself.
    platform::log::Once(platform::log::Level::Error, "EffectController.template:" + effect.Path,
                        "EffectController: template " + effect.Path + " has no effect component");
    platform::core::Destroy(node);
  }
  return component;
}

void EffectController::Preload() {
  // At fire speed 100 with nine balls on the field, about 9 dust and 37 drops are out at once.
  if (PrefabDust) {
    VemoPool::Preload(PrefabDust, GetNode(), PRELOAD_DUST);
    if (Pool* pool = VemoPool::Find(PrefabDust))
      for (const auto& copy : pool->inactive)
        if (Node* node = copy.Get())
          if (auto* dust = node->GetComponent<DustEffect>()) dust->MakePuffs();
  }
  if (Blood) VemoPool::Preload(Blood, GetNode(), PRELOAD_DROPS);
  // The coins' values (each picked-up coin shows one for up to 2 s).
  VemoPool::Preload(Template(base::DATA_RESOURCES::PREFAB::TEXT_COIN), GetNode(), PRELOAD_COIN_TEXTS);
}

void EffectController::StartExploEffect(const EffectBall* ball) {
  if (!ball) return;
  auto* burst = MakeEffect<ExplosiveEffect>(PrefabExplo);
  if (!burst) return;
  int colorIndex = Random::Range(0, (int)GameColor::GAME_COLOR.size());
  burst->StartEffect(ball->EffectNode()->Position(), EffectScale(*ball), colorIndex, ball->EffectSize() != 3);
}

void EffectController::StartDustEffect(const EffectBall* ball) {
  if (!ball) return;
  // Dust and drops come many times a second at full fire: they come from the pool and go back to it.
  auto* dust = MakeEffect<DustEffect>(PrefabDust, true);
  if (!dust) return;
  Vec2 collider = CircleBoundsSize(ball->EffectCircle());
  Vec3 p = ball->EffectNode()->Position();
  dust->StartEffect({p.x, p.y - collider.y / 2.f, p.z}, EffectScale(*ball), collider.x);
}

void EffectController::SpawnDrops(Vec3 target, Vec2 size, Color color) {
  float fireSpeed = 0.f;
  gameplay::PlayController* play = PlayController.Get();
  const CanonFireSpeed* canon = base::Provided<CanonFireSpeed>::Get();
  if (std::optional<float> speed = play && canon ? canon->Of(*play) : std::nullopt)
    fireSpeed = *speed;
  else
    fireSpeed = (float)record::Preference::Instance().DataGame.FireSpeed;
  int count = DropCount(fireSpeed);
  for (int i = 0; i < count; ++i) {
    auto* drop = MakeEffect<BloodEffect>(Blood, true);
    if (!drop) return;
    drop->StartEffect(target, size, color);
  }
}

void EffectController::StartBleed(const EffectBall* ball) {
  if (!ball) return;
  const platform::render::SpriteRenderer* picture = ball->EffectPicture();
  platform::core::Rect bounds = picture ? picture->WorldBounds() : platform::core::Rect{};
  SpawnDrops(ball->EffectNode()->Position(), {bounds.width, bounds.height},
             picture ? picture->Color : Color::White());
}

void EffectController::StartBleed(const EffectBossHit* bossHit) {
  if (!bossHit) return;
  SpawnDrops(bossHit->EffectNode()->Position(), CircleBoundsSize(bossHit->EffectCircle()),
             bossHit->EffectBloodColor());
}

void EffectController::StartTextBlood(int32_t value, const EffectBoss* boss) {
  if (!boss) return;
  auto* text = MakeEffect<presentation::TextBlood>(TextBlood);
  if (!text) return;
  Node* hit = boss->EffectHitNode();
  Vec3 at = (hit ? hit : boss->EffectNode())->Position();
  text->StartEffect(value, at, boss->EffectNode()->LocalScale().x);
}

void EffectController::StartBombEff(Vec3 position, const Template& bombEffect) {
  if (!bombEffect) return;
  bombEffect.Instantiate(position, GetNode());
}

void EffectController::StartRocketEff(Vec3 position) {
  if (auto* audio = base::SharedControllers::AudioController.Get())
    audio->PlayOneShot(base::DATA_RESOURCES::AUDIO::ROCKET);
  if (!RocketEffect) return;
  // A rocket cannon bursts a rocket or two a second: the blasts come from the pool and go back to it.
  Node* node = VemoPool::Spawn(RocketEffect, GetNode());
  if (!node) return;
  node->SetPosition(position);
  float scale = Random::Range(0.5f, 1.f);
  node->SetLocalScale({scale, scale, scale});
}

void EffectController::StartPowerUpEff(Vec3 position) {
  auto* flash = MakeEffect<PowerUpEffect>(PowerUp);
  if (flash) flash->StartEffect(position);
}

}  // namespace kelvorin::presentation

/*
 * Flies one pooled rocket from launch to burst. SetInfo gives it a position, a ceiling and its
 * damage; OnUpdate then moves it, checks the ceiling and drops smoke at intervals. A trigger
 * contact with a ball or a boss goes through Burst, which starts the blast at the rocket's place
 * and despawns it, after which the target bleeds. OnEnable and OnDisable keep the count of live
 * rockets shared by all copies.
 */
#include "combat/rocket_bullet.hpp"

#include "combat/boss.hpp"
#include "combat/boss_hit.hpp"
#include "combat/smoke_puff.hpp"
#include "gameplay/ball.hpp"
#include "gameplay/frame_game.hpp"
#include "gameplay/play_controller.hpp"
#include "platform/math/mathf.hpp"
#include "platform/random/random.hpp"
#include "platform/time/game_time.hpp"
#include "presentation/effect_controller.hpp"
#include "presentation/vemo_pool.hpp"

namespace kelvorin::combat {

namespace core = platform::core;
namespace Mathf = platform::core::Mathf;
using core::Vec3;
using platform::random::Random;

int32_t RocketBullet::_live = 0;

void RocketBullet::SetInfo(Vec3 position, float yExplo, float damage) {
  _yExplo = yExplo;
  GetNode()->SetPosition(position);
  _damage = damage;
}

void RocketBullet::OnEnable() {
  ++_live;
}

void RocketBullet::OnDisable() {
  if (_live > 0) --_live;
}

void RocketBullet::OnUpdate() {
  const float dt = platform::time::Time::deltaTime();
  core::Node* node = GetNode();
  Vec3 position = node->Position() + _velocity * dt;
  node->SetPosition(position);
  // A box 0.58 tall at scale 1 with _yExplo at 5 is recycled above y 5.58; without a box the
  // margin is 0.
  const float height = BoxShape ? BoxShape->Size().y * Mathf::Abs(node->LossyScale().y) : 0.f;
  if (position.y > _yExplo + height) {
    Despawn();
    return;
  }
  _time += dt;
  if (_time >= 0.05f) {
    _time = 0.f;
    SpawnDust();
  }
}

void RocketBullet::SpawnDust() {
  core::Node* node = GetNode();
  const float life = Random::Range(0.4f, 0.5f);
  const core::Template& dust = Random::Range(0, 2) == 0 ? Dust1 : Dust2;
  // The puff becomes a sibling of the rocket, not its child, so it stays behind while the rocket
  // climbs.
  core::Node* puff = presentation::VemoPool::Spawn(dust, node->Parent());
  if (!puff) return;
  const float dx = Random::Range(-0.1f, 0.1f);
  puff->SetPosition(node->Position() + Vec3(dx, -0.15f, 0.f));
  // The scale must be set before Play, which takes it as the starting size; a reused puff ended
  // its last run shrunk to 0.
  const float scale = Random::Range(0.4f, 0.5f);
  puff->SetLocalScale({scale, scale, scale});
  puff->SetLocalEulerAngles({0.f, 0.f, 0.f});
  if (SmokePuff* smoke = puff->GetComponent<SmokePuff>())
    smoke->Play(life, Color1, Color2);
  else
    presentation::VemoPool::Despawn(puff);
}

void RocketBullet::Despawn() {
  presentation::VemoPool::Despawn(GetNode());
}

void RocketBullet::Burst() {
  // A missing link in this chain costs only the blast; the rocket is despawned either way.
  if (gameplay::FrameGame* field = GetNode()->GetComponentInParent<gameplay::FrameGame>())
    if (gameplay::PlayController* play = field->PlayController.Get())
      if (presentation::EffectController* effects = play->EffectController.Get())
        effects->StartRocketEff(GetNode()->Position());
  Despawn();
}

void RocketBullet::OnTriggerEnter(core::Component& other) {
  // Keeps a rocket that has already gone back to the pool from dealing its damage to a second
  // target.
  if (!GetNode()->ActiveInHierarchy()) return;
  const core::Node& node = *other.GetNode();
  if (gameplay::Ball* ball = gameplay::Ball::OnFieldFrom(node)) {
    Burst();
    ball->Bleed(_damage);
  } else if (combat::Boss* boss = BossHit::BossFrom(node)) {
    Burst();
    boss->Bleed(_damage);
  }
}

}  // namespace kelvorin::combat

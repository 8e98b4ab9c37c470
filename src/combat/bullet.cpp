/*
 * Moves a fired bullet in two separate ways: the fixed step carries it along its facing and
 * recycles it above the field, while the frame update slides its x from the muzzle to its slot.
 * SetInfo must run after the bullet has been placed in its slot, because it reads that position as
 * the slide's end. Hits and leaving the field both end in Despawn.
 */
#include "combat/bullet.hpp"

#include "combat/boss.hpp"
#include "combat/boss_hit.hpp"
#include "combat/canon.hpp"
#include "gameplay/ball.hpp"
#include "platform/math/mathf.hpp"
#include "platform/time/game_time.hpp"
#include "platform/tween/ease.hpp"
#include "presentation/vemo_pool.hpp"

namespace kelvorin::combat {

namespace core = platform::core;
namespace Mathf = platform::core::Mathf;
using core::Vec3;

float Bullet::Width() const {
  float width = BoxShape ? BoxShape->Size().x : 0.f;
  // Reads the local scale, so the scale must be set first: a collider 0.4 wide at scale 0.5 gives
  // 0.4 * 0.5 * 1.25 = 0.25.
  return width * GetNode()->LocalScale().x * 5.f * 0.25f;
}

void Bullet::SetInfo(combat::Canon* canon, float yLimit) {
  _velocity = Vec3(canon->BulletVelocity);
  _yLimit = yLimit;
  _damage = canon->FirePower;
  core::Node* node = GetNode();
  Vec3 position = node->Position();
  float slotX = position.x;
  core::Node* muzzle = canon->BulletEmiter.Get();
  position.x = muzzle ? muzzle->Position().x : canon->GetNode()->Position().x;
  node->SetPosition(position);
  _tween = {position.x, slotX, 0.f, true};
}

void Bullet::OnUpdate() {
  if (!_tween.Active) return;
  constexpr float kSpread = 0.1f;
  _tween.Elapsed += platform::time::Time::deltaTime();
  // Halfway, at 0.05 s, out-quad gives 0.75, so a slide from 0 to 2 stands at 1.5.
  float e = platform::tween::Evaluate(platform::tween::Ease::OutQuad, _tween.Elapsed, kSpread);
  if (_tween.Elapsed >= kSpread) {
    e = 1.f;
    _tween.Active = false;
  }
  core::Node* node = GetNode();
  Vec3 position = node->Position();
  position.x = _tween.From + (_tween.To - _tween.From) * e;
  node->SetPosition(position);
}

void Bullet::BulletBehavior(float deltaTime) {
  core::Node* node = GetNode();
  float angle = node->Angle() * Mathf::Deg2Rad;
  float step = _velocity.y * deltaTime;
  Vec3 position = node->Position();
  position.x += -Mathf::Sin(angle) * step;
  position.y += Mathf::Cos(angle) * step;
  node->SetPosition(position);
  // The extra collider height lets the bullet clear the limit before it is recycled; without a
  // shape the limit alone counts.
  float height = BoxShape ? BoxShape->Size().y * Mathf::Abs(node->LossyScale().y) : 0.f;
  if (position.y > _yLimit + height) Despawn();
}

void Bullet::Despawn() {
  presentation::VemoPool::Despawn(GetNode());
  _tween.Active = false;
}

void Bullet::OnFixedUpdate() {
  BulletBehavior(platform::time::Time::fixedDeltaTime);
}

void Bullet::OnTriggerEnter(core::Component& other) {
  if (!GetNode()->ActiveInHierarchy()) return;
  const core::Node& node = *other.GetNode();
  if (gameplay::Ball* ball = gameplay::Ball::OnFieldFrom(node)) {
    Despawn();
    ball->Bleed(_damage);
  } else if (combat::Boss* boss = BossHit::BossFrom(node)) {
    Despawn();
    boss->Bleed(_damage);
  }
}

}  // namespace kelvorin::combat

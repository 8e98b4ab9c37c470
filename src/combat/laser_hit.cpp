/*
 * Deals the damage of a laser's end point: once when a ball enters, then in ticks from the stay
 * callback. OnUpdate advances one shared timer and each tick resets it, so more colliders inside
 * do not raise the rate.
 */
#include "combat/laser_hit.hpp"

#include "combat/boss.hpp"
#include "combat/boss_hit.hpp"
#include "combat/canon.hpp"
#include "combat/combat_fx.hpp"
#include "gameplay/ball.hpp"
#include "platform/time/game_time.hpp"

namespace kelvorin::combat {

namespace core = platform::core;
namespace tween = platform::tween;

void LaserHit::OnCreate() {
  if (platform::render::SpriteRenderer* picture = Picture.Get())
    _flicker = fx::FadeSprite(picture, 0.f, 0.1f).SetLoops(-1, tween::LoopType::Yoyo);
}

void LaserHit::OnDestroy() {
  _flicker.Kill();
}

void LaserHit::OnUpdate() {
  // Time also builds up while nothing is inside, so the first stay contact may tick at once.
  _timeStay += platform::time::Time::deltaTime();
}

void LaserHit::OnTriggerEnter(core::Component& other) {
  if (!GetNode()->ActiveInHierarchy()) return;
  gameplay::Ball* ball = gameplay::Ball::OnFieldFrom(*other.GetNode());
  combat::Canon* canon = Canon.Get();
  if (!ball || !canon) return;
  // The entry hit leaves the timer alone, so a stay tick can follow directly.
  ball->Bleed(canon->FirePower * 2.f);
}

void LaserHit::OnTriggerStay(core::Component& other) {
  if (!GetNode()->ActiveInHierarchy()) return;
  combat::Canon* canon = Canon.Get();
  if (!canon) return;
  core::Node* node = other.GetNode();
  if (node->Tag == "ball") {
    if (_timeStay < StayTick) return;
    _timeStay = 0.f;
    if (gameplay::Ball* ball = gameplay::Ball::OnFieldFrom(*node)) ball->Bleed(canon->FirePower * 2.f);
  } else if (node->Tag == "bosshit") {
    if (_timeStay < StayTick) return;
    _timeStay = 0.f;
    if (combat::Boss* boss = BossHit::BossFrom(*node)) boss->Bleed(canon->FirePower * 2.f);
  }
}

}  // namespace kelvorin::combat

#include "combat/bullet.hpp"

namespace kelvorin::combat {

float Bullet::Width() const { return 0.f; }
void Bullet::SetInfo(combat::Canon*, float) {}
void Bullet::BulletBehavior(float) {}
void Bullet::Despawn() {}
void Bullet::OnFixedUpdate() {}
void Bullet::OnTriggerEnter(platform::core::Component&) {}

}  // namespace kelvorin::combat

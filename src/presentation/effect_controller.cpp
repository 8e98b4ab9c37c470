#include "presentation/effect_controller.hpp"

namespace kelvorin::presentation {

using platform::core::Color;
using platform::core::Node;
using platform::core::Template;
using platform::core::Vec2;
using platform::core::Vec3;

int EffectController::DropCount(float fireSpeed) {
  if (fireSpeed >= 50.f) return 1;
  if (fireSpeed >= 20.f) return 2;
  if (fireSpeed >= 10.f) return 3;
  return 4;
}

void EffectController::StartExploEffect(gameplay::Ball*) {}
void EffectController::StartDustEffect(gameplay::Ball*) {}
void EffectController::StartBleed(gameplay::Ball*) {}
void EffectController::StartBleed(combat::BossHit*) {}
void EffectController::StartTextBlood(int32_t, combat::Boss*) {}
void EffectController::StartBombEff(Vec3, const Template&) {}
void EffectController::StartRocketEff(Vec3) {}
void EffectController::StartPowerUpEff(Vec3) {}
void EffectController::SpawnDrops(Vec3, Vec2, Color) {}
Node* EffectController::Make(const Template&) { return nullptr; }

}  // namespace kelvorin::presentation

#include "combat/boss.hpp"

namespace kelvorin::combat {

void Boss::OnCreate() {}
void Boss::OnUpdate() {}
void Boss::Fire() {}
void Boss::OnDestroy() {}
void Boss::SetOrigilHearth(float) {}
void Boss::SetHearth(float) {}
void Boss::Bleed(float) {}
void Boss::SpawnBall() {}
platform::routine::Routine Boss::_Fire() { co_return; }
platform::routine::Routine Boss::_Die() { co_return; }
gameplay::PlayController* Boss::Controller() { return _playController.Get(); }
gameplay::FrameGame* Boss::Field() { return nullptr; }
void Boss::DropCoins(int32_t, int32_t) {}
void Boss::PlaySound(const char*) {}

}  // namespace kelvorin::combat

#include "combat/boss1.hpp"

namespace kelvorin::combat {

void Boss1::OnCreate() {}
void Boss1::OnUpdate() {}
void Boss1::Fire() {}
void Boss1::StartMove() {}
void Boss1::HitEffect() {}
platform::routine::Routine Boss1::SpawnBomb() { co_return; }

}  // namespace kelvorin::combat

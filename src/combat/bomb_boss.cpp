#include "combat/bomb_boss.hpp"

namespace kelvorin::combat {

void BombBoss::OnCollisionEnter(const platform::core::Collision&) {}
void BombBoss::Despawwn() {}

}  // namespace kelvorin::combat

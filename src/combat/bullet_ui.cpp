#include "combat/bullet_ui.hpp"

#include "platform/time/game_time.hpp"
#include "presentation/vemo_pool.hpp"

namespace kelvorin::combat {

void BulletUI::OnFixedUpdate() {
  platform::core::Node* node = GetNode();
  node->SetLocalPosition(node->LocalPosition() + _bulletVelocity * platform::time::Time::fixedDeltaTime);
  if (node->LocalPosition().y > 300.f) presentation::VemoPool::Despawn(node);
}

}  // namespace kelvorin::combat

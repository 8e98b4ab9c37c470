/*
 * Animates the preview's rocket in its parent's local space: OnUpdate lifts it, despawns it past
 * the top and otherwise calls SpawnDust at intervals. The puffs then run on their own through
 * SmokePuff.
 */
#include "combat/rocket_ui.hpp"

#include "combat/smoke_puff.hpp"
#include "platform/core/node.hpp"
#include "platform/random/random.hpp"
#include "platform/time/game_time.hpp"
#include "presentation/vemo_pool.hpp"

namespace kelvorin::combat {

namespace core = platform::core;
using core::Vec3;
using platform::random::Random;

void RocketUI::OnUpdate() {
  const float dt = platform::time::Time::deltaTime();
  core::Node* node = GetNode();
  node->SetLocalPosition(node->LocalPosition() + _velocity * dt);
  if (node->LocalPosition().y > 300.f) {
    presentation::VemoPool::Despawn(node);
    // Once despawned, the rocket must not go on to drop another puff.
    return;
  }
  _time += dt;
  if (_time >= 0.05f) {
    _time = 0.f;
    SpawnDust();
  }
}

void RocketUI::SpawnDust() {
  core::Node* node = GetNode();
  const float life = Random::Range(0.4f, 0.5f);
  const core::Template& dust = Random::Range(0, 2) == 0 ? Dust1 : Dust2;
  core::Node* puff = presentation::VemoPool::Spawn(dust, node->Parent());
  if (!puff) return;
  // The world position puts the puff on the rocket first; the offset is then added locally,
  // because 5 and 20 are panel units and not world units.
  puff->SetPosition(node->Position());
  const float dx = Random::Range(-5.f, 5.f);
  puff->SetLocalPosition(puff->LocalPosition() + Vec3(dx, -20.f, 0.f));
  const float scale = Random::Range(0.8f, 1.f);
  puff->SetLocalScale({scale, scale, scale});
  puff->SetLocalEulerAngles({0.f, 0.f, 0.f});
  if (SmokePuff* smoke = puff->GetComponent<SmokePuff>())
    smoke->Play(life, Color1, Color2);
  else
    presentation::VemoPool::Despawn(puff);
}

}  // namespace kelvorin::combat

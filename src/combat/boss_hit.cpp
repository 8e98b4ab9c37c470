/*
 * Turns the node a shot touched into its boss; a missing zone or boss gives nullptr.
 */
#include "combat/boss_hit.hpp"

#include "combat/boss.hpp"

namespace kelvorin::combat {

combat::Boss* BossHit::BossFrom(const platform::core::Node& node) {
  if (node.Tag != "bosshit") return nullptr;
  const BossHit* hit = node.GetComponent<BossHit>();
  return hit ? hit->Boss.Get() : nullptr;
}

}  // namespace kelvorin::combat

/*
 * Marks its node persistent at the component's creation step.
 */
#include "base/holding.hpp"

#include "platform/core/scene.hpp"

namespace kelvorin::base {

void Holding::OnCreate() {
  platform::core::Scene::Instance().MarkPersistent(GetNode());
}

}  // namespace kelvorin::base

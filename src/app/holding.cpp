/*
 * Marks its node persistent in the scene as soon as the component is created.
 */
#include "app/holding.hpp"

#include "platform/core/scene.hpp"

namespace kelvorin::app {

void Holding::OnCreate() {
  platform::core::Scene::Instance().MarkPersistent(GetNode());
}

}  // namespace kelvorin::app

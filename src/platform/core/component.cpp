/*
 * Ties a component's state to the scene and the sequence scheduler. The component's Id is the
 * owner key under which its sequences start and stop, which lets the destructor end them before
 * the component leaves the scene's registry.
 */
#include "platform/core/component.hpp"

#include "platform/core/scene.hpp"
#include "platform/log/log.hpp"

namespace kelvorin::platform::core {

std::string_view Collision::OtherTag() const {
  return Other ? std::string_view(Other->Tag) : std::string_view{};
}

Component::~Component() {
  routine::Scheduler::Instance().StopOwnedBy(Id());
  Scene::Instance().Unregister(this);
}

bool Component::IsActiveAndEnabled() const {
  return _enabled && _node && _node->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  Scene& scene = Scene::Instance();
  // Comes before the early return, so the scene is told of the change even on an inactive node,
  // where no enable or disable step runs.
  scene.RefreshDue(this);
  if (!_node || !_node->ActiveInHierarchy() || !_created) return;
  if (enabled)
    scene.RunEnable(this);
  else
    scene.RunDisable(this);
}

routine::RoutineHandle Component::StartRoutine(routine::Routine routine) {
  if (!_node || !_node->ActiveInHierarchy()) {
    log::Once(log::Level::Warning, "routine-inactive",
              "A timed sequence cannot start on an inactive node; it was dropped");
    return {};
  }
  return routine::Scheduler::Instance().Start(Id(), std::move(routine));
}

void Component::StopRoutine(routine::RoutineHandle handle) {
  routine::Scheduler::Instance().Stop(handle);
}

void Component::StopAllRoutines() {
  routine::Scheduler::Instance().StopOwnedBy(Id());
}

}  // namespace kelvorin::platform::core

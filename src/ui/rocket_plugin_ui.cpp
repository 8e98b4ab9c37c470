/*
 * Adds up frame time and, at each interval, takes one pooled rocket for each emitter that still
 * exists and places it at that emitter.
 */
#include "ui/rocket_plugin_ui.hpp"

#include "platform/time/game_time.hpp"
#include "presentation/vemo_pool.hpp"
#include "ui/canon_item.hpp"

namespace kelvorin::ui {

namespace core = platform::core;

void RocketPluginUI::OnEnable() {
  _time = 0.84f;
}

void RocketPluginUI::OnUpdate() {
  _time += platform::time::Time::deltaTime();
  if (_timeSpawn <= _time) {
    // Restarting from zero drops any overshoot, so one long frame launches a single pair, not
    // several.
    _time = 0.f;
    for (const core::Handle<core::Node>* emitter : {&RocketLEmitter, &RocketREmitter})
      if (core::Node* node = emitter->Get()) SpawnRocket(node->Position());
  }
}

void RocketPluginUI::SpawnRocket(core::Vec3 position) {
  ui::CanonItem* item = CanonItem.Get();
  core::Node* parent = item ? item->GetNode()->Parent() : nullptr;
  // Two more steps from the item's parent reach the third level; a shorter chain ends in null and
  // nothing is launched.
  for (int i = 0; i < 2 && parent; ++i) parent = parent->Parent();
  if (!parent) return;
  if (core::Node* copy = presentation::VemoPool::Spawn(RocketBulletUI, parent)) copy->SetPosition(position);
}

}  // namespace kelvorin::ui

/*
 * Launches pairs of pooled rockets while the launcher runs. OnCreate warms the pools, OnUpdate
 * counts game time and calls SpawnRocket for both emitters, and SpawnRocket scales, places and
 * arms a copy under the play field. The field is reached through the cannon and its play
 * controller, so those handles must be set before launching; without them the preloading is
 * skipped and SpawnRocket logs an error once.
 */
#include "combat/rocket_plugin.hpp"

#include "combat/canon.hpp"
#include "combat/rocket_bullet.hpp"
#include "gameplay/frame_game.hpp"
#include "gameplay/play_controller.hpp"
#include "platform/log/log.hpp"
#include "platform/time/game_time.hpp"
#include "presentation/effect_controller.hpp"
#include "presentation/vemo_pool.hpp"

namespace kelvorin::combat {

namespace core = platform::core;
namespace log = platform::log;

void RocketPlugin::SetVisible(bool visible) {
  // With _timeSpawn at 1.67, starting from 0.84 leaves 0.83 s to the first pair; hiding leaves the
  // clock as it is.
  if (visible) _time = 0.84f;
  CanonPlugin::SetVisible(visible);
}

void RocketPlugin::OnCreate() {
  combat::Canon* canon = Canon.Get();
  gameplay::PlayController* play = canon ? canon->PlayController.Get() : nullptr;
  gameplay::FrameGame* field = play ? play->FrameGame.Get() : nullptr;
  if (!field || !RocketBullet) return;
  // Up to four rockets fly at once (a pair lives about 1.76 s, a pair leaves every 1.67 s), each with some
  // ten puffs of either kind.
  presentation::VemoPool::Preload(RocketBullet, field->GetNode(), PreloadRockets);
  // The puff templates are known only to the rocket component, so one copy is borrowed from the
  // pool to read them and handed back below.
  core::Node* sample = presentation::VemoPool::Spawn(RocketBullet, field->GetNode());
  const combat::RocketBullet* rocket = sample ? sample->GetComponent<combat::RocketBullet>() : nullptr;
  if (rocket) {
    presentation::VemoPool::Preload(rocket->Dust1, field->GetNode(), PreloadPuffs);
    presentation::VemoPool::Preload(rocket->Dust2, field->GetNode(), PreloadPuffs);
  }
  if (sample) presentation::VemoPool::Despawn(sample);
  // And as many blasts, one for each rocket that may burst at once.
  if (presentation::EffectController* effects = play->EffectController.Get())
    presentation::VemoPool::Preload(effects->RocketEffect, effects->GetNode(), PreloadRockets);
}

void RocketPlugin::OnUpdate() {
  _time += platform::time::Time::deltaTime();
  if (_timeSpawn <= _time) {
    // The overshoot is dropped, so the interval rounds up to whole frames: at 0.02 s a frame a
    // pair leaves every 84 frames, or 1.68 s. One long frame still launches a single pair.
    _time = 0.f;
    for (const core::Handle<core::Node>* emitter : {&RocketLEmitter, &RocketREmitter})
      if (core::Node* node = emitter->Get()) SpawnRocket(node->Position());
  }
}

void RocketPlugin::SpawnRocket(core::Vec3 position) {
  combat::Canon* canon = Canon.Get();
  gameplay::PlayController* play = canon ? canon->PlayController.Get() : nullptr;
  gameplay::FrameGame* field = play ? play->FrameGame.Get() : nullptr;
  if (!field) {
    log::Once(log::Level::Error, "rocket.nofield", "RocketPlugin: no cannon or play field to launch into");
    return;
  }
  core::Node* copy = presentation::VemoPool::Spawn(RocketBullet, field->GetNode());
  if (!copy) return;
  combat::RocketBullet* rocket = copy->GetComponent<combat::RocketBullet>();
  if (!rocket) {
    log::Once(log::Level::Error, "rocket.template", "RocketPlugin: the rocket template has no RocketBullet");
    presentation::VemoPool::Despawn(copy);
    return;
  }
  // The rocket hangs under the field, not the cannon, so it doesn't inherit the cannon's size and
  // has to copy it; x stands for all three axes.
  const float scale = canon->GetNode()->LocalScale().x;
  copy->SetLocalScale({scale, scale, scale});
  copy->SetPosition(position);
  rocket->SetInfo(position, field->VertExtent, canon->FirePower * canon->MaxSpeed);
}

}  // namespace kelvorin::combat

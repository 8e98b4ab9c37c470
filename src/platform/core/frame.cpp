/*
 * Runs one frame as a fixed series of clock, scene, scheduler and hook calls, skipping hooks that
 * are not set.
 */
#include "platform/core/frame.hpp"

#include "platform/core/scene.hpp"
#include "platform/core/stages.hpp"
#include "platform/routine/routine.hpp"
#include "platform/time/game_time.hpp"

namespace kelvorin::platform::core {

using time::Time;

FrameHooks& FrameRunner::Hooks() {
  static FrameHooks hooks;
  return hooks;
}

void FrameRunner::RunFrame(float realDelta) {
  FrameHooks& hooks = Hooks();
  Scene& scene = Scene::Instance();
  routine::Scheduler& scheduler = routine::Scheduler::Instance();

  Time::BeginFrame(realDelta);
  Stages::ProcessPending();
  if (hooks.beginFrame) hooks.beginFrame();
  scene.RunPendingStarts();
  // Runs zero or more times to catch up: from fixed time 1.00 to time 1.05 it steps to 1.02 and
  // 1.04, then stops.
  while (Time::BeginFixedStep()) {
    scene.FixedUpdate();
    if (hooks.physicsStep) hooks.physicsStep();
    scheduler.ResumeFixedStep();
    Time::EndFixedStep();
  }
  scene.RunPendingStarts();
  if (hooks.input) hooks.input();
  scene.Update();
  if (hooks.tweens) hooks.tweens();
  scheduler.ResumeFrame();
  scene.RunPendingStarts();
  scene.LateUpdate();
  // Before rendering, so that objects destroyed in this frame are not drawn.
  scene.FlushDestroys();
  if (hooks.render) hooks.render();
  scheduler.ResumeEndOfFrame();
  if (hooks.endFrame) hooks.endFrame();
}

}  // namespace kelvorin::platform::core

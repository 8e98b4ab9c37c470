#pragma once

#include <functional>

namespace kelvorin::platform::core {

/// The frame order every frame follows. Layers above the core plug their work in through the hooks.
///
///   0  stage loads that are due; hooks.beginFrame
///   1  pending start steps
///   2  fixed-step loop, while fixedTime + 0.02 <= time:
///        fixed update; hooks.physicsStep (push moved transforms, step, write poses, reports);
///        resume fixed-step waits
///   3  hooks.input, pending starts of objects made in 2, update
///   3b hooks.tweens (after every update, before the sequences)
///   4  resume one-frame, second and condition waits
///   5  start steps of objects made in 3–4, late update, deferred destroys
///   6  hooks.render, end-of-frame waits, hooks.endFrame (application events)
struct FrameHooks {
  std::function<void()> beginFrame;
  std::function<void()> physicsStep;
  std::function<void()> input;
  std::function<void()> tweens;
  std::function<void()> render;
  std::function<void()> endFrame;
};

class FrameRunner {
 public:
  static FrameHooks& Hooks();
  /// Runs one frame that lasted `realDelta` real seconds.
  static void RunFrame(float realDelta);
};

}  // namespace kelvorin::platform::core

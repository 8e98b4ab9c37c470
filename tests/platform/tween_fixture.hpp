#pragma once

#include <gtest/gtest.h>

#include "platform/core/scene.hpp"
#include "platform/time/game_time.hpp"
#include "platform/tween/tween.hpp"

namespace kelvorin::platform::tween::testing {

/// An empty scene and no tweens around each test; tweens advance only when a test ticks them.
class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::Scene::Instance().Clear();
    time::Time::Reset();
    Tweens::Clear();
  }
  void TearDown() override {
    Tweens::Clear();
    core::Scene::Instance().Clear();
    time::Time::SetTimeScale(1.f);
  }

  /// One tween tick of `dt` seconds, scaled and unscaled alike.
  static void Tick(float dt) { Tweens::Update(dt, dt); }
};

}  // namespace kelvorin::platform::tween::testing

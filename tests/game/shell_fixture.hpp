#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/frame.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/stages.hpp"
#include "platform/log/log.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/time/game_time.hpp"
#include "platform/time/local_clock.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/screen.hpp"
#include "record/preference.hpp"

namespace kelvorin::testing {

/// A scene driven by hand at 1/60 s a frame, with tweens, a record store in a temporary folder, a fixed
/// local clock and the log lines collected.
class ShellTest : public ::testing::Test {
 protected:
  /// 2026-12-23 10:00:00 in local ticks.
  static constexpr int64_t StartTicks = 639'336'168'000'000'000;

  void SetUp() override {
    platform::core::Scene::Instance().Clear();
    platform::core::Stages::Clear();
    platform::time::Time::Reset();
    platform::tween::Tweens::Clear();
    platform::tween::InstallFrameHook();
    platform::ui::Screen::Reset();
    platform::time::LocalClock::Start(StartTicks);
    platform::log::ResetOnce();
    _dir = std::filesystem::temp_directory_path() /
           ("kelvorin-shell-" + std::to_string(::getpid()) + "-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(_dir);
    Store.Open(_dir);
    record::Preference::ResetForTests(&Store);
    _sink = platform::log::SetSink(
        [this](platform::log::Level, std::string_view text) { Log.emplace_back(text); });
  }
  void TearDown() override {
    platform::core::Scene::Instance().Clear();
    platform::core::Stages::Clear();
    platform::tween::Tweens::Clear();
    platform::log::SetSink(std::move(_sink));
    record::Preference::ResetForTests(nullptr);
    platform::time::LocalClock::Reset();
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }

  static void Frame() { platform::core::FrameRunner::RunFrame(1.f / 60.f); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  /// Runs frames until `done` holds (at most `limit`); returns whether it did.
  static bool RunUntil(const std::function<bool()>& done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  /// Runs frames for `seconds` of game time from now.
  static void RunFor(float seconds) {
    float end = platform::time::Time::time() + seconds;
    while (platform::time::Time::time() < end - 1e-4f) Frame();
  }
  bool Logged(std::string_view line) const {
    for (const std::string& l : Log)
      if (l == line) return true;
    return false;
  }

  platform::prefs::Prefs Store;
  std::vector<std::string> Log;

 private:
  std::filesystem::path _dir;
  platform::log::Sink _sink;
};

}  // namespace kelvorin::testing

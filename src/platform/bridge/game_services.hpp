#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kelvorin::platform::bridge {

/// The platform's online game services (sign-in, leaderboards, achievements) as one provider: the phone's
/// services in a phone build, a stand-in on the desktop. Providers answer through the `done` callbacks,
/// from any thread.
class GameServicesProvider {
 public:
  virtual ~GameServicesProvider() = default;
  virtual void Authenticate(std::function<void(bool)> done) = 0;
  virtual bool IsAuthenticated() const = 0;
  virtual void ShowLeaderboardUI() = 0;
  virtual void ShowAchievementsUI() = 0;
  virtual void ReportScore(int64_t score, std::string board, std::function<void(bool)> done) = 0;
  /// `percent` 0–100.
  virtual void ReportProgress(std::string achievement, double percent, std::function<void(bool)> done) = 0;
};

/// What the game calls. Every `done` runs on the main thread, at the start of a later frame (through the
/// bridge's queue), never inside the call. Without a provider every request fails (logged once).
class GameServices {
 public:
  static void SetProvider(std::shared_ptr<GameServicesProvider> provider);
  static GameServicesProvider* Provider();

  /// Signs the local player in; `done(true)` on success.
  static void Authenticate(std::function<void(bool)> done);
  static bool IsAuthenticated();
  /// Shows the platform's leaderboard (or achievements) screen over the game.
  static void ShowLeaderboardUI();
  static void ShowAchievementsUI();
  static void ReportScore(int64_t score, std::string_view board, std::function<void(bool)> done);
  static void ReportProgress(std::string_view achievement, double percent, std::function<void(bool)> done);
};

}  // namespace kelvorin::platform::bridge

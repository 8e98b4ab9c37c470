#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace kelvorin::services {

/// Signs the player in to the online game services and shows the leaderboard screen. Survives stage
/// switches. The platform's answers arrive on the main thread at the start of a later frame.
class GooglePlayServiceManager : public platform::core::Component {
 public:
  /// The last one created.
  static platform::core::Handle<GooglePlayServiceManager> Instance;

  bool isAuth = false;

  /// Shows the leaderboard screen, signing in first when the start's sign-in did not succeed.
  void ShowLeaderBoard();
  void ShowAchievement();
  /// Reports `score` to leaderboard `id`; `callback` runs on success only.
  void ReportScore(const std::string& id, int32_t score, std::function<void()> callback);
  /// Reports achievement `id` as complete; `callback` runs on success only.
  void UnlockAchievement(const std::string& id, std::function<void()> callback);

  /// Sign in as soon as the node starts.
  bool AuthOnStart() const { return _authOnStart; }
  void SetAuthOnStart(bool authOnStart) { _authOnStart = authOnStart; }

  void OnCreate() override;
  void OnStart() override;

 private:
  bool _authOnStart = true;
};

}  // namespace kelvorin::services

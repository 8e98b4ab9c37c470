/*
 * Wraps the platform's game services in a component that remembers whether the start-up sign-in
 * succeeded. OnStart stores the answer in isAuth, and the two screen methods read it to choose
 * between opening their screen at once and signing in first. Score and achievement reports go to
 * the platform without consulting isAuth.
 */
#include "services/google_play_service_manager.hpp"

#include "platform/bridge/game_services.hpp"
#include "platform/core/scene.hpp"
#include "platform/log/log.hpp"

namespace kelvorin::services {

namespace log = platform::log;
using platform::bridge::GameServices;
using platform::core::Handle;

Handle<GooglePlayServiceManager> GooglePlayServiceManager::Instance;

void GooglePlayServiceManager::OnCreate() {
  Instance = this;
  platform::core::Scene::Instance().MarkPersistent(GetNode());
}

void GooglePlayServiceManager::OnStart() {
  log::Info("GooglePlayServiceManager start");
  if (!_authOnStart) return;
  // The answer arrives in a later frame, when this component may be gone, so the lambda holds a
  // Handle and tests it before writing isAuth.
  Handle<GooglePlayServiceManager> self(this);
  GameServices::Authenticate([self](bool success) {
    log::Info(std::string("GooglePlayServiceManager authen success:") + (success ? "True" : "False"));
    if (self) self->isAuth = success;
  });
}

void GooglePlayServiceManager::ShowLeaderBoard() {
  if (isAuth) {
    GameServices::ShowLeaderboardUI();
    return;
  }
  // The lambda captures nothing of this component, so the screen can open even if the component
  // has been destroyed by the time the answer comes.
  GameServices::Authenticate([](bool success) {
    if (success) GameServices::ShowLeaderboardUI();
  });
}

void GooglePlayServiceManager::ShowAchievement() {
  if (isAuth) {
    GameServices::ShowAchievementsUI();
    return;
  }
  GameServices::Authenticate([](bool success) {
    if (success)
      GameServices::ShowAchievementsUI();
    else
      log::Error("Sign in fail");
  });
}

void GooglePlayServiceManager::ReportScore(const std::string& id, int32_t score,
                                           std::function<void()> callback) {
  // The callback may be empty, so it is tested along with success.
  GameServices::ReportScore(score, id, [callback = std::move(callback)](bool success) {
    if (success && callback) callback();
  });
}

void GooglePlayServiceManager::UnlockAchievement(const std::string& id, std::function<void()> callback) {
  GameServices::ReportProgress(id, 100.0, [callback = std::move(callback)](bool success) {
    if (success && callback) callback();
  });
}

}  // namespace kelvorin::services

/*
 * Forwards game-service requests to one installed provider. A request with a callback first wraps
 * it in OnMainThread and then asks Require for the provider; with none installed, the wrapped
 * callback gets false through the same queue, so callers see one timing in both cases.
 */
#include "platform/bridge/game_services.hpp"

#include "platform/bridge/bridge.hpp"
#include "platform/log/log.hpp"

namespace kelvorin::platform::bridge {
namespace {

std::shared_ptr<GameServicesProvider>& P() {
  static std::shared_ptr<GameServicesProvider> provider;
  return provider;
}

/// Whatever thread the provider answers on, the game's callback runs on the main thread.
std::function<void(bool)> OnMainThread(std::function<void(bool)> done) {
  return [done = std::move(done)](bool ok) {
    // The task holds its own copy of `done`, so the provider may drop its callback before the
    // queue runs. An empty callback is accepted and skipped in the task.
    Bridge::PostTask([done, ok] {
      if (done) done(ok);
    });
  };
}

// Every caller shares one log key, so only the first request that fails this way is named.
GameServicesProvider* Require(std::string_view what) {
  GameServicesProvider* p = P().get();
  if (!p)
    log::Once(log::Level::Error, "gameservices.none",
              "game services: no provider installed; " + std::string(what) + " fails");
  return p;
}

}  // namespace

// Drops the reference to the previous provider; a pointer taken from Provider() does not keep that
// one alive.
void GameServices::SetProvider(std::shared_ptr<GameServicesProvider> provider) {
  P() = std::move(provider);
}
GameServicesProvider* GameServices::Provider() {
  return P().get();
}

void GameServices::Authenticate(std::function<void(bool)> done) {
  auto answer = OnMainThread(std::move(done));
  if (GameServicesProvider* p = Require("sign-in"))
    p->Authenticate(std::move(answer));
  else
    answer(false);
}

// Bypasses Require, so asking without a provider is simply false and logs nothing.
bool GameServices::IsAuthenticated() {
  GameServicesProvider* p = P().get();
  return p && p->IsAuthenticated();
}

void GameServices::ShowLeaderboardUI() {
  if (GameServicesProvider* p = Require("the leaderboard screen")) p->ShowLeaderboardUI();
}

void GameServices::ShowAchievementsUI() {
  if (GameServicesProvider* p = Require("the achievements screen")) p->ShowAchievementsUI();
}

void GameServices::ReportScore(int64_t score, std::string_view board, std::function<void(bool)> done) {
  auto answer = OnMainThread(std::move(done));
  if (GameServicesProvider* p = Require("reporting a score"))
    p->ReportScore(score, std::string(board), std::move(answer));
  else
    answer(false);
}

void GameServices::ReportProgress(std::string_view achievement, double percent,
                                  std::function<void(bool)> done) {
  auto answer = OnMainThread(std::move(done));
  if (GameServicesProvider* p = Require("reporting an achievement"))
    p->ReportProgress(std::string(achievement), percent, std::move(answer));
  else
    answer(false);
}

}  // namespace kelvorin::platform::bridge

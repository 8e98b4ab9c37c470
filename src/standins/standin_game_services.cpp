/*
 * Keeps sign-in state, the open screen and reported results in memory. Authenticate has to succeed
 * first, because the screens and reports check the flag it sets; a callback that is given runs
 * before the call returns.
 */
#include "standins/standin_game_services.hpp"

#include <algorithm>

namespace kelvorin::standins {

std::optional<int64_t> GameServicesStandIn::BestScore(std::string_view board) const {
  auto it = _scores.find(board);
  if (it == _scores.end()) return std::nullopt;
  return it->second;
}

void GameServicesStandIn::Authenticate(std::function<void(bool)> done) {
  ++_signIns;
  // Going offline takes effect only here: an earlier sign-in lasts until the next request.
  _authenticated = !_offline;
  if (done) done(_authenticated);
}

void GameServicesStandIn::ShowLeaderboardUI() {
  if (!_authenticated) return;  // the platform shows nothing to a player who is not signed in
  _rows = _source ? _source() : std::vector<LeaderboardRow>{};
  _screen = Screen::Leaderboards;
}

void GameServicesStandIn::ShowAchievementsUI() {
  if (!_authenticated) return;
  _screen = Screen::Achievements;
}

void GameServicesStandIn::ReportScore(int64_t score, std::string board, std::function<void(bool)> done) {
  bool ok = _authenticated && !board.empty();
  if (ok) {
    auto [it, added] = _scores.try_emplace(std::move(board), score);
    // A first score is stored as it is, even a negative one; after 50, a 30 leaves 50 and an 80
    // replaces it.
    if (!added) it->second = std::max(it->second, score);
  }
  if (done) done(ok);
}

void GameServicesStandIn::ReportProgress(std::string achievement, double percent,
                                         std::function<void(bool)> done) {
  bool ok = _authenticated && !achievement.empty();
  if (ok) _progress[std::move(achievement)] = percent;
  if (done) done(ok);
}

}  // namespace kelvorin::standins

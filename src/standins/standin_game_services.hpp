#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bridge/game_services.hpp"

namespace kelvorin::standins {

/// One line of the desktop leaderboard screen.
struct LeaderboardRow {
  std::string Title;
  std::string Value;
};

/// The desktop stand-in for the online game services: sign-in succeeds unless offline; the leaderboard
/// and achievements screens are overlays drawn over the game (by the window's overlay drawing) until closed;
/// reported scores are kept per board (the best one). Answers reach the game at the start of the next frame.
class GameServicesStandIn final : public platform::bridge::GameServicesProvider {
 public:
  enum class Screen : uint8_t { None, Leaderboards, Achievements };

  explicit GameServicesStandIn(bool offline) : _offline(offline) {}

  void SetOffline(bool offline) { _offline = offline; }
  /// What the leaderboard screen lists, read when it opens: the game fills it with the player's values.
  void SetLeaderboardSource(std::function<std::vector<LeaderboardRow>()> source) {
    _source = std::move(source);
  }

  Screen Showing() const { return _screen; }
  /// The rows read when the leaderboard screen opened.
  const std::vector<LeaderboardRow>& Rows() const { return _rows; }
  void CloseScreen() { _screen = Screen::None; }
  int SignInRequests() const { return _signIns; }
  std::optional<int64_t> BestScore(std::string_view board) const;

  void Authenticate(std::function<void(bool)> done) override;
  bool IsAuthenticated() const override { return _authenticated; }
  void ShowLeaderboardUI() override;
  void ShowAchievementsUI() override;
  void ReportScore(int64_t score, std::string board, std::function<void(bool)> done) override;
  void ReportProgress(std::string achievement, double percent, std::function<void(bool)> done) override;

 private:
  bool _offline;
  bool _authenticated = false;
  int _signIns = 0;
  Screen _screen = Screen::None;
  std::function<std::vector<LeaderboardRow>()> _source;
  std::vector<LeaderboardRow> _rows;
  std::map<std::string, int64_t, std::less<>> _scores;
  std::map<std::string, double, std::less<>> _progress;
};

}  // namespace kelvorin::standins

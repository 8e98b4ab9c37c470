#pragma once

#include <string>

namespace kelvorin::services {

/// The two leaderboards' ids, as configured. Idle: the game reports no score to a board yet.
class GPGSIds {
 public:
  /// Best score in survival mode.
  static const std::string& leaderboard_survival_high_score();
  /// Highest level reached.
  static const std::string& leaderboard_challenge_high_level();
};

}  // namespace kelvorin::services

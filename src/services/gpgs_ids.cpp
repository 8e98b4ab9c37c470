/*
 * Looks up the two leaderboard ids in the shared configuration on each call, so both are empty
 * until ConfigValues::Set has run.
 */
#include "services/gpgs_ids.hpp"

#include "services/config_values.hpp"

namespace kelvorin::services {

const std::string& GPGSIds::leaderboard_survival_high_score() {
  return ConfigValues::Get().LeaderboardSurvivalHighScore;
}

const std::string& GPGSIds::leaderboard_challenge_high_level() {
  return ConfigValues::Get().LeaderboardChallengeHighLevel;
}

}  // namespace kelvorin::services

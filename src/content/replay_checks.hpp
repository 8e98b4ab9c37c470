#pragma once

/// The parts of the play state a replay checks as it plays back.
namespace kelvorin::content {

/// Registers "play" (status, stage, wave), "balls" (balls, boss, bombs), "coins" (coins on the field, the
/// run's coins), "cannon" and "record" (the saved record as stored) with the replay checks.
void RegisterReplayChecks();

}  // namespace kelvorin::content

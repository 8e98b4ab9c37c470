#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/json.hpp"

namespace kelvorin::bot {

/// One level run of a balance report: what the autoplayer's report line said, and where on which path it
/// was played.
struct BalanceRun {
  int32_t Seed = 0;
  int32_t Level = 0;
  /// This run's number among the path's runs of the level, from 1.
  int32_t Try = 0;
  /// A boss fight.
  bool Boss = false;
  bool Cleared = false;
  int32_t Percent = 0;
  double Seconds = 0.0;
  /// Coins the end of the run paid (a cleared level's bonus, or a lost run's pick-ups).
  int32_t Coins = 0;
  /// The upgrades and their next prices when the run started.
  int32_t FireSpeed = 0;
  double FirePower = 0.0;
  int32_t SpeedPrice = 0;
  int32_t PowerPrice = 0;
  /// Hit points of every ball (and boss) the run put on the field.
  int64_t HitPoints = 0;

  /// A level run from the autoplayer's report line; nothing for a survival run or a line without the fields.
  static std::optional<BalanceRun> FromReport(const platform::app::Json& line, int32_t seed);
};

/// What one level came to over every path that played it.
struct BalanceLevel {
  int32_t Level = 0;
  bool Boss = false;
  int32_t Seeds = 0;
  int32_t Runs = 0;
  int32_t Clears = 0;
  /// Clears per run.
  double WinRate = 0.0;
  /// Tries each path took to clear it (a path that gave up counts its tries): median and range.
  double TriesMedian = 0.0;
  int32_t TriesMin = 0;
  int32_t TriesMax = 0;
  /// Paths that gave the level up unbeaten.
  int32_t NotCleared = 0;
  double CoinsPerRun = 0.0;
  /// Coins a path earned on the level, all its tries together (means over the paths).
  double CoinsOnLevel = 0.0;
  double SecondsPerRun = 0.0;
  /// At each path's first try of the level (means over the paths).
  double FireSpeed = 0.0;
  double FirePower = 0.0;
  /// Fire speed × fire power: the damage the upgrades deal in a second of steady fire.
  double DamagePerSecond = 0.0;
  double SpeedPrice = 0.0;
  double PowerPrice = 0.0;
  /// Hit points of the level's balls and boss: the mean of its cleared runs, or when none cleared the
  /// most any run met (less than the whole wave).
  double HitPoints = 0.0;
  bool HitPointsOfClears = false;
};

/// Gathers the runs of a balance report and writes its tables.
class BalanceReport {
 public:
  void Add(const BalanceRun& run) { _runs.push_back(run); }
  const std::vector<BalanceRun>& Runs() const { return _runs; }

  /// One entry per level from `first` to `last` that any path played, in order.
  std::vector<BalanceLevel> Summarize(int32_t first, int32_t last) const;

  /// runs.csv: every run, by seed, then in the order played.
  bool WriteRunsCsv(const std::filesystem::path& file) const;
  static bool WriteSummaryCsv(const std::vector<BalanceLevel>& levels, const std::filesystem::path& file);
  /// The summary as a Markdown table.
  static std::string SummaryMarkdown(const std::vector<BalanceLevel>& levels);

 private:
  std::vector<BalanceRun> _runs;
};

}  // namespace kelvorin::bot

#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace kelvorin::bot {

/// The balance report's pictures, drawn by gnuplot from summary.csv: win rate, tries to clear, coins
/// earned against the upgrade prices, and the balls' hit points against the upgrades' damage per second,
/// by level, each as SVG and PNG.
class BalancePlots {
 public:
  /// The pictures' names without extension.
  static constexpr const char* Names[] = {"win_rate", "tries", "coins", "hit_points"};

  /// Writes plots.gp beside summary.csv in `dir`. `maxTries` is where the tries of a path that gave up stop.
  static bool WriteScript(const std::filesystem::path& dir, int32_t maxTries, std::string& error);
  /// Runs gnuplot on plots.gp in `dir`. False, with `error` saying why, when it cannot run or fails.
  static bool Draw(const std::filesystem::path& dir, std::string& error);
};

}  // namespace kelvorin::bot

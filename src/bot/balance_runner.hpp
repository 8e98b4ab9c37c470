#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>

#include "bot/balance_options.hpp"
#include "bot/balance_report.hpp"

namespace kelvorin::bot {

/// Plays the paths of a balance report: for each seed, the autoplayer plays from a new record, level after
/// level, buying upgrades as it goes, in headless runs of this program (as many at once as the options
/// allow). A level a path has not cleared in MaxTries tries is given up: the path goes on from the next
/// level with the upgrades and coins it has. A path ends once it has cleared the last level asked for.
///
/// Each path is a chain of runs of the program, each deterministic: path s starts with seed s, and after a
/// level given up goes on with seed s + 1000 × (levels given up so far), from the save it left and at the
/// time it left it. So the same options give the same report.
class BalanceRunner {
 public:
  BalanceRunner(BalanceOptions options, std::filesystem::path program, std::ostream& progress);

  /// Plays every path into `report`. False, with `error` set, when a run of the game failed (its save
  /// folder and log are kept and named).
  bool Run(BalanceReport& report, std::string& error);
  /// Runs of the game started, and seconds it all took.
  int64_t ProgramRuns() const { return _programRuns; }
  double Seconds() const { return _seconds; }

 private:
  BalanceOptions _options;
  std::filesystem::path _program;
  std::ostream& _progress;
  int64_t _programRuns = 0;
  double _seconds = 0.0;
};

}  // namespace kelvorin::bot

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace kelvorin::bot {

/// What `kelvorin balance` was asked for.
struct BalanceOptions {
  /// The levels reported, 1-based, both included.
  int32_t FirstLevel = 1;
  int32_t LastLevel = 40;
  /// Seeds 1 to Seeds each play their own path from a new record.
  int32_t Seeds = 8;
  std::filesystem::path OutDir = "balance";
  /// Tries of one level after which a path gives it up and goes on from the next level.
  int32_t MaxTries = 200;
  /// Paths played at once; 0: one per processor.
  int32_t Jobs = 0;

  static constexpr int32_t MaxLevel = 1000;
  static constexpr int32_t MaxSeeds = 256;

  /// The words after "balance". Nothing, with `error` naming the flag, on a bad one.
  static std::optional<BalanceOptions> Parse(std::span<const std::string> args, std::string& error);
  static const char* Synopsis();
};

}  // namespace kelvorin::bot

#pragma once

#include <functional>
#include <string>
#include <string_view>

/// The levelled log. Lines go to standard error (or an installed sink) as "LEVEL: text"; text is UTF-8 and
/// passed through byte for byte. Nothing per frame should log: use Once for cases a frame can reach.
namespace kelvorin::platform::log {

enum class Level { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

/// Receives every line at or above the threshold.
using Sink = std::function<void(Level, std::string_view)>;

/// Lines below this level are dropped. Default: Info.
void SetThreshold(Level level);
Level Threshold();
/// Replaces the sink (nullptr restores standard error). Returns the previous one.
Sink SetSink(Sink sink);

void Write(Level level, std::string_view text);
inline void Debug(std::string_view text) {
  Write(Level::Debug, text);
}
inline void Info(std::string_view text) {
  Write(Level::Info, text);
}
inline void Warning(std::string_view text) {
  Write(Level::Warning, text);
}
inline void Error(std::string_view text) {
  Write(Level::Error, text);
}
/// Writes the line only the first time this key is seen in the process.
void Once(Level level, std::string_view key, std::string_view text);
/// Forgets the keys seen by Once (tests).
void ResetOnce();
std::string_view LevelName(Level level);

}  // namespace kelvorin::platform::log

#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The levelled log. Every line at or above the threshold is written as "LEVEL: text" (text is UTF-8 and
/// passed through byte for byte) to the log file when one is open, and to standard error as the terminal
/// mode says. An installed sink takes every line instead (tests). Nothing per frame should log: use Once for
/// cases a frame can reach. Any thread may write; lines never interleave.
namespace kelvorin::platform::log {

enum class Level { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

/// Receives every line at or above the threshold, alerts included.
using Sink = std::function<void(Level, std::string_view)>;

/// What standard error shows.
enum class Terminal : uint8_t {
  /// Every line at or above the threshold (the default, and --verbose).
  All,
  /// Only alerts: a normal run of the game keeps the terminal quiet.
  AlertsOnly,
};

/// Lines below this level are dropped everywhere. Default: Info. Off drops everything, alerts included.
void SetThreshold(Level level);
Level Threshold();
void SetTerminal(Terminal terminal);
Terminal TerminalMode();
/// Replaces the sink (nullptr restores the file and the terminal). Returns the previous one.
Sink SetSink(Sink sink);

/// Starts writing to `file` (appending). When the file would grow past `maxBytes`, it is renamed to
/// "<file>.1" (replacing an older one) and a new file is started, also at opening. False, with `error`
/// saying why, when the file cannot be opened; lines then go only where they went before.
bool OpenFile(const std::filesystem::path& file, uintmax_t maxBytes, std::string* error = nullptr);
/// Keeps the lines written from now on (they still count, and a sink still takes them) until ReleaseHeld
/// writes them where the log then goes: what is logged before the log file can be opened is not lost from
/// it, and shows on the terminal as the terminal mode chosen by then says.
void Hold();
void ReleaseHeld();
/// Flushes and closes the log file.
void CloseFile();
/// The open log file, or empty.
std::filesystem::path FilePath();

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
/// An error line that matters to the player (a save that could not be written, no fonts): logged at Error
/// level like any line, and also shown on a quiet terminal, as "kelvorin: text".
void Alert(std::string_view text);
/// Writes the line only the first time this key is seen in the process.
void Once(Level level, std::string_view key, std::string_view text);
/// Alert, only the first time this key is seen in the process.
void AlertOnce(std::string_view key, std::string_view text);
/// The most recent lines written (at most RecentLimit, oldest first) as "LEVEL: text", and how many were
/// written in all, whatever the sink, file or terminal: what a scenario reads.
inline constexpr size_t RecentLimit = 100;
std::vector<std::string> Recent();
uint64_t LineCount();
/// Forgets the keys seen by Once (tests).
void ResetOnce();
std::string_view LevelName(Level level);
/// "debug", "info", "warning", "error" or "off" (any case); nothing for another word.
std::optional<Level> ParseLevel(std::string_view name);

}  // namespace kelvorin::platform::log

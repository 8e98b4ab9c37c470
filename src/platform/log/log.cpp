#include "platform/log/log.hpp"

#include <cstdio>
#include <set>

namespace kelvorin::platform::log {
namespace {

Level g_threshold = Level::Info;
Sink g_sink;

std::set<std::string, std::less<>>& SeenKeys() {
  static std::set<std::string, std::less<>> keys;
  return keys;
}

}  // namespace

void SetThreshold(Level level) {
  g_threshold = level;
}
Level Threshold() {
  return g_threshold;
}

Sink SetSink(Sink sink) {
  Sink previous = std::move(g_sink);
  g_sink = std::move(sink);
  return previous;
}

std::string_view LevelName(Level level) {
  switch (level) {
    case Level::Debug:
      return "DEBUG";
    case Level::Info:
      return "INFO";
    case Level::Warning:
      return "WARNING";
    case Level::Error:
      return "ERROR";
    case Level::Off:
      break;
  }
  return "OFF";
}

void Write(Level level, std::string_view text) {
  if (level < g_threshold || level == Level::Off) return;
  if (g_sink) {
    g_sink(level, text);
    return;
  }
  std::string_view name = LevelName(level);
  std::fprintf(stderr, "%.*s: %.*s\n", (int)name.size(), name.data(), (int)text.size(), text.data());
}

void Once(Level level, std::string_view key, std::string_view text) {
  auto& keys = SeenKeys();
  if (keys.find(key) != keys.end()) return;
  keys.emplace(key);
  Write(level, text);
}

void ResetOnce() {
  SeenKeys().clear();
}

}  // namespace kelvorin::platform::log

#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/bridge/bridge_value.hpp"

namespace kelvorin::platform::bridge {

/// Where analytics events and the statistics library's calls go when a run asks for them (--events FILE):
/// one JSON object per line, appended to the file and flushed at once, so a run can be inspected while it
/// goes and after a crash. Closed, every write does nothing. Main thread only.
///
///   {"frame":42,"time":0.7,"source":"analytics","name":"start_game","param":"level","value":3}
///   {"frame":42,"time":0.7,"source":"statistics","name":"updateLevel","args":[2]}
///
/// "frame" is the frame count and "time" the scaled game time in seconds at the start of that frame.
class EventLog {
 public:
  /// Opens `path` for appending. False (and an alert line naming the file) when it cannot be opened.
  static bool Open(const std::string& path);
  /// Called once, with a message naming the file, when a line cannot be written (a full disk); later lines
  /// are dropped. Without a handler the message is an alert line.
  static void SetFailureHandler(std::function<void(const std::string& message)> handler);
  /// A line could not be written since the last Open.
  static bool Failed();
  static void Close();
  static bool IsOpen();
  /// Lines written since the last Open.
  static uint64_t LinesWritten();

  static void Event(std::string_view source, std::string_view name);
  static void Event(std::string_view source, std::string_view name, std::string_view param, float value);
  static void Event(std::string_view source, std::string_view name, std::string_view param,
                    std::string_view value);
  /// A call into an SDK with its arguments.
  static void Call(std::string_view source, std::string_view name, std::span<const Value> args);
};

}  // namespace kelvorin::platform::bridge

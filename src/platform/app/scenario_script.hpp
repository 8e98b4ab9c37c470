#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/json.hpp"
#include "platform/math/math.hpp"

namespace kelvorin::platform::app {

enum class ScenarioOp : uint8_t {
  Press,       // press X Y
  Move,        // move X Y
  Release,     // release
  Tap,         // tap NAME
  Key,         // key NAME down|up
  Pad,         // pad BUTTON down|up, or pad AXIS VALUE
  Wait,        // wait SECONDS
  Frames,      // frames N
  Screenshot,  // screenshot FILE
  Dump,        // dump
  Get,         // get NAME
  Set,         // set NAME VALUE
  Expect,      // expect NAME VALUE
  Quit,        // quit
};

/// One line of a scenario.
struct ScenarioCommand {
  ScenarioOp Op = ScenarioOp::Quit;
  /// 1-based line in the file.
  int Line = 0;
  /// Press, Move: design pixels, origin top-left.
  core::Vec2 Point;
  /// Tap: the node path; Key: the key; Get, Set, Expect: the state name; Screenshot: the file.
  std::string Name;
  /// Key, Pad (a button): down (true) or up.
  bool Down = false;
  /// Pad: a button (false) or an axis, with its Value.
  bool Axis = false;
  /// Wait: seconds of run time.
  double Seconds = 0.0;
  /// Frames: the count.
  int64_t Count = 0;
  /// Set, Expect: the value, and its text as written.
  Json Value;
  std::string ValueText;
};

/// A scenario: one command a line, '#' starts a comment (outside double quotes), blank lines are skipped.
/// Values of `set` and `expect` are JSON; a value that is not JSON and does not start like JSON ('"', '[',
/// '{') is taken as a string, so `expect ui.Title Loading` works.
struct ScenarioScript {
  std::vector<ScenarioCommand> Commands;

  /// Parses a whole script, its lines as InputFile::Lines splits them (a byte-order mark skipped; LF, CRLF
  /// and CR line ends). On the first bad line returns nothing and sets `error` to "line N: what is wrong".
  static std::optional<ScenarioScript> Parse(std::string_view text, std::string& error);
  /// Reads (as an InputFile: regular files of at most 16 MB) and parses a file. A file that cannot be read
  /// sets `error` to the phrase of InputFile::Read ("is a folder, not a file"), a bad line as Parse does.
  static std::optional<ScenarioScript> Load(const std::filesystem::path& file, std::string& error);
};

}  // namespace kelvorin::platform::app

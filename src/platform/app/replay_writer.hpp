#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/json.hpp"
#include "platform/app/replay.hpp"
#include "platform/input/input.hpp"

namespace kelvorin::platform::app {

/// Writes a replay as the run goes (see Replay for the format). Every write is buffered until Flush, which
/// the recorder calls after each frame.
class ReplayWriter {
 public:
  ReplayWriter() = default;
  ~ReplayWriter();
  ReplayWriter(const ReplayWriter&) = delete;
  ReplayWriter& operator=(const ReplayWriter&) = delete;

  /// Creates (or replaces) `file`. False with `error` set when it cannot be written.
  bool Open(const std::filesystem::path& file, std::string& error);
  bool IsOpen() const { return _file != nullptr; }
  /// The header from `replay`'s header fields, through "start".
  void Header(const Replay& replay);
  void Delta(int64_t frame, float seconds);
  void Pause(int64_t frame, bool paused);
  void Clock(int64_t frame, int64_t ticks);
  void Event(int64_t frame, const input::InputEvent& event);
  void Set(int64_t frame, std::string_view name, const Json& value);
  void Check(int64_t frame, const std::vector<uint64_t>& digests);
  void End(int64_t frame);
  /// Hands what was written to the system; false once a write has failed.
  bool Flush();
  void Close();
  bool Failed() const { return _failed; }
  /// What the first failed write met ("No space left on device"); empty while none has failed.
  const std::string& Error() const { return _error; }

  /// Writes a bookmark of `session` (a file in the bookmark's folder) from frame `from` to frame `to`.
  static bool WriteBookmark(const std::filesystem::path& bookmark, std::string_view version,
                            std::string_view session, int64_t from, int64_t to, std::string& error);

  /// `text` with '\\', line ends, tabs and other control characters escaped (the header's text values).
  static std::string Escape(std::string_view text);
  /// The inverse of Escape; nothing for a bad escape.
  static std::optional<std::string> Unescape(std::string_view text);

 private:
  void Line(std::string_view line);
  void SetFailed();

  std::FILE* _file = nullptr;
  std::string _line;
  bool _failed = false;
  std::string _error;
};

}  // namespace kelvorin::platform::app

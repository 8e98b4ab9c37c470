#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvorin::platform::app {

/// A text file the program was told to read whole (a scenario, a replay). Only regular files are read, up
/// to a size limit, so a device, a pipe or a folder named by mistake is refused at once instead of reading
/// forever, blocking or running as an empty file.
class InputFile {
 public:
  /// The largest input read: far above any scenario or replay the game writes.
  static constexpr size_t MaxBytes = 16u * 1024u * 1024u;

  /// Whether `file` can be read as an input: it opens without blocking, is a regular file (symbolic links
  /// are followed) and holds at most `maxBytes`. Empty when it can, else what is wrong, as a phrase that
  /// follows the file's name ("is a folder, not a file", "is larger than 16 MB").
  static std::string Check(const std::filesystem::path& file, size_t maxBytes = MaxBytes);

  /// The whole content of `file`, after the checks of Check; nothing (and `error` set as there) when it
  /// cannot be read in full.
  static std::optional<std::string> Read(const std::filesystem::path& file, std::string& error,
                                         size_t maxBytes = MaxBytes);

  /// The lines of a text: a UTF-8 byte-order mark at its start is skipped, and "\r\n", "\n" and "\r" each
  /// end a line. A last line without an ending is a line too; the ending of the last line starts none.
  /// The views point into `text`.
  static std::vector<std::string_view> Lines(std::string_view text);
};

}  // namespace kelvorin::platform::app

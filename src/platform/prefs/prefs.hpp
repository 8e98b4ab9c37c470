#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

/// The key-value preferences store: strings and 32-bit integers under short keys, kept in one folder (the
/// save folder), one file per key. Every change is an atomic replace, so after a crash at any instant a key
/// holds its old or its new value, never neither.
namespace kelvorin::platform::prefs {

/// The steps of one change on disk, in order. A write runs CreateTemp, WriteTemp, WriteRest (half of the
/// bytes are in the temporary file), SyncTemp, Rename, SyncFolder; a delete runs Remove, SyncFolder.
enum class WriteStep { CreateTemp, WriteTemp, WriteRest, SyncTemp, Rename, SyncFolder, Remove };

/// Called just before each step with the file it concerns. Returning false makes the step fail as its
/// system call would (tests inject faults and crashes here).
using WriteHook = std::function<bool(WriteStep step, const std::filesystem::path& file)>;

enum class ValueType { None, String, Int };

class Prefs {
 public:
  /// A store that is not open: reads give defaults, writes fail.
  Prefs() = default;
  /// Opens the store in `folder` (see Open).
  explicit Prefs(const std::filesystem::path& folder);
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  /// Opens (or reopens) the store in `folder`, creating the folder if missing, and reads every value. A value
  /// file that cannot be read is kept beside it as "<key>.pref.backup-N", reported with an error line, and
  /// its key reads as missing. Leftover temporary files of interrupted writes are removed. False (with an
  /// error line) when the folder cannot be used; the store is then closed.
  bool Open(const std::filesystem::path& folder);
  bool IsOpen() const { return _open; }
  const std::filesystem::path& Folder() const { return _folder; }

  /// Keys are 1–64 characters of [A-Za-z0-9_.-] and do not start with '.'. Any other key is refused with an
  /// error line: getters return the default, setters and DeleteKey return false.
  static bool IsValidKey(std::string_view key);

  bool HasKey(std::string_view key) const;
  ValueType TypeOf(std::string_view key) const;
  /// The string under `key`, or `defaultValue` when the key is missing or holds an integer.
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  /// The integer under `key`, or `defaultValue` when the key is missing or holds a string.
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  /// The value as text whatever its type (an integer in decimal); nullopt when the key is missing.
  std::optional<std::string> GetText(std::string_view key) const;

  /// Store durably (atomic replace, flushed). True when the new value is in place; on false the old value
  /// stays, in memory and on disk, and an error line says why.
  bool SetString(std::string_view key, std::string_view value);
  bool SetInt(std::string_view key, int32_t value);
  /// Removes the key. False for a missing key (no error line) or a failed removal (error line).
  bool DeleteKey(std::string_view key);
  /// Every key, sorted.
  std::vector<std::string> Keys() const;

  void SetWriteHook(WriteHook hook) { _hook = std::move(hook); }

  /// The process-wide store, opened on first use in DefaultFolder().
  static Prefs& Default();
  /// Sets the folder of the default store (from --save-dir or the platform's data folder); reopens it there
  /// if it is already open.
  static void SetDefaultFolder(const std::filesystem::path& folder);
  /// The folder set by SetDefaultFolder, else $XDG_DATA_HOME/kelvorin, else ~/.local/share/kelvorin.
  static std::filesystem::path DefaultFolder();

 private:
  using Value = std::variant<std::string, int32_t>;

  const Value* Find(std::string_view key) const;
  bool CheckKeyForRead(std::string_view key) const;
  bool CheckKeyForWrite(std::string_view key, std::string_view operation) const;
  bool Store(std::string_view key, Value value);
  bool WriteAtomically(const std::filesystem::path& target, const std::string& content);
  bool SyncFolder();
  bool Step(WriteStep step, const std::filesystem::path& file);
  void LoadFile(const std::filesystem::path& file, const std::string& key);
  std::filesystem::path FileFor(std::string_view key) const;

  std::filesystem::path _folder;
  bool _open = false;
  std::map<std::string, Value, std::less<>> _values;
  WriteHook _hook;
};

}  // namespace kelvorin::platform::prefs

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
/// holds its old or its new value, never neither. A change writes a temporary file of its own (created
/// exclusively under a fresh name, never through a symbolic link) and renames it over the value file, which
/// is never opened through a symbolic link either.
///
/// Processes share a save folder through an advisory lock on its file "kelvorin.lock": one owner at a time
/// (the game), or any number of sharers (changes from the command line) while no owner holds it.
namespace kelvorin::platform::prefs {

/// How a store holds its save folder against other processes, for as long as it stays open there.
enum class FolderLock : uint8_t {
  /// Holds nothing. Leftovers of interrupted writes are tidied at opening only when no other process
  /// holds the folder at that moment.
  None,
  /// Held with other sharers; refused while an owner holds the folder.
  Shared,
  /// Held alone; refused while anyone else holds the folder. Tidies leftovers at opening.
  Owner,
};

/// What an opening came to.
enum class OpenResult : uint8_t {
  Opened,
  /// The folder cannot be created, is not a folder, or (for Shared and Owner) cannot be written.
  Unusable,
  /// Another process holds the folder in a way the asked lock cannot share.
  InUse,
};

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
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  /// Opens (or reopens) the store in `folder`, creating the folder if missing, and reads every value. A value
  /// file that cannot be read (a symbolic link included) reads as missing, with an error line; while the
  /// folder is not held by another process it is also kept beside as "<key>.pref.backup-N", and leftover
  /// temporary files of interrupted writes are removed. False (with an error line) when the folder cannot be
  /// used; the store is then closed.
  bool Open(const std::filesystem::path& folder);
  /// Opens as above, holding the folder with `lock` until the store closes or opens elsewhere. A failure is
  /// described in `error` (one phrase, e.g. "is not a folder") instead of an error line.
  OpenResult Open(const std::filesystem::path& folder, FolderLock lock, std::string& error);
  bool IsOpen() const { return _open; }
  const std::filesystem::path& Folder() const { return _folder; }
  /// The lock held on the folder.
  FolderLock Lock() const { return _lock; }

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
  /// if it is already open elsewhere.
  static void SetDefaultFolder(const std::filesystem::path& folder);
  /// Sets the folder of the default store and opens it there holding `lock`, unless it is open there already
  /// with that lock or a stronger one.
  static OpenResult OpenDefault(const std::filesystem::path& folder, FolderLock lock, std::string& error);
  /// The name of the lock file in a save folder.
  static constexpr const char* LockFileName = "kelvorin.lock";
  /// The folder set by SetDefaultFolder, else $XDG_DATA_HOME/kelvorin, else ~/.local/share/kelvorin.
  static std::filesystem::path DefaultFolder();

 private:
  using Value = std::variant<std::string, int32_t>;

  const Value* Find(std::string_view key) const;
  bool CheckKeyForRead(std::string_view key) const;
  bool CheckKeyForWrite(std::string_view key, std::string_view operation) const;
  bool Store(std::string_view key, Value value);
  OpenResult OpenFolder(const std::filesystem::path& folder, FolderLock lock, std::string& error);
  void CloseLock();
  int CreateTemp(const std::filesystem::path& target, std::filesystem::path& temp);
  bool WriteAtomically(const std::filesystem::path& target, const std::string& content);
  bool SyncFolder();
  bool Step(WriteStep step, const std::filesystem::path& file);
  void LoadFile(const std::filesystem::path& file, const std::string& key, bool setAside);
  static Prefs& DefaultStore();
  std::filesystem::path FileFor(std::string_view key) const;

  std::filesystem::path _folder;
  bool _open = false;
  FolderLock _lock = FolderLock::None;
  int _lockFd = -1;
  std::map<std::string, Value, std::less<>> _values;
  WriteHook _hook;
};

}  // namespace kelvorin::platform::prefs

/*
 * Keeps typed values in a folder, one file per key, with a copy of the readable ones in memory.
 * Opening takes the folder lock if one is asked for, then loads the value files into the map.
 * Reads are answered from the map alone, so a file changed by another process shows up only after
 * the store is opened again. A write goes to a temporary file, is flushed and renamed over the
 * value file, and only then enters the map. Writes are refused until an open has succeeded. The
 * static functions at the end share one default store.
 */
#include "platform/prefs/prefs.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/log/log.hpp"

namespace kelvorin::platform::prefs {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kValueSuffix = ".pref";
// Temporary files are ".<key>.pref.tmp.<unique>" (older versions wrote ".<key>.pref.tmp").
constexpr std::string_view kTempMarker = ".pref.tmp";
// The first two bytes of a file carry the type: the number 5 is stored as "i:5", the text "5" as
// "s:5".
constexpr std::string_view kStringMarker = "s:";
constexpr std::string_view kIntMarker = "i:";
// The messages for refused keys spell this limit out as 64, so they have to change with it.
constexpr size_t kMaxKeyLength = 64;
// Far above any value the game stores; a bigger file is treated as unreadable rather than loaded.
constexpr off_t kMaxValueBytes = 16 * 1024 * 1024;

// Keys in messages: printable ASCII kept, anything else escaped, long keys cut.
std::string Printable(std::string_view text) {
  std::string out;
  // The length is tested before each character and an escape adds four, so the text can reach 83
  // characters before the dots.
  for (size_t i = 0; i < text.size() && out.size() < 80; ++i) {
    unsigned char c = (unsigned char)text[i];
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
      out += (char)c;
    } else {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  if (out.size() >= 80) out += "...";
  return out;
}

std::string ErrnoText(int error) {
  return std::error_code(error, std::generic_category()).message();
}

// Closes a descriptor on every way out, including a crash-simulating throw from a hook.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  // Hands the descriptor to the caller and forgets it, so the destructor doesn't close the same
  // number a second time.
  int Release() {
    int f = fd;
    fd = -1;
    return f;
  }
};

// A single write may take only part of the data, so the loop moves on by what was accepted and
// repeats a call that a signal interrupted. On false, errno still holds the cause.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= (size_t)n;
  }
  return true;
}

enum class ReadStatus { Ok, Missing, Failed };

// Missing means only that the file did not exist when opened. Every other failure is Failed, with
// the cause in `reason`; `content` may then hold part of the file and must not be used.
ReadStatus ReadWholeFile(const fs::path& file, std::string& content, std::string& reason) {
  Descriptor d;
  // A value is read from the file itself, never from what a link planted in its place points at; nor does
  // a pipe planted there block the opening.
  d.fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (d.fd < 0) {
    if (errno == ENOENT) return ReadStatus::Missing;
    // With O_NOFOLLOW, opening a symbolic link fails with ELOOP.
    reason = errno == ELOOP ? std::string("a symbolic link") : ErrnoText(errno);
    return ReadStatus::Failed;
  }
  struct stat info {};
  // Asks the open descriptor rather than the path, so the file checked is the very one read below.
  if (::fstat(d.fd, &info) != 0) {
    reason = ErrnoText(errno);
    return ReadStatus::Failed;
  }
  // A folder or a pipe can be opened with these flags, so it is turned away here.
  if (!S_ISREG(info.st_mode)) {
    reason = "not a regular file";
    return ReadStatus::Failed;
  }
  if (info.st_size > kMaxValueBytes) {
    reason = "larger than " + std::to_string(kMaxValueBytes) + " bytes";
    return ReadStatus::Failed;
  }
  content.clear();
  char buffer[8192];
  for (;;) {
    ssize_t n = ::read(d.fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      reason = ErrnoText(errno);
      return ReadStatus::Failed;
    }
    if (n == 0) break;
    content.append(buffer, (size_t)n);
    // Checked again while reading, because the file can grow after its size was taken.
    if (content.size() > (size_t)kMaxValueBytes) {
      reason = "larger than " + std::to_string(kMaxValueBytes) + " bytes";
      return ReadStatus::Failed;
    }
  }
  return ReadStatus::Ok;
}

std::optional<int32_t> ParseInt(std::string_view text) {
  int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number that fits: "-7" parses, while "12x", "+5", " 5" and
  // "2147483648" give nullopt.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The marker must end the name or be followed by a dot: ".hp.pref.tmp" and
// ".hp.pref.tmp.12-1-0000beef" match, ".hp.pref.tmpx" does not. No value file can match, as valid
// keys don't start with a dot.
bool IsTempName(std::string_view name) {
  if (name.size() < 2 || name[0] != '.') return false;
  size_t at = name.find(kTempMarker);
  return at != std::string_view::npos &&
         (at + kTempMarker.size() == name.size() || name[at + kTempMarker.size()] == '.');
}

std::string Hex(uint32_t v) {
  static const char* digits = "0123456789abcdef";
  std::string out(8, '0');
  // Fills from the right and keeps the leading zeros: 255 becomes "000000ff".
  for (int i = 7; i >= 0; --i, v >>= 4) out[(size_t)i] = digits[v & 15];
  return out;
}

}  // namespace

Prefs::Prefs(const fs::path& folder) {
  Open(folder);
}

bool Prefs::IsValidKey(std::string_view key) {
  // Keys become file names. Without a slash a key cannot leave the folder, and refusing a leading
  // dot keeps it apart from the temporary files.
  if (key.empty() || key.size() > kMaxKeyLength || key[0] == '.') return false;
  for (char c : key) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '.' || c == '-';
    if (!ok) return false;
  }
  return true;
}

fs::path Prefs::FileFor(std::string_view key) const {
  // The key must already be valid. The suffix is appended, not swapped for an extension, so "a.b"
  // becomes "a.b.pref" and differs from "a".
  std::string name(key);
  name += kValueSuffix;
  return _folder / name;
}

Prefs::~Prefs() {
  CloseLock();
}

void Prefs::CloseLock() {
  // Closing the descriptor also gives up the flock held through it. Resetting both fields makes a
  // second call do nothing.
  if (_lockFd >= 0) ::close(_lockFd);
  _lockFd = -1;
  _lock = FolderLock::None;
}

bool Prefs::Open(const fs::path& folder) {
  std::string error;
  if (Open(folder, FolderLock::None, error) == OpenResult::Opened) return true;
  log::Alert("Prefs: the save folder \"" + Printable(folder.string()) + "\" " + error +
             "; nothing will be stored");
  return false;
}

// The old values and lock are dropped before the new folder is tried, so a failed open leaves the
// store closed and empty instead of going back to the previous folder. A folder that opens but
// cannot be listed still counts as opened.
OpenResult Prefs::Open(const fs::path& folder, FolderLock lock, std::string& error) {
  _values.clear();
  _open = false;
  CloseLock();
  _folder = folder;
  error.clear();
  OpenResult result = OpenFolder(folder, lock, error);
  if (result != OpenResult::Opened) {
    CloseLock();
    return result;
  }
  _open = true;

  // Only the folder's sole holder may tidy: another process's write in progress looks like a leftover.
  const bool tidy = lock == FolderLock::Owner;
  std::error_code ec;
  // The paths are collected first because the loop below removes and renames files in the same
  // folder, and a directory iterator need not cope with that.
  std::vector<fs::path> files;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    files.push_back(it->path());
  if (ec)
    log::Error("Prefs: cannot list the save folder \"" + Printable(folder.string()) + "\" (" + ec.message() +
               ")");
  for (const fs::path& file : files) {
    std::string name = file.filename().string();
    if (IsTempName(name)) {
      // Left by a write that never reached its rename: the value file beside it is intact.
      std::error_code removeError;
      if (tidy) fs::remove(file, removeError);
      continue;
    }
    // Also passes over files set aside earlier: "hp.pref.backup-1" does not end in ".pref".
    if (!EndsWith(name, kValueSuffix)) continue;
    std::string key = name.substr(0, name.size() - kValueSuffix.size());
    if (IsValidKey(key)) LoadFile(file, key, tidy);
  }
  return OpenResult::Opened;
}

OpenResult Prefs::OpenFolder(const fs::path& folder, FolderLock lock, std::string& error) {
  std::error_code ec;
  // The error counts only if there is no folder afterwards; it then explains the failure in the
  // message.
  fs::create_directories(folder, ec);
  std::error_code statError;
  if (!fs::is_directory(folder, statError)) {
    error = fs::exists(folder, statError) ? std::string("is not a folder")
                                          : "cannot be created (" + ec.message() + ")";
    return OpenResult::Unusable;
  }
  // Returns before the write probe, so a read-only folder opens without a lock and its values can
  // be read.
  if (lock == FolderLock::None) return OpenResult::Opened;

  fs::path lockFile = folder / LockFileName;
  _lockFd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (_lockFd < 0) {
    error = "cannot be written (its lock file: " + ErrnoText(errno) + ")";
    return OpenResult::Unusable;
  }
  // An owner needs the folder to itself, while other lock holders share it among themselves.
  // LOCK_NB makes a conflict fail at once instead of waiting.
  if (::flock(_lockFd, (lock == FolderLock::Owner ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
    // Saved at once, since building the messages could change errno.
    int failure = errno;
    if (failure == EWOULDBLOCK) {
      error = lock == FolderLock::Owner ? "is in use by another kelvorin" : "is in use by a running game";
      return OpenResult::InUse;
    }
    error = "cannot be locked (" + ErrnoText(failure) + ")";
    return OpenResult::Unusable;
  }
  // Set as soon as the lock is held; if the probe below fails, Open() calls CloseLock() and clears
  // it again.
  _lock = lock;
  // A folder that takes the lock file may still refuse new files (a read-only mount, changed permissions).
  fs::path probe;
  Descriptor d;
  d.fd = CreateTemp(folder / "probe", probe);
  if (d.fd < 0) {
    error = "cannot be written (" + ErrnoText(errno) + ")";
    return OpenResult::Unusable;
  }
  ::unlink(probe.c_str());
  return OpenResult::Opened;
}

// Creates a new file beside the target, with a name such as ".hp.pref.tmp.4711-3-0000beef":
// process id, counter, random salt. IsTempName() must keep recognising this form, or leftovers
// would never be tidied. Only a name already taken leads to another try; any other error returns
// -1 with errno set for the caller.
int Prefs::CreateTemp(const fs::path& target, fs::path& temp) {
  static uint32_t counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    uint32_t salt = 0;
    // The random source may not be ready, but the counter still gives each try a different name.
    if (::getrandom(&salt, sizeof salt, GRND_NONBLOCK) != (ssize_t)sizeof salt) salt ^= (uint32_t)attempt;
    temp = _folder / ("." + target.filename().string() + ".tmp." + std::to_string(::getpid()) + "-" +
                      std::to_string(++counter) + "-" + Hex(salt));
    // Exclusive creation never opens an existing file, nor follows a link planted under the name.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

void Prefs::LoadFile(const fs::path& file, const std::string& key, bool setAside) {
  std::string content;
  std::string reason;
  ReadStatus status = ReadWholeFile(file, content, reason);
  // The file vanished between listing and loading, so the key is simply absent.
  if (status == ReadStatus::Missing) return;
  if (status == ReadStatus::Ok) {
    std::string_view body(content);
    if (body.substr(0, kStringMarker.size()) == kStringMarker) {
      // Everything after the marker is kept byte for byte, including line breaks and zero bytes.
      _values[key] = std::string(body.substr(kStringMarker.size()));
      return;
    }
    if (body.substr(0, kIntMarker.size()) == kIntMarker) {
      if (std::optional<int32_t> number = ParseInt(body.substr(kIntMarker.size()))) {
        _values[key] = *number;
        return;
      }
      reason = "not a 32-bit integer";
    } else {
      reason = "no type marker";
    }
  }

  if (!setAside) {
    log::Alert("Prefs: the value of \"" + key + "\" could not be read (" + reason +
               "); the key reads as missing");
    return;
  }
  // Keep the unreadable bytes under a name no later write uses.
  fs::path backup;
  // Looks for the first free number: with backups 1 and 2 present it takes 3. The search matters
  // because rename would silently replace an existing backup. lstat makes a dangling link count as
  // taken, and an empty path means no name was found.
  for (int n = 1;; ++n) {
    backup = file;
    backup += ".backup-" + std::to_string(n);
    struct stat existing {};
    if (::lstat(backup.c_str(), &existing) != 0 && errno == ENOENT) break;
    if (n >= 100000) {
      backup.clear();
      break;
    }
  }
  if (!backup.empty() && ::rename(file.c_str(), backup.c_str()) == 0) {
    SyncFolder();
    log::Alert("Prefs: the value of \"" + key + "\" could not be read (" + reason +
               "); the file is kept as \"" + Printable(backup.filename().string()) +
               "\" and the key reads as missing");
  } else {
    log::Alert("Prefs: the value of \"" + key + "\" could not be read (" + reason +
               ") and could not be set aside; the key reads as missing");
  }
}

// Does not test whether the store is open, because a closed store has an empty map and each key
// reads as missing.
bool Prefs::CheckKeyForRead(std::string_view key) const {
  if (IsValidKey(key)) return true;
  log::Once(log::Level::Error, "Prefs.BadKey." + Printable(key),
            "Prefs: refused the key \"" + Printable(key) +
                "\": keys are 1-64 characters of A-Z a-z 0-9 _ . - and do not start with '.'");
  return false;
}

bool Prefs::CheckKeyForWrite(std::string_view key, std::string_view operation) const {
  if (!IsValidKey(key)) {
    log::Error("Prefs: refused to " + std::string(operation) + " the key \"" + Printable(key) +
               "\": keys are 1-64 characters of A-Z a-z 0-9 _ . - and do not start with '.'");
    return false;
  }
  if (!_open) {
    log::Error("Prefs: cannot " + std::string(operation) + " \"" + std::string(key) +
               "\": the store is not open");
    return false;
  }
  return true;
}

// The pointer leads into the map, so it must not be kept across a delete or another open.
const Prefs::Value* Prefs::Find(std::string_view key) const {
  if (!CheckKeyForRead(key)) return nullptr;
  auto it = _values.find(key);
  return it == _values.end() ? nullptr : &it->second;
}

bool Prefs::HasKey(std::string_view key) const {
  return Find(key) != nullptr;
}

ValueType Prefs::TypeOf(std::string_view key) const {
  const Value* value = Find(key);
  if (value == nullptr) return ValueType::None;
  return std::holds_alternative<int32_t>(*value) ? ValueType::Int : ValueType::String;
}

// A key that holds a number gives the default here; GetText() is the one that converts it.
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
  const Value* value = Find(key);
  if (value != nullptr)
    if (const std::string* text = std::get_if<std::string>(value)) return *text;
  return std::string(defaultValue);
}

int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) const {
  const Value* value = Find(key);
  if (value != nullptr)
    if (const int32_t* number = std::get_if<int32_t>(value)) return *number;
  return defaultValue;
}

std::optional<std::string> Prefs::GetText(std::string_view key) const {
  const Value* value = Find(key);
  if (value == nullptr) return std::nullopt;
  if (const int32_t* number = std::get_if<int32_t>(value)) return std::to_string(*number);
  return std::get<std::string>(*value);
}

bool Prefs::SetString(std::string_view key, std::string_view value) {
  if (!CheckKeyForWrite(key, "set")) return false;
  return Store(key, std::string(value));
}

bool Prefs::SetInt(std::string_view key, int32_t value) {
  if (!CheckKeyForWrite(key, "set")) return false;
  return Store(key, value);
}

// The file is written before the map changes, so after a failure memory still holds the same old
// value as the disk. A key may change type, as the new value replaces the old one whole.
bool Prefs::Store(std::string_view key, Value value) {
  std::string content;
  if (const int32_t* number = std::get_if<int32_t>(&value)) {
    content = std::string(kIntMarker) + std::to_string(*number);
  } else {
    const std::string& text = std::get<std::string>(value);
    content.reserve(kStringMarker.size() + text.size());
    content = kStringMarker;
    content += text;
  }
  if (!WriteAtomically(FileFor(key), content)) return false;
  _values.insert_or_assign(std::string(key), std::move(value));
  return true;
}

bool Prefs::DeleteKey(std::string_view key) {
  if (!CheckKeyForWrite(key, "delete")) return false;
  auto it = _values.find(key);
  // A key without a loaded value returns false and leaves the disk alone, even if an unreadable
  // file exists under its name.
  if (it == _values.end()) return false;
  fs::path file = FileFor(key);
  // A file that is already gone counts as deleted. The map entry goes only after this succeeds, so
  // a refused delete leaves the key readable.
  if (!Step(WriteStep::Remove, file) || (::unlink(file.c_str()) != 0 && errno != ENOENT)) {
    log::Alert("Prefs: cannot delete \"" + std::string(key) + "\" (" + ErrnoText(errno) + ")");
    return false;
  }
  _values.erase(it);
  SyncFolder();
  return true;
}

std::vector<std::string> Prefs::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(_values.size());
  for (const auto& [key, value] : _values) keys.push_back(key);
  return keys;  // std::map keeps them sorted
}

// Runs the hook, if one is set, before the real operation. A refusal sets errno to EIO because
// callers build their message from errno, just as for a failed system call.
bool Prefs::Step(WriteStep step, const fs::path& file) {
  if (!_hook || _hook(step, file)) return true;
  errno = EIO;
  return false;
}

bool Prefs::SyncFolder() {
  Descriptor d;
  if (!Step(WriteStep::SyncFolder, _folder)) {
    log::Alert("Prefs: cannot flush the save folder (" + ErrnoText(errno) + ")");
    return false;
  }
  // A rename or unlink changes the folder's entries, which flushing the value file does not cover,
  // so the folder itself is opened and flushed.
  d.fd = ::open(_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d.fd < 0 || ::fsync(d.fd) != 0) {
    log::Alert("Prefs: cannot flush the save folder (" + ErrnoText(errno) + ")");
    return false;
  }
  return true;
}

// Readers of the target see either the old content or the new, never a part. The order is what
// ensures it: write, flush, close, rename.
bool Prefs::WriteAtomically(const fs::path& target, const std::string& content) {
  fs::path temp;
  std::string key = target.stem().string();
  // Takes the error as an argument, so it is read before logging or the unlink can change errno.
  auto fail = [&](std::string_view what, int error) {
    log::Alert("Prefs: cannot store \"" + key + "\": " + std::string(what) + " failed (" + ErrnoText(error) +
               "); the previous value is kept");
    if (!temp.empty()) ::unlink(temp.c_str());
    return false;
  };

  Descriptor d;
  if (!Step(WriteStep::CreateTemp, _folder / ("." + target.filename().string() + ".tmp")))
    return fail("creating the temporary file", errno);
  d.fd = CreateTemp(target, temp);
  if (d.fd < 0) {
    int error = errno;
    // The last name tried may belong to someone else's file; clearing it keeps fail() from
    // deleting that file.
    temp.clear();
    return fail("creating the temporary file", error);
  }

  // Split so that the hook can step in with the file half written: "i:123" goes out as "i:" and
  // then "123".
  size_t half = content.size() / 2;
  if (!Step(WriteStep::WriteTemp, temp) || !WriteAll(d.fd, content.data(), half))
    return fail("writing", errno);
  if (!Step(WriteStep::WriteRest, temp) || !WriteAll(d.fd, content.data() + half, content.size() - half))
    return fail("writing", errno);
  // Without this flush before the rename, a crash could leave the new name on a file whose data
  // never reached the disk.
  if (!Step(WriteStep::SyncTemp, temp) || ::fsync(d.fd) != 0) return fail("flushing", errno);
  // Closed by hand because close can still report a write error, which the destructor would
  // ignore.
  if (::close(d.Release()) != 0) return fail("closing", errno);
  if (!Step(WriteStep::Rename, target) || ::rename(temp.c_str(), target.c_str()) != 0)
    return fail("replacing the value file", errno);
  // The new value is in place; a failed folder flush only weakens its durability, and SyncFolder says so.
  SyncFolder();
  return true;
}

namespace {
// A static inside a function is built on first use, so static objects elsewhere may call this
// during start-up.
std::optional<fs::path>& DefaultFolderSetting() {
  static std::optional<fs::path> folder;
  return folder;
}
bool& DefaultOpened() {
  static bool opened = false;
  return opened;
}
}  // namespace

Prefs& Prefs::DefaultStore() {
  static Prefs store;
  return store;
}

Prefs& Prefs::Default() {
  Prefs& store = DefaultStore();
  if (!DefaultOpened()) {
    // Set before opening, so a folder that fails is not tried again on every call; callers then
    // get a closed store.
    DefaultOpened() = true;
    store.Open(DefaultFolder());
  }
  return store;
}

void Prefs::SetDefaultFolder(const fs::path& folder) {
  // Must come before Default(), which on first use opens whatever DefaultFolder() returns. The
  // check below then finds the folder already right and doesn't open it twice.
  DefaultFolderSetting() = folder;
  Prefs& store = Default();  // opens at the new folder on first use
  if (store.Folder() != folder) store.Open(folder);
}

OpenResult Prefs::OpenDefault(const fs::path& folder, FolderLock lock, std::string& error) {
  DefaultFolderSetting() = folder;
  // Keeps a later Default() from opening the store again without a lock.
  DefaultOpened() = true;
  Prefs& store = DefaultStore();
  error.clear();
  // An open store is kept if its lock is at least as strong as the one asked for, which relies on
  // the order of the FolderLock values. Anything else reopens it and reloads the values.
  if (store.IsOpen() && store.Folder() == folder && store.Lock() >= lock) return OpenResult::Opened;
  return store.Open(folder, lock, error);
}

fs::path Prefs::DefaultFolder() {
  if (DefaultFolderSetting()) return *DefaultFolderSetting();
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  // A relative path is ignored: "/data" gives "/data/kelvorin", while "data" falls through to
  // HOME. With neither usable, the folder is relative to the working directory.
  if (dataHome != nullptr && dataHome[0] == '/') return fs::path(dataHome) / "kelvorin";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return fs::path(home) / ".local" / "share" / "kelvorin";
  return fs::path("kelvorin-save");
}

}  // namespace kelvorin::platform::prefs

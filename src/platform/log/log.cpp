/*
 * Funnels every log line through Emit, which drops it below the threshold, then counts it, adds it
 * to the recent list and hands it to one place: the sink, the held queue, or Output, which writes
 * the file and the terminal. All functions share the one State that S() returns, guarded by its
 * mutex. Calling Hold, then OpenFile, then ReleaseHeld puts lines logged before the file was open
 * into it, in order. The Once variants pass a key check before they reach Emit.
 */
#include "platform/log/log.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <deque>
#include <mutex>
#include <set>
#include <system_error>

namespace kelvorin::platform::log {
namespace {

struct LogFile {
  std::filesystem::path path;
  std::FILE* file = nullptr;
  // Taken from fstat at opening, then raised by each line written, so no write has to ask the
  // system for it.
  uintmax_t size = 0;
  uintmax_t maxBytes = 0;
};

struct State {
  // Recursive because Emit calls the sink with the lock held: a sink that calls back into these
  // functions on the same thread would deadlock on a plain mutex.
  std::recursive_mutex mutex;
  Level threshold = Level::Info;
  Terminal terminal = Terminal::All;
  Sink sink;
  LogFile file;
  std::set<std::string, std::less<>> seenKeys;
  std::deque<std::string> recent;
  uint64_t lines = 0;
  // Lines written while held (before the log file could be opened), in order.
  struct Held {
    Level level;
    std::string text;
    bool alert;
  };
  bool holding = false;
  std::vector<Held> held;
};

State& S() {
  static State state;
  return state;
}

// Opens the log file for appending (emptied first when `empty`), and its size. The file is the one in the
// folder itself: a link planted under its name is not followed, and a pipe or a device there is refused
// rather than written to or waited on. Null with errno set when it cannot be used.
std::FILE* OpenAppending(const std::filesystem::path& path, bool empty, uintmax_t& size) {
  // O_NOFOLLOW makes a link fail with ELOOP, and O_NONBLOCK makes a pipe without a reader fail
  // with ENXIO instead of waiting; OpenFile words its messages by these codes.
  int fd = ::open(
      path.c_str(),
      O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | (empty ? O_TRUNC : 0),
      0644);
  if (fd < 0) return nullptr;
  struct stat info {};
  // A pipe that has a reader opens without error, so the type is checked too, on the descriptor
  // rather than the path, which could by now name another file.
  int error = ::fstat(fd, &info) != 0 ? errno : S_ISREG(info.st_mode) ? 0 : EINVAL;
  if (error != 0) {
    ::close(fd);
    // close may change errno, and OpenFile reads it to explain the failure.
    errno = error;
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, "ab");
  if (!file) {
    error = errno;
    ::close(fd);
    errno = error;
    return nullptr;
  }
  size = (uintmax_t)info.st_size;
  return file;
}

// Moves the full file aside as "<file>.1" and starts an empty one. Caller holds the lock.
void Rotate(LogFile& f) {
  if (f.file) std::fclose(f.file);
  f.file = nullptr;
  std::error_code ec;
  std::filesystem::path previous = f.path;
  previous += ".1";
  std::filesystem::rename(f.path, previous, ec);
  f.file = OpenAppending(f.path, true, f.size);
}

void WriteFileLine(LogFile& f, std::string_view name, std::string_view text) {
  if (!f.file) return;
  // Name, ": ", text and newline: "INFO" with "hello" is 4 + 2 + 5 + 1 = 12 bytes.
  uintmax_t bytes = name.size() + 2 + text.size() + 1;
  // With maxBytes 100, a 12-byte line still fits at size 88 but rotates at 89. An empty file takes
  // a line of any length, since rotating would gain it no room.
  if (f.size > 0 && f.size + bytes > f.maxBytes) Rotate(f);
  // Rotate leaves no file when the new one cannot be opened.
  if (!f.file) return;
  std::fprintf(f.file, "%.*s: %.*s\n", (int)name.size(), name.data(), (int)text.size(), text.data());
  std::fflush(f.file);
  f.size += bytes;
}

// Writes a line to the file and the terminal. Caller holds the lock.
void Output(State& s, Level level, std::string_view text, bool alert) {
  std::string_view name = LevelName(level);
  WriteFileLine(s.file, name, text);
  if (s.terminal == Terminal::All)
    std::fprintf(stderr, "%.*s: %.*s\n", (int)name.size(), name.data(), (int)text.size(), text.data());
  else if (alert)
    std::fprintf(stderr, "kelvorin: %.*s\n", (int)text.size(), text.data());
}

void Emit(Level level, std::string_view text, bool alert) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  // Off is the highest value, so a line at level Off would pass the threshold comparison and has
  // to be refused by name.
  if (level < s.threshold || level == Level::Off || s.threshold == Level::Off) return;
  ++s.lines;
  if (s.recent.size() >= RecentLimit) s.recent.pop_front();
  s.recent.emplace_back(LevelName(level)).append(": ").append(text);
  if (s.sink) {
    s.sink(level, text);
    return;
  }
  // Checked after the sink, so a line the sink took is not held and does not reach the file later.
  if (s.holding) {
    s.held.push_back({level, std::string(text), alert});
    return;
  }
  Output(s, level, text, alert);
}

// True the first time `key` is seen.
bool FirstTime(std::string_view key) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  // The search and the insertion share one lock, so two threads with the same key cannot both get
  // true.
  if (s.seenKeys.find(key) != s.seenKeys.end()) return false;
  s.seenKeys.emplace(key);
  return true;
}

}  // namespace

void SetThreshold(Level level) {
  std::lock_guard lock(S().mutex);
  S().threshold = level;
}
Level Threshold() {
  std::lock_guard lock(S().mutex);
  return S().threshold;
}

void SetTerminal(Terminal terminal) {
  std::lock_guard lock(S().mutex);
  S().terminal = terminal;
}
Terminal TerminalMode() {
  std::lock_guard lock(S().mutex);
  return S().terminal;
}

Sink SetSink(Sink sink) {
  std::lock_guard lock(S().mutex);
  Sink previous = std::move(S().sink);
  S().sink = std::move(sink);
  return previous;
}

bool OpenFile(const std::filesystem::path& file, uintmax_t maxBytes, std::string* error) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  LogFile& f = s.file;
  if (f.file) std::fclose(f.file);
  f = LogFile{};
  f.path = file;
  f.maxBytes = maxBytes;
  f.file = OpenAppending(file, false, f.size);
  // A file already at the limit has no room for another line, so it is moved aside now.
  if (f.file && f.size > 0 && f.size >= maxBytes) Rotate(f);
  if (!f.file) {
    if (error)
      *error = errno == ELOOP ? std::string("a symbolic link")
               : errno == EINVAL || errno == ENXIO
                   ? std::string("not a regular file")
                   : std::error_code(errno, std::generic_category()).message();
    f = LogFile{};
    return false;
  }
  return true;
}

void Hold() {
  std::lock_guard lock(S().mutex);
  S().holding = true;
}

void ReleaseHeld() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.holding = false;
  // Goes to Output rather than Emit: these lines were filtered, counted and added to the recent
  // list when logged, and must not be again.
  for (const State::Held& line : s.held) Output(s, line.level, line.text, line.alert);
  s.held.clear();
}

void CloseFile() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (s.file.file) std::fclose(s.file.file);
  s.file = LogFile{};
}

std::filesystem::path FilePath() {
  std::lock_guard lock(S().mutex);
  return S().file.path;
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

std::optional<Level> ParseLevel(std::string_view name) {
  for (Level level : {Level::Debug, Level::Info, Level::Warning, Level::Error, Level::Off}) {
    std::string_view known = LevelName(level);
    if (known.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < name.size() && same; ++i) {
      char c = name[i];
      // Folds ASCII letters only, to match the upper-case names: "Warning" compares as "WARNING".
      if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
      same = c == known[i];
    }
    if (same) return level;
  }
  return std::nullopt;
}

void Write(Level level, std::string_view text) {
  Emit(level, text, false);
}

void Alert(std::string_view text) {
  Emit(Level::Error, text, true);
}

void Once(Level level, std::string_view key, std::string_view text) {
  // The key is used up even if Emit then drops the line for its level; lowering the threshold
  // later does not bring it back.
  if (FirstTime(key)) Write(level, text);
}

void AlertOnce(std::string_view key, std::string_view text) {
  if (FirstTime(key)) Alert(text);
}

std::vector<std::string> Recent() {
  std::lock_guard lock(S().mutex);
  return {S().recent.begin(), S().recent.end()};
}

uint64_t LineCount() {
  std::lock_guard lock(S().mutex);
  return S().lines;
}

void ResetOnce() {
  std::lock_guard lock(S().mutex);
  S().seenKeys.clear();
}

}  // namespace kelvorin::platform::log

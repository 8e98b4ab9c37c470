/*
 * Appends events and calls as one-line JSON objects to a single process-wide file. Each writer
 * returns at once while no file is open; otherwise it builds its text in the shared line buffer,
 * where Begin puts the common fields, the writer adds its own, and Finish closes the object,
 * writes it and flushes. The first failed write sets a flag that drops later lines until the next
 * Open. File, buffer and counters are shared without a lock, so calls must not overlap.
 */
#include "platform/bridge/event_log.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include "platform/core/json_text.hpp"
#include "platform/log/log.hpp"
#include "platform/time/game_time.hpp"

namespace kelvorin::platform::bridge {
namespace {

struct LogFile {
  std::FILE* file = nullptr;
  std::string path;
  uint64_t lines = 0;
  bool failed = false;
  std::function<void(const std::string&)> onFailure;
  // Kept between entries so that its grown capacity is reused.
  std::string line;
  ~LogFile() {
    if (file) std::fclose(file);
  }
};

LogFile& F() {
  static LogFile f;
  return f;
}

// Leaves the object open, without its closing brace, so that a caller can append fields that each
// start with a comma. Finish must follow.
void Begin(std::string& out, std::string_view source, std::string_view name) {
  out.clear();
  out += "{\"frame\":";
  out += std::to_string(time::Time::frameCount());
  out += ",\"time\":";
  core::AppendJsonFloat(out, time::Time::time());
  out += ",\"source\":";
  core::AppendJsonString(out, source);
  out += ",\"name\":";
  core::AppendJsonString(out, name);
}

void Finish(std::string& out) {
  LogFile& f = F();
  if (f.failed) return;
  out += "}\n";
  // Cleared so that an old code is not reported as the cause; if it is still 0 after a failure,
  // the message says "write failed".
  errno = 0;
  bool written = std::fwrite(out.data(), 1, out.size(), f.file) == out.size();
  // A buffered write can succeed and the disk error show up only in the flush, so a line counts
  // once both went through.
  if (written && std::fflush(f.file) == 0) {
    ++f.lines;
    return;
  }
  // Once: what follows would be missing too, and the run says so once.
  f.failed = true;
  std::string message = "the events file " + f.path + " could not be written (" +
                        (errno != 0 ? std::strerror(errno) : "write failed") + ")";
  // The flag is already set here, so a handler that logs an event itself returns early from Finish
  // instead of failing again.
  if (f.onFailure)
    f.onFailure(message);
  else
    log::Alert(message);
}

}  // namespace

bool EventLog::Open(const std::string& path) {
  // Runs before the new file is tried, so a failed Open leaves no file open, not the earlier one.
  Close();
  LogFile& f = F();
  f.file = std::fopen(path.c_str(), "ab");
  f.path = path;
  f.failed = false;
  f.lines = 0;
  if (!f.file) {
    log::Alert("the events file " + path + " cannot be opened for appending (" + std::strerror(errno) + ")");
    return false;
  }
  return true;
}

void EventLog::SetFailureHandler(std::function<void(const std::string& message)> handler) {
  F().onFailure = std::move(handler);
}

bool EventLog::Failed() {
  return F().failed;
}

// Leaves the line count and the failure flag as they are, so both can still be read after closing.
void EventLog::Close() {
  LogFile& f = F();
  if (f.file) std::fclose(f.file);
  f.file = nullptr;
}

bool EventLog::IsOpen() {
  return F().file != nullptr;
}
uint64_t EventLog::LinesWritten() {
  return F().lines;
}

void EventLog::Event(std::string_view source, std::string_view name) {
  LogFile& f = F();
  if (!f.file) return;
  Begin(f.line, source, name);
  Finish(f.line);
}

void EventLog::Event(std::string_view source, std::string_view name, std::string_view param, float value) {
  LogFile& f = F();
  if (!f.file) return;
  Begin(f.line, source, name);
  f.line += ",\"param\":";
  core::AppendJsonString(f.line, param);
  f.line += ",\"value\":";
  core::AppendJsonFloat(f.line, value);
  Finish(f.line);
}

void EventLog::Event(std::string_view source, std::string_view name, std::string_view param,
                     std::string_view value) {
  LogFile& f = F();
  if (!f.file) return;
  Begin(f.line, source, name);
  f.line += ",\"param\":";
  core::AppendJsonString(f.line, param);
  f.line += ",\"value\":";
  core::AppendJsonString(f.line, value);
  Finish(f.line);
}

void EventLog::Call(std::string_view source, std::string_view name, std::span<const Value> args) {
  LogFile& f = F();
  if (!f.file) return;
  Begin(f.line, source, name);
  f.line += ",\"args\":[";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) f.line += ',';
    const Value& v = args[i];
    switch (KindOf(v)) {
      case ValueKind::Int:
        f.line += std::to_string(std::get<int32_t>(v));
        break;
      case ValueKind::Bool:
        f.line += std::get<bool>(v) ? "true" : "false";
        break;
      case ValueKind::String:
        core::AppendJsonString(f.line, std::get<std::string>(v));
        break;
      case ValueKind::Void:
        // Holds the argument's place, so the ones after it keep their index.
        f.line += "null";
        break;
      // Objects and callbacks have no value outside the run: their readable form says what they were.
      case ValueKind::Object:
      case ValueKind::Proxy:
        core::AppendJsonString(f.line, Describe(v));
        break;
    }
  }
  f.line += ']';
  Finish(f.line);
}

}  // namespace kelvorin::platform::bridge

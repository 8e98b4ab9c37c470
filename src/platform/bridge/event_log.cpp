#include "platform/bridge/event_log.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/log/log.hpp"
#include "platform/time/game_time.hpp"

namespace kelvorin::platform::bridge {
namespace {

struct LogFile {
  std::FILE* file = nullptr;
  uint64_t lines = 0;
  std::string line;
  ~LogFile() {
    if (file) std::fclose(file);
  }
};

LogFile& F() {
  static LogFile f;
  return f;
}

void Begin(std::string& out, std::string_view source, std::string_view name) {
  out.clear();
  out += "{\"frame\":";
  out += std::to_string(time::Time::frameCount());
  out += ",\"time\":";
  EventLog::AppendJsonNumber(out, time::Time::time());
  out += ",\"source\":";
  EventLog::AppendJsonString(out, source);
  out += ",\"name\":";
  EventLog::AppendJsonString(out, name);
}

void Finish(std::string& out) {
  LogFile& f = F();
  out += "}\n";
  std::fwrite(out.data(), 1, out.size(), f.file);
  std::fflush(f.file);
  ++f.lines;
}

}  // namespace

bool EventLog::Open(const std::string& path) {
  Close();
  LogFile& f = F();
  f.file = std::fopen(path.c_str(), "ab");
  if (!f.file) {
    log::Error("event log: cannot open " + path + " for appending");
    return false;
  }
  f.lines = 0;
  return true;
}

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
  AppendJsonString(f.line, param);
  f.line += ",\"value\":";
  AppendJsonNumber(f.line, value);
  Finish(f.line);
}

void EventLog::Event(std::string_view source, std::string_view name, std::string_view param,
                     std::string_view value) {
  LogFile& f = F();
  if (!f.file) return;
  Begin(f.line, source, name);
  f.line += ",\"param\":";
  AppendJsonString(f.line, param);
  f.line += ",\"value\":";
  AppendJsonString(f.line, value);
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
        AppendJsonString(f.line, std::get<std::string>(v));
        break;
      case ValueKind::Void:
        f.line += "null";
        break;
      // Objects and callbacks have no value outside the run: their readable form says what they were.
      case ValueKind::Object:
      case ValueKind::Proxy:
        AppendJsonString(f.line, Describe(v));
        break;
    }
  }
  f.line += ']';
  Finish(f.line);
}

void EventLog::AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04x", c);
          out += esc;
        } else {
          out += (char)c;  // UTF-8 passes through
        }
    }
  }
  out += '"';
}

void EventLog::AppendJsonNumber(std::string& out, float value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, r.ptr);
}

}  // namespace kelvorin::platform::bridge

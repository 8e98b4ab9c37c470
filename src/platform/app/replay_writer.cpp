/*
 * Puts a replay into its text form, one item a line, through a buffered C file. The per-frame
 * methods build each line in the shared _line buffer and pass it to Line, the one place that
 * writes to the file. The first failure is remembered: later lines are dropped, and Flush and
 * Failed report it, so callers need not check each call. Header comes before the frame lines and
 * End after them. Escape keeps free text on a single line, and Unescape undoes it.
 */
#include "platform/app/replay_writer.hpp"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

namespace kelvorin::platform::app {
namespace {

using input::InputEvent;

// to_chars gives the shortest digits that read back as the same float, whatever the locale, so a
// replay gets the exact recorded value. If it failed, nothing would be appended.
void AppendFloat(std::string& out, float value) {
  char buf[32];
  auto [end, error] = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, error == std::errc() ? end : buf);
}

void AppendInt(std::string& out, int64_t value) {
  // The longest value, -9223372036854775808, takes 20 characters.
  char buf[24];
  auto [end, error] = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, error == std::errc() ? end : buf);
}

void AppendHex(std::string& out, uint64_t value) {
  char buf[17];
  // Fills from the lowest digit backwards and keeps leading zeros, so each digest has 16 digits:
  // 255 gives 00000000000000ff.
  for (int i = 15; i >= 0; --i) {
    buf[i] = "0123456789abcdef"[value & 0xF];
    value >>= 4;
  }
  out.append(buf, 16);
}

void AppendPoint(std::string& out, const InputEvent& e) {
  out += ' ';
  AppendFloat(out, e.Design.x);
  out += ' ';
  AppendFloat(out, e.Design.y);
  if (e.Window.x != e.Design.x || e.Window.y != e.Design.y) {
    out += " w ";
    AppendFloat(out, e.Window.x);
    out += ' ';
    AppendFloat(out, e.Window.y);
  }
}

std::string IoError(const char* what) {
  return std::string(what) + " (" + std::error_code(errno, std::generic_category()).message() + ")";
}

}  // namespace

ReplayWriter::~ReplayWriter() {
  Close();
}

bool ReplayWriter::Open(const std::filesystem::path& file, std::string& error) {
  // Lets a writer be reused: an earlier file is closed first, and the failure its closing may
  // record is then cleared.
  Close();
  _failed = false;
  _error.clear();
  _file = std::fopen(file.c_str(), "wb");
  if (!_file) {
    error = IoError("cannot be written");
    return false;
  }
  _line.reserve(256);
  return true;
}

void ReplayWriter::Close() {
  if (!_file) return;
  // fclose writes out what is still buffered, so a full disk may show only here.
  if (std::fclose(_file) != 0) SetFailed();
  _file = nullptr;
}

void ReplayWriter::SetFailed() {
  // Keeps the first error, since later ones may only follow from it; a zero errno gives the plain
  // text instead.
  if (!_failed)
    _error = errno != 0 ? std::error_code(errno, std::generic_category()).message() : "write failed";
  _failed = true;
}

bool ReplayWriter::Flush() {
  if (_file && std::fflush(_file) != 0) SetFailed();
  return !_failed;
}

void ReplayWriter::Line(std::string_view line) {
  if (!_file || _failed) return;
  // Clears what an earlier call left in errno, so that SetFailed does not name an unrelated cause.
  errno = 0;
  if (std::fwrite(line.data(), 1, line.size(), _file) != line.size() || std::fputc('\n', _file) == EOF)
    SetFailed();
}

std::string ReplayWriter::Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  // With a signed char, bytes from 0x80 up would be negative, pass the c < 0x20 test below and be
  // escaped; unsigned, they go through as they are and UTF-8 text stays readable.
  for (unsigned char c : text) {
    switch (c) {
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
        // For byte 0x1B the high digit is 1 and the low digit b, so it is written \x1b.
        if (c < 0x20 || c == 0x7F) {
          out += "\\x";
          out += "0123456789abcdef"[c >> 4];
          out += "0123456789abcdef"[c & 0xF];
        } else {
          out += (char)c;
        }
    }
  }
  return out;
}

// A backslash at the end, an unknown escape or bad hex digits give nothing rather than a guess at
// the text.
std::optional<std::string> ReplayWriter::Unescape(std::string_view text) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i >= text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\':
        out += '\\';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'x': {
        // Both digits must exist: in \x1 the index i is 1 and the size 3, so i + 2 = 3 is refused.
        if (i + 2 >= text.size()) return std::nullopt;
        int hi = hex(text[i + 1]), lo = hex(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += (char)(hi * 16 + lo);
        // Stops on the second digit, as the loop's ++i then moves past it.
        i += 2;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return out;
}

void ReplayWriter::Header(const Replay& r) {
  std::string s;
  Line("kelvorin-replay " + std::to_string(Replay::FormatVersion));
  Line("version " + Escape(r.Version));
  Line("seed " + std::to_string(r.Seed));
  Line("clock " + std::to_string(r.StartTicks));
  Line(r.MeasuredTiming ? "timing measured" : "timing fixed");
  Line(r.Windowed ? "windowed 1" : "windowed 0");
  if (r.SafeArea) {
    s = "safe-area ";
    AppendFloat(s, r.SafeArea->Top);
    s += ',';
    AppendFloat(s, r.SafeArea->Bottom);
    s += ',';
    AppendFloat(s, r.SafeArea->Left);
    s += ',';
    AppendFloat(s, r.SafeArea->Right);
    Line(s);
  }
  // An empty value leaves out the space too, so the line ends with the flag's name.
  for (const auto& [name, value] : r.Flags) Line("flag " + name + (value.empty() ? "" : " " + Escape(value)));
  for (const Replay::Pref& p : r.Prefs)
    Line("pref " + p.Key + (p.IsInt ? " i " + std::to_string(p.Int) : " s " + Escape(p.Text)));
  // The names go in the order Check's digests must have, as playback pairs the two by position.
  s = "digest";
  for (const std::string& part : r.DigestParts) s += " " + part;
  Line(s);
  Line("start");
}

void ReplayWriter::Delta(int64_t frame, float seconds) {
  _line.clear();
  AppendInt(_line, frame);
  _line += " d ";
  AppendFloat(_line, seconds);
  Line(_line);
}

void ReplayWriter::Pause(int64_t frame, bool paused) {
  _line.clear();
  AppendInt(_line, frame);
  _line += paused ? " p 1" : " p 0";
  Line(_line);
}

void ReplayWriter::Clock(int64_t frame, int64_t ticks) {
  _line.clear();
  AppendInt(_line, frame);
  _line += " t ";
  AppendInt(_line, ticks);
  Line(_line);
}

void ReplayWriter::Event(int64_t frame, const InputEvent& e) {
  _line.clear();
  AppendInt(_line, frame);
  switch (e.Type) {
    case InputEvent::Kind::Press:
    case InputEvent::Kind::Release:
      _line += e.Type == InputEvent::Kind::Press ? " press " : " release ";
      AppendInt(_line, e.Button);
      // A press or release without a position leaves the point out, while a move writes one
      // unconditionally.
      if (e.Positioned) AppendPoint(_line, e);
      if (e.Touch) _line += " touch";
      if (e.Keyboard) _line += " keyboard";
      break;
    case InputEvent::Kind::Move:
      _line += " move";
      AppendPoint(_line, e);
      if (e.Touch) _line += " touch";
      break;
    case InputEvent::Kind::Key:
      _line += " key ";
      AppendInt(_line, e.Scancode);
      _line += e.Down ? " down" : " up";
      break;
    case InputEvent::Kind::ReleaseAll:
      _line += " release-all";
      break;
    case InputEvent::Kind::PadButton:
      _line += " pad-button ";
      AppendInt(_line, e.Button);
      _line += e.Down ? " down" : " up";
      break;
    case InputEvent::Kind::PadAxis:
      _line += " pad-axis ";
      // Button carries the axis number for this kind.
      AppendInt(_line, e.Button);
      _line += ' ';
      AppendFloat(_line, e.Value);
      break;
    case InputEvent::Kind::PadReset:
      _line += " pad-reset";
      break;
  }
  Line(_line);
}

void ReplayWriter::Set(int64_t frame, std::string_view name, const Json& value) {
  _line.clear();
  AppendInt(_line, frame);
  _line += " set ";
  _line += name;
  _line += ' ';
  // Dumped JSON escapes its control characters, so it stays on one line.
  value.DumpTo(_line);
  Line(_line);
}

void ReplayWriter::Check(int64_t frame, const std::vector<uint64_t>& digests) {
  _line.clear();
  AppendInt(_line, frame);
  _line += " check";
  for (uint64_t d : digests) {
    _line += ' ';
    AppendHex(_line, d);
  }
  Line(_line);
}

void ReplayWriter::End(int64_t frame) {
  _line.clear();
  AppendInt(_line, frame);
  _line += " end";
  Line(_line);
}

bool ReplayWriter::WriteBookmark(const std::filesystem::path& bookmark, std::string_view version,
                                 std::string_view session, int64_t from, int64_t to, std::string& error) {
  ReplayWriter w;
  if (!w.Open(bookmark, error)) return false;
  w.Line("kelvorin-replay " + std::to_string(Replay::FormatVersion));
  w.Line("version " + Escape(version));
  w.Line("session " + std::string(session));
  w.Line("watch " + std::to_string(from) + " " + std::to_string(to));
  // Closed before Failed is asked, because the last buffered bytes may fail only on closing.
  w.Close();
  if (w.Failed()) {
    error = IoError("could not be written in full");
    return false;
  }
  return true;
}

}  // namespace kelvorin::platform::app

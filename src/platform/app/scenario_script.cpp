/*
 * Turns scenario text into a list of commands, stopping at the first bad line. Load reads the file
 * and hands its text to Parse, which strips comments and blanks from each line and gives the
 * remainder to a LineParser. That parser consumes its line word by word through `_rest`, and
 * whatever a command leaves there is reported as unexpected text. Ranges and syntax are checked
 * here, but names of nodes, keys, buttons and states are only looked up when the scenario runs.
 */
#include "platform/app/scenario_script.hpp"

#include <charconv>
#include <system_error>

#include "platform/app/input_file.hpp"
#include "platform/app/number_text.hpp"

namespace kelvorin::platform::app {
namespace {

// The design resolution that bounds `press` and `move`; the error text in Point spells out the
// same numbers and has to change with them.
constexpr float kScreenWidth = 720.f;
constexpr float kScreenHeight = 1280.f;

// Line feed is absent because the text is already split into lines.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// The line without its comment: '#' outside a double-quoted string (with backslash escapes).
std::string_view StripComment(std::string_view line) {
  // In `set ui.Title "a # b" # note` the first '#' is inside quotes and stays, and the second
  // starts the comment. A quote that is never closed keeps the rest of the line.
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted && c == '\\') {
      // Skips the escaped character, so `\"` does not end the string.
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == '#' && !quoted) {
      return line.substr(0, i);
    }
  }
  return line;
}

// Splits off the first word; `rest` is what follows it, trimmed.
std::string_view NextWord(std::string_view& rest) {
  // Words are views into the script text, not copies. On "A down" this returns "A" and leaves
  // "down"; on empty input both come out empty, which callers use to detect a missing argument.
  rest = Trim(rest);
  size_t end = 0;
  while (end < rest.size() && !IsSpace(rest[end])) ++end;
  std::string_view word = rest.substr(0, end);
  rest = Trim(rest.substr(end));
  return word;
}

bool ParseCount(std::string_view text, int64_t& out) {
  if (text.empty()) return false;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole word must be used up: "3.5" stops at the dot and "12x" at the x, so both are
  // refused, as is a number too large for 64 bits. A negative count passes here and is turned down
  // by the caller.
  return ec == std::errc() && ptr == text.data() + text.size();
}

class LineParser {
 public:
  LineParser(std::string_view rest, int line, std::string& error) : _rest(rest), _line(line), _error(error) {}

  // Each branch must consume its arguments from `_rest` or clear it, or the check at the end
  // rejects the line.
  std::optional<ScenarioCommand> Parse() {
    std::string_view word = NextWord(_rest);
    ScenarioCommand c;
    c.Line = _line;
    if (word == "press" || word == "move") {
      c.Op = word == "press" ? ScenarioOp::Press : ScenarioOp::Move;
      if (!Point(word, c.Point)) return std::nullopt;
    } else if (word == "release") {
      c.Op = ScenarioOp::Release;
    } else if (word == "tap") {
      c.Op = ScenarioOp::Tap;
      if (!OneWord("tap", "a node name (NAME or A/B)", c.Name)) return std::nullopt;
      // OneWord has ensured a non-empty name, which front() and back() need. "A/B" passes; "/A",
      // "A/" and "A//B" have an empty step and do not.
      if (c.Name.front() == '/' || c.Name.back() == '/' || c.Name.find("//") != std::string::npos)
        return Fail("tap: bad node path \"" + c.Name + "\"");
    } else if (word == "key") {
      c.Op = ScenarioOp::Key;
      // The state is the last word; the name is everything before it ("Left Alt").
      std::string_view rest = _rest;
      // "Left Alt down" splits at the last blank into "Left Alt" and "down". With a single word
      // there is no blank, the name stays empty and the line is refused.
      size_t last = rest.find_last_of(" \t");
      std::string_view state = last == std::string_view::npos ? rest : rest.substr(last + 1);
      c.Name = std::string(Trim(last == std::string_view::npos ? std::string_view() : rest.substr(0, last)));
      _rest = {};
      if (c.Name.empty() || (state != "down" && state != "up"))
        return Fail("key: expected \"key NAME down\" or \"key NAME up\"");
      c.Down = state == "down";
    } else if (word == "pad") {
      c.Op = ScenarioOp::Pad;
      c.Name = std::string(NextWord(_rest));
      std::string_view state = NextWord(_rest);
      if (c.Name.empty() || state.empty() || !_rest.empty())
        return Fail("pad: expected \"pad BUTTON down|up\" or \"pad AXIS VALUE\"");
      double value = 0.0;
      // The second word decides the kind: `down` or `up` makes the name a button, a number from -1
      // to 1 makes it an axis. Whether such a button or axis exists is not known yet.
      if (state == "down" || state == "up") {
        c.Down = state == "down";
      } else if (ParseReal(state, value) && value >= -1.0 && value <= 1.0) {
        c.Axis = true;
        c.Value = Json(value);
      } else {
        return Fail("pad: expected down, up or an axis value from -1 to 1, got \"" + std::string(state) +
                    "\"");
      }
    } else if (word == "wait") {
      c.Op = ScenarioOp::Wait;
      std::string_view s = NextWord(_rest);
      if (!ParseReal(s, c.Seconds) || c.Seconds < 0.0 || !_rest.empty())
        return Fail("wait: expected seconds (0 or more), got \"" + std::string(s) + "\"");
    } else if (word == "frames") {
      c.Op = ScenarioOp::Frames;
      std::string_view n = NextWord(_rest);
      if (!ParseCount(n, c.Count) || c.Count < 0 || !_rest.empty())
        return Fail("frames: expected a whole number of frames (0 or more), got \"" + std::string(n) + "\"");
    } else if (word == "screenshot") {
      c.Op = ScenarioOp::Screenshot;
      if (_rest.empty()) return Fail("screenshot: expected a file name");
      // Takes the whole remainder, so a file name may contain spaces.
      c.Name = std::string(_rest);
      _rest = {};
    } else if (word == "dump") {
      c.Op = ScenarioOp::Dump;
    } else if (word == "get") {
      c.Op = ScenarioOp::Get;
      if (!OneWord("get", "a state name", c.Name)) return std::nullopt;
    } else if (word == "set" || word == "expect") {
      c.Op = word == "set" ? ScenarioOp::Set : ScenarioOp::Expect;
      c.Name = std::string(NextWord(_rest));
      if (c.Name.empty() || _rest.empty())
        return Fail(std::string(word) + ": expected a state name and a value");
      if (!Value(word, c)) return std::nullopt;
      // Value reads the remainder without consuming it, so it is cleared here to pass the check
      // for leftover text.
      _rest = {};
    } else if (word == "quit") {
      c.Op = ScenarioOp::Quit;
    } else {
      return Fail(
          "unknown command \"" + std::string(word) +
          "\" (commands: press, move, release, tap, key, pad, wait, frames, screenshot, dump, get, set, "
          "expect, quit)");
    }
    if (!_rest.empty()) return Fail(std::string(word) + ": unexpected \"" + std::string(_rest) + "\"");
    return c;
  }

 private:
  // Returns nullopt so that Parse can return the call directly; the helpers that return bool call
  // it for the message and then return false.
  std::nullopt_t Fail(std::string what) {
    // The line's own text goes into the message: control characters must not reach the terminal.
    for (char& c : what)
      if ((unsigned char)c < 0x20 || c == 0x7f) c = '?';
    _error = "line " + std::to_string(_line) + ": " + what;
    return std::nullopt;
  }

  bool Point(std::string_view op, core::Vec2& out) {
    std::string_view xs = NextWord(_rest);
    std::string_view ys = NextWord(_rest);
    double x = 0.0, y = 0.0;
    if (!ParseReal(xs, x) || !ParseReal(ys, y)) {
      Fail(std::string(op) + ": expected X Y in design pixels");
      return false;
    }
    // The edges are included, so 720 1280 is still a valid point.
    if (x < 0.0 || x > kScreenWidth || y < 0.0 || y > kScreenHeight) {
      Fail(std::string(op) + ": " + std::string(xs) + " " + std::string(ys) +
           " is outside the 720x1280 screen (origin top-left)");
      return false;
    }
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
  }

  bool OneWord(std::string_view op, std::string_view what, std::string& out) {
    out = std::string(NextWord(_rest));
    if (out.empty() || !_rest.empty()) {
      Fail(std::string(op) + ": expected " + std::string(what));
      return false;
    }
    return true;
  }

  bool Value(std::string_view op, ScenarioCommand& c) {
    c.ValueText = std::string(_rest);
    std::string problem;
    if (std::optional<Json> v = Json::Parse(_rest, &problem)) {
      c.Value = std::move(*v);
      return true;
    }
    // The text was not JSON. A leading quote or bracket shows that JSON was meant, so the parse
    // problem is reported; `Loading` has none and becomes a string. The caller has checked that
    // `_rest` is not empty, as front() requires.
    char first = _rest.front();
    if (first == '"' || first == '[' || first == '{') {
      Fail(std::string(op) + ": bad JSON value " + c.ValueText + " (" + problem + ")");
      return false;
    }
    c.Value = Json(c.ValueText);
    return true;
  }

  std::string_view _rest;
  int _line;
  std::string& _error;
};

}  // namespace

std::optional<ScenarioScript> ScenarioScript::Parse(std::string_view text, std::string& error) {
  ScenarioScript script;
  int line = 0;
  for (std::string_view raw : InputFile::Lines(text)) {
    // Counted before blank and comment lines are skipped, so messages and ScenarioCommand::Line
    // match the file.
    ++line;
    std::string_view body = Trim(StripComment(raw));
    if (body.empty()) continue;
    std::optional<ScenarioCommand> c = LineParser(body, line, error).Parse();
    if (!c) return std::nullopt;
    script.Commands.push_back(std::move(*c));
  }
  return script;
}

std::optional<ScenarioScript> ScenarioScript::Load(const std::filesystem::path& file, std::string& error) {
  std::optional<std::string> text = InputFile::Read(file, error);
  if (!text) return std::nullopt;
  // The parsed lines are views into `text`, which lives until Parse returns; a command's name and
  // value text are copies of their own.
  return Parse(*text, error);
}

}  // namespace kelvorin::platform::app

/*
 * Turns a replay file, or a bookmark that points into one, into a filled Replay, refusing the
 * whole file at the first problem. Load calls LoadRecording, which reads the text, checks the two
 * opening lines, and then either hands over to LoadBookmark or runs Parser over the header and the
 * body. The header has to come first, because body lines are checked against the timing mode and
 * the digest names it sets. Problems travel back as a false or empty result plus a message
 * fragment, which starts with "line N" or with a verb; the outer functions put the file's name in
 * front to make a sentence.
 */
#include "platform/app/replay.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/app/input_file.hpp"
#include "platform/app/number_text.hpp"
#include "platform/app/replay_writer.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/time/local_clock.hpp"

namespace kelvorin::platform::app {
namespace {

using input::InputEvent;

std::string Quoted(std::string_view v) {
  return "\"" + std::string(v) + "\"";
}

// The words of a line, split at single spaces (the writer never writes two in a row).
class Words {
 public:
  explicit Words(std::string_view line) : _rest(line) {}
  bool Empty() const { return _rest.empty(); }
  // Past the end this returns an empty word, so callers may ask for a field without testing
  // Empty() first. Two spaces in a row also give an empty word: "a  b" reads as "a", "", "b".
  std::string_view Next() {
    size_t space = _rest.find(' ');
    std::string_view word = _rest.substr(0, space);
    _rest = space == std::string_view::npos ? std::string_view() : _rest.substr(space + 1);
    return word;
  }
  std::string_view Peek() const { return _rest.substr(0, _rest.find(' ')); }
  /// Everything not read yet.
  std::string_view Rest() const { return _rest; }

 private:
  std::string_view _rest;
};

// The whole text must be the number, so "1.5x" is refused. from_chars also reads "inf" and "nan",
// which is why the result is tested for being finite. `out` may have been written even when this
// returns false.
bool ParseFloat(std::string_view text, float& out) {
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

bool ParseHex(std::string_view text, uint64_t& out) {
  // Sixteen hex digits fill 64 bits exactly. A "0x" prefix is refused, since the parse stops at
  // the "x" and does not reach the end of the text.
  if (text.empty() || text.size() > 16) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out, 16);
  return error == std::errc() && end == text.data() + text.size();
}

bool IsNumber(std::string_view word) {
  float f = 0.f;
  return ParseFloat(word, f);
}

// A file name that stays in its folder.
bool IsPlainFileName(std::string_view name) {
  // "." and ".." contain no slash but name folders, so they need their own tests.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

// Writes into the caller's Replay as it reads, so after a failure that object is half filled and
// must be dropped, as LoadRecording does. Header must succeed before Body runs.
class Parser {
 public:
  Parser(Replay& replay, std::string& error) : _r(replay), _error(error) {}

  /// Reads the header from line 3 on (the format and version lines are read by Load). False on a problem.
  bool Header(const std::vector<std::string_view>& lines, size_t& i) {
    // One mark for each required line, used both to refuse a repeat and to find what is missing at
    // "start". The safe-area, flag and pref lines are optional and have no mark.
    bool seed = false, clock = false, timing = false, windowed = false, digest = false;
    for (; i < lines.size(); ++i) {
      _lineNumber = i + 1;
      Words w(lines[i]);
      std::string_view item = w.Next();
      if (item == "start") {
        // The message names only the first missing line, in the order of this chain.
        if (!seed || !clock || !timing || !windowed || !digest)
          return Fail(std::string("the header lacks its ") +
                      (!seed       ? "seed"
                       : !clock    ? "clock"
                       : !timing   ? "timing"
                       : !windowed ? "windowed"
                                   : "digest") +
                      " line");
        // Leaves `i` on the first line after "start", which is where Body takes over.
        ++i;
        return true;
      }
      if (item == "seed") {
        int64_t n = 0;
        if (seed) return Fail("a second seed line");
        // Read as 64 bits and then range checked, so that 4294967296 is refused instead of
        // wrapping to 0 in the cast below.
        if (!ParseInt(w.Rest(), n) || n < 0 || n > 0xFFFFFFFFll)
          return Fail("a bad seed " + Quoted(w.Rest()));
        _r.Seed = (uint32_t)n;
        seed = true;
      } else if (item == "clock") {
        if (clock) return Fail("a second clock line");
        if (!Ticks(w.Rest(), _r.StartTicks)) return false;
        clock = true;
      } else if (item == "timing") {
        if (timing) return Fail("a second timing line");
        if (w.Rest() != "fixed" && w.Rest() != "measured")
          return Fail("timing must be fixed or measured, got " + Quoted(w.Rest()));
        _r.MeasuredTiming = w.Rest() == "measured";
        timing = true;
      } else if (item == "windowed") {
        if (windowed) return Fail("a second windowed line");
        if (w.Rest() != "0" && w.Rest() != "1")
          return Fail("windowed must be 0 or 1, got " + Quoted(w.Rest()));
        _r.Windowed = w.Rest() == "1";
        windowed = true;
      } else if (item == "safe-area") {
        if (!SafeArea(w.Rest())) return false;
      } else if (item == "flag") {
        std::string_view name = w.Next();
        // Three characters is the least a name can have: two dashes and one more.
        if (name.size() < 3 || name.substr(0, 2) != "--") return Fail("a bad flag name " + Quoted(name));
        // Takes the rest of the line, not one word, so a space in the value does not end it.
        std::optional<std::string> value = ReplayWriter::Unescape(w.Rest());
        if (!value) return Fail("a bad escape in the value of " + std::string(name));
        _r.Flags.emplace_back(std::string(name), std::move(*value));
      } else if (item == "pref") {
        if (!Pref(w)) return false;
      } else if (item == "digest") {
        if (digest) return Fail("a second digest line");
        // The number of names here fixes how many digests each check line must carry: "digest a b"
        // asks for two. A line with no names still counts as the digest line, and check lines must
        // then be empty.
        while (!w.Empty()) {
          std::string_view part = w.Next();
          if (part.empty()) return Fail("an empty digest part name");
          _r.DigestParts.emplace_back(part);
        }
        digest = true;
      } else {
        return Fail("unknown header item " + Quoted(item));
      }
    }
    return Fail("the file ends inside its header (it is cut short)", lines.size() + 1);
  }

  // Reads the frame lines up to the end of the file. A missing end line is no error here: End
  // stays unset and PlayableFrames works out a length from what was read.
  bool Body(const std::vector<std::string_view>& lines, size_t i) {
    int64_t previous = 0;
    for (; i < lines.size(); ++i) {
      _lineNumber = i + 1;
      if (_r.End) return Fail("a line after the end line");
      Words w(lines[i]);
      int64_t frame = 0;
      std::string_view first = w.Next();
      if (!ParseInt(first, frame) || frame < 0)
        return Fail("a line must start with a frame number, got " + Quoted(first));
      if (frame > Replay::MaxFrame)
        return Fail("frame " + std::to_string(frame) + " is past the last frame a replay can hold (" +
                    std::to_string(Replay::MaxFrame) + ")");
      // Frames may repeat but not go back: 5, 5, 7 is fine, and a 6 after that is refused. The
      // lists filled by Item are therefore in frame order.
      if (frame < previous)
        return Fail("frame " + std::to_string(frame) + " comes after frame " + std::to_string(previous));
      previous = frame;
      _r.LastFrame = std::max(_r.LastFrame, frame);
      std::string_view what = w.Next();
      if (!Item(frame, what, w)) return false;
    }
    return true;
  }

 private:
  // Returns false so that callers can write `return Fail(...)`. Lines count from 1, which leaves 0
  // free to mean the current line. Load and LoadBookmark look for the "line " prefix when they
  // build their sentences, so it must stay as it is.
  bool Fail(const std::string& message, size_t line = 0) {
    _error = "line " + std::to_string(line ? line : _lineNumber) + ": " + message;
    return false;
  }

  // Reports the problem itself; callers only pass the false on.
  bool Ticks(std::string_view text, int64_t& out) {
    if (!ParseInt(text, out) || out < 0 || out > time::MaxTicks) return Fail("bad ticks " + Quoted(text));
    return true;
  }

  bool SafeArea(std::string_view text) {
    float parts[4];
    for (int k = 0; k < 4; ++k) {
      size_t comma = text.find(',');
      // Each of the first three parts must be followed by a comma and the fourth must not be.
      // "10,20,0" fails at the third part, and "1,2,3,4,5" fails at the fourth, where "4,5" is
      // left.
      if ((k == 3) != (comma == std::string_view::npos)) return Fail("a bad safe area " + Quoted(text));
      std::string_view part = text.substr(0, comma);
      if (!ParseFloat(part, parts[k]) || parts[k] < 0.f || parts[k] > 100000.f)
        return Fail("a bad safe area " + Quoted(text));
      text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    // The file's order is that of the struct's fields: top, bottom, left, right.
    _r.SafeArea = SafeAreaInsets{parts[0], parts[1], parts[2], parts[3]};
    return true;
  }

  bool Pref(Words& w) {
    Replay::Pref p;
    p.Key = std::string(w.Next());
    if (!prefs::Prefs::IsValidKey(p.Key)) return Fail("a bad preference key " + Quoted(p.Key));
    for (const Replay::Pref& other : _r.Prefs)
      if (other.Key == p.Key) return Fail("the preference " + p.Key + " twice");
    std::string_view type = w.Next();
    if (type == "i") {
      // Parsed wide and then checked against the 32-bit limits, so 2147483648 is refused and not
      // narrowed to a negative number.
      int64_t n = 0;
      if (!ParseInt(w.Rest(), n) || n < INT32_MIN || n > INT32_MAX)
        return Fail("a bad whole number for " + p.Key);
      p.IsInt = true;
      p.Int = (int32_t)n;
    } else if (type == "s") {
      std::optional<std::string> text = ReplayWriter::Unescape(w.Rest());
      if (!text) return Fail("a bad escape in the preference " + p.Key);
      p.Text = std::move(*text);
    } else {
      return Fail("a preference is i (a whole number) or s (text), got " + Quoted(type));
    }
    _r.Prefs.push_back(std::move(p));
    return true;
  }

  // The optional "X Y [w WX WY]" of a pointer event. False on a problem.
  bool Point(Words& w, InputEvent& e, bool required) {
    // Only peeks, so that in "press 0 touch" the word "touch" is left for Flags to read.
    if (!IsNumber(w.Peek())) {
      if (required) return Fail("a move needs X and Y");
      e.Positioned = false;
      return true;
    }
    if (!ParseFloat(w.Next(), e.Design.x) || !ParseFloat(w.Next(), e.Design.y))
      return Fail("a bad pointer position");
    // The window position is the design position unless the "w" part gives another one.
    e.Window = e.Design;
    if (w.Peek() == "w") {
      w.Next();
      if (!ParseFloat(w.Next(), e.Window.x) || !ParseFloat(w.Next(), e.Window.y))
        return Fail("a bad window position");
    }
    return true;
  }

  // Reads to the end of the line, so it must come after Point. A flag given twice falls through to
  // the failure, as does "keyboard" on a move, which passes false for `keyboardAllowed`.
  bool Flags(Words& w, InputEvent& e, bool keyboardAllowed) {
    while (!w.Empty()) {
      std::string_view flag = w.Next();
      if (flag == "touch" && !e.Touch)
        e.Touch = true;
      else if (flag == "keyboard" && keyboardAllowed && !e.Keyboard)
        e.Keyboard = true;
      else
        return Fail("unexpected " + Quoted(flag));
    }
    return true;
  }

  // The last gate for every input event: ranges that Item does not test itself are left to
  // Input::IsValid, and nothing is stored before it agrees.
  bool Event(int64_t frame, InputEvent e) {
    if (!input::Input::IsValid(e)) return Fail("an input event out of range");
    _r.Events.emplace_back(frame, e);
    return true;
  }

  // Handles one body line after its frame number, choosing by the item's word. An unknown word
  // fails the file instead of being skipped.
  bool Item(int64_t frame, std::string_view what, Words& w) {
    if (what == "press" || what == "release") {
      InputEvent e;
      e.Type = what == "press" ? InputEvent::Kind::Press : InputEvent::Kind::Release;
      int64_t button = 0;
      if (!ParseInt(w.Next(), button) || button < 0 || button > 2) return Fail("a bad button");
      e.Button = (int)button;
      if (!Point(w, e, false) || !Flags(w, e, true)) return false;
      return Event(frame, e);
    }
    if (what == "move") {
      InputEvent e;
      e.Type = InputEvent::Kind::Move;
      if (!Point(w, e, true) || !Flags(w, e, false)) return false;
      return Event(frame, e);
    }
    if (what == "key") {
      InputEvent e;
      e.Type = InputEvent::Kind::Key;
      int64_t scancode = 0;
      // The limits are tested on the 64-bit value, before the cast to int could change it.
      if (!ParseInt(w.Next(), scancode) || scancode < 1 || scancode > 100000) return Fail("a bad scancode");
      e.Scancode = (int)scancode;
      std::string_view direction = w.Next();
      if ((direction != "down" && direction != "up") || !w.Empty()) return Fail("a key goes down or up");
      e.Down = direction == "down";
      return Event(frame, e);
    }
    if (what == "pad-button" || what == "pad-axis") {
      InputEvent e;
      e.Type = what == "pad-button" ? InputEvent::Kind::PadButton : InputEvent::Kind::PadAxis;
      int64_t index = 0;
      if (!ParseInt(w.Next(), index) || index < 0 || index > 100) return Fail("a bad pad button or axis");
      e.Button = (int)index;
      if (e.Type == InputEvent::Kind::PadButton) {
        std::string_view direction = w.Next();
        if ((direction != "down" && direction != "up") || !w.Empty())
          return Fail("a pad button goes down or up");
        e.Down = direction == "down";
      } else if (!ParseFloat(w.Rest(), e.Value)) {
        // The value is parsed from the whole rest of the line, so an extra word after it fails
        // too.
        return Fail("a bad pad axis value");
      }
      return Event(frame, e);
    }
    if (what == "pad-reset") {
      if (!w.Empty()) return Fail("pad-reset takes nothing");
      InputEvent e;
      e.Type = InputEvent::Kind::PadReset;
      return Event(frame, e);
    }
    if (what == "release-all") {
      if (!w.Empty()) return Fail("release-all takes nothing");
      InputEvent e;
      e.Type = InputEvent::Kind::ReleaseAll;
      return Event(frame, e);
    }
    if (what == "d") {
      if (!_r.MeasuredTiming) return Fail("a frame delta in a replay of fixed frames");
      // Deltas must come one for each frame from 0 on, so that Deltas[n] belongs to frame n. After
      // those of frames 0 and 1 the list holds two, and only frame 2 is accepted next; a gap and a
      // repeat both fail.
      if (frame != (int64_t)_r.Deltas.size())
        return Fail("the delta of frame " + std::to_string(frame) + " where frame " +
                    std::to_string(_r.Deltas.size()) + "'s was due");
      float seconds = 0.f;
      if (!ParseFloat(w.Rest(), seconds) || seconds < 0.f || seconds > 3600.f)
        return Fail("a bad frame delta");
      _r.Deltas.push_back(seconds);
      return true;
    }
    if (what == "p") {
      if (w.Rest() != "0" && w.Rest() != "1") return Fail("a pause is 0 or 1");
      _r.Pauses.emplace_back(frame, w.Rest() == "1");
      return true;
    }
    if (what == "t") {
      int64_t ticks = 0;
      if (!Ticks(w.Rest(), ticks)) return false;
      _r.Clocks.emplace_back(frame, ticks);
      return true;
    }
    if (what == "set") {
      Replay::Set set;
      set.Frame = frame;
      set.Name = std::string(w.Next());
      if (set.Name.empty()) return Fail("set needs a name");
      std::string jsonError;
      // The JSON is the rest of the line, so it may contain spaces but not a line break.
      std::optional<Json> value = Json::Parse(w.Rest(), &jsonError);
      if (!value) return Fail("a bad value for " + set.Name + ": " + jsonError);
      set.Value = std::move(*value);
      _r.Sets.push_back(std::move(set));
      return true;
    }
    if (what == "check") {
      Replay::Check check;
      check.Frame = frame;
      while (!w.Empty()) {
        uint64_t digest = 0;
        if (!ParseHex(w.Next(), digest)) return Fail("a bad digest");
        check.Digests.push_back(digest);
      }
      // Digests carry no names here and are matched to the header's parts by position, so the
      // counts must agree.
      if (check.Digests.size() != _r.DigestParts.size())
        return Fail("a check of " + std::to_string(check.Digests.size()) +
                    " digests, where the header names " + std::to_string(_r.DigestParts.size()));
      _r.Checks.push_back(std::move(check));
      return true;
    }
    if (what == "end") {
      if (!w.Empty()) return Fail("end takes nothing");
      // The end line's frame is a count of frames, not the number of the last one: "120 end" means
      // frames 0 to 119, and so needs exactly 120 deltas.
      if (_r.MeasuredTiming && (int64_t)_r.Deltas.size() != frame)
        return Fail("the end comes after " + std::to_string(frame) + " frames, but only " +
                    std::to_string(_r.Deltas.size()) + " frame deltas precede it");
      // Once this is set, Body refuses any further line.
      _r.End = frame;
      return true;
    }
    return Fail("unknown item " + Quoted(what));
  }

  Replay& _r;
  std::string& _error;
  size_t _lineNumber = 0;
};

// The space at the end belongs to the mark; the format number follows it directly.
constexpr std::string_view kMagic = "kelvorin-replay ";
constexpr const char* kNotAReplay = "is not a replay (it does not start with \"kelvorin-replay\")";

bool StartsAsReplay(std::string_view text) {
  // substr shortens itself to the text, so a text shorter than the mark compares unequal without
  // reading past its end.
  return text.substr(0, kMagic.size()) == kMagic;
}

// Reads the two lines every replay and bookmark starts with. False with `error` set on a problem.
bool ReadPreamble(const std::vector<std::string_view>& lines, std::string_view thisVersion,
                  std::string& version, std::string& error, bool* versionMismatch) {
  if (lines.empty() || !StartsAsReplay(lines[0])) {
    error = kNotAReplay;
    return false;
  }
  int64_t format = 0;
  if (!ParseInt(lines[0].substr(kMagic.size()), format) || format < 1) {
    error = "line 1: a bad format number";
    return false;
  }
  // Only a newer format is refused here; an older one goes on to the version check.
  // `versionMismatch` is set for this and for a different program version, while damaged lines
  // leave it alone.
  if (format > Replay::FormatVersion) {
    error = "is in replay format " + std::to_string(format) + "; this program reads format " +
            std::to_string(Replay::FormatVersion);
    if (versionMismatch) *versionMismatch = true;
    return false;
  }
  if (lines.size() < 2 || lines[1].substr(0, 8) != "version ") {
    error = "line 2: the version line is missing";
    return false;
  }
  std::optional<std::string> recorded = ReplayWriter::Unescape(lines[1].substr(8));
  if (!recorded) {
    error = "line 2: a bad version";
    return false;
  }
  version = *recorded;
  // The versions must be equal as text; there is no notion of a compatible one.
  if (version != thisVersion) {
    error = "was recorded by Kelvorin " + version + "; this is Kelvorin " + std::string(thisVersion) +
            ", which cannot play it back exactly";
    if (versionMismatch) *versionMismatch = true;
    return false;
  }
  return true;
}

// The text of `file`, refusing a file cut off inside its last line.
std::optional<std::string> ReadWhole(const std::filesystem::path& file, std::string& error) {
  std::optional<std::string> text = InputFile::Read(file, error, Replay::MaxBytes);
  if (!text) return std::nullopt;
  // Any other file (a picture, random bytes) is named for what it is, not taken for a cut-off replay.
  const bool cutInsideTheFirstWord = text->size() < kMagic.size() && kMagic.substr(0, text->size()) == *text;
  // A file holding just "kelv" passes this test and is reported as cut off by the next one. An
  // empty file passes both and is refused by ReadPreamble.
  if (!text->empty() && !StartsAsReplay(*text) && !cutInsideTheFirstWord) {
    error = kNotAReplay;
    return std::nullopt;
  }
  // Without a line ending the last line may be only part of what was written, and could still
  // parse: "seed 12" might be the start of "seed 1234".
  if (!text->empty() && text->back() != '\n' && text->back() != '\r') {
    error = "line " + std::to_string(InputFile::Lines(*text).size()) + " is cut off (the file is truncated)";
    return std::nullopt;
  }
  return text;
}

// Declared ahead because LoadRecording and LoadBookmark call each other.
std::optional<Replay> LoadRecording(const std::filesystem::path& file, std::string_view thisVersion,
                                    std::string& error, bool* versionMismatch, bool allowBookmark);

// Loads the recording that a bookmark names and limits it to the bookmark's frames. The caller
// must have checked that the third line exists and starts with "session ".
std::optional<Replay> LoadBookmark(const std::filesystem::path& file,
                                   const std::vector<std::string_view>& lines, std::string_view thisVersion,
                                   std::string& error, bool* versionMismatch) {
  std::string_view session = lines[2].substr(8);
  if (!IsPlainFileName(session)) {
    error = "line 3: the session must be a file name in the bookmark's folder, got " + Quoted(session);
    return std::nullopt;
  }
  int64_t from = 0, to = 0;
  // The fourth line may be missing, and this runs before the count is tested, so an empty text
  // stands in for it.
  Words w(lines.size() > 3 ? lines[3] : std::string_view());
  if (lines.size() != 4 || w.Next() != "watch" || !ParseInt(w.Next(), from) || !ParseInt(w.Rest(), to) ||
      from < 0 || to < from) {
    error = "line 4: a bookmark ends with \"watch FROM TO\", frames with FROM at most TO";
    return std::nullopt;
  }
  const std::filesystem::path sessionFile = file.parent_path() / std::string(session);
  std::string sessionError;
  // Passing false for `allowBookmark` refuses a session that is itself a bookmark, so bookmarks
  // cannot form a chain or a loop.
  std::optional<Replay> replay =
      LoadRecording(sessionFile, thisVersion, sessionError, versionMismatch, false);
  if (!replay) {
    const bool lineProblem = sessionError.rfind("line ", 0) == 0;
    error = "plays " + sessionFile.string() + (lineProblem ? ", which at " : ", which ") + sessionError;
    return std::nullopt;
  }
  // Must come before StopAt is set below, because PlayableFrames returns StopAt once it has a
  // value and the test would compare `to` with itself.
  if (to > replay->PlayableFrames()) {
    error = "watches to frame " + std::to_string(to) + ", but its session " + sessionFile.string() +
            " holds only " + std::to_string(replay->PlayableFrames()) + " frames";
    return std::nullopt;
  }
  replay->WatchFrom = from;
  replay->StopAt = to;
  // Replaces the session's path, which LoadRecording stored, with the bookmark's own.
  replay->File = file;
  return replay;
}

std::optional<Replay> LoadRecording(const std::filesystem::path& file, std::string_view thisVersion,
                                    std::string& error, bool* versionMismatch, bool allowBookmark) {
  std::optional<std::string> text = ReadWhole(file, error);
  if (!text) return std::nullopt;
  // These are views into `text`, which must stay alive and unchanged until parsing is done.
  std::vector<std::string_view> lines = InputFile::Lines(*text);
  Replay r;
  if (!ReadPreamble(lines, thisVersion, r.Version, error, versionMismatch)) return std::nullopt;
  if (lines.size() > 2 && lines[2].substr(0, 8) == "session ") {
    if (!allowBookmark) {
      error = "is a bookmark, not a recording";
      return std::nullopt;
    }
    return LoadBookmark(file, lines, thisVersion, error, versionMismatch);
  }
  Parser parser(r, error);
  // The first two lines were read by ReadPreamble. Header takes `i` by reference and moves it on,
  // so Body has to be called second, with the new value.
  size_t i = 2;
  if (!parser.Header(lines, i) || !parser.Body(lines, i)) return std::nullopt;
  r.File = file;
  return r;
}

}  // namespace

// The most exact source wins: a bookmark's stop, then the recorded end, then the number of deltas.
// The order matters because a bookmark's replay can have both StopAt and End.
int64_t Replay::PlayableFrames() const {
  if (StopAt) return *StopAt;
  if (End) return *End;
  if (MeasuredTiming) return (int64_t)Deltas.size();
  // With fixed frames and no end line the true length is unknown, so this takes the next multiple
  // of CheckEveryFrames above the last frame seen. If that were 60, a last frame of 130 would give
  // 180, and so would 120.
  return (LastFrame / CheckEveryFrames + 1) * CheckEveryFrames;
}

std::optional<Replay> Replay::Load(const std::filesystem::path& file, std::string_view thisVersion,
                                   std::string& error, bool* versionMismatch) {
  // Cleared first, so the caller can trust a true value to come from this load. The pointer may be
  // null.
  if (versionMismatch) *versionMismatch = false;
  std::string problem;
  std::optional<Replay> replay = LoadRecording(file, thisVersion, problem, versionMismatch, true);
  if (!replay) {
    const bool lineProblem = problem.rfind("line ", 0) == 0;
    error = "replay " + file.string() + (lineProblem ? ", " : " ") + problem;
  }
  return replay;
}

}  // namespace kelvorin::platform::app

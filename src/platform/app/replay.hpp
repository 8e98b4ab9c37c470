#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/app/json.hpp"
#include "platform/app/options.hpp"
#include "platform/input/input.hpp"

namespace kelvorin::platform::app {

/// A recorded run: what the run started from, and everything that reached the game from outside while it
/// ran, frame by frame. Played back with the same program it repeats the run exactly.
///
/// The file is text, one item a line, flushed after every frame so that a run that crashes leaves every
/// frame it finished. A header comes first:
///
///   kelvorin-replay 1                  the format and its version
///   version 1.0.0 (a1b2c3d)            the program that recorded it; no other program plays it
///   seed 7                             the random source's seed
///   clock 638000000000000000           the local clock at the start, in ticks
///   timing fixed | measured            headless 1/60 s frames, or a window's measured frames (one "d" line
///                                      each)
///   windowed 0 | 1                     the run played in a window (the game's window defaults apply)
///   safe-area T,B,L,R                  when given
///   flag NAME [VALUE]                  a game flag that shapes play, as given (value escaped as below)
///   pref KEY s TEXT | pref KEY i N     each saved preference at the start (text escaped: \\ \n \r \t \xHH)
///   digest NAME...                     the parts of the play state each check line holds, in order
///   start
///
/// Then lines "FRAME WHAT ...", FRAME never going down. What a line tagged N says happens before frame N
/// (0-based) runs, once N frames have run:
///
///   N d SECONDS                        the frame's real delta (measured timing)
///   N p 0|1                            the window asks for a pause (1) or is back (0)
///   N t TICKS                          the local clock is set (frames resumed after a pause)
///   N press B [X Y [w WX WY]] [touch] [keyboard]     pointer events, design pixels from the top-left
///   N release B [X Y [w WX WY]] [touch] [keyboard]   ("w": window pixels, when they differ)
///   N move X Y [w WX WY] [touch]
///   N key SCANCODE down|up
///   N release-all
///   N pad-button B down|up             a game controller's button (SDL's order: 0 is the south button)
///   N pad-axis A VALUE                 a game controller's axis (SDL's order), -1 to 1
///   N pad-reset                        the pads let go of everything (one was unplugged)
///   N set NAME JSON                    a scenario set a state value
///   N check HEX...                     digests of the play state after N frames, one per digest part
///   N end                              the run ended after N frames
///
/// A file without its end line comes from a run that stopped without shutting down (a crash); it plays up
/// to where it stops.
///
/// A bookmark is a small file that plays part of a longer recording in the same folder: its header is the
/// first two lines above, then "session FILE" (a plain file name) and "watch FROM TO": the recording is
/// played up to frame TO, fast up to frame FROM.
struct Replay {
  static constexpr int FormatVersion = 1;
  /// A check line every this many frames (a second at 60 frames per second).
  static constexpr int64_t CheckEveryFrames = 60;
  /// The last frame a line may name: a year of frames at 60 a second, far past any run, and small enough
  /// that the frame arithmetic of a recording cut short cannot overflow.
  static constexpr int64_t MaxFrame = 60ll * 60 * 60 * 24 * 366;

  struct Pref {
    std::string Key;
    bool IsInt = false;
    std::string Text;
    int32_t Int = 0;
  };
  struct Set {
    int64_t Frame = 0;
    std::string Name;
    Json Value;
  };
  struct Check {
    int64_t Frame = 0;
    std::vector<uint64_t> Digests;
  };

  // Header.
  std::string Version;
  uint32_t Seed = 0;
  int64_t StartTicks = 0;
  bool MeasuredTiming = false;
  bool Windowed = false;
  std::optional<SafeAreaInsets> SafeArea;
  std::vector<std::pair<std::string, std::string>> Flags;
  std::vector<Pref> Prefs;
  std::vector<std::string> DigestParts;

  // Frames.
  /// Measured timing: the delta of frame i at index i.
  std::vector<float> Deltas;
  std::vector<std::pair<int64_t, bool>> Pauses;
  std::vector<std::pair<int64_t, int64_t>> Clocks;
  std::vector<std::pair<int64_t, input::InputEvent>> Events;
  std::vector<Set> Sets;
  std::vector<Check> Checks;
  /// The end line's frame count; nothing for a recording that stops without one.
  std::optional<int64_t> End;
  /// The highest frame any line names.
  int64_t LastFrame = 0;

  /// From a bookmark: frames before WatchFrom run fast, and the replay stops after StopAt frames.
  int64_t WatchFrom = 0;
  std::optional<int64_t> StopAt;
  /// The file that was asked for (the bookmark itself, when it is one).
  std::filesystem::path File;

  /// The frame count the replay runs to: the bookmark's end, the end line, else (a run that stopped without
  /// its end line) as far as the recording can reach: the last measured frame, or the next check after the
  /// last line.
  int64_t PlayableFrames() const;

  /// Reads and checks a replay or a bookmark. On a problem returns nothing and sets `error` to one line
  /// ("line 12: ..."; what is wrong with the file as a whole otherwise). `thisVersion` is the running
  /// program's version: a replay of another refuses to load, and `versionMismatch` is set.
  static std::optional<Replay> Load(const std::filesystem::path& file, std::string_view thisVersion,
                                    std::string& error, bool* versionMismatch = nullptr);
  /// The largest replay read.
  static constexpr size_t MaxBytes = 256u * 1024u * 1024u;
};

}  // namespace kelvorin::platform::app

#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/log/log.hpp"

namespace kelvorin::platform::app {

/// A picture of the design screen to write during a run.
struct ScreenshotRequest {
  std::string File;
  /// Seconds of real run time (headless: frames × 1/60) at which the first frame at or after it is saved;
  /// nothing: the last frame of the run.
  std::optional<double> At;
};

/// Insets of the device's safe area from the screen's edges, in pixels.
struct SafeAreaInsets {
  float Top = 0.f;
  float Bottom = 0.f;
  float Left = 0.f;
  float Right = 0.f;
};

/// What the program was asked to do.
enum class ProgramMode : uint8_t { Run, Prefs, Help, Version, Command };

/// What a game flag is to a recorded run.
enum class FlagUse : uint8_t {
  /// Writes something outside the game (a log of events, pictures): never recorded, allowed with --replay.
  Output,
  /// Shapes play (how the simulated phone answers): recorded into replays and set by them, so it is refused
  /// beside --replay.
  Play,
  /// Drives the game's input itself (the autoplayer): never recorded, and refused beside --replay, whose
  /// input is the recording's.
  Driver,
};

struct Options;
/// Runs a command of the program's own (see Options::RegisterCommand) and returns the exit code.
using CommandHandler = std::function<int(const Options& options)>;

/// Checks and takes a flag's value (empty for a switch). Returns an empty string when the value is good,
/// else what is wrong with it ("must be a whole number"); the parse then fails naming the flag.
using FlagHandler = std::function<std::string(std::string_view value)>;

/// One flag as the usage text and the manual page show it.
struct FlagDoc {
  /// With its dashes ("--seed").
  std::string Name;
  /// "N", "FILE"; empty for a switch.
  std::string ValueName;
  std::string Help;
  /// Registered by the game (listed after the engine's).
  bool Game = false;
};

/// The command line. The engine's own flags are fields; the game adds its flags with RegisterFlag before
/// parsing, and their values land in GameFlags (and in the game's handlers).
///
///   kelvorin [flags]                                        the game, in a window or --headless
///   kelvorin [--save-dir DIR] prefs list|get KEY|set KEY VALUE|delete KEY
///
/// Flags take their value as the next word or after '=' ("--seed 7", "--seed=7").
struct Options {
  ProgramMode Mode = ProgramMode::Run;

  bool Headless = false;
  /// Headless without drawing at all (implies Headless).
  bool NoRender = false;
  std::optional<uint32_t> Seed;
  /// End the run after this many frames, or after this many seconds of run time.
  std::optional<int64_t> Frames;
  std::optional<double> Seconds;
  std::vector<ScreenshotRequest> Screenshots;
  std::filesystem::path ScriptFile;
  /// Empty: the platform's per-user data folder (see ResolveSaveDir).
  std::filesystem::path SaveDir;
  /// Local clock start, in ticks (100 ns since 1 January of year 1).
  std::optional<int64_t> NowTicks;
  std::optional<SafeAreaInsets> SafeArea;
  bool Fullscreen = false;
  /// Log lines also go to the terminal.
  bool Verbose = false;
  /// The least level logged; nothing: info.
  std::optional<log::Level> LogLevel;
  /// Write a replay of the run to this file (--record FILE).
  std::filesystem::path RecordFile;
  /// Play this replay back (--replay FILE).
  std::filesystem::path ReplayFile;
  /// Set by a replay: whether the recorded run played in a window, whatever this run shows it in.
  std::optional<bool> RecordedWindowed;

  /// Whether the game plays as in a window (its window defaults apply): the recorded run's mode when
  /// replaying, else whether this run opens a window.
  bool PlaysWindowed() const { return RecordedWindowed.value_or(!Headless && !NoRender); }

  /// The words after "prefs".
  std::vector<std::string> PrefsArgs;
  /// A registered command and the words after its name.
  std::string CommandName;
  std::vector<std::string> CommandArgs;

  /// The game's flags as given, in order: name (with its dashes) and value ("" for a switch).
  std::vector<std::pair<std::string, std::string>> GameFlags;
  /// Whether a game flag was given, and its last value.
  bool HasGameFlag(std::string_view name) const;
  std::optional<std::string> GameFlag(std::string_view name) const;

  /// Parses `args` (without the program name). On a bad command line returns nothing and sets `error` to
  /// one line naming the flag ("--seed: must be a whole number, got \"x\"").
  static std::optional<Options> Parse(std::span<const std::string> args, std::string& error);
  static std::optional<Options> Parse(int argc, char** argv, std::string& error);

  /// Adds a game flag ("--bot"). `takesValue` flags need a value; switches refuse one. `help` is one line
  /// for the usage text; `valueName` names the value there ("N", "FILE"). A flag with `needs` ("--bot") is
  /// refused without that flag ("--runs: needs --bot"). A name registered twice keeps the later
  /// registration.
  /// `use` says whether a replay records it (see FlagUse).
  static void RegisterFlag(std::string name, bool takesValue, FlagHandler handler, std::string help = "",
                           std::string valueName = "VALUE", FlagUse use = FlagUse::Output,
                           std::string needs = "");
  /// Adds a command of the program's own: `kelvorin NAME WORDS...` runs `handler` with the words in
  /// CommandArgs instead of the game. `synopsis` is its usage line ("balance [--levels A-B] ...").
  static void RegisterCommand(std::string name, std::string synopsis, CommandHandler handler);
  /// The handler of the registered command `name`, or nullptr.
  static const CommandHandler* FindCommand(std::string_view name);
  /// How the registered game flag `name` is used; Output for a flag not registered.
  static FlagUse UseOf(std::string_view name);
  /// Checks `value` for the registered game flag `name` as the command line would; empty when it is good,
  /// else what is wrong (replays check their recorded flags with it).
  static std::string CheckGameFlag(std::string_view name, std::string_view value);
  /// Forgets the game's flags and commands (tests).
  static void ClearRegisteredFlags();
  /// The usage text: the synopsis, the engine's flags, then the game's.
  static std::string Usage();
  /// Every flag in the order of the usage text.
  static std::vector<FlagDoc> Flags();
  /// The forms of the command line ("kelvorin [flags]", ...).
  static const std::vector<std::string>& SynopsisLines();

  /// SaveDir, or the platform's per-user data folder when none was given.
  std::filesystem::path ResolveSaveDir() const;
};

}  // namespace kelvorin::platform::app

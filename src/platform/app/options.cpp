/*
 * Turns the command line into an Options value and holds the registries of game flags and commands
 * that parsing and the help text share. Registration has to come before Parse, because a word that
 * is in neither the engine's table nor a registry is refused. The parser goes through the words
 * once from left to right, then checks combinations that depend on the complete set. The first
 * problem ends parsing with an error text. The help text and synopsis are generated from the same
 * tables, so a newly registered entry appears there without further work.
 */
#include "platform/app/options.hpp"

#include <SDL.h>

#include "platform/app/input_file.hpp"
#include "platform/app/number_text.hpp"
#include "platform/log/log.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/time/local_clock.hpp"

namespace kelvorin::platform::app {
namespace {

struct GameFlagEntry {
  std::string Name;
  bool TakesValue = false;
  FlagHandler Handler;
  std::string Help;
  std::string ValueName;
  // What a replay makes of the flag: ReplayFits refuses Play and Driver flags beside --replay and
  // lets Output flags through.
  FlagUse Use = FlagUse::Output;
  // Name of another game flag that must be given too, or empty. Combination checks it.
  std::string Needs;
};

// A static inside a function is created on first use, so flags can be registered from other static
// initialisers. Pointers from FindGameFlag point into this vector and do not survive a
// registration that makes it grow.
std::vector<GameFlagEntry>& GameFlagEntries() {
  static std::vector<GameFlagEntry> entries;
  return entries;
}

struct CommandEntry {
  std::string Name;
  std::string Synopsis;
  CommandHandler Handler;
};

std::vector<CommandEntry>& Commands() {
  static std::vector<CommandEntry> commands;
  return commands;
}

const GameFlagEntry* FindGameFlag(std::string_view name) {
  for (const GameFlagEntry& s : GameFlagEntries())
    if (s.Name == name) return &s;
  return nullptr;
}

struct EngineFlag {
  const char* Name;
  const char* ValueName;  // nullptr: a switch
  const char* Help;
};

// The table decides which names are accepted and whether they take a value; the effect lies in
// Switch or EngineValue. A row added here without a branch there would be accepted and do nothing.
// The order of the rows is the order in the help text.
constexpr EngineFlag kEngineFlags[] = {
    {"--headless", nullptr, "run without a window (offscreen software rendering, fixed 1/60 s frames)"},
    {"--no-render", nullptr, "headless without drawing anything"},
    {"--seed", "N", "seed the random source"},
    {"--frames", "N", "end the run after N frames"},
    {"--seconds", "S", "end the run after S seconds of run time"},
    {"--screenshot", "FILE", "write a PNG of the screen (at --at S, else at the end of the run)"},
    {"--at", "S", "when the screenshot before it is taken, in seconds of run time"},
    {"--script", "FILE", "run a scenario (one command a line)"},
    {"--save-dir", "DIR", "the folder of the saved preferences"},
    {"--now", "TICKS", "start the local clock at TICKS (100 ns since 1 January of year 1)"},
    {"--safe-area", "T,B,L,R", "insets of the safe area from the screen's edges, in pixels"},
    {"--fullscreen", nullptr, "start in fullscreen"},
    {"--verbose", nullptr, "also show the log's lines on the terminal (they always go to kelvorin.log)"},
    {"--log-level", "LEVEL", "the least level logged: debug, info (the default), warning, error or off"},
    {"--version", nullptr, "show the version"},
    {"--record", "FILE", "write a replay of the run to FILE"},
    {"--replay", "FILE", "play a replay back, headless or in the window; exit 1 where the play differs"},
    {"--help", nullptr, "show this text"},
};

const EngineFlag* FindEngineFlag(std::string_view name) {
  for (const EngineFlag& f : kEngineFlags)
    if (name == f.Name) return &f;
  return nullptr;
}

std::string Quoted(std::string_view v) {
  return "\"" + std::string(v) + "\"";
}

// Parses one command line. Run moves the result out at its end, so a parser serves for a single
// call.
class OptionsParser {
 public:
  OptionsParser(std::span<const std::string> args, std::string& error) : _args(args), _error(error) {}

  std::optional<Options> Run() {
    while (_i < _args.size()) {
      const std::string& word = _args[_i++];
      // The Prefs and Command modes last to the end of the line: once either is entered, later
      // words are no longer read as ordinary flags. Engine flags therefore have to come before the
      // command's name.
      if (_options.Mode == ProgramMode::Prefs) {
        if (!PrefsWord(word)) return std::nullopt;
        continue;
      }
      if (_options.Mode == ProgramMode::Command) {
        _options.CommandArgs.push_back(word);
        continue;
      }
      // Only words not already taken as a flag's value get here, so in "--script prefs" the second
      // word is a file name. Registered commands are looked up before the built-in "prefs".
      if (Options::FindCommand(word)) {
        _options.Mode = ProgramMode::Command;
        _options.CommandName = word;
        continue;
      }
      if (word == "prefs") {
        _options.Mode = ProgramMode::Prefs;
        continue;
      }
      // The least accepted length is 3, so a bare "--" is refused along with "-x" and plain words.
      if (word.size() < 3 || word.compare(0, 2, "--") != 0) {
        return Fail("unexpected argument " + Quoted(word) + " (see --help)");
      }
      if (!Flag(word)) return std::nullopt;
    }
    // These checks wait until all words are read, so the order of the flags does not matter. They
    // apply to a normal run only: --help still works beside an incomplete set of flags.
    if (_options.Mode == ProgramMode::Run && !Combination()) return std::nullopt;
    if (_options.NoRender) _options.Headless = true;
    if (!_options.ReplayFile.empty() && !ReplayFits()) return std::nullopt;
    return std::move(_options);
  }

 private:
  // Flags that only mean something beside another flag, or that another flag rules out.
  bool Combination() {
    for (const auto& [name, value] : _options.GameFlags) {
      const GameFlagEntry* entry = FindGameFlag(name);
      if (entry && !entry->Needs.empty() && !_options.HasGameFlag(entry->Needs))
        return Bad(name, "needs " + entry->Needs);
    }
    if (_options.NoRender && !_options.Screenshots.empty())
      return Bad("--screenshot", "needs drawing, and --no-render draws nothing");
    return true;
  }

  std::nullopt_t Fail(std::string message) {
    _error = std::move(message);
    return std::nullopt;
  }
  // Sets the error as "FLAG: problem" and returns false, so that a check can report and leave in
  // one statement. Fail does the same for functions that return an optional.
  bool Bad(std::string_view flag, std::string_view what) {
    _error = std::string(flag) + ": " + std::string(what);
    return false;
  }

  // A replay sets the seed, the clock, the safe area and the game's play flags, and its input is the
  // recording's.
  bool ReplayFits() {
    // Only the first conflict is reported, in the order seed, clock, safe area.
    const char* given = nullptr;
    if (_options.Seed)
      given = "--seed";
    else if (_options.NowTicks)
      given = "--now";
    else if (_options.SafeArea)
      given = "--safe-area";
    if (given) return Bad(given, "the replay sets it; leave it out with --replay");
    if (!_options.ScriptFile.empty())
      return Bad("--script", "a replay plays the recorded input; leave it out");
    if (!_options.RecordFile.empty()) return Bad("--record", "cannot record while replaying");
    for (const auto& [name, value] : _options.GameFlags) {
      FlagUse use = Options::UseOf(name);
      if (use == FlagUse::Play) return Bad(name, "the replay sets it; leave it out with --replay");
      if (use == FlagUse::Driver) return Bad(name, "a replay plays the recorded input; leave it out");
    }
    return true;
  }

  // Inside "prefs ...": --save-dir is still the engine's; every other word belongs to the command.
  bool PrefsWord(const std::string& word) {
    // rfind at position 0 is a prefix test. The '=' in it keeps a longer word such as
    // "--save-dirs" out, which then goes to the prefs command unchanged.
    if (word == "--save-dir" || word.rfind("--save-dir=", 0) == 0) {
      std::string value;
      if (!Value(word, "--save-dir", value)) return false;
      return SaveDir(value);
    }
    _options.PrefsArgs.push_back(word);
    return true;
  }

  // Takes the text after the first '=', so "--script=a=b" gives "a=b", and "--script=" gives an
  // empty value that the caller has to judge. Without '=', the next word is used up whatever it
  // looks like: "--script --verbose" names a file "--verbose". Run has already moved _i past the
  // flag itself.
  bool Value(const std::string& word, std::string_view name, std::string& value) {
    if (size_t eq = word.find('='); eq != std::string::npos) {
      value = word.substr(eq + 1);
      return true;
    }
    if (_i >= _args.size()) return Bad(name, "needs a value");
    value = _args[_i++];
    return true;
  }

  bool SaveDir(const std::string& value) {
    if (value.empty()) return Bad("--save-dir", "needs a folder");
    _options.SaveDir = value;
    return true;
  }

  bool Flag(const std::string& word) {
    size_t eq = word.find('=');
    // Without '=' the position is npos and the substring is the whole word.
    std::string name = word.substr(0, eq);
    bool inlineValue = eq != std::string::npos;

    // The engine's table comes first, so a game flag registered under one of its names is never
    // reached from the command line.
    if (const EngineFlag* flag = FindEngineFlag(name)) {
      if (!flag->ValueName) {
        if (inlineValue) return Bad(name, "takes no value");
        return Switch(name);
      }
      std::string value;
      if (!Value(word, name, value)) return false;
      return EngineValue(name, value);
    }
    if (const GameFlagEntry* desc = FindGameFlag(name)) {
      std::string value;
      if (desc->TakesValue) {
        if (!Value(word, name, value)) return false;
      } else if (inlineValue) {
        return Bad(name, "takes no value");
      }
      // The handler runs while parsing goes on, so its effects stay even if a later word is
      // refused. A switch's handler receives an empty string.
      if (desc->Handler) {
        std::string problem = desc->Handler(value);
        if (!problem.empty()) return Bad(name, problem);
      }
      // A repeated flag is added again rather than replaced; GameFlag picks the last one.
      _options.GameFlags.emplace_back(name, value);
      return true;
    }
    return Bad(name, "unknown flag (see --help)");
  }

  // Records the switch without ending the parse, so words after --help are still checked, and of
  // --help and --version the later one sets the mode.
  bool Switch(const std::string& name) {
    if (name == "--headless")
      _options.Headless = true;
    else if (name == "--no-render")
      _options.NoRender = true;
    else if (name == "--fullscreen")
      _options.Fullscreen = true;
    else if (name == "--verbose")
      _options.Verbose = true;
    else if (name == "--version")
      _options.Mode = ProgramMode::Version;
    else if (name == "--help")
      _options.Mode = ProgramMode::Help;
    return true;
  }

  bool EngineValue(const std::string& name, const std::string& value) {
    int64_t n = 0;
    double s = 0.0;
    if (name == "--seed") {
      // The upper bound is the largest uint32_t, so the cast below loses nothing.
      if (!ParseInt(value, n) || n < 0 || n > 0xFFFFFFFFll)
        return Bad(name, "must be a whole number from 0 to 4294967295, got " + Quoted(value));
      _options.Seed = static_cast<uint32_t>(n);
    } else if (name == "--frames") {
      if (!ParseInt(value, n) || n < 0)
        return Bad(name, "must be a whole number of frames (0 or more), got " + Quoted(value));
      _options.Frames = n;
    } else if (name == "--seconds") {
      if (!ParseReal(value, s) || s < 0.0)
        return Bad(name, "must be seconds (0 or more), got " + Quoted(value));
      _options.Seconds = s;
    } else if (name == "--screenshot") {
      if (value.empty()) return Bad(name, "needs a file name");
      _options.Screenshots.push_back({value, std::nullopt});
    } else if (name == "--at") {
      // --at belongs to the latest --screenshot and may be given once for it. In "--screenshot
      // a.png --at 2 --screenshot b.png", a.png is taken at 2 seconds and b.png, left without a
      // time, at the end of the run.
      if (_options.Screenshots.empty() || _options.Screenshots.back().At)
        return Bad(name, "must follow a --screenshot FILE");
      if (!ParseReal(value, s) || s < 0.0)
        return Bad(name, "must be seconds (0 or more), got " + Quoted(value));
      _options.Screenshots.back().At = s;
    } else if (name == "--script") {
      if (value.empty()) return Bad(name, "needs a file name");
      // Checking the file here reports a problem with it as a command line error, before the run
      // starts.
      if (std::string problem = InputFile::Check(value); !problem.empty())
        return Bad(name, Quoted(value) + " " + problem);
      _options.ScriptFile = value;
    } else if (name == "--save-dir") {
      return SaveDir(value);
    } else if (name == "--record" || name == "--replay") {
      if (value.empty()) return Bad(name, "needs a file name");
      (name == "--record" ? _options.RecordFile : _options.ReplayFile) = value;
    } else if (name == "--now") {
      if (!ParseInt(value, n) || n < 0 || n > time::MaxTicks)
        return Bad(name,
                   "must be ticks from 0 to " + std::to_string(time::MaxTicks) + ", got " + Quoted(value));
      _options.NowTicks = n;
    } else if (name == "--safe-area") {
      return SafeArea(name, value);
    } else if (name == "--log-level") {
      std::optional<log::Level> level = log::ParseLevel(value);
      if (!level) return Bad(name, "must be debug, info, warning, error or off, got " + Quoted(value));
      _options.LogLevel = *level;
    }
    return true;
  }

  // Reads exactly four comma-separated numbers. For "10,0,5,6" the first comma is at 2, so the
  // first part is "10" and the next begins at 3; the result is top 10, bottom 0, left 5, right 6.
  // Options is changed only after all four have passed.
  bool SafeArea(const std::string& name, const std::string& value) {
    float parts[4];
    size_t start = 0;
    for (int k = 0; k < 4; ++k) {
      size_t comma = value.find(',', start);
      bool last = k == 3;
      // A comma must follow the first three parts and must not follow the fourth. This one test
      // catches both "1,2,3", which runs out of commas early, and "1,2,3,4,5", which has one too
      // many.
      if (last != (comma == std::string::npos)) {
        return Bad(name, "must be four pixel insets TOP,BOTTOM,LEFT,RIGHT, got " + Quoted(value));
      }
      std::string_view part = std::string_view(value).substr(start, last ? std::string::npos : comma - start);
      double d = 0.0;
      if (!ParseReal(part, d) || d < 0.0 || d > 100000.0)
        return Bad(name, "must be four pixel insets TOP,BOTTOM,LEFT,RIGHT (0 or more), got " + Quoted(value));
      parts[k] = static_cast<float>(d);
      start = comma + 1;
    }
    _options.SafeArea = SafeAreaInsets{parts[0], parts[1], parts[2], parts[3]};
    return true;
  }

  // A view of the caller's strings, which must outlive the parser, as must the error string below.
  std::span<const std::string> _args;
  std::string& _error;
  // Index of the next unread word; Run and Value both advance it.
  size_t _i = 0;
  Options _options;
};

}  // namespace

bool Options::HasGameFlag(std::string_view name) const {
  for (const auto& f : GameFlags)
    if (f.first == name) return true;
  return false;
}

// Goes through the whole list so that the last of several equal flags wins. An empty optional
// means the flag was not given, while a given switch yields an empty string.
std::optional<std::string> Options::GameFlag(std::string_view name) const {
  std::optional<std::string> value;
  for (const auto& f : GameFlags)
    if (f.first == name) value = f.second;
  return value;
}

std::optional<Options> Options::Parse(std::span<const std::string> args, std::string& error) {
  // Clearing first means that the error is empty after a successful parse, whatever the caller
  // passed in.
  error.clear();
  return OptionsParser(args, error).Run();
}

std::optional<Options> Options::Parse(int argc, char** argv, std::string& error) {
  std::vector<std::string> args;
  // Starts at 1 because argv[0] is the program's name.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return Parse(args, error);
}

void Options::RegisterFlag(std::string name, bool takesValue, FlagHandler handler, std::string help,
                           std::string valueName, FlagUse use, std::string needs) {
  auto& entries = GameFlagEntries();
  GameFlagEntry desc{std::move(name),      takesValue, std::move(handler), std::move(help),
                     std::move(valueName), use,        std::move(needs)};
  // Registering a name again replaces the entry in place, so the flag keeps its position in the
  // help text and no duplicate arises.
  for (GameFlagEntry& s : entries)
    if (s.Name == desc.Name) {
      s = std::move(desc);
      return;
    }
  entries.push_back(std::move(desc));
}

FlagUse Options::UseOf(std::string_view name) {
  const GameFlagEntry* entry = FindGameFlag(name);
  return entry ? entry->Use : FlagUse::Output;
}

// Checks a name and value that did not come through the parser and returns the problem, or "" if
// there is none. The flag's handler is called here as well, with whatever effects it has.
std::string Options::CheckGameFlag(std::string_view name, std::string_view value) {
  const GameFlagEntry* entry = FindGameFlag(name);
  if (!entry) return "is not a flag of this program";
  if (!entry->TakesValue && !value.empty()) return "takes no value";
  if (entry->TakesValue && value.empty()) return "needs a value";
  return entry->Handler ? entry->Handler(value) : std::string();
}

void Options::RegisterCommand(std::string name, std::string synopsis, CommandHandler handler) {
  for (CommandEntry& c : Commands())
    if (c.Name == name) {
      c = {std::move(name), std::move(synopsis), std::move(handler)};
      return;
    }
  Commands().push_back({std::move(name), std::move(synopsis), std::move(handler)});
}

// The pointer leads into the registry, so it is valid until commands are next registered or
// cleared.
const CommandHandler* Options::FindCommand(std::string_view name) {
  for (const CommandEntry& c : Commands())
    if (c.Name == name) return &c.Handler;
  return nullptr;
}

void Options::ClearRegisteredFlags() {
  GameFlagEntries().clear();
  Commands().clear();
}

// Engine flags come first and game flags after them; Usage and WriteManualPage rely on this to
// print their game heading once. A switch has an empty ValueName, even if a game flag was
// registered with one.
std::vector<FlagDoc> Options::Flags() {
  std::vector<FlagDoc> flags;
  for (const EngineFlag& f : kEngineFlags)
    flags.push_back({f.Name, f.ValueName ? f.ValueName : "", f.Help, false});
  for (const GameFlagEntry& s : GameFlagEntries())
    flags.push_back({s.Name, s.TakesValue ? s.ValueName : "", s.Help, true});
  return flags;
}

// The static list is rebuilt on every call, so commands registered since the last call are
// included. The reference stays valid, but the strings in it are replaced by the next call.
const std::vector<std::string>& Options::SynopsisLines() {
  static std::vector<std::string> lines;
  lines = {
      "kelvorin [flags]",
      "kelvorin [--save-dir DIR] prefs list | get KEY | set KEY VALUE | delete KEY",
  };
  for (const CommandEntry& c : Commands()) lines.push_back("kelvorin " + c.Synopsis);
  return lines;
}

std::string Options::Usage() {
  std::string text;
  for (size_t i = 0; i < SynopsisLines().size(); ++i)
    text += (i == 0 ? "usage: " : "       ") + SynopsisLines()[i] + "\n";
  text += "\n";
  auto line = [&text](const std::string& head, const std::string& help) {
    text += "  " + head;
    // Pads the flag to 26 characters so that the help texts line up: "--seed N" has 8 and gets 18
    // spaces. A longer one gets two spaces and pushes its help text to the right.
    text += head.size() < 26 ? std::string(26 - head.size(), ' ') : std::string("  ");
    text += help + "\n";
  };
  bool gameHeader = false;
  text += "flags:\n";
  for (const FlagDoc& f : Flags()) {
    if (f.Game && !gameHeader) {
      text += "game flags:\n";
      gameHeader = true;
    }
    line(f.Name + (f.ValueName.empty() ? "" : " " + f.ValueName), f.Help);
  }
  return text;
}

// Tries the folder given by --save-dir, then SDL's per-user folder, then the default of Prefs if
// SDL returns null.
std::filesystem::path Options::ResolveSaveDir() const {
  if (!SaveDir.empty()) return SaveDir;
  if (char* path = SDL_GetPrefPath("Kelvorin", "kelvorin")) {
    // The path is copied before SDL_free, since SDL allocated the string and leaves freeing it to
    // the caller.
    std::filesystem::path folder(path);
    SDL_free(path);
    return folder;
  }
  return prefs::Prefs::DefaultFolder();
}

}  // namespace kelvorin::platform::app

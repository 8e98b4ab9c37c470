#include "platform/app/program.hpp"

#include <iostream>
#include <memory>
#include <system_error>

#include "platform/app/replay_player.hpp"
#include "platform/app/version.hpp"
#include "platform/log/log.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/prefs/prefs_command.hpp"
#include "platform/render/art_cache.hpp"

namespace kelvorin::platform::app {
namespace {

// The log lines of a run go to the save folder; the terminal shows only what the player must know, unless
// --verbose asks for everything.
class RunLog {
 public:
  explicit RunLog(const Options& options) {
    log::SetThreshold(options.LogLevel.value_or(log::Level::Info));
    log::SetTerminal(options.Verbose ? log::Terminal::All : log::Terminal::AlertsOnly);
    std::filesystem::path folder = options.ResolveSaveDir();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::filesystem::path file = folder / LogFileName;
    std::string error;
    if (!log::OpenFile(file, LogFileLimit, &error)) {
      // Nothing would keep the lines: the terminal does.
      log::SetTerminal(log::Terminal::All);
      log::Alert("cannot write the log file " + file.string() + " (" + error +
                 "); log lines go to the terminal");
    }
    log::Info("kelvorin " + std::string(ProgramVersion()) + " starts");
    log::ReleaseHeld();
  }
  ~RunLog() {
    log::CloseFile();
    log::SetTerminal(log::Terminal::All);
  }
  RunLog(const RunLog&) = delete;
  RunLog& operator=(const RunLog&) = delete;
};

}  // namespace

int RunProgram(int argc, char** argv, const std::function<void(Application&)>& installGame) {
  std::string error;
  std::optional<Options> options = Options::Parse(argc, argv, error);
  if (!options) {
    std::cerr << "kelvorin: " << error << std::endl;
    return 2;
  }
  switch (options->Mode) {
    case ProgramMode::Help:
      std::cout << Options::Usage();
      return 0;
    case ProgramMode::Version:
      std::cout << "kelvorin " << ProgramVersion() << "\n";
      return 0;
    case ProgramMode::Prefs:
      return prefs::RunPrefsCommand(options->ResolveSaveDir(), options->PrefsArgs, std::cout, std::cerr);
    case ProgramMode::Command:
      return (*Options::FindCommand(options->CommandName))(*options);
    case ProgramMode::Run:
      break;
  }
  std::unique_ptr<ReplayPlayer> player;
  if (!options->ReplayFile.empty()) {
    // The replay sets the options the game reads while it installs itself.
    player = ReplayPlayer::Prepare(*options, error);
    if (!player) {
      std::cerr << "kelvorin: " << error << std::endl;
      return 2;
    }
  }
  // One game at a time plays on a save folder, and a folder it cannot save in stops it before anything
  // starts (the log file goes there too). A replay has chosen its folder by now.
  // Opening reads the saved values, which may log (a value that cannot be read): those lines wait for the
  // log file, which can only be opened once the folder is this game's.
  std::filesystem::path saveDir = options->ResolveSaveDir();
  log::SetThreshold(options->LogLevel.value_or(log::Level::Info));
  log::Hold();
  const prefs::OpenResult opened = prefs::Prefs::OpenDefault(saveDir, prefs::FolderLock::Owner, error);
  if (opened != prefs::OpenResult::Opened) log::ReleaseHeld();
  switch (opened) {
    case prefs::OpenResult::Opened:
      break;
    case prefs::OpenResult::InUse:
      std::cerr << "kelvorin: the save folder " << saveDir.string() << " " << error
                << "; one game plays on a save folder at a time" << std::endl;
      return 1;
    case prefs::OpenResult::Unusable:
      std::cerr << "kelvorin: the save folder " << saveDir.string() << " " << error << std::endl;
      return 2;
  }
  RunLog runLog(*options);
  // A run of the program keeps the pictures it draws on disk for the next start.
  render::art_cache::Enable(true);
  Application application(std::move(*options));
  if (player) application.UseReplay(std::move(player));
  if (installGame) installGame(application);
  return application.Run();
}

}  // namespace kelvorin::platform::app

#include "bot/bot_setup.hpp"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "bot/bot_player.hpp"
#include "platform/core/frame.hpp"
#include "platform/log/log.hpp"

namespace kelvorin::bot {

namespace papp = platform::app;

namespace {

constexpr std::string_view kSessionFile = "session.replay";

std::optional<int64_t> ParseRuns(std::string_view value) {
  int64_t runs = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), runs);
  if (error != std::errc() || end != value.data() + value.size() || runs < 1) return std::nullopt;
  return runs;
}

// Removes the bookmarks an earlier session left in `dir`: the session they point into has just been
// written over, so they would play parts of the new one under the old runs' numbers. Only files named as
// the autoplayer names them whose third line points at the session are taken; anything else stays.
void RemoveOldBookmarks(const std::filesystem::path& dir) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const bool runName = name.size() == 15 && name.rfind("run-", 0) == 0 && name.substr(8) == ".replay" &&
                         name.find_first_not_of("0123456789", 4) == 8;
    std::error_code typeError;
    if (!runName || !it->is_regular_file(typeError) ||
        std::filesystem::file_size(it->path(), typeError) > 4096)
      continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::string format, version, session;
    if (!std::getline(in, format) || !std::getline(in, version) || !std::getline(in, session)) continue;
    if (format.rfind("kelvorin-replay ", 0) != 0 || session != "session " + std::string(kSessionFile))
      continue;
    in.close();
    std::filesystem::remove(it->path(), typeError);
  }
}

}  // namespace

void RegisterBotFlags() {
  papp::Options::RegisterFlag(
      "--bot", false, [](std::string_view) { return std::string(); },
      "the autoplayer plays: starts runs, aims, dodges, answers dialogs, buys upgrades; one JSON line a run",
      "", papp::FlagUse::Driver);
  papp::Options::RegisterFlag(
      "--bot-videos", false, [](std::string_view) { return std::string(); },
      "with --bot: the autoplayer takes the video in dialogs that offer one", "VALUE", papp::FlagUse::Output,
      "--bot");
  papp::Options::RegisterFlag(
      "--bot-shots", true,
      [](std::string_view value) { return value.empty() ? std::string("needs a folder") : std::string(); },
      "with --bot: a picture of each dialog it meets (the first time) and of its first run and boss fight",
      "DIR", papp::FlagUse::Output, "--bot");
  papp::Options::RegisterFlag(
      "--runs", true,
      [](std::string_view value) {
        return ParseRuns(value)
                   ? std::string()
                   : std::string("must be a whole number of at least 1, got \"") + std::string(value) + "\"";
      },
      "with --bot: end the program after N runs", "N", papp::FlagUse::Output, "--bot");
  auto count = [](std::string_view value) {
    return ParseRuns(value) && *ParseRuns(value) <= 1000000
               ? std::string()
               : std::string("must be a whole number from 1 to 1000000, got \"") + std::string(value) + "\"";
  };
  papp::Options::RegisterFlag("--bot-until-level", true, count,
                              "with --bot: end the program once a run of level N or above is cleared", "N",
                              papp::FlagUse::Output, "--bot");
  papp::Options::RegisterFlag(
      "--bot-tries", true, count,
      "with --bot: end the program after N runs in a row that do not clear their level", "N",
      papp::FlagUse::Output, "--bot");
}

void InstallBot(papp::Application& application) {
  const papp::Options& options = application.GetOptions();
  if (!options.HasGameFlag("--bot")) return;
  BotOptions bot;
  bot.Videos = options.HasGameFlag("--bot-videos");
  bot.ShotsDir = options.GameFlag("--bot-shots").value_or("");
  if (std::optional<std::string> runs = options.GameFlag("--runs")) bot.Runs = ParseRuns(*runs).value_or(0);
  if (std::optional<std::string> level = options.GameFlag("--bot-until-level"))
    bot.UntilLevel = (int32_t)ParseRuns(*level).value_or(0);
  if (std::optional<std::string> tries = options.GameFlag("--bot-tries"))
    bot.MaxTries = (int32_t)ParseRuns(*tries).value_or(0);
  if (!options.RecordFile.empty()) {
    // With the autoplayer --record names a folder: the whole session goes into one recording there, and
    // each run gets a bookmark into it.
    bot.RecordDir = options.RecordFile.string();
    std::error_code ec;
    std::filesystem::create_directories(options.RecordFile, ec);
    application.SetRecordFile(options.RecordFile / std::string(kSessionFile));
  }
  application.OnStart([&application, bot] {
    // The session's recording is open (and empty) by now; a run that never starts keeps the old ones.
    if (!bot.RecordDir.empty()) RemoveOldBookmarks(bot.RecordDir);
    if (!bot.ShotsDir.empty()) {
      // The pictures' folder is made when missing; one that cannot be is a failed run before it starts.
      std::error_code ec;
      std::filesystem::create_directories(bot.ShotsDir, ec);
      if (!std::filesystem::is_directory(bot.ShotsDir, ec)) {
        platform::log::Alert(
            "--bot-shots: the folder " + bot.ShotsDir + " " +
            (std::filesystem::exists(bot.ShotsDir, ec) ? "is not a folder" : "cannot be created"));
        application.Quit(1);
        return;
      }
    }
    auto player =
        std::make_shared<BotPlayer>(bot, std::cout, [&application](int code) { application.Quit(code); });
    // Just before the input phase (after the physics steps), so what it decides reaches the game in this
    // frame's input. The application puts its hooks back when it shuts down, and this one goes with them.
    platform::core::FrameHooks& hooks = platform::core::FrameRunner::Hooks();
    hooks.input = [input = hooks.input, player] {
      player->BeforeFrame();
      if (input) input();
    };
  });
}

}  // namespace kelvorin::bot

/*
 * Plays one path per seed by running the game as a child process, several at once, and feeds its
 * report lines into a BalanceReport. A single thread does it all: Run's loop starts children up to
 * the job limit, polls their output pipes, cuts the output into lines for takeLine and calls
 * finish when a pipe closes. A path that gives up a level has its save moved on and is started
 * again by the same loop. What passes between two children of a path is its save folder, its clock
 * and its count of given-up levels.
 */
#include "bot/balance_runner.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/app/json.hpp"
#include "platform/prefs/prefs.hpp"
#include "record/preference.hpp"

// The children inherit this process's environment through it.
extern char** environ;

namespace kelvorin::bot {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

/// The local clock at the start of every path: a fixed day, so the report does not depend on the date.
constexpr int64_t kStartTicks = 638000000000000000;
/// A run of the game that plays this long without ending has lost its way (game seconds; a path's whole
/// climb takes a few hours of game time).
constexpr int kRunSecondsLimit = 200000;

/// One seed's climb.
struct Path {
  // Names the path in the report; the seed passed to the game also depends on GivenUp.
  int32_t Seed = 0;
  fs::path SaveDir;
  int32_t GivenUp = 0;
  // Level of the latest run reported, 0 before the first and again after a skip. Tries counts the
  // runs of this level.
  int32_t Level = 0;
  int32_t Tries = 0;
  bool LastCleared = false;
  bool Done = false;
  int64_t Runs = 0;
  int64_t NowTicks = kStartTicks;

  // Above 0 only while a child runs; the main loop counts and picks paths by it.
  pid_t Pid = -1;
  // Read end of the child's output pipe, -1 when there is none.
  int Out = -1;
  // Output received but not yet ended by a newline.
  std::string Buffer;
};

// mkdtemp replaces the X's in `pattern` with a unique ending and creates the folder, so `pattern`
// is the real name afterwards. An empty path means failure.
fs::path MakeWorkFolder() {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / "kelvorin-balance-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return {};
  return pattern;
}

// Where the path's save left its clock: the next run of the game starts there, so no time passes between.
int64_t SavedClock(const fs::path& saveDir, int64_t fallback) {
  platform::prefs::Prefs store(saveDir);
  record::Preference save(store);
  save.LoadData();
  return save.DataGame.LastOnlineTime > 0 ? save.DataGame.LastOnlineTime : fallback;
}

// Moves the path's save past `level` (1-based), as if it had been cleared, with nothing else changed.
bool SkipLevel(const fs::path& saveDir, int32_t level) {
  // The save is loaded first so that writing it back keeps everything else. The 1-based number is
  // stored as it is: after giving up level 7, CurrentLevel holds 7.
  platform::prefs::Prefs store(saveDir);
  if (!store.IsOpen()) return false;
  record::Preference save(store);
  save.LoadData();
  save.DataGame.CurrentLevel = level;
  save.SaveData();
  return true;
}

}  // namespace

// The progress stream is used through a reference and must outlive the runner.
BalanceRunner::BalanceRunner(BalanceOptions options, fs::path program, std::ostream& progress)
    : _options(std::move(options)), _program(std::move(program)), _progress(progress) {}

// After a failure no new child is started, but those already running are read to their end. The
// work folder is then kept, since the message may point into it.
bool BalanceRunner::Run(BalanceReport& report, std::string& error) {
  const Clock::time_point start = Clock::now();
  const fs::path work = MakeWorkFolder();
  if (work.empty()) {
    error = "no work folder could be made for the runs";
    return false;
  }
  std::vector<Path> paths((size_t)_options.Seeds);
  for (int32_t i = 0; i < _options.Seeds; ++i) {
    paths[(size_t)i].Seed = i + 1;
    paths[(size_t)i].SaveDir = work / ("seed-" + std::to_string(i + 1));
  }
  // hardware_concurrency may return 0 when it cannot tell, so at least one job is forced.
  int jobs = _options.Jobs > 0 ? _options.Jobs : (int)std::max(1u, std::thread::hardware_concurrency());
  const bool terminal = ::isatty(STDERR_FILENO) && &_progress == &std::cerr;
  Clock::time_point lastShown{};
  bool failed = false;

  auto spawn = [&](Path& p) {
    // A restarted path gets a seed of its own: seed 3 after two given-up levels plays as 2003.
    // MaxSeeds is below 1000, so no two paths meet on the same number.
    std::vector<std::string> args = {_program.string(),
                                     "--headless",
                                     "--no-render",
                                     "--bot",
                                     "--seed",
                                     std::to_string(p.Seed + 1000 * p.GivenUp),
                                     "--now",
                                     std::to_string(p.NowTicks),
                                     "--save-dir",
                                     p.SaveDir.string(),
                                     "--bot-until-level",
                                     std::to_string(_options.LastLevel),
                                     "--bot-tries",
                                     std::to_string(_options.MaxTries),
                                     "--seconds",
                                     std::to_string(kRunSecondsLimit)};
    // Holds pointers into the strings of `args`, which must not change until the child has been
    // spawned.
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::error_code ec;
    // The folder must exist before the spawn, because stderr.txt is opened inside it.
    fs::create_directories(p.SaveDir, ec);
    int pipeFds[2];
    // Close-on-exec keeps children from inheriting the pipes of others; a stray write end would
    // hold back the end of file that tells when a child is finished. The copy made onto standard
    // output does not carry the flag.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    const std::string errFile = (p.SaveDir / "stderr.txt").string();
    // Appending keeps the log of a path's earlier children when it is started again after a skip.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    const int spawned = posix_spawn(&p.Pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
      ::close(pipeFds[0]);
      p.Pid = -1;
      return false;
    }
    // This process has closed its own write end by now, so the pipe ends once the child's side is
    // closed.
    p.Out = pipeFds[0];
    ++_programRuns;
    return true;
  };

  // Lines that are not JSON or not level runs are passed over, so other output of the game does no
  // harm to the count.
  auto takeLine = [&](Path& p, std::string_view line) {
    std::optional<platform::app::Json> json = platform::app::Json::Parse(line);
    if (!json) return;
    std::optional<BalanceRun> run = BalanceRun::FromReport(*json, p.Seed);
    if (!run) return;
    // A new level starts the count again: runs of levels 7, 7, 7, 8 get the tries 1, 2, 3, 1.
    if (run->Level != p.Level) {
      p.Level = run->Level;
      p.Tries = 0;
    }
    run->Try = ++p.Tries;
    p.LastCleared = run->Cleared;
    ++p.Runs;
    // Paths climb from a new record, so levels before FirstLevel are played and counted in the
    // progress but not reported.
    if (run->Level >= _options.FirstLevel && run->Level <= _options.LastLevel) report.Add(*run);
  };

  // The run of the game for `p` has ended with `status`: the path is done, goes on past a level it gave
  // up, or failed.
  auto finish = [&](Path& p, int status) {
    p.Pid = -1;
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // A clean exit alone is not enough: the last run must explain it, either by clearing the final
    // level or by using up the tries.
    const bool cleared = p.LastCleared && p.Level >= _options.LastLevel;
    const bool gaveUp = !p.LastCleared && p.Tries >= _options.MaxTries;
    if (ok && cleared) {
      p.Done = true;
    } else if (ok && gaveUp) {
      ++p.GivenUp;
      // Giving up the final level ends the path; the test comes first so that its save is not
      // moved past the range.
      if (p.Level >= _options.LastLevel || !SkipLevel(p.SaveDir, p.Level)) {
        p.Done = true;
      } else {
        p.NowTicks = SavedClock(p.SaveDir, p.NowTicks);
        // Clearing both lets the next child's first run begin at try 1.
        p.Level = 0;
        p.Tries = 0;
      }
    } else {
      // Only the first failed path is described, so later ones do not overwrite the message.
      if (!failed)
        error = "the path of seed " + std::to_string(p.Seed) + " stopped at level " +
                std::to_string(p.Level) +
                (ok ? " before its end" : " with exit status " + std::to_string(WEXITSTATUS(status))) +
                "; its save folder and log are kept in " + p.SaveDir.string();
      failed = true;
      p.Done = true;
    }
  };

  auto show = [&](bool last) {
    const Clock::time_point now = Clock::now();
    // A terminal line is refreshed at most four times a second, a log gets a line every 15 seconds
    // at most, and the last call prints regardless.
    if (!last && now - lastShown < (terminal ? std::chrono::milliseconds(250) : std::chrono::seconds(15)))
      return;
    lastShown = now;
    int64_t runs = 0;
    std::string levels;
    for (const Path& p : paths) {
      runs += p.Runs;
      levels += " " + (p.Done         ? std::string("done")
                       : p.Level == 0 ? std::string("-")
                                      : std::to_string(p.Level));
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - start).count();
    char clock[32];
    std::snprintf(clock, sizeof clock, "%lld:%02lld", (long long)(seconds / 60), (long long)(seconds % 60));
    std::string line = std::string("balance ") + clock + ": " + std::to_string(runs) + " runs; the " +
                       std::to_string(paths.size()) + " paths are at levels" + levels;
    if (terminal)
      _progress << "\r" << line << "\x1b[K" << (last ? "\n" : "") << std::flush;
    else
      _progress << line << std::endl;
  };

  for (;;) {
    int running = 0;
    for (Path& p : paths) running += p.Pid > 0;
    // Also restarts paths that gave up a level: finish leaves them neither done nor running.
    for (Path& p : paths) {
      if (running >= jobs || failed) break;
      if (p.Done || p.Pid > 0) continue;
      if (!spawn(p)) {
        error = "cannot run " + _program.string() + " (" + std::strerror(errno) + ")";
        failed = true;
        break;
      }
      ++running;
    }
    // Reached when the paths are done, or after a failure once the remaining children have ended.
    if (running == 0) break;

    // Rebuilt on every pass because pipes open and close; `owners` matches `fds` index by index.
    // The pointers hold because `paths` is never resized.
    std::vector<pollfd> fds;
    std::vector<Path*> owners;
    for (Path& p : paths)
      if (p.Out >= 0) {
        fds.push_back({p.Out, POLLIN, 0});
        owners.push_back(&p);
      }
    if (::poll(fds.data(), fds.size(), 250) < 0 && errno != EINTR) break;
    for (size_t i = 0; i < fds.size(); ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Path& p = *owners[i];
      char buffer[65536];
      const ssize_t n = ::read(p.Out, buffer, sizeof buffer);
      if (n > 0) {
        p.Buffer.append(buffer, (size_t)n);
        size_t lineEnd;
        // A read may end in the middle of a line: "ab\ncd" hands on "ab" and keeps "cd" for the
        // next read.
        while ((lineEnd = p.Buffer.find('\n')) != std::string::npos) {
          takeLine(p, std::string_view(p.Buffer).substr(0, lineEnd));
          p.Buffer.erase(0, lineEnd + 1);
        }
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      // The run of the game closed its output: it is ending.
      ::close(p.Out);
      p.Out = -1;
      int status = 0;
      while (::waitpid(p.Pid, &status, 0) < 0 && errno == EINTR) {
      }
      // Called only after the pipe has been read to its end, so LastCleared and Tries already
      // include the child's final run.
      finish(p, status);
    }
    show(false);
  }
  show(true);
  _seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (!failed) {
    std::error_code ec;
    fs::remove_all(work, ec);
  }
  return !failed;
}

}  // namespace kelvorin::bot

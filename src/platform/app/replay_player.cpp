/*
 * Sets up a run from a recording and then feeds that recording back frame by frame. Prepare comes
 * first: it loads the file, fills a save folder with the recorded preferences and rewrites the
 * options the program starts from. After that BeforeFrame expects the frames 0, 1, 2 and so on; it
 * moves one cursor through each recorded list, so the lists are walked once and forwards. A digest
 * mismatch or a refused state value makes it return false with a message.
 */
#include "platform/app/replay_player.hpp"

#include <cstdlib>
#include <system_error>

#include "platform/app/build_version.hpp"
#include "platform/app/replay_digests.hpp"
#include "platform/app/state_providers.hpp"
#include "platform/input/input.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/time/local_clock.hpp"

namespace kelvorin::platform::app {
namespace {

namespace fs = std::filesystem;

constexpr float kFixedDelta = 1.f / 60.f;

std::string Join(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out.empty() ? "none" : out;
}

// A new folder under the system's temporary folder; empty on failure.
fs::path MakeTemporaryFolder() {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / "kelvorin-replay-XXXXXX").string();
  // mkdtemp writes the folder's real name over the X characters, so pattern holds the created path
  // afterwards.
  if (!::mkdtemp(pattern.data())) return {};
  return pattern;
}

// A path that exists but is a plain file is refused, as is a folder with anything in it: left-over
// preferences would mix with the recorded ones.
bool FolderIsEmptyOrNew(const fs::path& folder) {
  std::error_code ec;
  if (!fs::exists(folder, ec)) return true;
  return fs::is_directory(folder, ec) && fs::is_empty(folder, ec);
}

}  // namespace

// Options are changed only after the last check that can fail, so a refused replay leaves them as
// the caller passed them.
std::unique_ptr<ReplayPlayer> ReplayPlayer::Prepare(Options& options, std::string& error) {
  std::optional<Replay> replay = Replay::Load(options.ReplayFile, BuildVersion(), error);
  if (!replay) return nullptr;
  const std::string label = "replay " + replay->File.string();

  for (const auto& [name, value] : replay->Flags) {
    if (Options::UseOf(name) != FlagUse::Play) {
      error = label + ": the recorded flag " + name + " is not one that shapes play in this program";
      return nullptr;
    }
    if (std::string problem = Options::CheckGameFlag(name, value); !problem.empty()) {
      error = label + ": the recorded flag " + name + " " + problem;
      return nullptr;
    }
  }

  auto player = std::make_unique<ReplayPlayer>(std::move(*replay));
  // Refers to the player's own copy, since the local replay has been moved from.
  const Replay& r = player->_replay;
  fs::path folder = options.SaveDir;
  if (folder.empty()) {
    folder = MakeTemporaryFolder();
    if (folder.empty()) {
      error = label + ": no temporary save folder could be made";
      return nullptr;
    }
    // Set at once, so that each failure below also removes the folder, through the player's
    // destructor.
    player->_temporarySaveDir = folder;
  } else if (!FolderIsEmptyOrNew(folder)) {
    error = "--save-dir: a replay starts from its recorded save, so it needs an empty or new folder; " +
            folder.string() + " is not";
    return nullptr;
  }
  {
    prefs::Prefs store;
    if (!store.Open(folder)) {
      error = label + ": the save folder " + folder.string() + " cannot be used";
      return nullptr;
    }
    for (const Replay::Pref& p : r.Prefs) {
      bool stored = p.IsInt ? store.SetInt(p.Key, p.Int) : store.SetString(p.Key, p.Text);
      if (!stored) {
        error = label + ": the recorded preference " + p.Key + " could not be stored in " + folder.string();
        return nullptr;
      }
    }
  }

  options.SaveDir = folder;
  options.Seed = r.Seed;
  options.NowTicks = r.StartTicks;
  options.SafeArea = r.SafeArea;
  options.RecordedWindowed = r.Windowed;
  for (const auto& flag : r.Flags) options.GameFlags.push_back(flag);
  return player;
}

ReplayPlayer::ReplayPlayer(Replay replay) : _replay(std::move(replay)) {}

ReplayPlayer::~ReplayPlayer() {
  if (_temporarySaveDir.empty()) return;
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing a filesystem_error out of the
  // destructor.
  fs::remove_all(_temporarySaveDir, ec);
}

float ReplayPlayer::Delta(int64_t frame) const {
  if (!_replay.MeasuredTiming) return kFixedDelta;
  // With 100 recorded deltas, frames 0 to 99 use them and frame 100 falls back to 1/60 s.
  if (frame >= 0 && frame < (int64_t)_replay.Deltas.size()) return _replay.Deltas[(size_t)frame];
  return kFixedDelta;
}

bool ReplayPlayer::BeforeFrame(int64_t frame, bool& pauseWanted, std::string& message) {
  // Any number but the next expected frame leaves everything untouched, pauseWanted included.
  // Calling again for frame 5 after it was handled finds _next at 6 and returns.
  if (frame != _next) return true;
  ++_next;
  const Replay& r = _replay;
  // The check goes first: it describes the state the previous frame left, so applying this frame's
  // recorded values before it would make a faithful run look different.
  for (; _check < r.Checks.size() && r.Checks[_check].Frame <= frame; ++_check) {
    if (r.Checks[_check].Frame < frame) continue;
    ReplayDigests::Compute(_digests);
    std::vector<std::string> differ;
    for (size_t i = 0; i < _digests.size() && i < r.DigestParts.size(); ++i)
      if (_digests[i] != r.Checks[_check].Digests[i]) differ.push_back(r.DigestParts[i]);
    if (!differ.empty()) {
      message = "the play state differs from the recording after frame " + std::to_string(frame) + " (" +
                Join(differ) + "); it last matched after frame " + std::to_string(_lastMatched);
      return false;
    }
    ++_checksMatched;
    _lastMatched = frame;
  }
  // When one frame has several pause lines, the last wins: 5 p 1 then 5 p 0 leaves pauseWanted
  // false.
  for (; _pause < r.Pauses.size() && r.Pauses[_pause].first <= frame; ++_pause)
    if (r.Pauses[_pause].first == frame) pauseWanted = r.Pauses[_pause].second;
  for (; _clock < r.Clocks.size() && r.Clocks[_clock].first <= frame; ++_clock)
    if (r.Clocks[_clock].first == frame) time::LocalClock::Start(r.Clocks[_clock].second);
  for (; _set < r.Sets.size() && r.Sets[_set].Frame <= frame; ++_set) {
    if (r.Sets[_set].Frame < frame) continue;
    std::string problem;
    if (!StateProviders::Set(r.Sets[_set].Name, r.Sets[_set].Value, &problem)) {
      message = "the recorded value of " + r.Sets[_set].Name + " before frame " + std::to_string(frame) +
                " is refused now (" + problem + "): the play state differs from the recording";
      return false;
    }
  }
  for (; _event < r.Events.size() && r.Events[_event].first <= frame; ++_event)
    if (r.Events[_event].first == frame) input::Input::Queue(r.Events[_event].second);
  return true;
}

std::string ReplayPlayer::CheckParts() const {
  // Order matters as well as names, because BeforeFrame compares digests by index.
  if (_replay.DigestParts == ReplayDigests::Names()) return "";
  return "replay " + _replay.File.string() + " checks the parts " + Join(_replay.DigestParts) +
         " of the play state; this program checks " + Join(ReplayDigests::Names());
}

std::string ReplayPlayer::Summary(int64_t framesRun) const {
  std::string line = "replay " + _replay.File.string() + ": " + std::to_string(framesRun) +
                     " frames played, " + std::to_string(_checksMatched) +
                     " checks of the play state matched";
  if (!_replay.End && !_replay.StopAt)
    line += "; the recording has no end line (its run stopped without shutting down, after frame " +
            std::to_string(_replay.LastFrame) + " or a little later)";
  return line;
}

}  // namespace kelvorin::platform::app

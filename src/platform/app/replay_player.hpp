#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/options.hpp"
#include "platform/app/replay.hpp"

namespace kelvorin::platform::app {

/// Plays a replay back (--replay FILE). Before each frame the application asks it for the frame: it
/// compares the play state with the recording's check for that point, then hands the game what reached it
/// in the recorded run before that frame (the window's pause, the clock, scenario values, input events);
/// the frame then runs with the recorded delta. Live input is blocked meanwhile.
class ReplayPlayer {
 public:
  /// Loads options.ReplayFile and fits `options` to it: the recorded seed, clock, safe area, game flags and
  /// window mode, and a save folder holding the recorded preferences (a new temporary folder, removed with
  /// the player, or the --save-dir folder when it is empty or new, which is kept). Nothing, with `error`
  /// set to one line, when the replay cannot be played (a bad file, another version, a used save folder).
  static std::unique_ptr<ReplayPlayer> Prepare(Options& options, std::string& error);
  explicit ReplayPlayer(Replay replay);
  ~ReplayPlayer();
  ReplayPlayer(const ReplayPlayer&) = delete;
  ReplayPlayer& operator=(const ReplayPlayer&) = delete;

  const Replay& Recording() const { return _replay; }
  /// The frames the replay runs.
  int64_t Frames() const { return _replay.PlayableFrames(); }
  /// Frames before a bookmark's start run without drawing and without waiting.
  bool FastForward(int64_t frame) const { return frame < _replay.WatchFrom; }
  /// The delta frame `frame` runs with, in seconds.
  float Delta(int64_t frame) const;
  /// Called once `frame` frames have run, before the next one. Compares the check recorded for this point
  /// and applies what the recording holds for the frame; sets `pauseWanted` to the window's recorded wish.
  /// False, with `message` saying what differs, when the play state is not the recording's. Calls for a
  /// frame already handled do nothing.
  bool BeforeFrame(int64_t frame, bool& pauseWanted, std::string& message);
  /// Empty when the recording checks the parts of the play state this program registered (see
  /// ReplayDigests), else why it cannot be played.
  std::string CheckParts() const;
  /// One line for the end of a replay that ran to its end.
  std::string Summary(int64_t framesRun) const;

 private:
  Replay _replay;
  std::filesystem::path _temporarySaveDir;
  int64_t _next = 0;
  size_t _event = 0, _pause = 0, _clock = 0, _set = 0, _check = 0;
  int64_t _checksMatched = 0;
  int64_t _lastMatched = 0;
  std::vector<uint64_t> _digests;
};

}  // namespace kelvorin::platform::app

#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/json.hpp"
#include "platform/app/replay.hpp"
#include "platform/app/replay_writer.hpp"

namespace kelvorin::platform::app {

/// Records the running game into a replay (--record FILE): the header, then every input event as the input
/// layer queues it, every state value a scenario sets, the window's frame deltas and pauses, and a check of
/// the play state every Replay::CheckEveryFrames frames. The file is flushed after every frame.
class ReplayRecorder {
 public:
  ReplayRecorder() = default;
  ~ReplayRecorder();
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  /// The recorder of the running application, or nullptr.
  static ReplayRecorder* Current();

  /// Creates `file`. False with `error` set when it cannot be written.
  bool Open(const std::filesystem::path& file, std::string& error);
  /// Writes the header (from `header`'s header fields) and starts taking the input layer's events. The
  /// local clock follows the real one across pauses when `clockFollowsReal` (no fixed start was asked for).
  void Start(const Replay& header, bool clockFollowsReal);
  /// Just before frame `frame` runs with `delta` seconds (measured timing) while the window asks for
  /// `pauseWanted`; `resumed` when frames stood still since the last frame (the clock then catches up).
  void BeforeFrame(int64_t frame, float delta, bool pauseWanted, bool resumed);
  /// Once `framesRun` frames have run: a check when one is due, then the flush.
  void AfterFrame(int64_t framesRun);
  /// A scenario set a state value (it reaches the next frame).
  void StateSet(std::string_view name, const Json& value);
  /// The last check and the end line after `framesRun` frames; closes the file.
  void Finish(int64_t framesRun);
  /// Writes a bookmark `file` that plays this recording from frame `from` to frame `to` (the bookmark must
  /// go into the recording's folder).
  bool Bookmark(const std::filesystem::path& file, int64_t from, int64_t to, std::string& error) const;

  const std::filesystem::path& File() const { return _file; }
  /// A write failed (the disk is full): the recording stops where it could, and the run fails.
  bool Failed() const { return _writer.Failed(); }
  /// What the failed write met.
  const std::string& Error() const { return _writer.Error(); }

 private:
  void Check(int64_t framesRun);

  ReplayWriter _writer;
  std::filesystem::path _file;
  std::string _version;
  bool _started = false;
  bool _finished = false;
  bool _measured = false;
  bool _clockFollowsReal = false;
  bool _pauseWanted = false;
  int64_t _lastCheck = -1;
  std::vector<uint64_t> _digests;
};

}  // namespace kelvorin::platform::app

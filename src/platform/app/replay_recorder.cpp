/*
 * Turns a live run into replay lines through a ReplayWriter. The order is Open, Start, then
 * BeforeFrame and AfterFrame around each frame, and Finish; before Start and after Finish the
 * per-frame calls do nothing. Input events arrive by themselves through a tap on the input layer,
 * which Start installs and Finish or the destructor removes.
 */
#include "platform/app/replay_recorder.hpp"

#include "platform/app/replay_digests.hpp"
#include "platform/input/input.hpp"
#include "platform/time/local_clock.hpp"

namespace kelvorin::platform::app {
namespace {

ReplayRecorder* g_current = nullptr;

}  // namespace

ReplayRecorder::~ReplayRecorder() {
  // The tap holds the this pointer, so it must go before the object does. No end line is written
  // here.
  if (_started && !_finished) input::Input::SetTap(nullptr);
  if (g_current == this) g_current = nullptr;
}

ReplayRecorder* ReplayRecorder::Current() {
  return g_current;
}

bool ReplayRecorder::Open(const std::filesystem::path& file, std::string& error) {
  _file = file;
  return _writer.Open(file, error);
}

void ReplayRecorder::Start(const Replay& header, bool clockFollowsReal) {
  _version = header.Version;
  _measured = header.MeasuredTiming;
  _clockFollowsReal = clockFollowsReal;
  _digests.reserve(header.DigestParts.size());
  _writer.Header(header);
  _writer.Flush();
  _started = true;
  g_current = this;
  input::Input::SetTap([this](const input::InputEvent& e, int64_t frame) { _writer.Event(frame, e); });
}

void ReplayRecorder::BeforeFrame(int64_t frame, float delta, bool pauseWanted, bool resumed) {
  if (!_started || _finished) return;
  // Only changes are written; the starting state counts as not paused.
  if (pauseWanted != _pauseWanted) {
    _pauseWanted = pauseWanted;
    _writer.Pause(frame, pauseWanted);
  }
  if (resumed && _clockFollowsReal) {
    // While frames stood still the real clock went on; the recorded run's clock catches up with it.
    const int64_t now = time::LocalClock::RealNowTicks();
    // The clock and the file get the same reading, so playback sets the very same time.
    time::LocalClock::Start(now);
    _writer.Clock(frame, now);
  }
  if (_measured) _writer.Delta(frame, delta);
}

void ReplayRecorder::Check(int64_t framesRun) {
  ReplayDigests::Compute(_digests);
  _writer.Check(framesRun, _digests);
  _lastCheck = framesRun;
}

void ReplayRecorder::AfterFrame(int64_t framesRun) {
  if (!_started || _finished) return;
  if (framesRun % Replay::CheckEveryFrames == 0) Check(framesRun);
  _writer.Flush();
}

void ReplayRecorder::StateSet(std::string_view name, const Json& value) {
  if (_started && !_finished) _writer.Set(input::Input::FramesBegun(), name, value);
}

void ReplayRecorder::Finish(int64_t framesRun) {
  if (!_started || _finished) return;
  _finished = true;
  input::Input::SetTap(nullptr);
  // A run of 120 frames was already checked at 120, while one of 130 gets its last check here; the
  // initial -1 lets a run of 0 frames have one too.
  if (_lastCheck != framesRun) Check(framesRun);
  _writer.End(framesRun);
  _writer.Flush();
  _writer.Close();
}

bool ReplayRecorder::Bookmark(const std::filesystem::path& file, int64_t from, int64_t to,
                              std::string& error) const {
  return ReplayWriter::WriteBookmark(file, _version, _file.filename().string(), from, to, error);
}

}  // namespace kelvorin::platform::app

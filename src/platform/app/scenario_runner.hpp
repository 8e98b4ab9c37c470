#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "platform/app/scenario_script.hpp"

namespace kelvorin::platform::app {

/// Plays a scenario against the running game, between frames: the application calls BeforeFrame before
/// each frame (it runs commands until one needs frames to pass) and AfterFrame after it. Pointer and key
/// commands are queued into input and take effect in the next frame's input phase; `tap` presses over the
/// node's centre, lets one frame run, releases and lets another run. `wait` counts run time (1/60 s per
/// headless frame, real deltas in a window).
///
/// Output (`get`, `dump`) goes to `out`, one line each, flushed. A failure writes one line to `err`,
/// "script FILE, line N: message", and ends the scenario with exit code 2 for a script error (unknown
/// name, missing node, refused value) or 1 for an expectation that does not hold or a screenshot that
/// cannot be written.
class ScenarioRunner {
 public:
  ScenarioRunner(ScenarioScript script, std::string label, std::ostream& out, std::ostream& err);

  void BeforeFrame();
  /// The frame that just ran lasted `realSeconds`.
  void AfterFrame(double realSeconds);

  /// Every command ran, `quit` ran, or a command failed.
  bool Done() const { return _state != State::Running; }
  bool Failed() const { return _state == State::Failed; }
  /// The scenario ended with `quit`.
  bool QuitRequested() const { return _state == State::Quit; }
  /// 0 while running or when done without failure.
  int ExitCode() const { return _exitCode; }

 private:
  enum class State : uint8_t { Running, Finished, Quit, Failed };
  bool NeedsFrames() const { return _framesLeft > 0 || _waitTarget >= 0.0; }
  void Execute(const ScenarioCommand& c);
  void Fail(const ScenarioCommand& c, int exitCode, const std::string& message);

  ScenarioScript _script;
  std::string _label;
  std::ostream& _out;
  std::ostream& _err;
  size_t _next = 0;
  State _state = State::Running;
  int _exitCode = 0;
  int64_t _framesLeft = 0;
  /// Seconds a `wait` still needs; negative when not waiting.
  double _waitTarget = -1.0;
  double _waited = 0.0;
  bool _releasePending = false;
};

}  // namespace kelvorin::platform::app

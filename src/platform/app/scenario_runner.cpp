/*
 * Runs a parsed scenario as a small state machine stepped around each frame. BeforeFrame executes
 * commands in order until one leaves frames or seconds to pass, and AfterFrame counts those down.
 * Execute turns a command into injected input, a state read or write, output or a new wait, while
 * `quit` and Fail change the state and so end the loop. The two calls must alternate, because a
 * wait set up before a frame is only worked off after one.
 */
#include "platform/app/scenario_runner.hpp"

#include "platform/app/node_query.hpp"
#include "platform/app/replay_recorder.hpp"
#include "platform/app/state_providers.hpp"
#include "platform/input/input.hpp"
#include "platform/render/renderer.hpp"
#include "platform/time/game_time.hpp"
#include "platform/ui/rect_transform.hpp"

namespace kelvorin::platform::app {

namespace {
// Frame deltas are floats, so sixty of them may fall a hair short of one second.
constexpr double kWaitSlack = 1e-6;
}  // namespace

ScenarioRunner::ScenarioRunner(ScenarioScript script, std::string label, std::ostream& out, std::ostream& err)
    : _script(std::move(script)), _label(std::move(label)), _out(out), _err(err) {}

// Commands that need no frames run back to back in one call, so a `press` followed by a `move` is
// queued before the same frame.
void ScenarioRunner::BeforeFrame() {
  while (_state == State::Running) {
    if (NeedsFrames()) return;
    // Second half of a tap, reached once the press has had its frame. The press is in frame 1, the
    // release in frame 2, and the next command runs before frame 3.
    if (_releasePending) {
      _releasePending = false;
      input::Input::InjectRelease();
      _framesLeft = 1;
      return;
    }
    // Tested after the waits, so a trailing `wait`, `frames` or tap plays out before the scenario
    // counts as finished.
    if (_next >= _script.Commands.size()) {
      _state = State::Finished;
      return;
    }
    Execute(_script.Commands[_next++]);
  }
}

void ScenarioRunner::AfterFrame(double realSeconds) {
  if (_framesLeft > 0) --_framesLeft;
  if (_waitTarget >= 0.0) {
    _waited += realSeconds;
    // `wait 0.5` at 1/60 s per frame ends after 30 frames; without the slack a sum just under 0.5
    // would cost a 31st.
    if (_waited + kWaitSlack >= _waitTarget) _waitTarget = -1.0;
  }
}

void ScenarioRunner::Fail(const ScenarioCommand& c, int exitCode, const std::string& message) {
  _err << "script " << _label << ", line " << c.Line << ": " << message << std::endl;
  _state = State::Failed;
  _exitCode = exitCode;
}

void ScenarioRunner::Execute(const ScenarioCommand& c) {
  using input::Input;
  switch (c.Op) {
    case ScenarioOp::Press:
      Input::InjectPress(c.Point);
      break;
    case ScenarioOp::Move:
      Input::InjectMove(c.Point);
      break;
    case ScenarioOp::Release:
      Input::InjectRelease();
      break;
    case ScenarioOp::Tap: {
      std::string error;
      core::Node* node = FindOneNode(c.Name, NodeScope::ActiveInterface, error);
      if (!node) return Fail(c, 2, "tap " + c.Name + ": " + error);
      std::optional<core::Vec2> centre = ui::ScreenCenter(*node);
      if (!centre) return Fail(c, 2, "tap " + c.Name + ": the node is not on a canvas");
      Input::InjectPress(*centre);
      _framesLeft = 1;
      _releasePending = true;
      break;
    }
    case ScenarioOp::Pad: {
      input::PadButton button{};
      input::PadAxis axis{};
      if (c.Axis) {
        if (!Input::PadAxisByName(c.Name, axis)) return Fail(c, 2, "pad: unknown axis \"" + c.Name + "\"");
        Input::InjectPadAxis(axis, (float)c.Value.AsDouble());
      } else {
        if (!Input::PadButtonByName(c.Name, button))
          return Fail(c, 2, "pad: unknown button \"" + c.Name + "\"");
        Input::InjectPadButton(button, c.Down);
      }
      break;
    }
    case ScenarioOp::Key:
      if (!Input::InjectKey(c.Name, c.Down)) return Fail(c, 2, "key: unknown key \"" + c.Name + "\"");
      break;
    case ScenarioOp::Wait:
      // `wait 0` leaves the target negative, so the next command runs before the same frame.
      if (c.Seconds > 0.0) {
        _waitTarget = c.Seconds;
        _waited = 0.0;
      }
      break;
    case ScenarioOp::Frames:
      _framesLeft = c.Count;
      break;
    case ScenarioOp::Screenshot: {
      std::string error;
      if (!render::Renderer::Instance().SaveScreenshot(c.Name, error))
        return Fail(c, 1, "screenshot: could not write \"" + c.Name + "\" (" + error + ")");
      break;
    }
    case ScenarioOp::Dump: {
      Json dump = Json::MakeObject();
      dump.Set("frame", time::Time::frameCount());
      dump.Set("time", time::Time::unscaledTime());
      dump.Set("nodes", DumpNodes());
      dump.Set("state", StateProviders::Snapshot());
      _out << dump.Dump() << std::endl;
      break;
    }
    case ScenarioOp::Get: {
      std::string error;
      std::optional<Json> value = StateProviders::Get(c.Name, &error);
      if (!value) return Fail(c, 2, "get: " + error);
      _out << c.Name << " = " << value->Dump() << std::endl;
      break;
    }
    case ScenarioOp::Set: {
      std::string error;
      // The provider decides first: a refused value ends the scenario here and never reaches the
      // recorder.
      if (!StateProviders::Set(c.Name, c.Value, &error)) return Fail(c, 2, "set: " + error);
      // A value set from outside the input reaches the game as input does, so a recording keeps it.
      if (ReplayRecorder* recorder = ReplayRecorder::Current()) recorder->StateSet(c.Name, c.Value);
      break;
    }
    case ScenarioOp::Expect: {
      std::string error;
      std::optional<Json> value = StateProviders::Get(c.Name, &error);
      // A name that cannot be read is a script error (2); a readable value that differs is a
      // failed expectation (1).
      if (!value) return Fail(c, 2, "expect: " + error);
      if (!(*value == c.Value))
        return Fail(c, 1, "expect " + c.Name + ": expected " + c.Value.Dump() + ", got " + value->Dump());
      break;
    }
    case ScenarioOp::Quit:
      _state = State::Quit;
      break;
  }
}

}  // namespace kelvorin::platform::app

#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/options.hpp"
#include "platform/core/frame.hpp"

namespace kelvorin::platform::app {

class ReplayPlayer;
class ReplayRecorder;
class ScenarioRunner;

/// The application loop. It opens the screen (a window, the offscreen software renderer with
/// --headless, or nothing with --no-render) and the audio, installs the frame hooks (input, interface
/// pointer, rendering with due screenshots, application events) and runs frames through
/// core::FrameRunner until the run ends.
///
/// Time. Headless frames last a fixed 1/60 s and run as fast as they can, so a run with the same seed,
/// flags, save folder and script repeats frame for frame. A window aims at 60 frames per second and passes
/// the measured real delta (the game clock clamps it to 1/3 s). The local clock advances by each frame's
/// delta after the frame.
///
/// The run ends with Quit, with the window's close, after --frames N or --seconds S of run time, at the end
/// of a --script (once --frames/--seconds are also met), or — when only timed screenshots were asked for —
/// after the last of them. Without any of these it runs until Quit.
///
/// Application events, as on a phone: losing the focus or minimising the window pauses. The change is
/// delivered at the end of the frame it was detected in (core::Scene::BroadcastApplicationPause), one more
/// frame runs and renders after pause(true), and then no game frames run (events are still polled) until
/// the window is restored, whose first frame ends with pause(false). Quitting broadcasts quit, disables
/// every component, then destroys everything, closes audio and the screen.
class Application {
 public:
  explicit Application(Options options);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  /// The application that is running, or nullptr.
  static Application* Current();
  const Options& GetOptions() const { return _options; }
  /// Whether the run shows a window (false with --headless).
  bool HasWindow() const { return _window; }

  /// Runs `callback` at start-up, after the platform is up and before the first frame (the game registers
  /// its stages and loads the first). Callbacks run in the order they were added.
  void OnStart(std::function<void()> callback);

  /// Start, then Step until the run ends, then Shutdown. Returns the exit code.
  int Run();
  /// Brings the platform up. False when the run cannot start (the message is written, ExitCode says why:
  /// 1 no display or no renderer, 2 a bad script).
  bool Start();
  /// One pass of the loop: polls events, runs one frame unless paused. False once the run is over. A quit
  /// request from the system (the window's close, Ctrl+C or SIGTERM, headless too) ends the run before the
  /// next frame, with exit code 0.
  bool Step();
  /// Ends the run: quit to every component, then disable and destroy, audio and screen closed, hooks
  /// restored. Returns the exit code. Called by Run and by the destructor if needed.
  int Shutdown();

  /// Ends the run after the current frame with `exitCode`.
  void Quit(int exitCode = 0);
  bool QuitRequested() const { return _quit; }
  /// What the window reports: focus lost or minimised (true), back (false). Takes effect as described above.
  void SetPaused(bool paused);
  /// The game's own pause (a pause key on the desktop): delivered to the components like the window's, at
  /// the end of the frame (save points, audio paused), but frames go on running, so that the game can show
  /// its pause screen and take input. Resuming is delivered once neither pause is wanted. Losing the focus
  /// meanwhile still stops the frames.
  void SetGamePaused(bool paused);
  bool GamePaused() const { return _gamePauseWanted; }
  /// Frames are stopped (the window's pause was delivered and its last frame ran).
  bool FramesStopped() const;
  /// The pause state last delivered to the components.
  bool PauseDelivered() const { return _pauseSent; }

  /// Frames per second a window aims at when vertical sync is off (60 by default; 0 or less: as fast as it
  /// can). Headless frames always last 1/60 s. Takes effect from the next frame.
  void SetTargetFrameRate(int framesPerSecond) { _targetFrameRate = framesPerSecond; }
  int TargetFrameRate() const { return _targetFrameRate; }
  /// Whether the display may dim or sleep while the game runs; a window keeps it awake unless allowed. Takes
  /// effect at once in a window; headless runs have no display.
  void SetScreenSleepAllowed(bool allowed);

  int64_t FramesRun() const { return _framesRun; }
  /// Seconds of run time: the sum of the frame deltas so far.
  double RunTime() const { return _runTime; }
  int ExitCode() const { return _exitCode; }

  /// Where `get` and `dump` of a scenario write (standard output unless set before Start).
  void SetScenarioOutput(std::ostream& out, std::ostream& err);

  /// Plays `player`'s replay instead of live input (see ReplayPlayer::Prepare, which fits the options to it).
  /// Before Start. The run ends at the end of the replay; where the play state differs from the recording it
  /// ends with exit code 1 and one line saying after which frame.
  void UseReplay(std::unique_ptr<ReplayPlayer> player);
  /// Records the run into `file` (as --record FILE does; tools that choose the file themselves). Before
  /// Start.
  void SetRecordFile(std::filesystem::path file);
  /// The run's recorder while it records, else nullptr.
  ReplayRecorder* Recorder() const { return _recorder.get(); }

 private:
  bool OpenScreen();
  void InstallHooks();
  void PollWindowEvents();
  /// F11 and Alt+Enter switch a window to and from fullscreen.
  void FullscreenKeys();
  void PollQuitRequest();
  float NextDelta();
  float ReplayDelta();
  bool StartRecording();
  void RunOneFrame(float delta);
  bool RunIsOver() const;
  void RenderHook();
  /// Start-up timing for measurements: with KELVORIN_TIMING=FILE, lines "start", "screen-open",
  /// "audio-open sound|silent" (a window's: at the end of the frame that found the device open),
  /// "game-installed", "first-frame", "stage-request NAME" and "stage-frame NAME" (the first frame drawn
  /// of that stage), each with the monotonic clock in microseconds, are appended to FILE.
  void StartTiming();
  void WriteTiming(const char* what, std::string_view detail);
  void NoteRenderedFrame();
  void EndFrameHook();
  void TakeDueScreenshots(double frameEnd);
  void Fail(int exitCode, const std::string& message);
  // A write of the --record file failed: one line naming it, exit code 1, the run ends.
  void RecordingFailed();

  Options _options;
  std::vector<std::function<void()>> _startCallbacks;
  std::unique_ptr<ScenarioRunner> _runner;
  std::unique_ptr<ReplayPlayer> _player;
  std::unique_ptr<ReplayRecorder> _recorder;
  std::ostream* _out;
  std::ostream* _err;
  core::FrameHooks _savedHooks;
  std::vector<bool> _screenshotTaken;
  bool _started = false;
  bool _shutDown = false;
  bool _quit = false;
  int _exitCode = 0;
  // The recording's failure was said.
  bool _recordingFailed = false;
  bool _window = false;
  std::FILE* _timing = nullptr;
  bool _timingFirstFrame = false;
  // A window's sound device still opening: its line is written once it has.
  bool _timingAudio = false;
  std::string _timingStage;

  // Application events.
  bool _pauseWanted = false;
  bool _gamePauseWanted = false;
  bool _pauseSent = false;
  bool _lastFrameAfterPauseRan = false;
  bool _focused = true;
  bool _minimised = false;

  // Time.
  int _targetFrameRate = 60;
  bool _screenSleepAllowed = false;
  int64_t _framesRun = 0;
  double _runTime = 0.0;
  float _currentDelta = 0.f;
  uint64_t _lastCounter = 0;
  bool _resetTimer = true;
  /// Frames stood still (paused) since the last frame ran.
  bool _framesStood = false;
};

}  // namespace kelvorin::platform::app

/*
 * Runs the game from its options to an exit code, in a window or headless. Start refuses bad
 * input, seeds the shared state, opens screen and sound, chains this class's work onto the frame
 * hooks and calls the start callbacks. Each Step then polls events, checks whether the run is over
 * or paused, picks a frame length and runs one frame, inside which the hooks handle input,
 * rendering and pauses. Shutdown saves the last outputs before it closes anything. The order is
 * Start once, Step until it returns false, then Shutdown, as Run does.
 */
#include "platform/app/application.hpp"

#include <SDL.h>

#include <cassert>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "platform/app/build_version.hpp"
#include "platform/app/node_query.hpp"
#include "platform/app/open_url.hpp"
#include "platform/app/replay_digests.hpp"
#include "platform/app/replay_player.hpp"
#include "platform/app/replay_recorder.hpp"
#include "platform/app/scenario_runner.hpp"
#include "platform/app/state_providers.hpp"
#include "platform/audio/audio.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/stages.hpp"
#include "platform/input/input.hpp"
#include "platform/log/log.hpp"
#include "platform/math/mathf.hpp"
#include "platform/physics/physics2d.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/random/random.hpp"
#include "platform/render/renderer.hpp"
#include "platform/time/game_time.hpp"
#include "platform/time/local_clock.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/canvas_pass.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/screen.hpp"

namespace kelvorin::platform::app {
namespace {

// A headless frame lasts this long whatever the machine's speed, so 60 frames make one second of
// game time.
constexpr float kHeadlessDelta = 1.f / 60.f;
// Run-time comparisons tolerate the rounding of float frame deltas.
constexpr double kTimeSlack = 1e-6;

Application* g_current = nullptr;

// Chains `extra` after whatever `hook` already does.
void Chain(std::function<void()>& hook, std::function<void()> extra) {
  // Calling an empty std::function throws, so an unset hook is replaced instead of being wrapped.
  if (!hook) {
    hook = std::move(extra);
    return;
  }
  hook = [first = std::move(hook), second = std::move(extra)] {
    first();
    second();
  };
}

bool HasDisplay() {
  // A named driver counts as a display without being tried; if it does not work, OpenScreen
  // reports it later.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && *driver) return true;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

Application::Application(Options options) : _options(std::move(options)), _out(&std::cout), _err(&std::cerr) {
  // One flag per requested screenshot, matched by index; the list and the flags must keep the same
  // length.
  _screenshotTaken.assign(_options.Screenshots.size(), false);
  _window = !_options.Headless;
}

Application::~Application() {
  // Covers an application that was started but never shut down. A failed OpenScreen has already
  // set _shutDown, so that case does not run the full shutdown.
  if (_started && !_shutDown) Shutdown();
  if (g_current == this) g_current = nullptr;
}

Application* Application::Current() {
  return g_current;
}

void Application::OnStart(std::function<void()> callback) {
  // The callbacks run once, at the end of Start, in the order they were added; one added after
  // that is not called.
  _startCallbacks.push_back(std::move(callback));
}

void Application::UseReplay(std::unique_ptr<ReplayPlayer> player) {
  assert(!_started && "a replay is chosen before Start");
  _player = std::move(player);
}

void Application::SetRecordFile(std::filesystem::path file) {
  assert(!_started && "the recording is chosen before Start");
  _options.RecordFile = std::move(file);
}

void Application::SetScenarioOutput(std::ostream& out, std::ostream& err) {
  _out = &out;
  _err = &err;
}

// Only prints the message and sets the exit code. The caller still has to stop the run itself, by
// returning false or setting _quit.
void Application::Fail(int exitCode, const std::string& message) {
  *_err << "kelvorin: " << message << std::endl;
  _exitCode = exitCode;
}

void Application::RecordingFailed() {
  _quit = true;
  // Step can report the failure and Shutdown then finds the recorder still failed, so the flag
  // keeps the message to one.
  if (_recordingFailed) return;
  _recordingFailed = true;
  Fail(1,
       "the replay " + _options.RecordFile.string() + " could not be written (" + _recorder->Error() + ")");
}

int Application::Run() {
  if (!Start()) return _exitCode;
  while (Step()) {
  }
  return Shutdown();
}

bool Application::Start() {
  assert(!_started && "Application::Start runs once");
  assert((!g_current || g_current == this) && "only one application runs at a time");

  // Everything that can be refused is checked before anything starts.
  if (!_options.ScriptFile.empty()) {
    std::string error;
    std::optional<ScenarioScript> script = ScenarioScript::Load(_options.ScriptFile, error);
    if (!script) {
      // A bad line reads "script FILE, line N: ...", an unreadable file "script FILE is a folder, ...".
      Fail(2, "script " + _options.ScriptFile.string() + (error.rfind("line ", 0) == 0 ? ", " : " ") + error);
      return false;
    }
    _runner =
        std::make_unique<ScenarioRunner>(std::move(*script), _options.ScriptFile.string(), *_out, *_err);
  }
  if (_player) {
    if (std::string problem = _player->CheckParts(); !problem.empty()) {
      Fail(2, problem);
      return false;
    }
  }
  // The save folder: refused before anything starts when it cannot be used.
  const std::filesystem::path saveDir = _options.ResolveSaveDir();
  std::string saveError;
  // The store has to be open before StartRecording, which copies its contents into the replay's
  // header.
  if (prefs::Prefs::OpenDefault(saveDir, prefs::FolderLock::None, saveError) != prefs::OpenResult::Opened) {
    Fail(2, "the save folder " + saveDir.string() + " " + saveError);
    return false;
  }
  if (_window && !HasDisplay()) {
    Fail(1, "no display to open a window on; run with --headless (add --no-render to draw nothing)");
    return false;
  }
  if (!_options.RecordFile.empty()) {
    _recorder = std::make_unique<ReplayRecorder>();
    std::string error;
    // Opening the file this early turns a bad path into a refusal with exit code 2, before any
    // global state is touched.
    if (!_recorder->Open(_options.RecordFile, error)) {
      _recorder.reset();
      Fail(2, "--record: " + _options.RecordFile.string() + " " + error);
      return false;
    }
  }

  g_current = this;
  _started = true;
  StartTiming();
  // StartRecording works out the seed with the same expression; the two must agree, or a replay
  // would start from other random numbers than its recording.
  uint32_t seed = _options.Seed ? *_options.Seed : random::Generator::kDefaultSeed;
  random::Random::Seed(seed);
  tween::Tweens::SeedShakes(seed);
  time::Time::Reset();
  if (_options.NowTicks)
    time::LocalClock::Start(*_options.NowTicks);
  else if (_recorder)
    // A recorded run reads its clock from the frames, as its replay will.
    time::LocalClock::Start(time::LocalClock::RealNowTicks());
  else
    time::LocalClock::Reset();
  if (_options.SafeArea) {
    const SafeAreaInsets& s = *_options.SafeArea;
    ui::Screen::SetSafeAreaInsets(s.Top, s.Bottom, s.Left, s.Right);
  }

  if (!OpenScreen()) {
    // Marks the run as finished so that neither Step nor the destructor acts on a half-started
    // application. The recorder is released before its file is removed, so a run that never began
    // leaves no recording behind.
    _shutDown = true;
    g_current = nullptr;
    if (_recorder) {
      _recorder.reset();
      std::error_code ec;
      std::filesystem::remove(_options.RecordFile, ec);
    }
    return false;
  }
  WriteTiming("screen-open", "");
  // Game controllers are optional: without the subsystem or a pad, the game plays as it would anyway.
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    log::Info(std::string("No game controller support: ") + SDL_GetError());
  // Headless runs are silent unless a driver is asked for (the disk driver records a run's mix), and
  // open it at once. A window's sound device opens on a thread of its own while the first frames are
  // drawn; SDL's other parts are all started by now, as its start-up must not run on two threads at once.
  if (const char* driver = std::getenv("SDL_AUDIODRIVER"); _options.Headless && (!driver || !*driver))
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (_window) {
    // The device may still be opening when Start returns, so EndFrameHook writes the "audio-open"
    // timing line once the opening has ended.
    audio::Audio::BeginOpen();
    _timingAudio = _timing != nullptr;
  } else {
    WriteTiming("audio-open", audio::Audio::Open() ? "sound" : "silent");
  }
  InstallHooks();
  RegisterNodeStateProviders();
  StateProviders::Register("app.frame", [] { return Json(time::Time::frameCount()); });
  StateProviders::Register("app.time", [] { return Json(time::Time::unscaledTime()); });
  StateProviders::Register("window.fullscreen",
                           [] { return Json(render::Renderer::Instance().WindowIsFullscreen()); });
  StateProviders::Register(
      "window.size",
      [] {
        core::Vec2 size = render::Renderer::Instance().WindowSize();
        Json pair = Json::MakeArray();
        pair.Push(size.x);
        pair.Push(size.y);
        return pair;
      },
      [](const Json& value) -> std::string {
        // The setter answers with an error text, or an empty string once the size is applied. [90,
        // 160] is accepted and [89, 160] refused; fractions are cut, so 720.9 becomes 720.
        if (!value.IsArray() || value.Size() != 2 || !value[0].IsNumber() || !value[1].IsNumber())
          return "must be [WIDTH, HEIGHT]";
        double w = value[0].AsDouble(), h = value[1].AsDouble();
        if (w < 90 || h < 160 || w > 16384 || h > 16384) return "must be from [90, 160] to [16384, 16384]";
        render::Renderer::Instance().SetWindowSize((int)w, (int)h);
        return "";
      });
  StateProviders::Register("window.viewport", [] {
    core::Rect v = render::Renderer::Instance().Viewport();
    Json rect = Json::MakeArray();
    for (float f : {v.x, v.y, v.width, v.height}) rect.Push(f);
    return rect;
  });
  // What the software compositor drew of the last frame: where it differed from the frame before, when it
  // draws partly.
  StateProviders::Register("render.partial",
                           [] { return Json(render::Renderer::Instance().PartialRedraw()); });
  StateProviders::Register("render.redrawnPixels",
                           [] { return Json(render::Renderer::Instance().Stats().RedrawnPixels); });
  StateProviders::Register("render.redrawnRects",
                           [] { return Json(render::Renderer::Instance().Stats().RedrawnRects); });
  StateProviders::Register("render.redrawMismatches",
                           [] { return Json(render::Renderer::Instance().RedrawMismatches()); });
  StateProviders::Register("log.count", [] { return Json((int64_t)log::LineCount()); });
  StateProviders::Register("log.recent", [] {
    Json lines = Json::MakeArray();
    for (std::string& line : log::Recent()) lines.Push(std::move(line));
    return lines;
  });
  StateProviders::Register("app.openedUrl", [] { return Json(Url::LastOpened()); });
  StateProviders::Register("app.openedUrls", [] { return Json(Url::OpenedCount()); });
  // With a replay the game must see the recorded input alone, so real devices are shut out before
  // the first frame.
  if (_player) input::Input::SetLiveInputBlocked(true);
  if (_recorder) StartRecording();

  // Runs last, so the callbacks find the screen, hooks and state providers in place, and their
  // changes to the save come after the recording's header has been taken.
  for (auto& callback : _startCallbacks) callback();
  WriteTiming("game-installed", "");
  return true;
}

bool Application::StartRecording() {
  Replay header;
  header.Version = std::string(BuildVersion());
  header.Seed = _options.Seed ? *_options.Seed : random::Generator::kDefaultSeed;
  // Start has already set the local clock, and this must stay after it: the replay begins from the
  // ticks read here.
  header.StartTicks = time::LocalClock::NowTicks();
  // Window frames last as long as the clock measured, headless ones a constant 1/60 s; the header
  // notes which kind the recording holds.
  header.MeasuredTiming = _window;
  header.Windowed = _options.PlaysWindowed();
  header.SafeArea = _options.SafeArea;
  for (const auto& flag : _options.GameFlags)
    if (Options::UseOf(flag.first) == FlagUse::Play) header.Flags.push_back(flag);
  // The save as the run finds it, before the game reads or writes anything.
  const prefs::Prefs& store = prefs::Prefs::Default();
  for (const std::string& key : store.Keys()) {
    Replay::Pref p;
    p.Key = key;
    p.IsInt = store.TypeOf(key) == prefs::ValueType::Int;
    if (p.IsInt)
      p.Int = store.GetInt(key);
    else
      p.Text = store.GetString(key);
    header.Prefs.push_back(std::move(p));
  }
  header.DigestParts = ReplayDigests::Names();
  _recorder->Start(header, !_options.NowTicks);
  return true;
}

bool Application::OpenScreen() {
  render::Renderer& renderer = render::Renderer::Instance();
  // Comes before the other choices, so drawing nothing opens no renderer at all, headless or not.
  if (_options.NoRender) return true;
  if (_options.Headless) {
    if (renderer.OpenHeadless()) return true;
    Fail(1, "cannot open the offscreen renderer; run with --no-render to draw nothing");
    return false;
  }
  render::WindowOptions window;
  window.Fullscreen = _options.Fullscreen;
  if (renderer.OpenWindow(window)) return true;
  Fail(1, std::string("cannot open a window (") + SDL_GetError() + "); run with --headless");
  return false;
}

void Application::InstallHooks() {
  core::FrameHooks& hooks = core::FrameRunner::Hooks();
  // Copied before the physics, tween and own hooks are added, as Shutdown puts this copy back.
  // Taking it any later would leave callbacks holding `this` installed after the application is
  // gone.
  _savedHooks = hooks;
  physics::InstallFrameHook();
  tween::InstallFrameHook();
  Chain(hooks.input, [this] {
    // The new input frame begins first, since both the fullscreen keys and the interface events
    // are worked out from its state.
    input::Input::BeginFrame();
    FullscreenKeys();
    ui::EventSystem::Process();
  });
  Chain(hooks.render, [this] { RenderHook(); });
  Chain(hooks.endFrame, [this] { EndFrameHook(); });
  ui::InstallCanvasPass();
}

void Application::FullscreenKeys() {
  using input::Input;
  if (!_window) return;
  bool alt = Input::GetKey(SDL_SCANCODE_LALT) || Input::GetKey(SDL_SCANCODE_RALT);
  // Reacts to the press and not to the held key, so holding F11 or Alt+Enter toggles once. Alt
  // itself only needs to be down.
  if (Input::GetKeyDown(SDL_SCANCODE_F11) ||
      (alt && (Input::GetKeyDown(SDL_SCANCODE_RETURN) || Input::GetKeyDown(SDL_SCANCODE_KP_ENTER)))) {
    render::Renderer& renderer = render::Renderer::Instance();
    renderer.SetFullscreen(!renderer.IsFullscreen());
  }
}

// Runs at most one frame and returns whether to call again. Until the frame has run, _framesRun is
// the index of the frame about to run, counted from 0. A true result does not promise that a frame
// ran: while paused, Step just waits briefly and returns.
bool Application::Step() {
  if (!_started || _shutDown) return false;
  if (_window)
    PollWindowEvents();
  else
    PollQuitRequest();
  if (_quit) return false;
  if (_player) {
    std::string message;
    if (!_player->BeforeFrame(_framesRun, _pauseWanted, message)) {
      Fail(1, "replay " + _player->Recording().File.string() + ": " + message);
      _quit = true;
      return false;
    }
  }
  // Checked before the frame as well as after it, so a limit of 0 frames runs none.
  if (RunIsOver()) return false;
  if (FramesStopped()) {
    // Paused: keep answering the window, run no frames.
    if (_window) SDL_Delay(10);
    // Makes the next frame start its timing afresh; otherwise a pause of ten seconds would arrive
    // in the game as one ten-second frame.
    _resetTimer = true;
    _framesStood = true;
    return true;
  }
  if (_runner) {
    _runner->BeforeFrame();
    if (_runner->Failed()) _exitCode = _runner->ExitCode();
    // The script may have reached its end just now, in which case no further frame should run
    // unless the limits ask for more.
    if (_runner->Done() && RunIsOver()) return false;
  }
  float delta = NextDelta();
  // The recorder gets the frame's length before it runs, and whether frames stood still since the
  // last one. RunOneFrame raises the count, so the very first frame is passed as 0 here and as 1
  // to AfterFrame.
  if (_recorder) _recorder->BeforeFrame(_framesRun, delta, _pauseWanted, _framesStood);
  _framesStood = false;
  RunOneFrame(delta);
  if (_recorder) {
    _recorder->AfterFrame(_framesRun);
    // A recording asked for and not written fails the run at once, as the other outputs do.
    if (_recorder->Failed()) {
      RecordingFailed();
      return false;
    }
  }
  if (_runner && !_runner->Done()) _runner->AfterFrame(delta);
  return !_quit && !RunIsOver();
}

// A replay's frames last what they lasted when recorded; a window shows them at that pace, except the
// frames a bookmark skips, which run at once.
float Application::ReplayDelta() {
  const float delta = _player->Delta(_framesRun);
  if (!_window || _player->FastForward(_framesRun)) {
    _resetTimer = true;
    return delta;
  }
  const uint64_t frequency = SDL_GetPerformanceFrequency();
  // After the start, a pause or a skipped stretch the stored counter is missing or stale, so this
  // frame is shown without waiting.
  if (_resetTimer) {
    _resetTimer = false;
    _lastCounter = SDL_GetPerformanceCounter();
    return delta;
  }
  for (;;) {
    const double elapsed = (double)(SDL_GetPerformanceCounter() - _lastCounter) / (double)frequency;
    const double rest = (double)delta - elapsed;
    if (rest <= 0.0) break;
    // Sleeps to about 1 ms before the due time, since a sleep can overrun, and the loop polls the
    // clock for the remainder. With 12 ms left it sleeps about 11 ms; with 2 ms or less it no
    // longer sleeps.
    if (rest > 0.002) SDL_Delay((Uint32)core::Mathf::SaturateToInt((rest - 0.001) * 1000.0));
  }
  _lastCounter = SDL_GetPerformanceCounter();
  return delta;
}

// Chooses the frame's length: the recorded one for a replay, a constant without a window, and
// otherwise the time measured since the previous call.
float Application::NextDelta() {
  if (_player) return ReplayDelta();
  if (!_window) return kHeadlessDelta;
  uint64_t frequency = SDL_GetPerformanceFrequency();
  if (_resetTimer) {
    _resetTimer = false;
    _lastCounter = SDL_GetPerformanceCounter();
    // There is no earlier frame to measure from, so the first frame after a start or a pause gets
    // the headless length.
    return kHeadlessDelta;
  }
  // Without vertical sync, sleep out the rest of the frame's 1/60 s (never spinning: an idle menu should
  // cost the processor next to nothing). The sleep ends within a fraction of a millisecond of its time.
  if (!render::Renderer::Instance().VsyncEnabled() && _targetFrameRate > 0) {
    // At a target of 60 a frame lasts 16.7 ms; if 6 ms have passed since the last one, the thread
    // sleeps 10.7 ms. A target of 0 or less turns the wait off.
    const double target = 1.0 / (double)_targetFrameRate;
    double elapsed = (double)(SDL_GetPerformanceCounter() - _lastCounter) / (double)frequency;
    if (elapsed < target) std::this_thread::sleep_for(std::chrono::duration<double>(target - elapsed));
  }
  // Read again after the sleep, so that the time slept, including any overrun, counts in this
  // frame's length.
  uint64_t now = SDL_GetPerformanceCounter();
  double delta = (double)(now - _lastCounter) / (double)frequency;
  _lastCounter = now;
  return static_cast<float>(delta);
}

void Application::SetScreenSleepAllowed(bool allowed) {
  // The wish is stored even without a window, but SDL is only told when there is one.
  _screenSleepAllowed = allowed;
  if (!_window) return;
  if (allowed)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
}

void Application::RunOneFrame(float delta) {
  // Must be set before the frame runs: RenderHook is called inside it, while _runTime still holds
  // the time at the frame's start, and adds this to get the frame's end.
  _currentDelta = delta;
  core::FrameRunner::RunFrame(delta);
  ++_framesRun;
  _runTime += delta;
  time::LocalClock::Advance(delta);
}

// A replay ends with its recording, or sooner at either limit. A script run ends on failure or a
// quit request, or when the script is done and every given limit is met: a script done at frame
// 100 with a limit of 300 frames goes on to 300. Without either, the first limit reached ends the
// run. With no limits it ends after the last timed screenshot, and with no timed ones it goes on
// until something quits it.
bool Application::RunIsOver() const {
  if (_player && _framesRun >= _player->Frames()) return true;
  bool frames = _options.Frames.has_value();
  bool seconds = _options.Seconds.has_value();
  bool framesMet = frames && _framesRun >= *_options.Frames;
  // A total of 0.9999995 s counts as 1 s; without the slack, rounding could cost the run one extra
  // frame.
  bool secondsMet = seconds && _runTime + kTimeSlack >= *_options.Seconds;
  if (_player) return (frames && framesMet) || (seconds && secondsMet);
  if (_runner) {
    if (_runner->Failed() || _runner->QuitRequested()) return true;
    if (!_runner->Done()) return false;
    // The script is over: the run ends unless --frames/--seconds ask for more.
    return (!frames || framesMet) && (!seconds || secondsMet);
  }
  if (frames || seconds) return framesMet || secondsMet;
  bool timed = false;
  for (size_t i = 0; i < _options.Screenshots.size(); ++i) {
    if (!_options.Screenshots[i].At) continue;
    timed = true;
    if (!_screenshotTaken[i]) return false;
  }
  return timed;
}

void Application::RenderHook() {
  render::Renderer& renderer = render::Renderer::Instance();
  // Skipped frames are neither drawn nor captured. A screenshot due among them is taken at the
  // first drawn frame after the skip, as its time has passed by then.
  if (_player && _player->FastForward(_framesRun)) return;
  renderer.RenderFrame();
  if (_timing) NoteRenderedFrame();
  TakeDueScreenshots(_runTime + _currentDelta);
}

namespace {

// The steady clock does not jump when the system time is changed. Its zero point is arbitrary, so
// only differences between lines mean anything.
int64_t MonotonicMicroseconds() {
  return (int64_t)std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

void Application::StartTiming() {
  const char* target = std::getenv("KELVORIN_TIMING");
  if (!target || !*target) return;
  // Opened for appending, so several runs can add to one file. If it cannot be opened, _timing
  // stays null and the timing calls do nothing.
  _timing = std::fopen(target, "a");
  if (!_timing) return;
  WriteTiming("start", "");
  // The observer holds `this` and writes to the timing file, so Shutdown removes it before closing
  // the file.
  core::Stages::SetRequestObserver([this](std::string_view name) { WriteTiming("stage-request", name); });
}

void Application::WriteTiming(const char* what, std::string_view detail) {
  if (!_timing) return;
  // Writes a line such as "audio-open 1234567 sound". The length is passed because a string_view
  // need not end in a zero, and each line is flushed so that it survives a crash.
  std::fprintf(_timing, "%s %lld %.*s\n", what, (long long)MonotonicMicroseconds(), (int)detail.size(),
               detail.data());
  std::fflush(_timing);
}

void Application::NoteRenderedFrame() {
  if (!_timingFirstFrame) {
    _timingFirstFrame = true;
    WriteTiming("first-frame", core::Stages::ActiveName());
  }
  // Writes a line only when the active stage differs from the one last drawn, so a stage shown for
  // many frames gives one line.
  if (core::Stages::ActiveName() != _timingStage) {
    _timingStage = core::Stages::ActiveName();
    WriteTiming("stage-frame", _timingStage);
  }
}

void Application::TakeDueScreenshots(double frameEnd) {
  render::Renderer& renderer = render::Renderer::Instance();
  for (size_t i = 0; i < _options.Screenshots.size(); ++i) {
    const ScreenshotRequest& shot = _options.Screenshots[i];
    if (_screenshotTaken[i] || !shot.At || frameEnd + kTimeSlack < *shot.At) continue;
    // Set before saving, so a failed save is not tried again each frame; it only turns the exit
    // code to 1. With headless frames a shot at 0.5 s falls on the 30th frame.
    _screenshotTaken[i] = true;
    if (!renderer.SaveScreenshot(shot.File)) _exitCode = 1;
  }
}

void Application::SetPaused(bool paused) {
  // Only notes the wish; EndFrameHook tells the game and the sound at the end of a frame. Lifting
  // the pause clears the flag, so frames run again at once.
  _pauseWanted = paused;
  if (!paused) _lastFrameAfterPauseRan = false;
}

void Application::SetGamePaused(bool paused) {
  // Silences the sound and tells the scene just as a window pause does, but FramesStopped does not
  // look at it, so frames keep running.
  _gamePauseWanted = paused;
}

bool Application::FramesStopped() const {
  // Frames stop only after the game has been told of the pause and has then run one full frame
  // more.
  return _pauseSent && _pauseWanted && _lastFrameAfterPauseRan;
}

void Application::EndFrameHook() {
  audio::Audio::SettleWhenReady();
  if (_timingAudio && !audio::Audio::IsOpening()) {
    _timingAudio = false;
    WriteTiming("audio-open", audio::Audio::IsOpen() ? "sound" : "silent");
  }
  // Has to come before the pause is sent below. If frame 10 sends it, this sets the flag at the
  // end of frame 11, and frames stand still from then on; in the other order frame 10 itself would
  // count.
  if (_pauseSent && _pauseWanted) _lastFrameAfterPauseRan = true;
  // The two pauses are joined, so the scene hears only of a change in the result: regaining the
  // window while the game's own pause holds sends nothing.
  const bool wanted = _pauseWanted || _gamePauseWanted;
  if (wanted == _pauseSent) return;
  _pauseSent = wanted;
  _lastFrameAfterPauseRan = false;
  audio::Audio::SetPaused(_pauseSent);
  core::Scene::Instance().BroadcastApplicationPause(_pauseSent);
}

void Application::PollWindowEvents() {
  SDL_Event e;
  render::Renderer& renderer = render::Renderer::Instance();
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      Quit(0);
      continue;
    }
    if (e.type == SDL_WINDOWEVENT) {
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          Quit(0);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          _focused = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          _focused = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          // Kept apart from focus: a window restored without focus stays paused, because both must
          // be in order to resume.
          _minimised = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          _minimised = false;
          break;
        default:
          break;
      }
      // A replay pauses where its recording did, whatever this window does.
      if (!_player) SetPaused(!_focused || _minimised);
    }
    // The renderer sees each event first, and one it claims does not reach the game's input.
    if (renderer.HandleEvent(e)) continue;
    input::Input::HandleEvent(e);
  }
}

// Without a window nothing reads SDL's events, but SDL still turns SIGINT and SIGTERM into a quit event
// once any of its parts is open (the audio, even on the dummy driver).
void Application::PollQuitRequest() {
  // SDL's event queue exists only once its event part is up, which a silent run without drawing
  // may never cause.
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
  SDL_PumpEvents();
  SDL_Event e;
  if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0) Quit(0);
  // Game controllers play headless too; their raw joystick events are of no use.
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERSENSORUPDATE) > 0)
    input::Input::HandleEvent(e);
  // Nothing reads these here, so they would otherwise pile up in SDL's queue.
  SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_JOYBATTERYUPDATED);
}

void Application::Quit(int exitCode) {
  _quit = true;
  // A plain quit must not hide an earlier failure, so 0 leaves the exit code as it is.
  if (exitCode != 0) _exitCode = exitCode;
}

// Does its work once; later calls, and calls before a start, only return the exit code. Outputs
// come first because screenshots need the renderer, and the scene is emptied before sound, input
// and renderer close, so components can still use them in their last steps.
int Application::Shutdown() {
  if (!_started || _shutDown) return _exitCode;
  _shutDown = true;
  if (_recorder) {
    _recorder->Finish(_framesRun);
    if (_recorder->Failed()) RecordingFailed();
  }
  // Printed only for a run without errors so far, which is why the recorder is finished first.
  if (_player && _exitCode == 0) *_out << _player->Summary(_framesRun) << std::endl;
  // Screenshots without a time show the last frame of the run.
  for (size_t i = 0; i < _options.Screenshots.size(); ++i)
    if (!_options.Screenshots[i].At &&
        !render::Renderer::Instance().SaveScreenshot(_options.Screenshots[i].File))
      _exitCode = 1;
  // A timed shot still missing here fell after the run's end, which makes the run fail instead of
  // leaving the file out silently.
  for (size_t i = 0; i < _options.Screenshots.size(); ++i)
    if (_options.Screenshots[i].At && !_screenshotTaken[i]) {
      Fail(1, "the screenshot " + _options.Screenshots[i].File + " was not taken: the run ended at " +
                  std::to_string(_runTime) + " s");
    }

  core::Scene& scene = core::Scene::Instance();
  scene.BroadcastApplicationQuit();
  // Every component gets its disable step before any gets its destroy step.
  for (size_t i = 0; i < scene.RootCount(); ++i) scene.Root(i)->SetActive(false);
  scene.Clear();
  audio::Audio::Close();
  input::Input::CloseDevices();
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  render::Renderer::Instance().Close();
  tween::Tweens::Clear();
  // The hooks this application set go back to what they were; the phase-0 hook belongs to others.
  core::FrameHooks& hooks = core::FrameRunner::Hooks();
  hooks.physicsStep = _savedHooks.physicsStep;
  hooks.input = _savedHooks.input;
  hooks.tweens = _savedHooks.tweens;
  hooks.render = _savedHooks.render;
  hooks.endFrame = _savedHooks.endFrame;
  input::Input::Reset();
  ui::EventSystem::Reset();
  if (_timing) {
    core::Stages::SetRequestObserver(nullptr);
    std::fclose(_timing);
    _timing = nullptr;
  }
  g_current = nullptr;
  return _exitCode;
}

}  // namespace kelvorin::platform::app

/*
 * Drives the application's frame loop and checks what runs, in which order and when it stops.
 * Components and hook probes write entries such as "a.update@2" to one shared trace, which the
 * tests filter and compare with the expected order. A test usually builds an Application, gives it
 * scene-building work through OnStart, then calls Start, Step for each frame and Shutdown; Run
 * replaces these calls where single steps do not matter. The scene, the clocks and the frame hooks
 * are shared by the whole process, so the fixture resets or restores them around each test.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app/application.hpp"
#include "platform/core/frame.hpp"
#include "platform/core/scene.hpp"
#include "platform/random/random.hpp"
#include "platform/routine/routine.hpp"
#include "platform/time/game_time.hpp"
#include "platform/time/local_clock.hpp"

namespace kelvorin::platform::app {
namespace {

// Filled by components and hook probes alike. SetUp empties it, and some tests empty it again
// midway to look at the later steps alone.
std::vector<std::string> g_trace;

/// Writes its lifecycle steps and the frame they happen in to the trace.
struct Tracer : core::Component {
  explicit Tracer(std::string name) : Name(std::move(name)) {}
  std::string Name;
  // Joins name, step and frame count: Tracer "a" updating in frame 2 writes "a.update@2". Tests
  // match these strings exactly, so a change of format breaks them.
  void Log(const std::string& what) {
    g_trace.push_back(Name + "." + what + "@" + std::to_string(time::Time::frameCount()));
  }
  void OnUpdate() override { Log("update"); }
  void OnLateUpdate() override { Log("late"); }
  void OnApplicationPause(bool paused) override { Log(paused ? "pause" : "resume"); }
  void OnApplicationQuit() override { Log("quit"); }
  void OnDisable() override { Log("disable"); }
  void OnDestroy() override { Log("destroy"); }
};

// Shows where in a frame a routine waiting for the end of the frame wakes up. It is started from
// OnStart and loops without an exit, writing one entry per wake-up.
struct EndOfFrameWatcher : core::Component {
  void OnStart() override { StartRoutine(Watch()); }
  routine::Routine Watch() {
    for (;;) {
      co_await routine::EndOfFrame();
      g_trace.push_back("endOfFrameWait@" + std::to_string(time::Time::frameCount()));
    }
  }
};

class AppLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Removes nodes an earlier test may have left, which would otherwise run in this test and
    // write to its trace.
    core::Scene::Instance().Clear();
    time::Time::Reset();
    time::LocalClock::Reset();
    g_trace.clear();
    // Keeps a copy of the hooks before the test body installs its probes, for TearDown to put
    // back.
    _saved = core::FrameRunner::Hooks();
    // The process ID keeps test programs running at the same time out of each other's save folder.
    _dir = std::filesystem::temp_directory_path() / ("kelvorin_app_loop_" + std::to_string(::getpid()));
  }
  void TearDown() override {
    core::Scene::Instance().Clear();
    // Probes may refer to locals of the test body, such as a render counter, which no longer exist
    // here; leaving them installed would let the next test call them.
    core::FrameRunner::Hooks() = _saved;
    time::LocalClock::Reset();
    std::filesystem::remove_all(_dir);
  }

  // Sets neither a frame count nor a time limit, so a test that needs the run to end by itself
  // must add one.
  Options Headless() const {
    Options o;
    o.Headless = true;
    o.NoRender = true;
    o.SaveDir = _dir;
    return o;
  }

  // Matches by substring and keeps the order. "@2" would also match "@20", so filtering by frame
  // suits short runs.
  static std::vector<std::string> Only(const std::string& needle) {
    std::vector<std::string> out;
    for (const std::string& t : g_trace)
      if (t.find(needle) != std::string::npos) out.push_back(t);
    return out;
  }

  core::FrameHooks _saved;
  std::filesystem::path _dir;
};

TEST_F(AppLoopTest, HeadlessFramesRunInOrderAndEndTheRun) {
  // Probes in the hooks the application chains its own work after.
  core::FrameHooks& hooks = core::FrameRunner::Hooks();
  hooks.input = [] { g_trace.push_back("input@" + std::to_string(time::Time::frameCount())); };
  hooks.render = [] { g_trace.push_back("render@" + std::to_string(time::Time::frameCount())); };
  hooks.endFrame = [] { g_trace.push_back("endFrame@" + std::to_string(time::Time::frameCount())); };

  Options o = Headless();
  o.Frames = 3;
  o.NowTicks = 638'000'000'000'000'000;
  Application app(o);
  app.OnStart([] {
    core::Node* n = core::CreateNode("Probe");
    n->AddComponent<Tracer>("a");
    n->AddComponent<EndOfFrameWatcher>();
  });
  ASSERT_TRUE(app.Start());
  EXPECT_EQ(time::LocalClock::NowTicks(), 638'000'000'000'000'000) << "the local clock starts at --now";
  // Step returns false once the three frames have run, which ends the loop.
  while (app.Step()) {
  }
  EXPECT_EQ(app.FramesRun(), 3);
  EXPECT_EQ(time::Time::frameCount(), 3);
  EXPECT_NEAR(time::Time::time(), 3.f / 60.f, 1e-6f) << "fixed 1/60 s frames";
  EXPECT_NEAR(app.RunTime(), 3.0 / 60.0, 1e-6);
  // Three frames of 1/60 s on the local clock: 500,000 ticks, give or take the float delta's rounding.
  EXPECT_NEAR((double)(time::LocalClock::NowTicks() - 638'000'000'000'000'000), 500'000.0, 10.0);

  // One whole frame in order: input comes before the updates, rendering after the late updates,
  // and the end-of-frame wait resumes between the render and endFrame hooks.
  const std::vector<std::string> frame2 = {"input@2",  "a.update@2",       "a.late@2",
                                           "render@2", "endOfFrameWait@2", "endFrame@2"};
  std::vector<std::string> seen = Only("@2");
  EXPECT_EQ(seen, frame2);

  EXPECT_EQ(app.Shutdown(), 0);
  // Shutdown starts no new frame, so the quit entry still carries frame 3.
  EXPECT_EQ(Only("quit"), std::vector<std::string>{"a.quit@3"});
  EXPECT_EQ(core::Scene::Instance().RootCount(), 0u);
  // The probes are back on their own, the application's additions gone.
  g_trace.clear();
  core::FrameRunner::Hooks().input();
  EXPECT_EQ(g_trace, std::vector<std::string>{"input@3"});
}

TEST_F(AppLoopTest, SecondsBoundTheRunTime) {
  Options o = Headless();
  o.Seconds = 0.5;
  Application app(o);
  EXPECT_EQ(app.Run(), 0);
  // Half a second of 1/60 s frames is 30 frames.
  EXPECT_EQ(app.FramesRun(), 30);

  Options zero = Headless();
  // Zero is a real limit here, unlike an unset frame count, which leaves the run open.
  zero.Frames = 0;
  Application none(zero);
  bool started = false;
  none.OnStart([&] { started = true; });
  EXPECT_EQ(none.Run(), 0);
  EXPECT_TRUE(started) << "start-up work runs even when no frame does";
  EXPECT_EQ(none.FramesRun(), 0);
}

TEST_F(AppLoopTest, SameSeedRepeatsTheRun) {
  struct Draws : core::Component {
    std::vector<int>* out = nullptr;
    void OnUpdate() override { out->push_back(random::Random::Range(0, 1000000)); }
  };
  auto run = [this](uint32_t seed) {
    // Declared before the application so that it outlives the component that writes to it through
    // a pointer.
    std::vector<int> draws;
    Options o = Headless();
    o.Frames = 20;
    o.Seed = seed;
    Application app(o);
    // AddComponent returns the new component, so its target is set before the first update uses
    // it.
    app.OnStart([&] { core::CreateNode("Dice")->AddComponent<Draws>()->out = &draws; });
    EXPECT_EQ(app.Run(), 0);
    return draws;
  };
  std::vector<int> first = run(7);
  // One draw per frame gives 20. Without this check two empty runs would count as equal.
  ASSERT_EQ(first.size(), 20u);
  EXPECT_EQ(run(7), first);
  EXPECT_NE(run(8), first);
}

TEST_F(AppLoopTest, PauseStopsFramesAfterOneMoreAndResumeRestartsThem) {
  int renders = 0;
  core::FrameRunner::Hooks().render = [&renders] { ++renders; };
  Application app(Headless());
  app.OnStart([] { core::CreateNode("Probe")->AddComponent<Tracer>("a"); });
  ASSERT_TRUE(app.Start());
  ASSERT_TRUE(app.Step());  // frame 1
  ASSERT_TRUE(app.Step());  // frame 2

  // The request takes effect at the end of the next frame: "a.pause@3" follows "a.update@3", frame
  // 4 still runs, and frames stop after it.
  app.SetPaused(true);      // the window loses the focus while frame 3 polls
  ASSERT_TRUE(app.Step());  // frame 3 ends with pause(true)
  EXPECT_TRUE(app.PauseDelivered());
  EXPECT_FALSE(app.FramesStopped());
  ASSERT_TRUE(app.Step());  // frame 4: the one frame that still renders after the pause
  EXPECT_TRUE(app.FramesStopped());
  // Step keeps returning true while paused, because the run goes on although the frame count stays
  // at 4.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(app.Step());
  EXPECT_EQ(app.FramesRun(), 4) << "no game frames while paused";
  EXPECT_EQ(renders, 4);

  app.SetPaused(false);     // restored
  // Frames restart before the components hear of it, so "a.update@5" comes ahead of "a.resume@5".
  ASSERT_TRUE(app.Step());  // frame 5 ends with pause(false)
  ASSERT_TRUE(app.Step());  // frame 6
  EXPECT_FALSE(app.PauseDelivered());

  const std::vector<std::string> expected = {
      "a.resume@0",  // after the creation step, as every component gets
      "a.update@1", "a.update@2", "a.update@3", "a.pause@3",
      "a.update@4", "a.update@5", "a.resume@5", "a.update@6",
  };
  std::vector<std::string> seen;
  // Late updates are dropped because the expected list covers updates and pause changes only.
  for (const std::string& t : g_trace)
    if (t.find("late") == std::string::npos) seen.push_back(t);
  EXPECT_EQ(seen, expected);

  // A focus lost and regained before the frame ends changes nothing.
  g_trace.clear();
  // Both calls fall between two steps, so at the end of the frame the state equals the one last
  // delivered and no callback is due.
  app.SetPaused(true);
  app.SetPaused(false);
  ASSERT_TRUE(app.Step());
  EXPECT_TRUE(Only("pause").empty());
  app.Shutdown();
}

TEST_F(AppLoopTest, QuitSendsQuitThenDisablesThenDestroys) {
  Application app(Headless());
  app.OnStart([] {
    core::CreateNode("One")->AddComponent<Tracer>("a");
    core::Node* two = core::CreateNode("Two");
    two->AddComponent<Tracer>("b");
    // A nested node makes the test cover a child as well as root nodes.
    core::CreateNode("Child", two)->AddComponent<Tracer>("c");
  });
  ASSERT_TRUE(app.Start());
  ASSERT_TRUE(app.Step());
  // Called between two steps, so the next Step returns false without running a frame and the count
  // stays at 1.
  app.Quit();
  EXPECT_FALSE(app.Step()) << "quit ends the run after the current frame";
  EXPECT_EQ(app.FramesRun(), 1);
  g_trace.clear();
  EXPECT_EQ(app.Shutdown(), 0);

  std::vector<std::string> kinds;
  kinds.reserve(g_trace.size());
  // Cuts the step name out of an entry: in "a.quit@1" it starts at index 2 and is 6 - 2 = 4
  // characters long. This relies on one-letter Tracer names.
  for (const std::string& t : g_trace) kinds.push_back(t.substr(2, t.find('@') - 2));
  // Each phase finishes for all three components before the next begins. Names are left out, so
  // the order of components within a phase is not fixed here.
  const std::vector<std::string> expected = {"quit",    "quit",    "quit",    "disable", "disable",
                                             "disable", "destroy", "destroy", "destroy"};
  EXPECT_EQ(kinds, expected);
  // Shutdown already clears the current application, while the object itself is still in scope.
  EXPECT_EQ(Application::Current(), nullptr);
}

TEST_F(AppLoopTest, HeadlessRunEndsOnCtrlCOrTerm) {
  // Both passes share one SetUp, so the second relies on Shutdown having emptied the scene; a
  // leftover component would add a second quit entry.
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    Application app(Headless());
    app.OnStart([] { core::CreateNode("Probe")->AddComponent<Tracer>("a"); });
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(app.Step());
    // The open audio (the dummy driver) brings SDL's handlers, which turn the signal into a quit request;
    // without them raising it would end the test program.
    struct sigaction current {};
    // A null new action makes sigaction report the current handler without changing it.
    ASSERT_EQ(sigaction(signal, nullptr, &current), 0);
    ASSERT_NE(current.sa_handler, SIG_DFL) << "SDL handles the signal";
    g_trace.clear();
    // raise returns after the handler has run, so the request is already there when Step is
    // called.
    std::raise(signal);
    EXPECT_FALSE(app.Step()) << "the request ends the run before another frame";
    EXPECT_EQ(app.FramesRun(), 1);
    EXPECT_EQ(app.Shutdown(), 0);
    EXPECT_EQ(Only("quit"), std::vector<std::string>{"a.quit@1"}) << "a normal shutdown, saves included";
  }
}

TEST_F(AppLoopTest, WindowEventsPauseResumeAndQuit) {
  // SDL's dummy video driver gives a real window path without a display.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  Options o;
  o.SaveDir = _dir;
  Application app(o);
  app.OnStart([] { core::CreateNode("Probe")->AddComponent<Tracer>("a"); });
  ASSERT_TRUE(app.Start());
  // Queues a window event that carries just its kind; it has no effect until a later Step takes it
  // from SDL's queue.
  auto send = [](Uint8 windowEvent) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = windowEvent;
    SDL_PushEvent(&e);
  };
  ASSERT_TRUE(app.Step());
  send(SDL_WINDOWEVENT_FOCUS_LOST);
  // Same course as a direct pause request: this step delivers the pause, the next runs the last
  // frame, and the third finds the frames stopped.
  ASSERT_TRUE(app.Step());
  ASSERT_TRUE(app.Step());
  ASSERT_TRUE(app.Step());
  EXPECT_TRUE(app.FramesStopped());
  send(SDL_WINDOWEVENT_FOCUS_GAINED);
  ASSERT_TRUE(app.Step());
  // Minimizing must pause just as losing the focus does, which gives the second of the two pause
  // entries expected below.
  send(SDL_WINDOWEVENT_MINIMIZED);
  ASSERT_TRUE(app.Step());
  ASSERT_TRUE(app.Step());
  send(SDL_WINDOWEVENT_RESTORED);
  ASSERT_TRUE(app.Step());
  EXPECT_EQ(Only("pause").size(), 2u);
  EXPECT_EQ(Only("resume").size(), 3u) << "one after creation, one per restore";
  EXPECT_FALSE(app.PauseDelivered());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(app.Step()) << "closing the window ends the run";
  g_trace.clear();
  EXPECT_EQ(app.Shutdown(), 0);
  EXPECT_EQ(Only("quit").size(), 1u);
}

TEST_F(AppLoopTest, WindowWithoutDisplayPointsToHeadless) {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  // Copies the values, since changing the environment may invalidate the pointers from getenv. The
  // pointers are later used only to tell set variables from unset ones.
  std::string saved[3] = {display ? display : "", wayland ? wayland : "", driver ? driver : ""};
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  // The window test above may have set this to "dummy" in the same process, and that driver would
  // open a window without a display.
  unsetenv("SDL_VIDEODRIVER");

  Options o;
  o.SaveDir = _dir;
  Application app(o);
  std::ostringstream out, err;
  // Collects the run's messages in local streams so that the error text can be searched.
  app.SetScenarioOutput(out, err);
  EXPECT_EQ(app.Run(), 1);
  EXPECT_NE(err.str().find("--headless"), std::string::npos) << err.str();

  // A variable that was unset stays unset, which is not the same as being set to an empty string.
  if (display) setenv("DISPLAY", saved[0].c_str(), 1);
  if (wayland) setenv("WAYLAND_DISPLAY", saved[1].c_str(), 1);
  if (driver) setenv("SDL_VIDEODRIVER", saved[2].c_str(), 1);
}

}  // namespace
}  // namespace kelvorin::platform::app

/*
 * Exercises the replay format from both ends: a writer puts header and per-frame items into a text
 * file, and the loader must return the same values or refuse the file with its path, line and
 * reason. One fixture supplies a scratch folder and ready-made header text for the format tests. A
 * second one, built on it, records a whole application run in a window and replays it headless,
 * comparing a global trace that a component fills each frame. Scene, time, clock, frame hooks and
 * digest parts are process-wide, so that fixture resets them around each test.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app/application.hpp"
#include "platform/app/build_version.hpp"
#include "platform/app/replay.hpp"
#include "platform/app/replay_digests.hpp"
#include "platform/app/replay_player.hpp"
#include "platform/app/replay_writer.hpp"
#include "platform/core/frame.hpp"
#include "platform/core/scene.hpp"
#include "platform/input/input.hpp"
#include "platform/time/game_time.hpp"
#include "platform/time/local_clock.hpp"

namespace kelvorin::platform::app {
namespace {

namespace fs = std::filesystem;
using input::InputEvent;

class ReplayTest : public ::testing::Test {
 protected:
  // The folder name joins process id and test name, so tests running side by side do not share
  // files. It is emptied first because process ids are reused and an earlier run may have left
  // files there.
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kelvorin_replay_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Binary mode keeps line ends exactly as given, which matters for the cut-off and foreign-bytes
  // cases. The stream is a temporary, so it is closed, and its text on disk, before the path is
  // returned.
  fs::path Write(const std::string& name, const std::string& text) const {
    fs::path file = dir / name;
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  // Passes this build's own version, so a file made with Header() gets past the version check and
  // a refusal comes from something else.
  std::optional<Replay> Load(const fs::path& file, std::string& error) const {
    return Replay::Load(file, BuildVersion(), error);
  }
  std::string Header(const std::string& timing = "fixed") const {
    return "kelvorin-replay 1\nversion " + std::string(BuildVersion()) + "\nseed 3\nclock 100\ntiming " +
           timing + "\nwindowed 0\ndigest a b\nstart\n";
  }

  fs::path dir;
};

// Everything but the kind keeps its default. A test sets only the fields that the kind carries,
// and whole events can then be compared after loading.
InputEvent Event(InputEvent::Kind kind) {
  InputEvent e;
  e.Type = kind;
  return e;
}

// Values are picked for what text could lose: the largest 32-bit seed, floats without a short
// decimal form, control characters and line breaks inside strings, and digests at both ends of 64
// bits.
TEST_F(ReplayTest, EveryItemReadsBackAsWritten) {
  Replay header;
  header.Version = std::string(BuildVersion());
  header.Seed = 4294967295u;
  header.StartTicks = 638000000000000000;
  header.MeasuredTiming = true;
  header.Windowed = true;
  header.SafeArea = SafeAreaInsets{88.f, 34.5f, 0.f, 0.f};
  // A flag may have an empty value, and a value may hold spaces, a backslash and a line break.
  // Since items are split by line and by word, these come back whole only if the writer escapes
  // them and the loader undoes it.
  header.Flags = {{"--offline", ""}, {"--ads", "skip"}, {"--odd", "two words\\and\na line"}};
  // The first entry is text with a carriage return, a tab and a control byte; the second is an
  // integer with its text left empty. IsInt tells which of the two value fields counts.
  header.Prefs = {{"Kelvorin", false, "<?xml version=\"1.0\"?>\r\n<DataGame>\t\x01</DataGame>", 0},
                  {"GoNum", true, "", -7}};
  header.DigestParts = {"balls", "record"};

  InputEvent press = Event(InputEvent::Kind::Press);
  press.Design = {360.25f, 0.1f};
  press.Window = {203.f, 455.16943f};
  press.Touch = true;
  InputEvent release = Event(InputEvent::Kind::Release);
  release.Positioned = false;
  release.Keyboard = true;
  InputEvent move = Event(InputEvent::Kind::Move);
  // Floats are compared exactly further down, so the written digits must be enough to restore the
  // same bits, for a tiny number as well as for one just under 1280.
  move.Design = move.Window = {1e-7f, 1279.9999f};
  InputEvent key = Event(InputEvent::Kind::Key);
  key.Scancode = SDL_SCANCODE_SPACE;
  key.Down = true;
  const InputEvent all = Event(InputEvent::Kind::ReleaseAll);
  InputEvent padButton = Event(InputEvent::Kind::PadButton);
  padButton.Button = 6;
  padButton.Down = true;
  InputEvent padAxis = Event(InputEvent::Kind::PadAxis);
  padAxis.Button = 0;
  padAxis.Value = -0.30000001f;
  const InputEvent padReset = Event(InputEvent::Kind::PadReset);

  const fs::path file = dir / "all.replay";
  {
    // The inner scope destroys the writer before the file is loaded. Calls go in frame order
    // because the loader refuses an item whose frame is lower than the one before it.
    ReplayWriter w;
    std::string error;
    ASSERT_TRUE(w.Open(file, error)) << error;
    w.Header(header);
    // With measured timing each frame needs its own delta, without gaps. Frames 0, 1 and 2 have
    // one here, which is what End(3) calls for: three frames played.
    w.Delta(0, 1.f / 60.f);
    w.Event(0, press);
    w.Pause(1, true);
    w.Delta(1, 0.3333f);
    w.Event(1, release);
    w.Clock(2, 638000000123456789);
    w.Delta(2, 0.f);
    w.Event(2, move);
    w.Event(2, key);
    w.Event(2, all);
    // These items carry frame 3, the same number as the end line. Items at the end frame are still
    // accepted, though no delta belongs to it.
    w.Event(3, padButton);
    w.Event(3, padAxis);
    w.Event(3, padReset);
    w.Set(3, "record.Coin", Json(5000));
    // One digest for each name in DigestParts, in the same number; a check of another length would
    // be refused on loading.
    w.Check(3, {0xFFFFFFFFFFFFFFFFull, 0});
    w.End(3);
    ASSERT_TRUE(w.Flush());
  }
  std::string error;
  std::optional<Replay> r = Load(file, error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(r->Seed, header.Seed);
  EXPECT_EQ(r->StartTicks, header.StartTicks);
  EXPECT_TRUE(r->MeasuredTiming);
  EXPECT_TRUE(r->Windowed);
  ASSERT_TRUE(r->SafeArea);
  EXPECT_EQ(r->SafeArea->Bottom, 34.5f);
  EXPECT_EQ(r->Flags, header.Flags);
  ASSERT_EQ(r->Prefs.size(), 2u);
  EXPECT_EQ(r->Prefs[0].Text, header.Prefs[0].Text);
  EXPECT_TRUE(r->Prefs[1].IsInt);
  EXPECT_EQ(r->Prefs[1].Int, -7);
  EXPECT_EQ(r->DigestParts, header.DigestParts);
  EXPECT_EQ(r->Deltas, (std::vector<float>{1.f / 60.f, 0.3333f, 0.f}));
  // All input events land in one list in written order, whatever their kind, each paired with its
  // frame. Pauses, clock readings, sets and checks go to lists of their own, so they leave no gaps
  // here.
  ASSERT_EQ(r->Events.size(), 8u);
  EXPECT_EQ(r->Events[0], std::make_pair(int64_t{0}, press));
  EXPECT_EQ(r->Events[1], std::make_pair(int64_t{1}, release));
  EXPECT_EQ(r->Events[2], std::make_pair(int64_t{2}, move));
  EXPECT_EQ(r->Events[3], std::make_pair(int64_t{2}, key));
  EXPECT_EQ(r->Events[4].second.Type, InputEvent::Kind::ReleaseAll);
  EXPECT_EQ(r->Events[5], std::make_pair(int64_t{3}, padButton));
  EXPECT_EQ(r->Events[6], std::make_pair(int64_t{3}, padAxis));
  EXPECT_EQ(r->Events[7], std::make_pair(int64_t{3}, padReset));
  EXPECT_EQ(r->Pauses, (std::vector<std::pair<int64_t, bool>>{{1, true}}));
  EXPECT_EQ(r->Clocks, (std::vector<std::pair<int64_t, int64_t>>{{2, 638000000123456789}}));
  ASSERT_EQ(r->Sets.size(), 1u);
  EXPECT_EQ(r->Sets[0].Name, "record.Coin");
  EXPECT_EQ(r->Sets[0].Value, Json(5000));
  ASSERT_EQ(r->Checks.size(), 1u);
  EXPECT_EQ(r->Checks[0].Digests, (std::vector<uint64_t>{0xFFFFFFFFFFFFFFFFull, 0}));
  EXPECT_EQ(r->End, 3);
  EXPECT_EQ(r->PlayableFrames(), 3);
}

TEST_F(ReplayTest, BadOrCutFilesAreRefusedWithTheLineAndWhy) {
  const std::string h = Header();
  const std::string version = std::string(BuildVersion());
  struct Case {
    const char* what;
    std::string text;
    const char* says;
  } cases[] = {
      {"not a replay", "hello\n", "is not a replay"},
      {"bytes of something else, without a line end", std::string("\x89PNG\r\n\x1a\n\0\0\x0dIHDR", 15),
       "is not a replay"},
      {"a replay cut in its first word", "kelvorin-re", "line 1 is cut off"},
      {"a newer format", "kelvorin-replay 2\nversion x\n", "replay format 2"},
      {"another build", "kelvorin-replay 1\nversion 0.9.0 (abc)\nseed 1\n",
       "was recorded by Kelvorin 0.9.0 (abc)"},
      {"a header without its seed",
       "kelvorin-replay 1\nversion " + version + "\nclock 1\ntiming fixed\nwindowed 0\ndigest\nstart\n",
       "line 7: the header lacks its seed line"},
      {"a file that ends in its header", "kelvorin-replay 1\nversion " + version + "\nseed 1\n",
       "line 4: the file ends inside its header"},
      {"a last line cut off", h + "10 move 1 2\n12 mo", "line 10 is cut off"},
      {"frames going back", h + "10 move 1 2\n9 move 1 2\n", "line 10: frame 9 comes after frame 10"},
      {"an unknown item", h + "10 jump\n", "line 9: unknown item \"jump\""},
      {"a fourth button", h + "10 press 3 1 2\n", "line 9: a bad button"},
      {"a position that is not a number", h + "10 move 1 nan\n", "line 9: a bad pointer position"},
      {"a scancode out of range", h + "10 key 99999 down\n", "line 9: an input event out of range"},
      {"a delta in fixed frames", h + "0 d 0.016\n", "line 9: a frame delta in a replay of fixed frames"},
      {"a measured frame without its delta", Header("measured") + "0 d 0.016\n2 d 0.016\n",
       "line 10: the delta of frame 2 where frame 1's was due"},
      {"a check of the wrong size", h + "60 check 1\n",
       "line 9: a check of 1 digests, where the header names 2"},
      {"a bad digest", h + "60 check 1 xyz\n", "line 9: a bad digest"},
      {"a line after the end", h + "60 end\n61 move 1 2\n", "line 10: a line after the end line"},
      {"a frame no run reaches", h + "9223372036854775807 release-all\n",
       "line 9: frame 9223372036854775807 is past the last frame"},
      {"a key that names a path", "kelvorin-replay 1\nversion " + version + "\npref ../x s a\n",
       "line 3: a bad preference key \"../x\""},
      {"a bad escape", "kelvorin-replay 1\nversion " + version + "\npref Kelvorin s a\\q\n",
       "line 3: a bad escape in the preference Kelvorin"},
      {"a bad value", h + "5 set record.Coin {\n", "line 9: a bad value for record.Coin"},
  };
  // A message must also start with the path of the file. The mismatch flag is raised just for the
  // two cases where another version or format wrote the file, so a caller can tell those from
  // damage.
  for (const Case& c : cases) {
    std::string error;
    bool mismatch = false;
    std::optional<Replay> r = Replay::Load(Write("bad.replay", c.text), BuildVersion(), error, &mismatch);
    EXPECT_FALSE(r) << c.what;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(error.rfind("replay " + (dir / "bad.replay").string(), 0), 0u) << error;
    EXPECT_EQ(mismatch, std::string(c.what) == "another build" || std::string(c.what) == "a newer format");
  }
  std::string error;
  EXPECT_FALSE(Load(dir / "missing.replay", error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
  EXPECT_FALSE(Load(dir, error));
  EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
}

// A missing end line is no error. The length is then worked out from what the file does hold,
// differently for fixed and for measured frames.
TEST_F(ReplayTest, ARecordingWithoutItsEndPlaysAsFarAsItReaches) {
  std::string error;
  // Fixed frames: the run stopped somewhere before the next check would have been written.
  std::optional<Replay> fixed = Load(Write("crash.replay", Header() + "60 check 1 2\n75 move 1 2\n"), error);
  ASSERT_TRUE(fixed) << error;
  EXPECT_FALSE(fixed->End);
  // The last check is at frame 60, so the following one would have come at 120, and the run may
  // have reached any frame before that. The move at 75 does not shorten the result.
  EXPECT_EQ(fixed->PlayableFrames(), 120);
  // Measured frames: as many as have their delta.
  std::optional<Replay> measured =
      Load(Write("crash2.replay", Header("measured") + "0 d 0.5\n1 d 0.25\n1 move 3 4\n"), error);
  ASSERT_TRUE(measured) << error;
  EXPECT_EQ(measured->PlayableFrames(), 2);
  // A measured recording that ends must have had a delta for every frame.
  EXPECT_FALSE(Load(Write("short.replay", Header("measured") + "0 d 0.5\n2 end\n"), error));
  EXPECT_NE(error.find("only 1 frame deltas"), std::string::npos) << error;
}

// A bookmark holds no items itself: it names a recording in its own folder and a range of frames.
// Loading it yields the recording's events with the bookmark's range and path.
TEST_F(ReplayTest, ABookmarkPlaysPartOfTheRecordingBesideIt) {
  Write("session.replay", Header() + "10 move 1 2\n200 end\n");
  std::string error;
  ASSERT_TRUE(
      ReplayWriter::WriteBookmark(dir / "run-0001.replay", BuildVersion(), "session.replay", 50, 120, error))
      << error;
  std::optional<Replay> r = Load(dir / "run-0001.replay", error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(r->WatchFrom, 50);
  // The second number of the range is a frame of the recording, not a length: watching from 50 to
  // 120 gives 120 playable frames, as the first 50 must still be played to reach the state there.
  EXPECT_EQ(r->PlayableFrames(), 120);
  EXPECT_EQ(r->Events.size(), 1u);
  EXPECT_EQ(r->File, dir / "run-0001.replay");

  const std::string start = "kelvorin-replay 1\nversion " + std::string(BuildVersion()) + "\n";
  struct Case {
    std::string text;
    const char* says;
  } cases[] = {
      {start + "session ../session.replay\nwatch 0 10\n", "must be a file name in the bookmark's folder"},
      {start + "session session.replay\nwatch 0 300\n", "holds only 200 frames"},
      {start + "session session.replay\nwatch 20 10\n", "line 4:"},
      {start + "session other.replay\nwatch 0 10\n", "cannot be read"},
      {start + "session run-0001.replay\nwatch 0 10\n", "is a bookmark, not a recording"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Load(Write("bad.replay", c.text), error)) << c.text;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.text << ": " << error;
  }
}

// ---- a window run recorded, and replayed headless ----

std::vector<std::string> g_trace;

/// Writes what each frame sees that could differ between two runs: its delta, the pointer, the clock,
/// pauses.
struct Witness : core::Component {
  // Each line starts with the frame number, which the test later searches by. Numbers go through
  // std::to_string with six decimals, so smaller differences between two runs do not show.
  void OnUpdate() override {
    const core::Vec2 p = input::Input::DesignPosition();
    g_trace.push_back(
        std::to_string(time::Time::frameCount()) + " dt=" + std::to_string(time::Time::deltaTime()) +
        " held=" + std::to_string(input::Input::GetMouseButton(0)) + " at=" + std::to_string(p.x) + "," +
        std::to_string(p.y) + " clock=" + std::to_string(time::LocalClock::NowTicks()));
  }
  void OnApplicationPause(bool paused) override {
    g_trace.push_back(std::to_string(time::Time::frameCount()) + (paused ? " pause" : " resume"));
  }
};

// Makes the trace itself the digested play state. Any frame that differs in the replay then fails
// twice: at the recorded checks during the run and in the comparison of the traces afterwards.
class ReplayRunTest : public ReplayTest {
 protected:
  void SetUp() override {
    ReplayTest::SetUp();
    core::Scene::Instance().Clear();
    time::Time::Reset();
    g_trace.clear();
    // Kept so that TearDown can put back the hooks found here, and an application started by a
    // test leaves none of its own to later tests.
    _saved = core::FrameRunner::Hooks();
    ReplayDigests::Clear();
    ReplayDigests::Register("trace", [](std::string& text) {
      for (const std::string& t : g_trace) text += t + "\n";
    });
    // The last argument 0 keeps a video driver already chosen in the environment; otherwise the
    // dummy driver lets the windowed run work on a machine without a display.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
  }
  void TearDown() override {
    core::Scene::Instance().Clear();
    core::FrameRunner::Hooks() = _saved;
    time::LocalClock::Reset();
    ReplayDigests::Clear();
    ReplayTest::TearDown();
  }
  // SDL copies the event into its queue, so the local one may go out of scope. The application
  // sees it when it next reads the queue, which is why the test sends before calling Step.
  static void Send(Uint8 windowEvent) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = windowEvent;
    SDL_PushEvent(&e);
  }
  static void Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
  }

  core::FrameHooks _saved;
};

TEST_F(ReplayRunTest, AWindowRunWithPausesReplaysHeadlessFrameForFrame) {
  const fs::path file = dir / "window.replay";
  {
    Options o;
    o.SaveDir = dir / "save";
    o.RecordFile = file;
    Application app(o);
    app.OnStart([] { core::CreateNode("Witness")->AddComponent<Witness>(); });
    ASSERT_TRUE(app.Start());
    // The index counts steps from 0 while frames count from 1, so what is sent at i == 5 reaches
    // the 6th frame. After the pause the two drift further apart, because steps go on while frames
    // stand still.
    for (int i = 0; i < 70; ++i) {
      if (i == 5) Motion(100, 200);
      if (i == 20) Send(SDL_WINDOWEVENT_FOCUS_LOST);
      if (i == 30) SDL_Delay(50);  // frames stand still a while: the clock must catch up on resume
      if (i == 31) Send(SDL_WINDOWEVENT_FOCUS_GAINED);
      if (i == 40) Motion(300, 900);
      ASSERT_TRUE(app.Step());
    }
    EXPECT_EQ(app.Shutdown(), 0);
  }
  const std::vector<std::string> recorded = g_trace;
  // Fewer than 70 frames are expected because of the pause. A run that never resumed would stop at
  // about 22, so passing 50 shows that frames went on afterwards.
  ASSERT_GT(recorded.size(), 50u);
  // The focus lost before the 21st frame pauses at its end; frames stand still after one more, until the
  // focus is back.
  EXPECT_NE(std::find(recorded.begin(), recorded.end(), "21 pause"), recorded.end());
  EXPECT_NE(std::find(recorded.begin(), recorded.end(), "23 resume"), recorded.end());
  // The clock went on while frames stood still, as the real one does.
  auto clockAt = [&recorded](const std::string& frame) -> int64_t {
    // Looking for the number followed by " dt=" picks the frame's own line and skips the pause and
    // resume lines with the same number.
    for (const std::string& t : recorded)
      if (t.rfind(frame + " dt=", 0) == 0) return std::stoll(t.substr(t.find("clock=") + 6));
    return 0;
  };
  // SDL_Delay waits at least the 50 milliseconds asked for, so the gap has a firm lower bound but
  // no upper one.
  EXPECT_GE(clockAt("23") - clockAt("22"), 50 * time::TicksPerMillisecond);

  // Both must start over before the replay: trace lines begin with the frame count, and the digest
  // covers the whole trace, so leftovers from the recording would make every check differ.
  g_trace.clear();
  time::Time::Reset();
  Options o;
  o.Headless = true;
  o.NoRender = true;
  o.ReplayFile = file;
  std::string error;
  std::unique_ptr<ReplayPlayer> player = ReplayPlayer::Prepare(o, error);
  ASSERT_TRUE(player) << error;
  Application app(o);
  // The player moves into the application, and the local pointer is empty from here on.
  app.UseReplay(std::move(player));
  std::ostringstream out, err;
  app.SetScenarioOutput(out, err);
  app.OnStart([] { core::CreateNode("Witness")->AddComponent<Witness>(); });
  EXPECT_EQ(app.Run(), 0) << err.str();
  EXPECT_EQ(g_trace, recorded);
  EXPECT_NE(out.str().find("checks of the play state matched"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace kelvorin::platform::app

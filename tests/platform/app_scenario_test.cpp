/*
 * Runs small text scripts against a real application and checks the exit code, the printed output
 * and the effect on the stage. Each fixture test writes its script to a scratch folder, starts a
 * headless application that builds the same set of buttons, and reads back clicks, a level and a
 * pointer log. State providers link the two sides: scripts get, set and expect values by name,
 * while callbacks reach into the fixture. The parser is also tested alone, without an application.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app/application.hpp"
#include "platform/app/json.hpp"
#include "platform/app/scenario_script.hpp"
#include "platform/app/state_providers.hpp"
#include "platform/core/frame.hpp"
#include "platform/core/scene.hpp"
#include "platform/input/input.hpp"
#include "platform/math/mathf.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/time/game_time.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"

namespace kelvorin::platform::app {
namespace {

// Logs one line per update, so entry n of the log belongs to frame n + 1 when the log started
// empty. The target must be set before the first update, since it is used without a null check.
struct PointerProbe : core::Component {
  std::vector<std::string>* out = nullptr;
  void OnUpdate() override {
    core::Vec2 p = input::Input::DesignPosition();
    out->push_back(std::to_string(time::Time::frameCount()) +
                   (input::Input::GetMouseButton(0) ? " held " : " up ") +
                   std::to_string(core::Mathf::SaturateToInt(p.x)) + "," +
                   std::to_string(core::Mathf::SaturateToInt(p.y)));
  }
};

/// A canvas with a menu and a dialog, a click counter and a settable level behind state providers.
class ScenarioTest : public ::testing::Test {
 protected:
  // Scene, time, providers and frame hooks outlive a single test, so they are cleared or saved
  // here and put back in TearDown.
  void SetUp() override {
    core::Scene::Instance().Clear();
    time::Time::Reset();
    StateProviders::Clear();
    _saved = core::FrameRunner::Hooks();
    _dir = std::filesystem::temp_directory_path() / ("kelvorin_scenario_" + std::to_string(::getpid()));
    std::filesystem::create_directories(_dir);
    // Registered with a getter alone, so scripts can read it but not set it. Both providers
    // capture the fixture, and TearDown clears them before it is destroyed.
    StateProviders::Register("test.clicks", [this] { return Json(clicks); });
    StateProviders::Register(
        "test.level", [this] { return Json(level); },
        [this](const Json& v) -> std::string {
          if (!v.IsNumber()) return "must be a number";
          level = static_cast<int>(v.AsInt());
          return "";
        });
  }
  void TearDown() override {
    core::Scene::Instance().Clear();
    core::FrameRunner::Hooks() = _saved;
    StateProviders::Clear();
    std::filesystem::remove_all(_dir);
  }

  // Canvas/Menu/{ButtonPlay, Title, Close}, Canvas/Dialog/{ButtonOk, Close}, Canvas/Shop (inactive)/ButtonOk.
  void BuildStage() {
    // Names repeat on purpose. Two active Close buttons make a bare name ambiguous, while ButtonOk
    // exists once in the active dialog and once in the inactive shop.
    ui::RectTransform* canvas = ui::CreateRect("Canvas", nullptr);
    canvas->GetNode()->AddComponent<ui::Canvas>();
    core::Node* menu = ui::CreateRect("Menu", canvas->GetNode())->GetNode();
    core::Node* dialog = ui::CreateRect("Dialog", canvas->GetNode())->GetNode();
    core::Node* shop = ui::CreateRect("Shop", canvas->GetNode())->GetNode();
    // Anchored positions are canvas units from the centre, y up: design (360, 900) is (0, -260).
    Button(menu, "ButtonPlay", {0.f, -260.f})->OnClick.AddListener([this] { ++clicks; });
    Button(menu, "Close", {250.f, 500.f});
    Button(dialog, "ButtonOk", {0.f, 340.f});
    Button(dialog, "Close", {-250.f, 500.f});
    Button(shop, "ButtonOk", {0.f, 0.f});
    shop->SetActive(false);
    ui::RectTransform* title = ui::CreateRect("Title", menu);
    ui::Text* text = title->GetNode()->AddComponent<ui::Text>();
    text->SetText("Hello");
    text->Color = core::Color(1.f, 0.5f, 0.25f, 0.75f);
    core::CreateNode("Probe")->AddComponent<PointerProbe>()->out = &pointer;
    // Parent and child are both scaled so that the dump shows whether the scales are multiplied: 2
    // × 0.5 is 1 and 3 × 0.25 is 0.75.
    core::Node* spark = core::CreateNode("Spark");
    spark->SetLocalScale({2.f, 3.f, 1.f});
    core::Node* dot = core::CreateNode("Dot", spark);
    dot->SetLocalScale({0.5f, 0.25f, 1.f});
    dot->AddComponent<render::SpriteRenderer>(render::Sprites::White())->Color =
        core::Color(0.f, 1.f, 0.f, 0.5f);
  }

  // Every button is 200 by 100 units around its position. ButtonPlay, at (0, -260), therefore
  // covers design x from 260 to 460 and y from 850 to 950.
  static ui::Button* Button(core::Node* parent, const char* name, core::Vec2 at) {
    ui::RectTransform* r = ui::CreateRect(name, parent);
    r->SetSizeDelta({200.f, 100.f});
    r->SetAnchoredPosition(at);
    r->GetNode()->AddComponent<ui::Image>();
    return r->GetNode()->AddComponent<ui::Button>();
  }

  /// Runs `script` headless without drawing; returns the exit code.
  int Run(const std::string& script, std::optional<int64_t> frames = std::nullopt) {
    std::filesystem::path file = _dir / "scenario.txt";
    std::ofstream(file) << script;
    Options o;
    o.Headless = true;
    o.NoRender = true;
    o.SaveDir = _dir;
    o.ScriptFile = file;
    o.Frames = frames;
    out.str("");
    err.str("");
    Application app(o);
    app.SetScenarioOutput(out, err);
    app.OnStart([this] { BuildStage(); });
    int code = app.Run();
    // Copied out before returning, because the application is local and its count goes with it.
    framesRun = app.FramesRun();
    return code;
  }

  int clicks = 0;
  int level = 1;
  int64_t framesRun = 0;
  std::vector<std::string> pointer;
  std::ostringstream out;
  std::ostringstream err;

 private:
  core::FrameHooks _saved;
  std::filesystem::path _dir;
};

// The script also covers the value syntax: 7.0 equals 7, a word matches with or without quotes,
// and a # inside quotes is text and does not begin a comment.
TEST_F(ScenarioTest, DrivesTheGameAndReadsItsState) {
  const char* script = R"(# taps, pointer, state
expect test.clicks 0
tap ButtonPlay
expect test.clicks 1
tap Menu/ButtonPlay        # the same button, named inside its panel
get test.clicks
set test.level 7
expect test.level 7.0
expect ui.Title "Hello"
expect ui.Title Hello
set ui.Title "#1 \"best\""
expect active.Shop false
expect active.Menu true
press 100 200
frames 2
move 150 250
frames 1
release
frames 1
wait 0.5
expect app.frame 38
dump
quit
frames 100
)";
  ASSERT_EQ(Run(script), 0) << err.str();
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(level, 7);
  // The 30 frames for half a second mean that waiting is counted at 60 frames per second.
  EXPECT_EQ(framesRun, 38) << "2 frames per tap, 4 for the pointer, 30 for the wait; nothing after quit";

  // Frames 5–8: pressed, held, moved, released.
  ASSERT_GE(pointer.size(), 8u);
  // Index 4 is frame 5: the two taps before it took frames 1 to 4. A press shows in the first
  // frame run after it, and the position stays until the next move.
  EXPECT_EQ(pointer[4], "5 held 100,200");
  EXPECT_EQ(pointer[5], "6 held 100,200");
  EXPECT_EQ(pointer[6], "7 held 150,250");
  EXPECT_EQ(pointer[7].substr(0, 4), "8 up");

  // Only get and dump print anything, in script order; expect and set are silent when they
  // succeed. That is why exactly two lines are read.
  std::istringstream lines(out.str());
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(line, "test.clicks = 2");
  ASSERT_TRUE(std::getline(lines, line));
  std::string error;
  std::optional<Json> dump = Json::Parse(line, &error);
  ASSERT_TRUE(dump) << error << ": " << line;
  EXPECT_FALSE(std::getline(lines, line)) << "the dump is one line";

  EXPECT_EQ(dump->Find("frame")->AsInt(), 38);
  const Json* state = dump->Find("state");
  ASSERT_TRUE(state);
  EXPECT_TRUE(*state->Find("test.level") == Json(7));
  EXPECT_TRUE(*state->Find("test.clicks") == Json(2));
  const Json* nodes = dump->Find("nodes");
  ASSERT_TRUE(nodes && nodes->IsArray());
  const Json* title = nullptr;
  const Json* shop = nullptr;
  bool shopChildListed = false;
  // The kept pointers refer to elements inside the parsed dump, so they stay valid as long as it
  // does. Paths are complete from the root, which tells the two ButtonOk nodes apart.
  for (const Json& n : nodes->Items()) {
    const std::string& path = n.Find("path")->AsString();
    if (path == "Canvas/Menu/Title") title = &n;
    if (path == "Canvas/Shop") shop = &n;
    if (path == "Canvas/Shop/ButtonOk") shopChildListed = true;
  }
  ASSERT_TRUE(title);
  EXPECT_EQ(title->Find("text")->AsString(), "#1 \"best\"");
  EXPECT_TRUE(title->Find("active")->AsBool());
  ASSERT_TRUE(title->Find("screen"));
  // The title was given no position, so it sits at the centre of the canvas, design (360, 640).
  EXPECT_NEAR(title->Find("screen")->operator[](0).AsDouble(), 360.0, 1e-3);
  EXPECT_NEAR(title->Find("screen")->operator[](1).AsDouble(), 640.0, 1e-3);
  // What a node draws with: its own colour and its scale in the world.
  EXPECT_EQ(*title->Find("color"), *Json::Parse("[1,0.5,0.25,0.75]"));
  const Json* dot = nullptr;
  for (const Json& n : nodes->Items())
    if (n.Find("path")->AsString() == "Spark/Dot") dot = &n;
  ASSERT_TRUE(dot);
  EXPECT_EQ(*dot->Find("color"), *Json::Parse("[0,1,0,0.5]"));
  EXPECT_EQ(*dot->Find("scale"), *Json::Parse("[1,0.75]"));
  ASSERT_TRUE(shop);
  EXPECT_FALSE(shop->Find("color")) << "a node that draws nothing has no colour";
  EXPECT_FALSE(shop->Find("active")->AsBool());
  EXPECT_FALSE(shopChildListed) << "the insides of an inactive node are left out";
}

TEST_F(ScenarioTest, ErrorsStopTheRunWithTheLine) {
  struct Case {
    const char* script;
    int exitCode;
    const char* line;
    const char* message;
  };
  // The expected "got 0" depends on no case here completing a tap on ButtonPlay, because clicks
  // are not reset between runs. Text starting like JSON, such as [1, must parse; it is not taken
  // as a plain string.
  const Case cases[] = {
      {"frames 1\njump 3\n", 2, "line 2", "unknown command \"jump\""},
      {"frames 1\n\ntap Nowhere\n", 2, "line 3", "no active interface node named \"Nowhere\""},
      {"tap Close\n", 2, "line 1", "2 active interface nodes are named \"Close\""},
      {"tap Shop/ButtonOk\n", 2, "line 1", "Shop/ButtonOk"},
      {"tap Menu/ButtonOk\n", 2, "line 1", "Menu/ButtonOk"},
      {"expect test.clicks 5\n", 1, "line 1", "expected 5, got 0"},
      {"expect test.level [1,\n", 2, "line 1", "bad JSON"},
      {"get nothing.here\n", 2, "line 1", "no state named \"nothing.here\""},
      {"expect ui.Missing x\n", 2, "line 1", "Missing"},
      {"set test.level \"x\"\n", 2, "line 1", "must be a number"},
      {"set app.frame 3\n", 2, "line 1", "cannot be set"},
      {"key NoSuchKey down\n", 2, "line 1", "NoSuchKey"},
      {"key Space sideways\n", 2, "line 1", "key NAME down"},
      {"press 800 10\n", 2, "line 1", "outside"},
      {"press 10\n", 2, "line 1", "X Y"},
      {"wait -1\n", 2, "line 1", "wait"},
      {"frames 2.5\n", 2, "line 1", "frames"},
      {"dump extra\n", 2, "line 1", "unexpected"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.script), c.exitCode) << c.script;
    EXPECT_NE(err.str().find(c.line), std::string::npos) << c.script << " -> " << err.str();
    EXPECT_NE(err.str().find(c.message), std::string::npos) << c.script << " -> " << err.str();
  }
  // A bad line is found before anything runs.
  EXPECT_EQ(Run("frames 10\nfly\n"), 2);
  // The first line alone would have run 10 frames; zero shows that the whole script is parsed
  // before the first frame.
  EXPECT_EQ(framesRun, 0);
}

// A frame count given in the options can extend a run beyond its script: 5 scripted frames become
// 20. Without one, a script with no commands runs no frame at all.
TEST_F(ScenarioTest, TheEndOfTheScriptEndsTheRunUnlessFramesAskForMore) {
  EXPECT_EQ(Run("frames 5\n"), 0);
  EXPECT_EQ(framesRun, 5);
  EXPECT_EQ(Run("frames 5\n", 20), 0);
  EXPECT_EQ(framesRun, 20);
  EXPECT_EQ(Run("# nothing but a comment\n\n"), 0);
  EXPECT_EQ(framesRun, 0);
}

// Spaces around a command are dropped, a trailing # note is cut from a value, and a screenshot
// path keeps its inner spaces. Line numbers count from 1. The fractions used are exact in binary,
// so they can be compared for equality.
TEST(ScenarioScript, ParsesCommandsAndValues) {
  std::string error;
  std::optional<ScenarioScript> s = ScenarioScript::Parse(
      "press 10.5 20\n  key Left down  \nset a.b {\"x\": [1, 2]}  # note\nexpect a.b hello world\n"
      "screenshot out dir/shot 1.png\nwait 0.25\nframes 3\n",
      error);
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->Commands.size(), 7u);
  EXPECT_EQ(s->Commands[0].Op, ScenarioOp::Press);
  EXPECT_EQ(s->Commands[0].Point, (core::Vec2{10.5f, 20.f}));
  EXPECT_EQ(s->Commands[1].Line, 2);
  EXPECT_TRUE(s->Commands[1].Down);
  EXPECT_EQ(s->Commands[1].Name, "Left");
  EXPECT_EQ(s->Commands[2].Value.Dump(), R"({"x":[1,2]})");
  EXPECT_EQ(s->Commands[3].Value.Dump(), R"("hello world")") << "text that is not JSON is a string";
  EXPECT_EQ(s->Commands[4].Name, "out dir/shot 1.png");
  EXPECT_EQ(s->Commands[5].Seconds, 0.25);
  EXPECT_EQ(s->Commands[6].Count, 3);
}

}  // namespace
}  // namespace kelvorin::platform::app

// The game in a real window: on a virtual display with a small window manager, as on a desktop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "program_runner.hpp"

namespace {

namespace fs = std::filesystem;
using kelvorin::testing::Quote;
using kelvorin::testing::Result;
using kelvorin::testing::RunGame;

bool OnPath(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

class WindowTest : public kelvorin::testing::TempFolderTest {
 protected:
  WindowTest() : TempFolderTest("kelvorin_window_") {}
  void SetUp() override {
    TempFolderTest::SetUp();
    if (!OnPath("xvfb-run") || !OnPath("openbox"))
      GTEST_SKIP() << "no virtual display or window manager here";
  }
  /// Runs a scenario in the window, under the window manager, after `env` (variable assignments).
  Result RunScript(const std::string& script, const std::string& env = "") {
    fs::path file = dir / "scenario.txt";
    std::ofstream(file) << script;
    return RunGame("--save-dir " + Quote((dir / "save").string()) + " --script " + Quote(file.string()),
                   dir / "stderr.txt",
                   env + " timeout 120 " + Quote(KELVORIN_SOURCE_DIR "/scripts/with-window-manager"));
  }
};

TEST_F(WindowTest, F11AndAltEnterSwitchFullscreenAndTheLetterboxFollows) {
  // The screen is 1280×1400; the design screen keeps its 720×1280 portrait shape inside any window.
  Result r = RunScript(
      "wait 0.5\n"
      "expect window.fullscreen false\n"
      "set window.size [900,1000]\n"
      "wait 1\n"
      "expect window.size [900,1000]\n"
      "expect window.viewport [168.75,0,562.5,1000]\n"
      "key F11 down\nframes 1\nkey F11 up\n"
      "wait 1\n"
      "expect window.fullscreen true\n"
      "expect window.size [1280,1400]\n"
      "expect window.viewport [246.25,0,787.5,1400]\n"
      "key Left Alt down\nkey Return down\nframes 1\nkey Return up\nkey Left Alt up\n"
      "wait 1\n"
      "expect window.fullscreen false\n"
      "expect window.size [900,1000]\n"
      "expect window.viewport [168.75,0,562.5,1000]\n"
      "key Right Alt down\nkey Keypad Enter down\nframes 1\nkey Keypad Enter up\nkey Right Alt up\n"
      "wait 1\n"
      "expect window.fullscreen true\n");
  EXPECT_EQ(r.code, 0) << r.out << r.err;
}

// The window's frames are drawn only where they change, and each is checked against a whole redraw: through
// the daily reward over the menu as it opens and closes, the menu, a pressed button's ripple and what it
// opens, and a letterboxed window. (Each frame is drawn twice: the waits are long for slow builds.)
TEST_F(WindowTest, PartlyRedrawnFramesMatchWholeRedraws) {
  Result r = RunScript(
      "wait 2.5\n"
      "expect render.partial true\n"
      "expect active.DialogDailyReward true\n"
      "tap DialogDailyReward/ButtonCollect\n"
      "wait 2\n"
      "press 658 58\nframes 8\nrelease\n"
      "wait 2\n"
      "set window.size [900,1000]\n"
      "wait 1.5\n"
      "expect render.redrawMismatches 0\n",
      "KELVORIN_REDRAW=check");
  EXPECT_EQ(r.code, 0) << r.out << r.err;
}

}  // namespace

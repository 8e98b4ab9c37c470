// Pausing a run from the keyboard or a pad, as a player on the desktop does.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app/json.hpp"
#include "program_runner.hpp"

namespace {

namespace fs = std::filesystem;
using kelvorin::platform::app::Json;
using kelvorin::testing::Quote;
using kelvorin::testing::Result;
using kelvorin::testing::RunGame;

class PauseTest : public kelvorin::testing::TempFolderTest {
 protected:
  PauseTest() : TempFolderTest("kelvorin_pause_") {}
  Result RunScript(const std::string& script) {
    fs::path file = dir / "scenario.txt";
    std::ofstream(file) << script;
    return RunGame("--headless --save-dir " + Quote((dir / "save").string()) +
                       " --now 638000000000000000 --script " + Quote(file.string()),
                   dir / "stderr.txt");
  }
};

// From a first start into a run: close the day's reward, swipe on the play area, let the balls come.
constexpr const char* kIntoARun =
    "wait 2.5\ntap DialogDailyReward/ButtonCollect\nwait 1.5\n"
    "press 360 620\nframes 2\nmove 420 620\nframes 2\nmove 360 620\nwait 2\nrelease\nframes 1\n"
    "expect play.status PLAYING\n";

TEST_F(PauseTest, EscapePausesTheRunAsTheApplicationsPauseAndTheSameKeyResumesIt) {
  Result r = RunScript(std::string(kIntoARun) +
                       "set record.LastOnlineTime 0\n"
                       "key Escape down\nframes 1\nkey Escape up\nframes 1\n"
                       "expect play.status PAUSE\nexpect active.PanelPause true\n"
                       "get record.LastOnlineTime\n"
                       "dump\nwait 1.5\ndump\n"
                       "key Escape down\nframes 1\nkey Escape up\nframes 1\n"
                       "expect play.status PLAYING\nexpect active.PanelPause false\n"
                       "wait 0.5\ndump\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "");
  // The application's pause was delivered: the root stamped the time of leaving before the save.
  EXPECT_EQ(r.out.find("record.LastOnlineTime = 0\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("record.LastOnlineTime = 638000000"), std::string::npos) << r.out;

  std::vector<Json> dumps;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] == '{') dumps.push_back(*Json::Parse(line));
  ASSERT_EQ(dumps.size(), 3u);
  // While paused, frames go on (the panel is drawn and answers) but nothing in the game moves.
  EXPECT_GT(dumps[1].Find("frame")->AsInt(), dumps[0].Find("frame")->AsInt() + 80);
  EXPECT_EQ(*dumps[1].Find("nodes"), *dumps[0].Find("nodes"));
  EXPECT_NE(*dumps[2].Find("nodes"), *dumps[1].Find("nodes")) << "after resuming the run moves again";
}

TEST_F(PauseTest, PAndAPadsStartPauseAndResumeAndTheMenuCannotBePaused) {
  Result r = RunScript(
      "wait 2.5\ntap DialogDailyReward/ButtonCollect\nwait 1.5\n"
      // On the menu there is no run to pause.
      "key P down\nframes 1\nkey P up\nframes 1\nexpect play.status START\nexpect active.PanelPause false\n"
      "press 360 620\nframes 2\nmove 420 620\nframes 2\nmove 360 620\nwait 1\nrelease\nframes 1\n"
      "key P down\nframes 1\nkey P up\nframes 1\nexpect play.status PAUSE\n"
      // Resume is the panel's default button: Return (or a pad's A, or Space) presses it.
      "key Return down\nframes 1\nkey Return up\nframes 2\nexpect play.status PLAYING\n"
      "pad start down\nframes 1\npad start up\nframes 1\nexpect play.status PAUSE\n"
      "pad b down\nframes 1\npad b up\nframes 1\nexpect play.status PLAYING\n"
      "pad start down\nframes 1\npad start up\nframes 1\nexpect play.status PAUSE\n"
      "tap PauseScreen/ButtonResume\nframes 2\nexpect play.status PLAYING\n");
  EXPECT_EQ(r.code, 0) << r.out << r.err;
}

}  // namespace

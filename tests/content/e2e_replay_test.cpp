/*
 * Records runs of the game into text files and plays them back, expecting the replay to meet the
 * same play state at the recorded checks and to leave the same save. SetUp writes the two
 * scenarios, Record plays one while recording it, Replay starts the game on the recording, and
 * Edit makes altered copies that must be stopped or refused. Save folders last for the length of a
 * test, so a second Record on the same one starts from the record the first left behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "program_runner.hpp"

namespace {

namespace fs = std::filesystem;
using kelvorin::testing::Quote;
using kelvorin::testing::ReadFile;
using kelvorin::testing::Result;
using kelvorin::testing::RunGame;

/// Into the first level: steer, change the balance from the scenario, steer again.
constexpr const char* kScript = R"(wait 2
tap DialogDailyReward/ButtonCollect
wait 1
press 360 800
frames 1
move 420 800
wait 2
move 560 800
wait 1
set record.Coin 5000
move 200 800
wait 2
release
wait 1
)";

/// Pointer input only, so that it runs whatever screen is up when (a window's frames take what they take).
constexpr const char* kPointerScript =
    "wait 3\npress 360 800\nframes 1\nmove 300 800\nwait 2\nrelease\nwait 1\n";

// Replay does not pass this clock, nor a seed, so a replay has to take both from the recording.
constexpr const char* kNow = "--now 638000000000000000";

class ReplayProgramTest : public kelvorin::testing::TempFolderTest {
 protected:
  ReplayProgramTest() : TempFolderTest("kelvorin_replay_") {}
  // The base goes first, as the files are written into its folder. The temporary streams close at
  // the end of their statements, so the scenarios are complete before a game reads them.
  void SetUp() override {
    TempFolderTest::SetUp();
    std::ofstream(dir / "play.txt") << kScript;
    std::ofstream(dir / "pointer.txt") << kPointerScript;
  }
  Result Run(const std::string& args, const std::string& env = "") {
    return RunGame(args, dir / "stderr.txt", env);
  }
  // Quoted for the shell, so meant for command lines; ReadFile and the streams take the bare `dir
  // / name`.
  std::string Path(const std::string& name) const { return Quote((dir / name).string()); }
  /// Records the scenario into `replay` from the save folder `save`.
  Result Record(const std::string& replay, const std::string& save,
                const std::string& mode = "--headless --no-render", const std::string& script = "play.txt") {
    // The dummy driver lets a run with an empty `mode`, which opens a window, do so without a
    // display.
    return Run(mode + " --save-dir " + Path(save) + " " + kNow + " --script " + Path(script) + " --record " +
                   Path(replay),
               "SDL_VIDEODRIVER=dummy");
  }
  Result Replay(const std::string& replay, const std::string& extra = "--headless --no-render") {
    return Run(extra + " --replay " + Path(replay));
  }
  /// Writes `replay`'s text with `from` replaced by `to` (the first time it occurs) as `out`.
  void Edit(const std::string& replay, const std::string& from, const std::string& to,
            const std::string& out) {
    std::string text = ReadFile(dir / replay);
    size_t at = text.find(from);
    // A failed ASSERT leaves Edit but not the calling test, which goes on to replay a file that
    // was not written.
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    std::ofstream(dir / out, std::ios::binary) << text;
  }
};

TEST_F(ReplayProgramTest, AScriptedRunReplaysFrameForFrameAndAChangedInputStopsItAtTheNextCheck) {
  Result recorded = Record("run.replay", "save");
  ASSERT_EQ(recorded.code, 0) << recorded.err;
  const std::string text = ReadFile(dir / "run.replay");
  EXPECT_NE(text.find("\ntiming fixed\nwindowed 0\n"), std::string::npos);
  EXPECT_NE(text.find(" set record.Coin 5000\n"), std::string::npos) << "a scenario's set is input too";

  // The recording was made without drawing; playing it both ways shows that drawing does not
  // change the play state.
  for (const char* mode : {"--headless", "--headless --no-render"}) {
    Result replayed = Replay("run.replay", mode);
    EXPECT_EQ(replayed.code, 0) << mode << ": " << replayed.err;
    // The pattern demands at least one check, since a replay that compared nothing would prove
    // nothing.
    EXPECT_TRUE(
        std::regex_search(replayed.out, std::regex("replay .*run.replay: [0-9]+ frames played, [1-9][0-9]* "
                                                   "checks of the play state matched")))
        << replayed.out;
  }

  // One pointer move steers elsewhere: the cannon is not where it was at the next check after it.
  std::smatch move;
  // `move` holds iterators into `text`, which must therefore stay alive and unchanged while the
  // match is used.
  ASSERT_TRUE(std::regex_search(text, move, std::regex("\n([0-9]+) move 560 800\n")));
  const int64_t frame = std::stoll(move[1].str());
  // The frame number and both line breaks stay, so x going from 560 to 100 is the whole change.
  Edit("run.replay", move[0].str(), "\n" + move[1].str() + " move 100 800\n", "changed.replay");
  Result changed = Replay("changed.replay");
  EXPECT_EQ(changed.code, 1) << changed.out;
  // Checks come every 60 frames. A move at frame 200 is expected to show at (200 / 60 + 1) * 60 =
  // 240, with the last match at 180; one at frame 240 is expected at 300, not at 240.
  const int64_t check = (frame / 60 + 1) * 60;
  EXPECT_TRUE(std::regex_search(
      changed.err,
      std::regex("the play state differs from the recording after frame " + std::to_string(check) +
                 " \\([^)]*cannon[^)]*\\); it last "
                 "matched after frame " +
                 std::to_string(check - 60))))
      << "changed before frame " << frame << ": " << changed.err;
}

TEST_F(ReplayProgramTest, AWindowRunReplaysHeadlessAtItsRecordedFrames) {
  Result recorded = Record("window.replay", "save", "", "pointer.txt");
  ASSERT_EQ(recorded.code, 0) << recorded.err;
  const std::string text = ReadFile(dir / "window.replay");
  EXPECT_NE(text.find("\ntiming measured\nwindowed 1\n"), std::string::npos);
  EXPECT_NE(text.find("\n0 d "), std::string::npos) << "each frame's measured delta";
  // No window and no drawing this time: the frames take their length from the recorded deltas.
  Result replayed = Replay("window.replay");
  EXPECT_EQ(replayed.code, 0) << replayed.err;
  EXPECT_NE(replayed.out.find("checks of the play state matched"), std::string::npos) << replayed.out;
}

TEST_F(ReplayProgramTest, AReplayStartsFromTheRecordedSaveAndEndsWithTheSameOne) {
  // A first run leaves a record behind; the recorded second run starts from it.
  ASSERT_EQ(Record("first.replay", "save").code, 0);
  // It plays pointer.txt because the clock says the same day again: the first run has collected
  // that day's reward, so play.txt would tap a dialog that is not there.
  Result recorded = Record("second.replay", "save", "--headless --no-render", "pointer.txt");
  ASSERT_EQ(recorded.code, 0) << recorded.err;
  EXPECT_NE(ReadFile(dir / "second.replay").find("\npref Kelvorin s <?xml"), std::string::npos);

  // Replayed into a new save folder (kept), the run leaves exactly the record the recorded run left.
  Result replayed = Replay("second.replay", "--headless --no-render --save-dir " + Path("replayed"));
  ASSERT_EQ(replayed.code, 0) << replayed.err;
  Result original = Run("--save-dir " + Path("save") + " prefs get Kelvorin");
  Result again = Run("--save-dir " + Path("replayed") + " prefs get Kelvorin");
  ASSERT_EQ(original.code, 0);
  EXPECT_EQ(again.out, original.out);

  // A save folder in use is never written over.
  Result refused = Replay("second.replay", "--headless --no-render --save-dir " + Path("save"));
  EXPECT_EQ(refused.code, 2);
  EXPECT_NE(refused.err.find("needs an empty or new folder"), std::string::npos) << refused.err;
}

TEST_F(ReplayProgramTest, BadForeignOrCutReplaysAreRefusedAndACrashedOnePlaysToWhereItStops) {
  ASSERT_EQ(Record("run.replay", "save").code, 0);
  const std::string text = ReadFile(dir / "run.replay");

  std::smatch version;
  ASSERT_TRUE(std::regex_search(text, version, std::regex("\nversion [^\n]+\n")));
  Edit("run.replay", version[0].str(), "\nversion 0.9.0 (0123456789ab)\n", "old.replay");
  Result old = Replay("old.replay");
  EXPECT_EQ(old.code, 2);
  EXPECT_NE(old.err.find("was recorded by Kelvorin 0.9.0 (0123456789ab)"), std::string::npos) << old.err;

  // Losing 5 bytes damages the end of the file, which is refused, while a file of whole lines that
  // merely lacks the end line, as below, still plays.
  std::ofstream(dir / "cut.replay", std::ios::binary) << text.substr(0, text.size() - 5);
  Result cut = Replay("cut.replay");
  EXPECT_EQ(cut.code, 2);
  EXPECT_NE(cut.err.find("is cut off (the file is truncated)"), std::string::npos) << cut.err;

  // A run that died leaves its lines up to its last frame and no end line.
  const size_t end = text.rfind('\n', text.size() - 2);
  // The search from size - 2 skips the final line break, so `end` is the break before the end
  // line. With | for a line break, `A|B check C|E|` gives end 11, lastCheck 3 and cutAt 2, which
  // leaves `A|`: the last check goes too.
  const size_t lastCheck = text.rfind(" check ", end);
  const size_t cutAt = text.rfind('\n', lastCheck) + 1;
  std::ofstream(dir / "crashed.replay", std::ios::binary) << text.substr(0, cutAt);
  Result crashed = Replay("crashed.replay");
  EXPECT_EQ(crashed.code, 0) << crashed.err;
  EXPECT_NE(crashed.out.find("the recording has no end line"), std::string::npos) << crashed.out;

  struct Case {
    std::string args;
    const char* says;
  } refusals[] = {
      {"--seed 3", "--seed: the replay sets it"},
      {"--ads skip", "--ads: the replay sets it"},
      {"--bot", "--bot: a replay plays the recorded input"},
      {"--script " + Path("play.txt"), "--script: a replay plays the recorded input"},
  };
  // The unaltered recording is used, so the added flag alone can cause the refusal.
  for (const Case& c : refusals) {
    Result r = Replay("run.replay", "--headless --no-render " + c.args);
    EXPECT_EQ(r.code, 2) << c.args;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
  }
}

TEST_F(ReplayProgramTest, ABotRunReplaysIdentically) {
  // With the autoplayer --record names a folder, which holds the session's recording.
  Result recorded = Run("--headless --no-render --bot --runs 1 --seed 5 " + std::string(kNow) +
                        " --save-dir " + Path("save") + " --seconds 240 --record " + Path("bot"));
  ASSERT_EQ(recorded.code, 0) << recorded.err;
  EXPECT_EQ(ReadFile(dir / "bot" / "session.replay").find("flag --bot"), std::string::npos)
      << "the autoplayer is input";
  // Nothing here names the autoplayer or its seed: the recording alone must lead to the same
  // checks.
  Result replayed = Replay("bot/session.replay");
  EXPECT_EQ(replayed.code, 0) << replayed.err;
  EXPECT_TRUE(replayed.out.find("{\"run\"") == std::string::npos) << "the autoplayer does not play a replay";
  EXPECT_NE(replayed.out.find("checks of the play state matched"), std::string::npos) << replayed.out;
}

}  // namespace

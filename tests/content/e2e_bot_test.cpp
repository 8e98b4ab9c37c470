#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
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

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

/// The game binary with the autoplayer, headless, each run from its own empty save folder.
class BotProgramTest : public kelvorin::testing::TempFolderTest {
 protected:
  BotProgramTest() : TempFolderTest("kelvorin_bot_") {}
  Result Run(const std::string& save, const std::string& args) {
    return RunGame("--save-dir " + Quote((dir / save).string()) + " " + args, dir / (save + ".stderr"));
  }
};

TEST_F(BotProgramTest, PlaysTheFirstLevelToAResultAndTheSameSeedRepeatsIt) {
  // --seconds bounds a bot that never finishes; --runs 1 ends the program well before it.
  const std::string args =
      "--headless --no-render --bot --runs 1 --seed 7 --now 638000000000000000 --seconds 240";
  Result first = Run("first", args);
  ASSERT_EQ(first.code, 0) << first.err;
  std::vector<std::string> lines = Lines(first.out);
  ASSERT_EQ(lines.size(), 1u) << first.out;

  std::string error;
  std::optional<Json> run = Json::Parse(lines[0], &error);
  ASSERT_TRUE(run && run->IsObject()) << lines[0] << ": " << error;
  auto field = [&](const char* name) {
    const Json* v = run->Find(name);
    EXPECT_NE(v, nullptr) << name << " in " << lines[0];
    return v ? *v : Json();
  };
  EXPECT_EQ(field("run"), Json(1));
  EXPECT_EQ(field("mode"), Json("level"));
  EXPECT_EQ(field("level"), Json(1));
  const Json result = field("result");
  EXPECT_TRUE(result == Json("clear") || result == Json("lose")) << lines[0];
  if (result == Json("clear")) {
    EXPECT_EQ(field("percent"), Json(100));
  }
  EXPECT_GT(field("seconds").AsDouble(), 1.0);
  EXPECT_GT(field("frames").AsInt(), 60);
  // The start record's 1000 coins went on upgrades before the run: more than the start's 5 and 1.
  EXPECT_GT(field("fireSpeed").AsInt(), 5);
  EXPECT_GT(field("firePower").AsDouble(), 1.0);
  EXPECT_GE(field("coins").AsInt(), 0);

  Result second = Run("second", args);
  ASSERT_EQ(second.code, 0) << second.err;
  EXPECT_EQ(second.out, first.out);
}

TEST_F(BotProgramTest, RunsNeedsAPositiveCount) {
  Result r = Run("bad", "--headless --no-render --bot --runs 0");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("--runs"), std::string::npos) << r.err;
}

TEST_F(BotProgramTest, RecordedRunsReplayOneByOne) {
  // With the autoplayer --record names a folder: one recording of the session and a bookmark a run.
  const fs::path rec = dir / "rec";
  Result played = Run("save",
                      "--headless --no-render --bot --runs 2 --seed 7 --now 638000000000000000 "
                      "--seconds 240 --record " +
                          Quote(rec.string()));
  ASSERT_EQ(played.code, 0) << played.err;
  ASSERT_EQ(Lines(played.out).size(), 2u);
  for (const char* name : {"session.replay", "run-0001.replay", "run-0002.replay"})
    EXPECT_TRUE(fs::exists(rec / name)) << name;
  EXPECT_NE(kelvorin::testing::ReadFile(rec / "run-0002.replay").find("\nsession session.replay\nwatch "),
            std::string::npos);

  for (const char* name : {"run-0001.replay", "run-0002.replay"}) {
    Result replayed =
        RunGame("--headless --no-render --replay " + Quote((rec / name).string()), dir / "replay.err");
    EXPECT_EQ(replayed.code, 0) << name << ": " << replayed.err;
    EXPECT_NE(replayed.out.find("checks of the play state matched"), std::string::npos) << replayed.out;
  }

  // A shorter session recorded into the same folder takes the old runs' bookmarks away with the old
  // session, and leaves every other file there alone.
  std::ofstream(rec / "notes.txt") << "run 2 lost at 80 %\n";
  fs::copy_file(rec / "run-0001.replay", rec / "run-0001.replay.keep");
  Result again = Run("save2",
                     "--headless --no-render --bot --runs 1 --seed 8 --now 638000000000000000 "
                     "--seconds 240 --record " +
                         Quote(rec.string()));
  ASSERT_EQ(again.code, 0) << again.err;
  EXPECT_TRUE(fs::exists(rec / "run-0001.replay"));
  EXPECT_FALSE(fs::exists(rec / "run-0002.replay")) << "a bookmark into the session written over";
  EXPECT_TRUE(fs::exists(rec / "notes.txt"));
  EXPECT_TRUE(fs::exists(rec / "run-0001.replay.keep"));
}

}  // namespace

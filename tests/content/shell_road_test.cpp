/*
 * Runs the built game as a separate process on short scenario scripts and judges it from outside,
 * by exit code, printed output and log. Each test passes its script to RunScript, which starts the
 * game in the test's own temporary folder. A failed expectation inside a script shows up as a
 * nonzero exit code.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "program_runner.hpp"

namespace {

namespace fs = std::filesystem;
using kelvorin::testing::Quote;
using kelvorin::testing::Result;
using kelvorin::testing::RunGame;

/// Runs the game headless on a scenario in a fresh save folder.
class ShellRoadTest : public kelvorin::testing::TempFolderTest {
 protected:
  ShellRoadTest() : TempFolderTest("kelvorin_road_") {}
  // `flags` goes into the command line unquoted, so it can hold several options. The save folder
  // lies inside the test's folder, which SetUp empties, so each test starts from a new record.
  Result RunScript(const std::string& script, const std::string& flags = "") {
    fs::path file = dir / "scenario.txt";
    // The stream is a temporary that closes at the end of this statement, so the script is fully
    // on disk before the game starts.
    std::ofstream(file) << script;
    return RunGame("--headless --no-render --save-dir " + Quote((dir / "save").string()) + " " + flags +
                       " --script " + Quote(file.string()),
                   dir / "stderr.txt");
  }
};

TEST_F(ShellRoadTest, StartsInTheLoadingStageAndReachesThePlayStage) {
  Result r = RunScript(
      "expect stage.name \"Loading\"\n"
      "expect stage.isLoadScreen false\n"
      "wait 2\n"
      "expect stage {\"name\":\"Play\",\"state\":\"PLAY\",\"isLoadScreen\":false}\n"
      "expect hint null\n"
      "get record.Coin\n"
      "set record.Coin 2500\n"
      "expect record.Coin 2500\n"
      "set record.DoneMi [true,false,false,false]\n"
      "expect record.DoneMi [true,false,false,false]\n");
  ASSERT_EQ(r.code, 0) << r.err;
  // The script's `get` runs before its `set`, so this line shows the 1000 coins of a new record.
  EXPECT_NE(r.out.find("record.Coin = 1000"), std::string::npos) << r.out;
  EXPECT_NE(kelvorin::testing::ReadFile(dir / "save" / "kelvorin.log")
                .find("isScreenFlowSea======================将刘海高度设置为: 0"),
            std::string::npos);
}

// A cut-out of 120 asked for on the command line is logged as 85. The message is looked for in
// standard error here, with --verbose given, and in the save folder's log file in the test above.
TEST_F(ShellRoadTest, ALargeCutOutIsMeasuredAndCorrected) {
  Result r = RunScript("wait 2\nexpect stage.name \"Play\"\n", "--notch 120 --verbose");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("isScreenFlowSea======================将刘海高度设置为: 85"), std::string::npos)
      << r.err;
}

// A wrong value has to end the run with code 2 and name the script's line, instead of being
// skipped.
TEST_F(ShellRoadTest, ARecordValueOfTheWrongFormStopsTheScenario) {
  Result r = RunScript("set record.Coin \"lots\"\n");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("line 1"), std::string::npos) << r.err;
}

}  // namespace

/*
 * Drives the built game as a child process and judges it from outside, by its exit code, its two
 * output streams and the files it leaves. A test starts the game on a save folder inside its own
 * temporary folder, then reads the outcome back through `prefs` commands, the log file or a
 * picture. That folder outlasts a single run, so the order of runs within a test matters. Scenario
 * files step the game through its frames and carry `expect` lines, whose failure shows in the exit
 * code.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "program_runner.hpp"
#include "record/data_game.hpp"
#include "record/data_game_xml.hpp"

namespace {

namespace fs = std::filesystem;
using kelvorin::testing::Quote;
using kelvorin::testing::ReadFile;
using kelvorin::testing::Result;
using kelvorin::testing::RunGame;

/// The game stamps the quit time into LastOnlineTime before its last save; the rest of the record must be
/// the start record exactly. Returns the document with the stamp checked and set back to 0.
std::string WithoutQuitStamp(const std::string& document) {
  static const std::regex stamp("<LastOnlineTime>([0-9]+)</LastOnlineTime>");
  std::smatch m;
  // A document with no stamp, or a negative one, comes back unchanged and then fails the caller's
  // comparison with the start record, whose value is 0.
  if (!std::regex_search(document, m, stamp)) return document;
  // EXPECT because ASSERT returns without a value, which does not compile in a function that
  // returns a string.
  EXPECT_GT(std::stoll(m[1].str()), 0) << "quitting stamps the time";
  return std::regex_replace(document, stamp, "<LastOnlineTime>0</LastOnlineTime>");
}

/// Runs the game binary with `args` (already quoted where needed) through the shell, headless audio.
class ProgramTest : public kelvorin::testing::TempFolderTest {
 protected:
  ProgramTest() : TempFolderTest("kelvorin_e2e_") {}
  Result Run(const std::string& args, const std::string& env = "") {
    return RunGame(args, dir / "stderr.txt", env);
  }
  std::string SaveDir() const { return "--save-dir " + Quote((dir / "save").string()); }
};

TEST_F(ProgramTest, FirstStartStoresTheStartRecord) {
  Result start = Run(SaveDir() + " --headless --frames 1");
  ASSERT_EQ(start.code, 0) << start.err;

  Result get = Run(SaveDir() + " prefs get Kelvorin");
  ASSERT_EQ(get.code, 0) << get.err;
  const std::string startRecord = kelvorin::record::DataGameXml::Write(kelvorin::record::DataGame());
  EXPECT_EQ(WithoutQuitStamp(get.out), startRecord + "\n") << "prints the document exactly as stored";
  // rfind from position 0 can match at 0 alone, so this tests the prefix.
  EXPECT_EQ(get.out.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u);
}

TEST_F(ProgramTest, UnreadableRecordIsKeptAsBackupAndReplaced) {
  ASSERT_EQ(Run(SaveDir() + " prefs set Kelvorin garbage").code, 0);
  Result start = Run(SaveDir() + " --headless --no-render --frames 1");
  ASSERT_EQ(start.code, 0) << start.err;
  EXPECT_NE(start.err.find("Kelvorin.backup-1"), std::string::npos)
      << "one error line says so: " << start.err;

  const std::string startRecord = kelvorin::record::DataGameXml::Write(kelvorin::record::DataGame());
  EXPECT_EQ(WithoutQuitStamp(Run(SaveDir() + " prefs get Kelvorin").out), startRecord + "\n");
  EXPECT_EQ(Run(SaveDir() + " prefs get Kelvorin.backup-1").out, "garbage\n");
  EXPECT_EQ(Run(SaveDir() + " prefs list").out, "Kelvorin\nKelvorin.backup-1\n");
}

TEST_F(ProgramTest, HeadlessScenarioTakesAScreenshotOfTheDesignScreen) {
  fs::path shot = dir / "shot.png";
  fs::path script = dir / "play.txt";
  // A second of script time is 60 frames: 15 + 15 for the waits and 2 more give 32, so the pointer
  // steps and the screenshot take no frame. The script's reader gets the picture's path without a
  // shell between, so it is not quoted.
  std::ofstream(script) << "# a short drag across the screen\n"
                           "press 360 1000\nwait 0.25\nmove 500 1000\nwait 0.25\nrelease\nframes 2\n"
                           "screenshot "
                        << shot.string() << "\nexpect app.frame 32\n";
  Result r = Run(SaveDir() + " --headless --script " + Quote(script.string()));
  ASSERT_EQ(r.code, 0) << r.err;

  std::string png = ReadFile(shot);
  // A PNG starts with 8 bytes of signature, then a length and the IHDR tag of 4 bytes each, so the
  // width lies at 16 and the height at 20. A shorter file must stop the test, as be32 reads up to
  // byte 23.
  ASSERT_GE(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // The step through uint8_t keeps a signed char from spreading its sign: 720 is stored as 00 00
  // 02 D0, and D0 widened directly would become FFFFFFD0.
  auto be32 = [&png](size_t at) {
    return (uint32_t)(uint8_t)png[at] << 24 | (uint32_t)(uint8_t)png[at + 1] << 16 |
           (uint32_t)(uint8_t)png[at + 2] << 8 | (uint32_t)(uint8_t)png[at + 3];
  };
  EXPECT_EQ(be32(16), 720u);
  EXPECT_EQ(be32(20), 1280u);
}

TEST_F(ProgramTest, SameSeedRepeatsFrameForFrame) {
  fs::path script = dir / "watch.txt";
  std::ofstream(script) << "frames 1\ndump\npress 200 1100\nwait 1\ndump\nrelease\nwait 2\ndump\n";
  std::string args =
      " --headless --no-render --seed 11 --now 638000000000000000 --script " + Quote(script.string());
  // Each run starts from an empty save folder: the first run's quit would otherwise change the second's
  // record.
  Result first = Run("--save-dir " + Quote((dir / "first").string()) + args);
  ASSERT_EQ(first.code, 0) << first.err;
  // Without this, two runs that print nothing would count as equal.
  ASSERT_FALSE(first.out.empty());
  Result second = Run("--save-dir " + Quote((dir / "second").string()) + args);
  EXPECT_EQ(second.out, first.out);
}

TEST_F(ProgramTest, ANormalRunIsQuietAndLogsToTheSaveFolder) {
  Result quiet = Run(SaveDir() + " --headless --no-render --seconds 2");
  ASSERT_EQ(quiet.code, 0) << quiet.err;
  EXPECT_EQ(quiet.out, "");
  EXPECT_EQ(quiet.err, "") << "nothing is wrong, so the terminal stays quiet";
  const std::string log = ReadFile(dir / "save" / "kelvorin.log");
  EXPECT_NE(log.find("INFO: kelvorin " KELVORIN_VERSION " starts\n"), std::string::npos) << log;
  EXPECT_NE(log.find("ERROR: isScreenFlowSea======================将刘海高度设置为: 0\n"), std::string::npos)
      << "the game's diagnostic lines are kept verbatim: " << log;

  Result verbose = Run(SaveDir() + " --headless --no-render --frames 1 --verbose --log-level warning");
  ASSERT_EQ(verbose.code, 0) << verbose.err;
  EXPECT_NE(verbose.err.find("ERROR: ***********Umeng-ANDROID***********\n"), std::string::npos)
      << verbose.err;
  EXPECT_EQ(verbose.err.find("INFO: "), std::string::npos) << "below the level asked for: " << verbose.err;
  const std::string both = ReadFile(dir / "save" / "kelvorin.log");
  // `both` holds the lines of the two runs, and its last start line must sit where the first run's
  // log had its own. This also fails if the second run empties the file, as rfind then gives npos.
  EXPECT_EQ(both.rfind("INFO: kelvorin"), log.find("INFO: kelvorin")) << "the second run logged no INFO line";

  Result badLevel = Run(SaveDir() + " --headless --log-level loud");
  EXPECT_EQ(badLevel.code, 2);
  EXPECT_NE(badLevel.err.find("--log-level"), std::string::npos) << badLevel.err;
}

// A folder takes the place of the value's file, so reading it fails whatever rights the user has.
TEST_F(ProgramTest, ASaveUnreadableAtStartIsShownAsAnAlertAndKeptInTheLog) {
  // The saved values are read before the log file opens: what that reading says still reaches both.
  fs::create_directories(dir / "save" / "Kelvorin.pref");
  Result r = Run(SaveDir() + " --headless --no-render --frames 1");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err.rfind("kelvorin: Prefs: the value of \"Kelvorin\" could not be read", 0), 0u) << r.err;
  EXPECT_EQ(r.err.find("ERROR: "), std::string::npos) << "a quiet terminal shows alerts only: " << r.err;
  const std::string log = ReadFile(dir / "save" / "kelvorin.log");
  EXPECT_NE(log.find("ERROR: Prefs: the value of \"Kelvorin\" could not be read"), std::string::npos) << log;
}

TEST_F(ProgramTest, VersionIsTheBuildsVersion) {
  Result version = Run("--version");
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, "kelvorin " KELVORIN_VERSION "\n");
  EXPECT_EQ(version.err, "");
}

TEST_F(ProgramTest, ExitCodesTellWhatWentWrong) {
  Result badFlag = Run("--headless --frames many");
  EXPECT_EQ(badFlag.code, 2);
  EXPECT_NE(badFlag.err.find("--frames"), std::string::npos) << badFlag.err;

  // SDL_VIDEODRIVER goes too, or a dummy driver set for the whole test run would give a window
  // without a display.
  Result noDisplay = Run(SaveDir() + " --frames 1", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(noDisplay.code, 1);
  EXPECT_NE(noDisplay.err.find("--headless"), std::string::npos) << noDisplay.err;

  fs::path script = dir / "s.txt";
  std::ofstream(script) << "frames 1\nexpect app.frame 2\n";
  Result mismatch = Run(SaveDir() + " --headless --no-render --script " + Quote(script.string()));
  EXPECT_EQ(mismatch.code, 1);
  EXPECT_NE(mismatch.err.find("line 2"), std::string::npos) << mismatch.err;

  std::ofstream(script) << "frames 1\n\nspin\n";
  Result unknown = Run(SaveDir() + " --headless --no-render --script " + Quote(script.string()));
  EXPECT_EQ(unknown.code, 2);
  EXPECT_NE(unknown.err.find("line 3"), std::string::npos) << unknown.err;

  Result help = Run("--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--screenshot FILE"), std::string::npos);
}

}  // namespace

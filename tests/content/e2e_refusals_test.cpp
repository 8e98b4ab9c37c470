#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "program_runner.hpp"

// What the program refuses to read or cannot write: one line on standard error naming the file, and the
// exit code that says which (2 a bad command line or input, 1 an output that could not be written).
namespace {

namespace fs = std::filesystem;
using kelvorin::testing::Quote;
using kelvorin::testing::Result;
using kelvorin::testing::RunGame;

/// A game started in the background; one still running when the test ends (a failed check, a game that
/// does not answer SIGTERM) is killed, so it never outlives the test.
class BackgroundGame {
 public:
  explicit BackgroundGame(pid_t pid) : _pid(pid) {}
  BackgroundGame(const BackgroundGame&) = delete;
  BackgroundGame& operator=(const BackgroundGame&) = delete;
  ~BackgroundGame() {
    if (_pid <= 0) return;
    ::kill(_pid, SIGKILL);
    ::waitpid(_pid, nullptr, 0);
  }

  /// Waits up to `seconds` for the game to end and gives its wait status, or -1 if it was still running
  /// (it is then killed).
  int Wait(int seconds) {
    int status = 0;
    for (int i = 0; i < seconds * 50; ++i) {
      pid_t ended = ::waitpid(_pid, &status, WNOHANG);
      if (ended == _pid) {
        _pid = -1;
        return status;
      }
      if (ended < 0) break;
      ::usleep(20000);
    }
    return -1;
  }

 private:
  pid_t _pid;
};

class RefusalTest : public kelvorin::testing::TempFolderTest {
 protected:
  RefusalTest() : TempFolderTest("kelvorin_refusal_") {}
  // A refusal comes at once; RunGame's time limit only stops a run that would never end.
  Result Run(const std::string& args) {
    return RunGame(SaveDir() + " --headless --no-render " + args, dir / "stderr.txt");
  }
  Result RunPlain(const std::string& args) { return RunGame(args, dir / "stderr.txt"); }
  std::string SaveDir() const { return "--save-dir " + Quote((dir / "save").string()); }

  static void ExpectOneLine(const Result& r, int code, const std::string& names, const std::string& what) {
    EXPECT_EQ(r.code, code) << what << ": " << r.err;
    EXPECT_NE(r.err.find(names), std::string::npos) << what << " should name " << names << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << what << ": " << r.err;
  }
};

TEST_F(RefusalTest, ScriptsAreRegularFilesOfBoundedSize) {
  fs::path fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::path huge = dir / "huge.txt";
  std::ofstream(huge).close();
  fs::resize_file(huge, 17 * 1024 * 1024);
  for (const fs::path& input : {fs::path("/dev/zero"), fifo, dir, huge, dir / "missing.txt"})
    ExpectOneLine(Run("--script " + Quote(input.string())), 2, input.string(), input.string());

  // A byte-order mark and any line ends are a script like any other.
  fs::path script = dir / "marked.txt";
  std::ofstream(script, std::ios::binary) << "\xEF\xBB\xBF"
                                             "frames 2\r\nexpect app.frame 2\rquit\n";
  Result marked = Run("--script " + Quote(script.string()));
  EXPECT_EQ(marked.code, 0) << marked.err;
}

TEST_F(RefusalTest, OutputsThatCannotBeWrittenFailTheRun) {
  const std::string full = "/dev/full";  // every write to it fails as on a full disk
  ExpectOneLine(RunGame(SaveDir() + " --headless --frames 3 --screenshot " + full, dir / "stderr.txt"), 1,
                full, "a screenshot to a full disk");
  ExpectOneLine(Run("--frames 600 --events " + full), 1, full, "events to a full disk");
  ExpectOneLine(Run("--frames 5 --events " + Quote(dir.string())), 1, dir.string(), "events to a folder");
  ExpectOneLine(Run("--frames 600 --record " + full), 1, full, "a recording to a full disk");

  const fs::path file = dir / "a-file";
  std::ofstream(file) << "x";
  ExpectOneLine(Run("--frames 5 --bot --bot-shots " + Quote(file.string())), 1, file.string(),
                "pictures into a file");
  // A missing folder is made, as the save folder is.
  Result made = Run("--frames 5 --bot --bot-shots " + Quote((dir / "new" / "shots").string()));
  EXPECT_EQ(made.code, 0) << made.err;
  EXPECT_TRUE(fs::is_directory(dir / "new" / "shots"));
}

TEST_F(RefusalTest, SaveFoldersThatCannotBeUsedStopTheGameBeforeItStarts) {
  const fs::path file = dir / "a-file";
  std::ofstream(file) << "x";
  for (const fs::path& folder : {file, fs::path("/dev/null"), file / "below"}) {
    Result r = RunPlain("--save-dir " + Quote(folder.string()) + " --headless --no-render --frames 1");
    ExpectOneLine(r, 2, folder.string(), folder.string());
    Result prefs = RunPlain("--save-dir " + Quote(folder.string()) + " prefs list");
    ExpectOneLine(prefs, 2, folder.string(), "prefs on " + folder.string());
  }
  EXPECT_EQ(kelvorin::testing::ReadFile(file), "x");
}

TEST_F(RefusalTest, FlagsThatNeedAnotherSaySo) {
  struct Case {
    const char* args;
    const char* flag;
  };
  const Case cases[] = {
      {"--runs 3", "--runs: needs --bot"},
      {"--bot-videos", "--bot-videos: needs --bot"},
      {"--bot-shots /tmp", "--bot-shots: needs --bot"},
      {"--screenshot x.png", "--screenshot: needs drawing"},
  };
  for (const Case& c : cases) ExpectOneLine(Run(c.args), 2, c.flag, c.args);
}

// One game at a time plays on a save folder: a second one, or a change from the command line, would be
// overwritten by the first one's next save.
TEST_F(RefusalTest, AGameOwnsItsSaveFolderWhileItRuns) {
  const fs::path save = dir / "save";
  pid_t game = ::fork();
  ASSERT_GE(game, 0);
  if (game == 0) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string folder = save.string();
    // Runs until it is told to stop (a day of run time would take far longer than the test).
    ::execl(KELVORIN_BINARY, KELVORIN_BINARY, "--save-dir", folder.c_str(), "--headless", "--no-render",
            "--seconds", "86400", (char*)nullptr);
    ::_exit(127);
  }
  BackgroundGame running(game);
  // The folder is held before the log file opens, and the first start's record is stored once the game
  // is up (and answers SIGTERM).
  for (int i = 0; i < 1500 && !fs::exists(save / "Kelvorin.pref"); ++i) ::usleep(20000);
  ASSERT_TRUE(fs::exists(save / "Kelvorin.pref"));

  ExpectOneLine(RunPlain(SaveDir() + " --headless --no-render --frames 1"), 1, save.string(),
                "a second game");
  ExpectOneLine(RunPlain(SaveDir() + " prefs set GoNum 3"), 1, save.string(), "prefs set");
  ExpectOneLine(RunPlain(SaveDir() + " prefs delete Kelvorin"), 1, save.string(), "prefs delete");
  Result get = RunPlain(SaveDir() + " prefs get Kelvorin");
  EXPECT_EQ(get.code, 0) << get.err;
  EXPECT_NE(get.out.find("<DataGame"), std::string::npos);
  EXPECT_EQ(RunPlain(SaveDir() + " prefs list").code, 0);

  // Told to stop, it saves and lets the folder go.
  ASSERT_EQ(::kill(game, SIGTERM), 0);
  const int status = running.Wait(60);
  ASSERT_NE(status, -1) << "the game did not end within 60 s of SIGTERM";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  Result set = RunPlain(SaveDir() + " prefs set GoNum 3");
  EXPECT_EQ(set.code, 0) << set.err;
}

}  // namespace

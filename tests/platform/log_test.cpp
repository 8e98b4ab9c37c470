/*
 * Exercises the logger's outputs: the size-limited file, the terminal on stderr and the list of
 * recent lines kept in memory. The file tests open a log in a fresh temporary folder, log through
 * the free functions and read the result back with ReadFile. The logger's settings belong to the
 * whole process, so the fixture saves the sink and threshold and restores them afterwards. The
 * last test needs no file and installs a sink of its own.
 */
#include "platform/log/log.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/file_text.hpp"

namespace kelvorin::platform::log {
namespace {

namespace fs = std::filesystem;

using kelvorin::testing::ReadFile;

/// Writes to a log file in a folder of its own; the log's settings are put back afterwards.
class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so the string must be writable, and Folder is set from it
    // afterwards.
    std::string pattern = (fs::temp_directory_path() / "kelvorin-log-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    Folder = pattern;
    File = Folder / "kelvorin.log";
    // SetSink hands back the sink it replaces, which is kept for TearDown.
    _sink = SetSink(nullptr);
    _threshold = Threshold();
  }
  void TearDown() override {
    // The log lets go of its file before the folder is removed.
    CloseFile();
    SetTerminal(Terminal::All);
    SetThreshold(_threshold);
    SetSink(std::move(_sink));
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    fs::remove_all(Folder, ec);
  }

  fs::path Folder;
  fs::path File;

 private:
  Sink _sink;
  Level _threshold = Level::Info;
};

TEST_F(LogFileTest, AQuietTerminalShowsOnlyAlertsWhileTheFileKeepsEveryLine) {
  // 1 MiB is far more than these lines need, so no file is moved aside here.
  ASSERT_TRUE(OpenFile(File, 1 << 20));
  SetTerminal(Terminal::AlertsOnly);
  ::testing::internal::CaptureStderr();
  // Error and Alert both carry "ERROR: " in the file, but a quiet terminal shows just the Alert,
  // under the prefix "kelvorin: ".
  Error("isScreenFlowSea************");
  Info("广告 ready");
  Alert("Prefs: cannot store \"Kelvorin\"");
  // No threshold is set here, so this counts on the one in force being above Debug.
  Debug("below the threshold");
  std::string terminal = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(terminal, "kelvorin: Prefs: cannot store \"Kelvorin\"\n");
  EXPECT_EQ(
      ReadFile(File),
      "ERROR: isScreenFlowSea************\nINFO: 广告 ready\nERROR: Prefs: cannot store \"Kelvorin\"\n");

  SetTerminal(Terminal::All);
  SetThreshold(Level::Off);
  ::testing::internal::CaptureStderr();
  Alert("even alerts are off");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(LogFileTest, AFullFileIsMovedAsideAndANewOneStarted) {
  // 91 bytes with the newline; the 17 of the next line would make 108, over the limit of 100.
  std::ofstream(File) << std::string(90, 'x') << "\n";
  ASSERT_TRUE(OpenFile(File, 100));
  SetTerminal(Terminal::AlertsOnly);
  Info("0123456789");  // 17 bytes: past the limit, so the old file goes aside first
  EXPECT_EQ(ReadFile(File), "INFO: 0123456789\n");
  EXPECT_EQ(ReadFile(Folder / "kelvorin.log.1"), std::string(90, 'x') + "\n");

  // One line is there already, so four more fill the file to 85 bytes; the fifth pass would reach
  // 102 and starts a new file. The x's in the older file are replaced.
  for (int i = 0; i < 5; ++i) Info("0123456789");
  EXPECT_EQ(ReadFile(File), "INFO: 0123456789\n") << "the sixth line would pass 100 bytes: a new file";
  EXPECT_EQ(ReadFile(Folder / "kelvorin.log.1").size(), 5u * 17u) << "only one older file is kept";
  EXPECT_EQ(FilePath(), File);

  // A file already over the limit at opening is moved aside at once.
  CloseFile();
  std::ofstream(File, std::ios::trunc) << std::string(200, 'y');
  ASSERT_TRUE(OpenFile(File, 100));
  // Empty before any line is logged: the move happened in OpenFile itself.
  EXPECT_EQ(ReadFile(File), "");
  EXPECT_EQ(ReadFile(Folder / "kelvorin.log.1"), std::string(200, 'y'));
}

TEST_F(LogFileTest, AFileThatCannotBeOpenedSaysWhy) {
  std::string error;
  // OpenFile does not create the missing parent folder.
  EXPECT_FALSE(OpenFile(Folder / "missing" / "kelvorin.log", 100, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(FilePath().empty());
}

// The log file sits in the save folder under a name anyone who can write there knows: what is planted under
// that name is refused, never written through or waited on.
TEST_F(LogFileTest, WhatIsPlantedUnderTheFileNameIsRefused) {
  const fs::path elsewhere = Folder / "elsewhere.txt";
  // This content would change if a planted link were followed.
  std::ofstream(elsewhere) << "keep";
  struct Case {
    const char* what;
    std::function<void()> plant;
    const char* reason;
  };
  const Case cases[] = {
      {"a link", [&] { fs::create_symlink(elsewhere, File); }, "a symbolic link"},
      {"a link to nothing", [&] { fs::create_symlink(Folder / "new.txt", File); }, "a symbolic link"},
      {"a pipe nobody reads", [&] { ASSERT_EQ(::mkfifo(File.c_str(), 0600), 0); }, "not a regular file"},
      {"a folder", [&] { fs::create_directory(File); }, ""},
  };
  for (const Case& c : cases) {
    // Clears what the previous row planted. fs::remove deletes a link itself, not its target, and
    // a missing file is no error on the first pass.
    fs::remove(File);
    c.plant();
    std::string error;
    EXPECT_FALSE(OpenFile(File, 100, &error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    // Logging after a refused open must not write through the planted name either; the checks
    // after the loop would show it.
    Info("a line with nowhere to go");
  }
  EXPECT_EQ(ReadFile(elsewhere), "keep");
  EXPECT_FALSE(fs::exists(Folder / "new.txt"));

  // Nor does moving a full file aside open whatever took its name meanwhile.
  fs::remove(File);
  // The first line takes 17 bytes and the second 47, together 64, so the second one forces the
  // move at a limit of 40.
  ASSERT_TRUE(OpenFile(File, 40));
  Info("0123456789");
  // The log still has the file open under its new name when the link takes the old one.
  fs::rename(File, Folder / "moved.log");
  fs::create_symlink(elsewhere, File);
  Info("0123456789012345678901234567890123456789");
  EXPECT_EQ(ReadFile(elsewhere), "keep");
}

TEST(Log, LevelNamesParseInAnyCaseAndRecentLinesAreKept) {
  EXPECT_EQ(ParseLevel("warning"), Level::Warning);
  EXPECT_EQ(ParseLevel("DEBUG"), Level::Debug);
  EXPECT_EQ(ParseLevel("Off"), Level::Off);
  // Full level names are needed; a shortened one gives nullopt, not a guess.
  EXPECT_EQ(ParseLevel("warn"), std::nullopt);
  EXPECT_EQ(ParseLevel(""), std::nullopt);

  Sink previous = SetSink([](Level, std::string_view) {});
  // The count runs for the whole process and other tests log too, so the difference is compared.
  uint64_t before = LineCount();
  for (size_t i = 0; i < RecentLimit + 5; ++i) Warning("line " + std::to_string(i));
  // Put back before the checks, since a failing ASSERT_EQ returns from the test at once.
  SetSink(std::move(previous));
  EXPECT_EQ(LineCount() - before, RecentLimit + 5);
  std::vector<std::string> recent = Recent();
  ASSERT_EQ(recent.size(), RecentLimit);
  EXPECT_EQ(recent.front(), "WARNING: line 5");
  EXPECT_EQ(recent.back(), "WARNING: line " + std::to_string(RecentLimit + 4));
}

}  // namespace
}  // namespace kelvorin::platform::log

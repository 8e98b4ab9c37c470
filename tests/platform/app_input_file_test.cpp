/*
 * Checks which paths the input reader accepts, how text is split into lines, and that scenario
 * scripts count their lines the same way for each line end. Tests on the fixture write real files
 * into a fresh temporary folder and hand the paths to the reader or the script loader, which
 * report a failure through an empty optional and an error string. Line splitting is tested on
 * literals alone and needs no folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/app/input_file.hpp"
#include "platform/app/scenario_script.hpp"

namespace kelvorin::platform::app {
namespace {

namespace fs = std::filesystem;

class InputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so it needs a writable buffer; afterwards the
    // string holds the real folder name.
    std::string pattern = (fs::temp_directory_path() / "kelvorin-input-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    Dir = pattern;
  }
  void TearDown() override { fs::remove_all(Dir); }

  fs::path Write(const std::string& name, const std::string& bytes) {
    fs::path file = Dir / name;
    // The temporary stream is flushed and closed at the end of the statement, before the path is
    // returned. Binary mode keeps CR and LF bytes as given.
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

  fs::path Dir;
};

TEST_F(InputFileTest, ReadsRegularFilesAndRefusesEverythingElse) {
  fs::path text = Write("script.txt", "frames 1\n");
  fs::path link = Dir / "link.txt";
  fs::create_symlink(text, link);
  fs::path fifo = Dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // nobody writes to it: a plain open would block for ever
  fs::path sparse = Dir / "huge.txt";
  std::ofstream(sparse).close();
  // Sets the size to one byte above the limit without writing 16 MB of content.
  fs::resize_file(sparse, InputFile::MaxBytes + 1);

  struct Case {
    fs::path file;
    const char* problem;  // nullptr: readable
  };
  const Case cases[] = {
      {text, nullptr},
      {link, nullptr},
      {Dir, "is a folder"},
      {fifo, "is a pipe"},
      {"/dev/zero", "is a device"},
      {"/dev/null", "is a device"},
      {sparse, "is larger than 16 MB"},
      {Dir / "missing.txt", "No such file"},
  };
  for (const Case& c : cases) {
    std::string error;
    std::optional<std::string> content = InputFile::Read(c.file, error);
    // Check has to give the same message as Read, and an empty one for a readable file.
    EXPECT_EQ(InputFile::Check(c.file), error) << c.file;
    if (!c.problem) {
      ASSERT_TRUE(content) << c.file << ": " << error;
      EXPECT_EQ(*content, "frames 1\n");
      continue;
    }
    EXPECT_FALSE(content) << c.file;
    EXPECT_NE(error.find(c.problem), std::string::npos) << c.file << ": " << error;
  }

  // The limit is on the bytes read, not only on the size the file claims.
  std::string error;
  // The limit is inclusive: nine bytes pass a limit of 9, ten do not.
  EXPECT_TRUE(InputFile::Read(Write("nine.txt", "123456789"), error, 9)) << error;
  EXPECT_FALSE(InputFile::Read(Write("ten.txt", "1234567890"), error, 9));
  EXPECT_NE(error.find("larger than 9 bytes"), std::string::npos) << error;
}

TEST(InputFileLines, AcceptEveryLineEndAndSkipTheByteOrderMark) {
  using Lines = std::vector<std::string_view>;
  struct Case {
    std::string_view text;
    Lines lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\nb", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"\n\r", {"", ""}},  // LF then CR: two line ends
      {"\xEF\xBB\xBF"
       "a\nb",
       {"a", "b"}},
      {"\xEF\xBB\xBF", {}},
      {"a\xEF\xBB\xBF", {"a\xEF\xBB\xBF"}},  // only a mark at the start is one
  };
  for (const Case& c : cases) EXPECT_EQ(InputFile::Lines(c.text), c.lines) << testing::PrintToString(c.text);
}

TEST_F(InputFileTest, ScenariosNumberTheirLinesWhateverTheLineEnds) {
  for (std::string start : {"", "\xEF\xBB\xBF"}) {
    for (std::string end : {"\n", "\r", "\r\n"}) {
      const std::string good = start + "frames 1" + end + "frames 2" + end;
      std::string error;
      std::optional<ScenarioScript> script = ScenarioScript::Load(Write("s.txt", good), error);
      ASSERT_TRUE(script) << error;
      ASSERT_EQ(script->Commands.size(), 2u);
      EXPECT_EQ(script->Commands[1].Count, 2);
      EXPECT_EQ(script->Commands[1].Line, 2);
      EXPECT_FALSE(ScenarioScript::Load(Write("s.txt", good + "jump" + end), error));
      EXPECT_EQ(
          error,
          "line 3: unknown command \"jump\" (commands: press, move, release, tap, key, pad, wait, frames, "
          "screenshot, dump, get, set, expect, quit)");
    }
  }
  // A line's own control characters never reach the message.
  std::string error;
  // The hex escape ends at the bracket, so the word is "jump", the escape character and "[2J", a
  // terminal sequence that clears the screen.
  EXPECT_FALSE(ScenarioScript::Parse("jump\x1b[2J\n", error));
  EXPECT_EQ(error.find('\x1b'), std::string::npos) << error;
}

}  // namespace
}  // namespace kelvorin::platform::app

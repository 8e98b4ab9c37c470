#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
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

class RefusalTest : public kelvorin::testing::TempFolderTest {
 protected:
  RefusalTest() : TempFolderTest("kelvorin_refusal_") {}
  // A refusal comes at once; the time limit only stops a run that would never end.
  Result Run(const std::string& args) {
    return RunGame(SaveDir() + " --headless --no-render " + args, dir / "stderr.txt", "timeout -s KILL 30");
  }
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

}  // namespace

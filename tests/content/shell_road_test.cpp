#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Result {
  int code = -1;
  std::string out;
  std::string err;
};

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

/// Runs the game headless on a scenario in a fresh save folder.
class ShellRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kelvorin_road_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  Result RunScript(const std::string& script, const std::string& flags = "") {
    fs::path file = dir / "scenario.txt";
    std::ofstream(file) << script;
    fs::path errFile = dir / "stderr.txt";
    std::string command = "SDL_AUDIODRIVER=dummy " + Quote(KELVORIN_BINARY) +
                          " --headless --no-render --save-dir " + Quote((dir / "save").string()) + " " +
                          flags + " --script " + Quote(file.string()) + " 2>" + Quote(errFile.string());
    Result r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
    int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    std::ostringstream s;
    s << in.rdbuf();
    r.err = s.str();
    return r;
  }

  fs::path dir;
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
  EXPECT_NE(r.out.find("record.Coin = 1000"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("isScreenFlowSea======================将刘海高度设置为: 0"), std::string::npos);
}

TEST_F(ShellRoadTest, ALargeCutOutIsMeasuredAndCorrected) {
  Result r = RunScript("wait 2\nexpect stage.name \"Play\"\n", "--notch 120");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("isScreenFlowSea======================将刘海高度设置为: 85"), std::string::npos)
      << r.err;
}

TEST_F(ShellRoadTest, ARecordValueOfTheWrongFormStopsTheScenario) {
  Result r = RunScript("set record.Coin \"lots\"\n");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("line 1"), std::string::npos) << r.err;
}

}  // namespace

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app/json.hpp"

namespace {

namespace fs = std::filesystem;
using kelvorin::platform::app::Json;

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

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

/// The game binary with the autoplayer, headless, each run from its own empty save folder.
class BotProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kelvorin_bot_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  Result Run(const std::string& save, const std::string& args) {
    fs::path errFile = dir / (save + ".stderr");
    std::string command = "SDL_AUDIODRIVER=dummy " + Quote(KELVORIN_BINARY) + " --save-dir " +
                          Quote((dir / save).string()) + " " + args + " 2>" + Quote(errFile.string());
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

}  // namespace

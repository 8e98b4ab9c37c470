/*
 * Checks how command line words turn into an Options value and how wrong ones are refused. Each
 * test hands a list of words to the parser, which returns the options, or an empty optional with
 * an error that names the offending word. Programs add their own flags and commands through static
 * registration calls, and the parser then treats them beside the engine's. The later tests cover
 * modes that keep the remaining words for themselves and the flags that cannot stand beside a
 * replay.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/app/options.hpp"

namespace kelvorin::platform::app {
namespace {

class OptionsTest : public ::testing::Test {
 protected:
  // Registered flags are shared by the whole process, so a flag from another test would change
  // what this one accepts.
  void SetUp() override { Options::ClearRegisteredFlags(); }
  // Clearing afterwards matters too: a handler may hold a reference to a local of the test body
  // that is gone by now.
  void TearDown() override { Options::ClearRegisteredFlags(); }

  // Copies the error out on success as well, so a string reused for several calls holds the
  // message of the latest one.
  static std::optional<Options> Parse(std::vector<std::string> args, std::string* errorOut = nullptr) {
    std::string error;
    std::optional<Options> o = Options::Parse(args, error);
    if (errorOut) *errorOut = error;
    return o;
  }
};

TEST_F(OptionsTest, ReadsEveryEngineFlag) {
  std::filesystem::path script = std::filesystem::temp_directory_path() /
                                 ("kelvorin_options_script_" + std::to_string(::getpid()) + ".txt");
  // The script has to exist before parsing, because --script refuses a file that is not there. The
  // temporary stream closes it at the end of the statement.
  std::ofstream(script) << "frames 1\n";
  std::string error;
  // Mixes "--flag value" with "--flag=value", as both forms must work. --at belongs to the
  // screenshot before it, so a.png gets 1.5 and b.png gets no time.
  std::optional<Options> o =
      Parse({"--headless",    "--seed",      "42",     "--frames=120", "--seconds",          "2.5",
             "--screenshot",  "a.png",       "--at",   "1.5",          "--screenshot=b.png", "--script",
             script.string(), "--save-dir",  "/tmp/k", "--now",        "638000000000000000", "--safe-area",
             "88,34,0,0",     "--fullscreen"},
            &error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->Mode, ProgramMode::Run);
  EXPECT_TRUE(o->Headless);
  EXPECT_FALSE(o->NoRender);
  EXPECT_EQ(o->Seed, 42u);
  EXPECT_EQ(o->Frames, 120);
  EXPECT_EQ(o->Seconds, 2.5);
  ASSERT_EQ(o->Screenshots.size(), 2u);
  EXPECT_EQ(o->Screenshots[0].File, "a.png");
  EXPECT_EQ(o->Screenshots[0].At, 1.5);
  EXPECT_EQ(o->Screenshots[1].File, "b.png");
  EXPECT_FALSE(o->Screenshots[1].At) << "a screenshot without --at is taken at the end of the run";
  EXPECT_EQ(o->ScriptFile, script);
  EXPECT_EQ(o->SaveDir, "/tmp/k");
  EXPECT_EQ(o->NowTicks, 638000000000000000);
  ASSERT_TRUE(o->SafeArea);
  // The list begins with top, then bottom: "88,34,0,0" gives 88 and 34.
  EXPECT_EQ(o->SafeArea->Top, 88.f);
  EXPECT_EQ(o->SafeArea->Bottom, 34.f);
  EXPECT_TRUE(o->Fullscreen);
  std::filesystem::remove(script);

  std::optional<Options> plain = Parse({});
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->Headless);
  // An absent seed stays an empty optional, so it can be told from a given seed of 0.
  EXPECT_FALSE(plain->Seed);
  EXPECT_TRUE(plain->SaveDir.empty());

  std::optional<Options> noRender = Parse({"--no-render"});
  ASSERT_TRUE(noRender);
  EXPECT_TRUE(noRender->Headless) << "drawing nothing means running without a window";
}

TEST_F(OptionsTest, BadFlagsNameTheFlag) {
  struct Case {
    std::vector<std::string> args;
    const char* flag;
  };
  // Covers missing, malformed, out-of-range, repeated and conflicting values. For example,
  // 4294967296 is 2^32, one more than a 32-bit unsigned seed can hold, and --at fails without a
  // screenshot before it.
  const Case cases[] = {
      {{"--seed", "x"}, "--seed"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "4294967296"}, "--seed"},
      {{"--seed"}, "--seed"},
      {{"--frames", "-1"}, "--frames"},
      {{"--frames", "1.5"}, "--frames"},
      {{"--seconds", "abc"}, "--seconds"},
      {{"--seconds", "inf"}, "--seconds"},
      {{"--at", "1"}, "--at"},
      {{"--screenshot", "a.png", "--at", "1", "--at", "2"}, "--at"},
      {{"--screenshot", ""}, "--screenshot"},
      {{"--script", "/nonexistent/kelvorin.txt"}, "--script"},
      {{"--save-dir", ""}, "--save-dir"},
      {{"--now", "-5"}, "--now"},
      {{"--now", "3155378976000000000"}, "--now"},
      {{"--safe-area", "1,2,3"}, "--safe-area"},
      {{"--safe-area", "1,2,3,4,5"}, "--safe-area"},
      {{"--safe-area", "1,-2,3,4"}, "--safe-area"},
      {{"--headless=yes"}, "--headless"},
      {{"--no-render", "--screenshot", "a.png"}, "--screenshot"},
      {{"--bogus"}, "--bogus"},
      {{"stray"}, "stray"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Parse(c.args, &error)) << c.args[0];
    EXPECT_NE(error.find(c.flag), std::string::npos) << "error \"" << error << "\" should name " << c.flag;
  }
}

TEST_F(OptionsTest, GameFlagsPassThroughTheirHandlers) {
  int runs = 0;
  // With no handler the parser just records that the flag was given.
  Options::RegisterFlag("--bot", false, nullptr, "let the autoplayer play");
  Options::RegisterFlag(
      "--runs", true,
      [&runs](std::string_view v) -> std::string {
        // A handler accepts a value by returning an empty string; other text becomes the reason
        // for refusing it. The digit check comes first because stoi throws on text without a
        // number.
        if (v.empty() || v.find_first_not_of("0123456789") != std::string_view::npos)
          return "must be a count";
        runs = std::stoi(std::string(v));
        return "";
      },
      "stop after N runs", "N", FlagUse::Output, "--bot");

  std::string error;
  std::optional<Options> o = Parse({"--headless", "--bot", "--runs", "3", "--runs=5"}, &error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->HasGameFlag("--bot"));
  // A flag that takes no value reads as an empty string when given, while an absent one, like
  // --ads below, gives an empty optional.
  EXPECT_EQ(o->GameFlag("--bot"), "");
  EXPECT_EQ(o->GameFlag("--runs"), "5") << "the last value wins";
  EXPECT_FALSE(o->GameFlag("--ads"));
  EXPECT_EQ(runs, 5);

  EXPECT_FALSE(Parse({"--bot", "--runs", "many"}, &error));
  // The parser puts the flag name and a colon before the handler's reason.
  EXPECT_EQ(error, "--runs: must be a count");
  // A flag that only means something beside another one says so, wherever the other would stand.
  EXPECT_FALSE(Parse({"--runs", "3"}, &error));
  EXPECT_EQ(error, "--runs: needs --bot");
  // --runs stands before the flag it needs, so the need can be judged only after all words are
  // read.
  EXPECT_TRUE(Parse({"--runs", "3", "--bot"}, &error)) << error;
  EXPECT_FALSE(Parse({"--bot=1"}, &error));
  EXPECT_NE(error.find("--bot"), std::string::npos);

  std::string usage = Options::Usage();
  EXPECT_NE(usage.find("--headless"), std::string::npos);
  // The value name given at registration appears behind the flag in the usage text.
  EXPECT_NE(usage.find("--runs N"), std::string::npos);
  EXPECT_NE(usage.find("stop after N runs"), std::string::npos);
}

TEST_F(OptionsTest, PrefsCommandKeepsItsWords) {
  // Engine flags before "prefs" are read as usual; the words after it are kept for the command.
  std::optional<Options> o = Parse({"--save-dir", "D", "prefs", "get", "Kelvorin"});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->Mode, ProgramMode::Prefs);
  EXPECT_EQ(o->SaveDir, "D");
  EXPECT_EQ(o->PrefsArgs, (std::vector<std::string>{"get", "Kelvorin"}));

  // After "prefs" only --save-dir is the engine's; values may look like flags.
  o = Parse({"prefs", "set", "Note", "--headless", "--save-dir=E"});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->PrefsArgs, (std::vector<std::string>{"set", "Note", "--headless"}));
  EXPECT_EQ(o->SaveDir, "E");
  EXPECT_FALSE(o->Headless);

  o = Parse({"--help"});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->Mode, ProgramMode::Help);
}

TEST_F(OptionsTest, ARegisteredCommandTakesEveryWordAfterItsName) {
  Options::RegisterCommand("balance", "balance [--levels A-B]", [](const Options&) { return 0; });
  // "--seed x" would be refused as an engine flag; after the command's name it is passed on
  // unread.
  std::optional<Options> o = Parse({"--headless", "balance", "--levels", "1-3", "--seed", "x"});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->Mode, ProgramMode::Command);
  EXPECT_EQ(o->CommandName, "balance");
  EXPECT_EQ(o->CommandArgs, (std::vector<std::string>{"--levels", "1-3", "--seed", "x"}));
  EXPECT_NE(Options::FindCommand("balance"), nullptr);
  // prefs has a mode of its own and is not found among the registered commands.
  EXPECT_EQ(Options::FindCommand("prefs"), nullptr);
  EXPECT_NE(Options::Usage().find("kelvorin balance [--levels A-B]"), std::string::npos);
}

TEST_F(OptionsTest, AReplayRefusesWhatItSetsItselfAndTheFlagsThatDriveInput) {
  // The three flags differ in their use: a Play flag is set by the replay, a Driver flag conflicts
  // with the recorded input, and --events, registered without a use, is allowed beside a replay.
  Options::RegisterFlag("--ads", true, nullptr, "", "MODE", FlagUse::Play);
  Options::RegisterFlag("--bot", false, nullptr, "", "", FlagUse::Driver);
  Options::RegisterFlag("--events", true, nullptr, "", "FILE");
  std::string error;
  // Flags that affect neither the seed, the clock, the safe area nor the input can be combined
  // with a replay.
  std::optional<Options> o =
      Parse({"--replay", "r", "--headless", "--events", "e", "--screenshot", "s"}, &error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->ReplayFile, "r");
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--replay", "r", "--seed", "1"}, "--seed: the replay sets it"},
      {{"--now", "5", "--replay", "r"}, "--now: the replay sets it"},
      {{"--replay", "r", "--safe-area", "1,2,3,4"}, "--safe-area: the replay sets it"},
      {{"--replay", "r", "--ads", "skip"}, "--ads: the replay sets it"},
      {{"--replay", "r", "--bot"}, "--bot: a replay plays the recorded input"},
      {{"--replay", "r", "--record", "s"}, "--record: cannot record while replaying"},
      {{"--replay="}, "--replay: needs a file name"},
  };
  // The --now case puts its flag ahead of --replay, so the conflict must be found whichever comes
  // first.
  for (const Case& c : cases) {
    EXPECT_FALSE(Parse(c.args, &error)) << c.says;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  EXPECT_EQ(Options::UseOf("--ads"), FlagUse::Play);
  // A flag nobody registered counts as Output, so UseOf alone cannot tell whether a flag exists.
  EXPECT_EQ(Options::UseOf("--unknown"), FlagUse::Output);
  // Returns the bare reason without the flag name, unlike the errors from Parse.
  EXPECT_EQ(Options::CheckGameFlag("--bot", "1"), "takes no value");
  EXPECT_EQ(Options::CheckGameFlag("--nope", ""), "is not a flag of this program");
}

}  // namespace
}  // namespace kelvorin::platform::app

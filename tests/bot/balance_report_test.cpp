/*
 * Checks three steps of balance reporting: summing runs into one record per level, reading one run
 * from a JSON line, and parsing the command-line flags. The summing test adds hand-made runs, asks
 * for a range of levels and compares the records with figures worked out from the same rows. Those
 * records then go on into the Markdown table, so its text rests on the sums checked before it.
 */
#include "bot/balance_report.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bot/balance_options.hpp"
#include "platform/app/json.hpp"

namespace kelvorin::bot {
namespace {

using platform::app::Json;

// Builds one run by hand. Every fifth level is a boss level, and the speed price grows with the
// try number (101 at try 1, 103 at try 3), so a test can tell which try a summary took it from.
BalanceRun Played(int32_t seed, int32_t level, int32_t attempt, bool cleared, int32_t coins,
                  int64_t hitPoints, int32_t speed = 10, double power = 2.0) {
  BalanceRun r;
  r.Seed = seed;
  r.Level = level;
  r.Try = attempt;
  r.Boss = level % 5 == 0;
  r.Cleared = cleared;
  r.Coins = coins;
  r.Seconds = 10.0 * attempt;
  r.HitPoints = hitPoints;
  r.FireSpeed = speed;
  r.FirePower = power;
  r.SpeedPrice = 100 + attempt;
  r.PowerPrice = 200;
  return r;
}

TEST(BalanceReport, EachLevelSumsUpItsPathsTriesCoinsAndHitPoints) {
  BalanceReport report;
  // Level 5: seed 1 clears at its third try; seed 2 gives it up after four.
  report.Add(Played(1, 5, 1, false, 40, 3000, 10, 2.0));
  report.Add(Played(1, 5, 2, false, 60, 3500));
  report.Add(Played(1, 5, 3, true, 100, 9000));
  // Four failed tries at 10 coins each give this path 40 coins, against 40 + 60 + 100 = 200 for
  // seed 1.
  for (int t = 1; t <= 4; ++t) report.Add(Played(2, 5, t, false, 10, 2000 + t, 12, 2.5));
  // Level 6: nobody clears it.
  report.Add(Played(1, 6, 1, false, 30, 700));
  report.Add(Played(2, 6, 1, false, 50, 900));
  // Outside the levels asked for.
  report.Add(Played(1, 7, 1, true, 1, 1));

  const std::vector<BalanceLevel> levels = report.Summarize(5, 6);
  ASSERT_EQ(levels.size(), 2u);
  const BalanceLevel& five = levels[0];
  EXPECT_EQ(five.Level, 5);
  EXPECT_TRUE(five.Boss);
  EXPECT_EQ(five.Seeds, 2);
  EXPECT_EQ(five.Runs, 7);
  EXPECT_EQ(five.Clears, 1);
  EXPECT_DOUBLE_EQ(five.WinRate, 1.0 / 7.0);
  // The path that gave up counts with the tries it made: the median of 3 and 4 is 3.5.
  EXPECT_DOUBLE_EQ(five.TriesMedian, 3.5);
  EXPECT_EQ(five.TriesMin, 3);
  EXPECT_EQ(five.TriesMax, 4);
  EXPECT_EQ(five.NotCleared, 1);
  EXPECT_DOUBLE_EQ(five.CoinsOnLevel, (200.0 + 40.0) / 2.0);
  EXPECT_DOUBLE_EQ(five.CoinsPerRun, 240.0 / 7.0);
  // The upgrades and prices at each path's first try.
  EXPECT_DOUBLE_EQ(five.FireSpeed, 11.0);
  // Speed times power is taken per path and then averaged: (20 + 30) / 2 = 25, whereas the product
  // of the averages would be 11 × 2.25 = 24.75.
  EXPECT_DOUBLE_EQ(five.DamagePerSecond, (10 * 2.0 + 12 * 2.5) / 2.0);
  EXPECT_DOUBLE_EQ(five.SpeedPrice, 101.0);
  EXPECT_TRUE(five.HitPointsOfClears);
  EXPECT_DOUBLE_EQ(five.HitPoints, 9000.0) << "the whole wave: the cleared runs only";

  const BalanceLevel& six = levels[1];
  EXPECT_FALSE(six.Boss);
  EXPECT_EQ(six.Clears, 0);
  EXPECT_EQ(six.NotCleared, 2);
  EXPECT_FALSE(six.HitPointsOfClears);
  EXPECT_DOUBLE_EQ(six.HitPoints, 900.0) << "never cleared: the most any run met";

  const std::string table = BalanceReport::SummaryMarkdown(levels);
  EXPECT_NE(table.find("| 5 boss | 7 | 14 % | 3.5 (3–4), 1 of 2 gave up |"), std::string::npos) << table;
  EXPECT_NE(table.find("| ≥ 900 |"), std::string::npos) << table;
}

TEST(BalanceReport, ReadsTheAutoplayersLevelRunsAndSkipsTheRest) {
  std::optional<Json> line = Json::Parse(
      R"({"run":3,"mode":"level","level":15,"result":"clear","percent":100,"coins":180,"seconds":40.5,)"
      R"("frames":2500,"fireSpeed":31,"firePower":3.6,"speedPrice":300,"powerPrice":280,"boss":true,)"
      R"("hitPoints":120000})");
  ASSERT_TRUE(line);
  // The seed comes from the caller: the line has only a run number, 3 here, which must not end up
  // in Seed.
  std::optional<BalanceRun> run = BalanceRun::FromReport(*line, 4);
  ASSERT_TRUE(run);
  EXPECT_EQ(run->Seed, 4);
  EXPECT_EQ(run->Level, 15);
  EXPECT_TRUE(run->Cleared);
  EXPECT_TRUE(run->Boss);
  EXPECT_EQ(run->Coins, 180);
  EXPECT_DOUBLE_EQ(run->FirePower, 3.6);
  EXPECT_EQ(run->PowerPrice, 280);
  EXPECT_EQ(run->HitPoints, 120000);

  // Three inputs that give no run: another mode, a level line without its level number, and JSON
  // that is not an object.
  for (const char* other : {R"({"run":1,"mode":"survival","level":1,"result":"over","score":10})",
                            R"({"run":1,"mode":"level","result":"lose"})", R"([1,2])"})
    EXPECT_FALSE(BalanceRun::FromReport(*Json::Parse(other), 1)) << other;
}

TEST(BalanceOptions, ReadsItsFlagsAndNamesABadOne) {
  std::string error;
  std::vector<std::string> args = {"--levels",    "3-12", "--seeds=4", "--out", "x",
                                   "--max-tries", "9",    "--jobs",    "2"};
  std::optional<BalanceOptions> o = BalanceOptions::Parse(args, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->FirstLevel, 3);
  EXPECT_EQ(o->LastLevel, 12);
  EXPECT_EQ(o->Seeds, 4);
  EXPECT_EQ(o->OutDir, "x");
  EXPECT_EQ(o->MaxTries, 9);
  EXPECT_EQ(o->Jobs, 2);
  std::vector<std::string> none;
  o = BalanceOptions::Parse(none, error);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->LastLevel, 40);
  EXPECT_EQ(o->Seeds, 8);

  const std::vector<std::vector<std::string>> bad = {
      {"--levels", "5-3"}, {"--levels", "0-3"}, {"--levels", "a"}, {"--seeds", "0"},
      {"--seeds"},         {"--out="},          {"--colour", "1"}, {"extra"},
  };
  for (const auto& b : bad) {
    EXPECT_FALSE(BalanceOptions::Parse(b, error)) << b[0];
    // The message must name the flag without its value: "--out=" is cut to "--out", and an
    // argument without '=' is searched for whole.
    EXPECT_NE(error.find(b[0].substr(0, b[0].find('='))), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace kelvorin::bot

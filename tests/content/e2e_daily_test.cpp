// A week of visits with the game binary: one start a day with the clock set by --now, collecting the
// calendar's gift each time, pays what the calendar's table says and starts again on the eighth day.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "program_runner.hpp"
#include "record/data_game.hpp"
#include "record/data_game_xml.hpp"

namespace {

using kelvorin::testing::Quote;
using kelvorin::testing::Result;
using kelvorin::testing::RunGame;

/// Noon of a day in 2022, in local ticks, and one day.
constexpr int64_t Noon = 637'999'632'000'000'000;
constexpr int64_t Day = 864'000'000'000;

class DailyWalkTest : public kelvorin::testing::TempFolderTest {
 protected:
  DailyWalkTest() : TempFolderTest("kelvorin_daily_") {}
  /// One start of the game at `now` playing `script`.
  Result Start(int64_t now, const std::string& script) {
    const auto file = dir / "script.txt";
    std::ofstream(file) << script;
    return RunGame("--save-dir " + Quote((dir / "save").string()) + " --headless --no-render --now " +
                       std::to_string(now) + " --script " + Quote(file.string()),
                   dir / "stderr.txt", "timeout -s KILL 60");
  }
};

TEST_F(DailyWalkTest, AWeekOfDailyVisitsPaysTheCalendar) {
  struct Visit {
    int day;
    int32_t coins;  // the balance after collecting
    bool shop;      // a cannon day: the shop opens on the cannon
  };
  // Cannon 5 (day 6) is owned from the first day on, so that day pays its coins.
  const Visit week[] = {{0, 1100, false}, {1, 1500, false}, {2, 2500, false}, {3, 2500, true},
                        {4, 2500, true},  {5, 5000, false}, {6, 5000, true},  {0, 5100, false}};
  for (int v = 0; v < 8; ++v) {
    SCOPED_TRACE("visit " + std::to_string(v + 1));
    std::string script;
    if (v == 0)
      script +=
          "set record.CannonStatuses "
          "[{\"IsOpen\":true},{\"IsOpen\":true},{},{},{},{\"IsOpen\":true},{},{},{},{}]\n";
    script +=
        "wait 2.5\nexpect active.DialogDailyReward true\nexpect daily.day " + std::to_string(week[v].day) +
        "\ntap DialogDailyReward/ButtonCollect\nwait 2.5\nexpect record.Coin " +
        std::to_string(week[v].coins) + "\nexpect active.DialogShopCanon " +
        (week[v].shop ? "true\nexpect shop.focus " + std::to_string(week[v].day) : std::string("false")) +
        "\nquit\n";
    Result r = Start(Noon + v * Day, script);
    ASSERT_EQ(r.code, 0) << r.err;
  }

  // A second start on the eighth day: the calendar, seen today already, is not even made.
  Result again = Start(Noon + 7 * Day + 3600'0000000LL,
                       "wait 2.5\nexpect stage.name Play\nexpect daily.day null\nquit\n");
  ASSERT_EQ(again.code, 0) << again.err;

  Result stored =
      RunGame("--save-dir " + Quote((dir / "save").string()) + " prefs get Kelvorin", dir / "stderr.txt");
  ASSERT_EQ(stored.code, 0) << stored.err;
  kelvorin::record::DataGame record;
  EXPECT_TRUE(kelvorin::record::DataGameXml::Read(stored.out, record).empty());
  EXPECT_EQ(record.Coin, 5100);
  EXPECT_EQ(record.DailyRewardCycleCount, 1);
  const int32_t trials[] = {0, 0, 0, 2, 2, 0, 2, 0, 0, 0};
  for (int id = 0; id < 10; ++id) EXPECT_EQ(record.CannonStatuses[(size_t)id].NumTry, trials[id]) << id;
}

}  // namespace

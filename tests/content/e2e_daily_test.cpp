// A week of visits with the game binary: one start a day with the clock set by --now, collecting the
// calendar's gift each time, pays what the calendar's table says and starts again on the eighth day. The
// week runs across the turn of the year, and the lucky wheel's count of one day goes with it.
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

/// Noon of 28 December 2026, in local ticks, one day and one hour.
constexpr int64_t Noon = 639'340'560'000'000'000;
constexpr int64_t Day = 864'000'000'000;
constexpr int64_t Hour = 36'000'000'000;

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
  // The visit of 31 December spins the wheel once (with no offline earnings in the way, and the prize taken
  // back so the balance keeps to the calendar's table); that day's later start keeps the count, and the
  // first start of the new year begins again at 0.
  constexpr int SpinVisit = 3;
  const std::string spin =
      "tap DialogShopCanon/ButtonBack\nwait 1\ntap ButtonTurnTable\nwait 1\ntap TurnTable/GoButton\nwait 6\n"
      "expect wheel.state prize\ntap TurnReward/ButtonSure\nwait 1\nexpect wheel.spins 1\n"
      "set record.Coin 2500\n";
  for (int v = 0; v < 8; ++v) {
    SCOPED_TRACE("visit " + std::to_string(v + 1));
    std::string script = v == SpinVisit ? "set record.LastOnlineTime 0\n" : "";
    if (v == 0)
      script +=
          "set record.CannonStatuses "
          "[{\"IsOpen\":true},{\"IsOpen\":true},{},{},{},{\"IsOpen\":true},{},{},{},{}]\n";
    script +=
        "wait 2.5\nexpect active.DialogDailyReward true\nexpect daily.day " + std::to_string(week[v].day) +
        "\nexpect wheel.spins 0\ntap DialogDailyReward/ButtonCollect\n" + "wait 2.5\nexpect record.Coin " +
        std::to_string(week[v].coins) + "\nexpect active.DialogShopCanon " +
        (week[v].shop ? "true\nexpect shop.focus " + std::to_string(week[v].day) : std::string("false")) +
        "\n";
    if (v == SpinVisit) script += spin;
    script += "quit\n";
    Result r = Start(Noon + v * Day, script);
    ASSERT_EQ(r.code, 0) << r.err;
    if (v == SpinVisit) {
      Result later =
          Start(Noon + v * Day + 10 * Hour,
                "wait 2.5\nexpect stage.name Play\nexpect daily.day null\nexpect wheel.spins 1\nquit\n");
      ASSERT_EQ(later.code, 0) << later.err;
      Result stored =
          RunGame("--save-dir " + Quote((dir / "save").string()) + " prefs get lastDay", dir / "stderr.txt");
      EXPECT_EQ(stored.out, "12/31/2026 12:00:00 PM\n");
    }
  }

  // A second start on the eighth day: the calendar, seen today already, is not even made.
  Result again =
      Start(Noon + 7 * Day + Hour, "wait 2.5\nexpect stage.name Play\nexpect daily.day null\nquit\n");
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

// The lucky wheel: one watched video per spin, the prize by level band, the seven turns to the stop
// angle, the prize window and cooldown, and the daily count of 30 kept beside the record.
#include <cmath>

#include "game/daily_fixture.hpp"
#include "platform/app/state_providers.hpp"
#include "services/qv_randel.hpp"

namespace kelvorin::testing {
namespace {

using platform::app::Json;
using platform::app::StateProviders;
using platform::time::DateTime;
using platform::time::LocalClock;

// Adds ads, statistics and a shown wheel to the daily fixture. Start must come before Spin, and
// values that the counter reads from the store must be written before Start.
class WheelTest : public DailyTest {
 protected:
  void SetUp() override {
    DailyTest::SetUp();
    // Stamps the last daily reward with the present time, so the record begins with no time passed
    // since then.
    Data().DailyRewardLastTime = LocalClock::NowTicks();
  }
  /// The ads on `mode`, the statistics library, the wheel and the menu.
  void Start(standins::AdsMode mode = standins::AdsMode::Instant) {
    // Ads and statistics come up before the wheel, since pressing GO uses both.
    StartAds(mode);
    core::CreateNode("QVRandel")->AddComponent<services::QVRandel>();
    BuildWheel();
    OpenMenu();
    Wheel->Show();
    RunFor(0.5f);
  }
  /// GO, the video, and the whole spin up to the prize window.
  void Spin() {
    Wheel->GoButton->Press();
    // Three frames let the video answer and the turn begin. Spin then ends with the prize window
    // open; the caller must press its button for the spin to be counted.
    Frames(3);
    RunFor(ui::TurnTable::SpinTime + 0.2f);
  }
  std::string Label() const { return Wheel->GoTxt->GetText(); }
  bool Interactable(const core::Handle<pui::Button>& b) const { return b->Interactable(); }
  size_t StatsCalls() const {
    const standins::DesktopStandIns* s = standins::CurrentDesktopStandIns();
    return s ? s->Registry->CountCalls(services::QVRandel::LibraryClass, "updateLuckWheel") : 0;
  }
};

// The bands of rolls are 1-5, 6-20, 21-40, 41-60, 61-80 and 81-100. Up to a stored level of 13
// they pay 500, 200, 100, 50, 20 and 10; from 14 on the same bands pay in reverse, so roll 3 falls
// from 500 to 10. A level of -1 belongs to the lower group.
TEST(WheelPrizeTest, PrizesByRollAndLevelBand) {
  const struct {
    int32_t roll, level, prize;
  } cases[] = {
      {3, 13, 500},  {3, 14, 10},   {20, 13, 200}, {20, 14, 20}, {21, 13, 100}, {21, 14, 50},
      {1, 0, 500},   {5, 0, 500},   {6, 0, 200},   {40, 0, 100}, {41, 0, 50},   {60, 0, 50},
      {61, 0, 20},   {80, 0, 20},   {81, 0, 10},   {100, 0, 10}, {1, 99, 10},   {100, 99, 500},
      {61, 14, 200}, {81, 14, 500}, {41, 14, 100}, {50, -1, 50},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ui::TurnTable::PrizeFor(c.roll, c.level), c.prize) << c.roll << " at level " << c.level;
}

TEST_F(WheelTest, ASpinCostsOneVideoPaysWhenItStopsAndCountsWhenConfirmed) {
  // Lies in the upper group of levels, and the log line below names it as 21 because it counts
  // from 1.
  Data().CurrentLevel = 20;
  Start();
  EXPECT_EQ(Label(), "GO(0/30)");
  EXPECT_TRUE(RedPoint->ActiveSelf());
  const int32_t coins = Data().Coin;

  Wheel->GoButton->Press();
  Frames(3);
  EXPECT_EQ(SdkCalls("startRewardAd"), 1u);
  EXPECT_EQ(StatsCalls(), 1u);
  EXPECT_TRUE(Logged("成功播放完视频"));
  EXPECT_TRUE(Wheel->Spinning());
  EXPECT_FALSE(Interactable(Wheel->GoButton));
  EXPECT_FALSE(Interactable(Wheel->CloseButton));
  const ui::TurnTable::Sector& sector = ui::TurnTable::SectorOf(Wheel->RewardNum);
  EXPECT_EQ(Wheel->RewardNum, ui::TurnTable::PrizeFor(Wheel->RdNum, 20));
  // The stop angle is drawn from the prize's sector, with the start included and the end left out.
  EXPECT_GE(Wheel->TargetAngels, sector.From);
  EXPECT_LT(Wheel->TargetAngels, sector.To);
  EXPECT_TRUE(Logged("current lv:21 ; rdNum:" + std::to_string(Wheel->RdNum)));

  // Out-quad over 5 s: past half-time the wheel has turned more than three quarters of its way.
  RunFor(2.6f);
  // Seven turns are 7 * 360 = 2520 degrees, taken backwards: a stop angle of 90 gives 90 - 2520 =
  // -2430.
  const float end = (float)Wheel->TargetAngels - 2520.f;
  // Angles are negative here, so further along means smaller. At 2.6 of 5 s the out-quad curve is
  // at 1 - 0.48 * 0.48 = 0.77, just past the 0.75 tested.
  EXPECT_LT(Wheel->TurnTableTran->LocalEulerAngles().z, 0.75f * end);
  EXPECT_EQ(Data().Coin, coins) << "nothing is paid while it turns";
  // Changing the count in mid-spin also sets up the later check: it must stay 3 until the prize is
  // confirmed and then become 4.
  StateProviders::Set("wheel.spins", Json(3));  // a second request while busy changes nothing
  Wheel->StartTurn();
  EXPECT_TRUE(Wheel->Spinning());

  RunFor(2.6f);
  EXPECT_FALSE(Wheel->Spinning());
  EXPECT_NEAR(Wheel->TurnTableTran->LocalEulerAngles().z, end, 1e-3f) << "seven turns, then the stop angle";
  EXPECT_EQ(Data().Coin, coins + Wheel->RewardNum) << "paid when the wheel stops";
  ASSERT_TRUE(Shown(Prize));
  EXPECT_EQ(Prize->RewardTxt->GetText(), "+" + std::to_string(Wheel->RewardNum));
  EXPECT_STREQ(Wheel->StateName(), "prize");
  EXPECT_EQ(Counter->GoNum, 3) << "counted only when confirmed";

  Prize->ButtonSure->Press();
  // The second press comes before any frame has run, so the window itself has to ignore it.
  Prize->ButtonSure->Press();
  EXPECT_EQ(Counter->GoNum, 4) << "counted once";
  EXPECT_EQ(Store.GetInt("GoNum"), 4);
  EXPECT_EQ(Store.GetString("lastDay"), DateTime(StartTicks).ToString());
  EXPECT_TRUE(Interactable(Wheel->CloseButton));
  EXPECT_FALSE(Interactable(Wheel->GoButton));
  Frame();
  EXPECT_EQ(Label(), "5S");
  EXPECT_EQ(Wheel->GoTxt->FontSize, 60);
  RunFor(1.f);
  EXPECT_EQ(Label(), "4S");
  EXPECT_STREQ(Wheel->StateName(), "cooldown");
  // With the second above this makes 5.2 s, just over the five of the cooldown.
  RunFor(4.2f);
  EXPECT_STREQ(Wheel->StateName(), "idle");
  EXPECT_EQ(Label(), "GO(4/30)");
  EXPECT_EQ(Wheel->GoTxt->FontSize, 40);
  EXPECT_TRUE(Interactable(Wheel->GoButton));
}

TEST_F(WheelTest, TheThirtiethSpinIsTheLastOfTheDay) {
  Store.SetInt("GoNum", 29);
  // One hour before the start still falls on the same calendar day, so the stored 29 is kept and
  // not reset.
  Store.SetString("lastDay", DateTime(StartTicks - 3600 * platform::time::TicksPerSecond).ToString());
  Start();
  EXPECT_EQ(Label(), "GO(29/30)");
  EXPECT_TRUE(RedPoint->ActiveSelf());
  Spin();
  Prize->ButtonSure->Press();
  EXPECT_EQ(Counter->GoNum, 30);
  EXPECT_FALSE(RedPoint->ActiveSelf());
  // Outlasts the cooldown, so what stops the next spin is the daily limit and not the wait.
  RunFor(6.f);
  ASSERT_STREQ(Wheel->StateName(), "idle");

  Wheel->GoButton->Press();
  EXPECT_EQ(Hint(), "There are\nno more draws today");
  EXPECT_EQ(SdkCalls("startRewardAd"), 1u) << "no video is asked for";
  // The limit must hold in the method too, not just behind the button.
  Wheel->StartTurn();
  EXPECT_STREQ(Wheel->StateName(), "idle");

  std::string error;
  // 31 is above the daily 30 and is refused; 0 is accepted, and the red point and the label follow
  // without a frame in between.
  EXPECT_FALSE(StateProviders::Set("wheel.spins", Json(31), &error));
  EXPECT_TRUE(StateProviders::Set("wheel.spins", Json(0)));
  EXPECT_TRUE(RedPoint->ActiveSelf());
  EXPECT_EQ(Label(), "GO(0/30)");
}

TEST_F(WheelTest, TheCountBelongsToTheCalendarDayOfTheLastSpin) {
  const DateTime now(StartTicks);
  // The count is kept when the last spin was on this day or a later one, and reset for an earlier
  // day, a missing date or one that cannot be read.
  const struct {
    const char* name;
    const char* lastDay;  // nullptr: not stored
    int32_t count;
  } cases[] = {
      {"never spun", nullptr, 0},
      {"last spin yesterday", "12/22/2026 11:59:59 PM", 0},
      {"earlier today", "12/23/2026 12:00:01 AM", 12},
      {"a clock set back: the last spin lies ahead", "12/25/2026 9:00:00 AM", 12},
      {"written in another culture", "23.12.2026 09:00:00", 0},
      {"empty", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Store.DeleteKey("lastDay");
    Store.SetInt("GoNum", 12);
    if (c.lastDay) Store.SetString("lastDay", c.lastDay);
    Log.clear();
    // Each row needs a new counter, since the stored values are taken in when the component
    // starts. It is destroyed below so that the next row runs alone.
    auto* counter = core::CreateNode("TurnCD")->AddComponent<ui::TurnCD>();
    Frame();
    EXPECT_EQ(counter->GoNum, c.count);
    EXPECT_EQ(Store.GetInt("GoNum"), c.count) << "reset before it is read";
    EXPECT_EQ(counter->today, now);
    int unreadable = 0;
    for (const std::string& line : Log) unreadable += line.find("cannot be read") != std::string::npos;
    // A missing date is not an error and logs nothing; a stored one that fails to parse must log
    // exactly one line.
    const bool readable = !c.lastDay || DateTime::Parse(c.lastDay).has_value();
    EXPECT_EQ(unreadable, readable ? 0 : 1);
    core::Destroy(counter->GetNode());
    Frame();
  }
}

TEST_F(WheelTest, AVideoNotWatchedOrNotShownLeavesTheWheelIdle) {
  const struct {
    standins::AdsMode mode;
    const char* hint;
  } cases[] = {{standins::AdsMode::Skip, "No Watched"}, {standins::AdsMode::Error, "no ads"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hint);
    // Each row needs its own ad mode, and the earlier row's wheel, counts and hint must be gone
    // before Start runs again.
    TearDown();
    SetUp();
    Start(c.mode);
    const int32_t coins = Data().Coin;
    Wheel->GoButton->Press();
    Frames(3);
    EXPECT_EQ(Hint(), c.hint);
    EXPECT_STREQ(Wheel->StateName(), "idle");
    EXPECT_TRUE(Interactable(Wheel->GoButton));
    EXPECT_EQ(StatsCalls(), 0u);
    // Longer than a full spin, so a turn started by mistake would have paid by now.
    RunFor(6.f);
    EXPECT_EQ(Data().Coin, coins);
    EXPECT_EQ(Counter->GoNum, 0);
  }
}

}  // namespace
}  // namespace kelvorin::testing

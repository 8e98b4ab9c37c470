// The daily missions: each row's progress and its collect button, the two chests gated by the number of
// collected missions, the rewards that follow the power upgrade's price, and the restart with each daily
// reward.
#include <cmath>
#include <limits>

#include "game/daily_fixture.hpp"

namespace kelvorin::testing {
namespace {

using platform::time::LocalClock;
using Rewards = ui::DialogDailyMission::Rewards;

// Starts on the open menu with the calendar already out of the way. The tests then write counters
// and flags straight into Data(), call ShowMissions so the dialog redraws from them, and read the
// result off the widgets.
class MissionTest : public DailyTest {
 protected:
  void SetUp() override {
    DailyTest::SetUp();
    // Today's reward is taken: the stage opens without the calendar.
    Data().DailyRewardLastTime = LocalClock::NowTicks();
    OpenMenu();
  }
  ui::DialogDailyMission* Missions() { return Dialogs->DialogDailyMission(); }
  ui::MissionItem* Item(int k) { return Missions()->MissionItems[(size_t)k].Get(); }
  void ShowMissions() {
    Missions()->Show();
    RunFor(0.5f);
  }
  // Opacity of the button's CanvasGroup. The tests expect 1 for a button that can be collected and
  // 0.6 for one that is still locked, in both the mission rows and the chests.
  static float Fader(const pui::Button* button) {
    return button->GetNode()->GetComponent<pui::CanvasGroup>()->Alpha;
  }
  static core::Color Tint(const pui::Button* button) {
    return button->GetNode()->GetComponent<pui::Image>()->Color;
  }
  // The menu's dot is expected on while a finished mission waits to be collected, and off once
  // that mission is collected or the counters restart.
  bool Dot() const { return Menu->ImageDot->GetNode()->ActiveSelf(); }
};

// The base reward is the price's whole tens times ten, and the chests pay twice and four times
// that: 32.21 gives 3, so 30, 60 and 120. A price below ten has no whole ten and pays 0.
TEST_F(MissionTest, RewardsFollowThePowerUpgradesPrice) {
  const struct {
    float price;
    Rewards rewards;
  } cases[] = {
      {20.f, {20, 40, 80}},     // a new record
      {29.28f, {20, 40, 80}},   // four power upgrades: 29 div 10 is still 2
      {32.21f, {30, 60, 120}},  // five
      {9.9f, {0, 0, 0}},
      {-500.f, {0, 0, 0}},  // a damaged price pays nothing rather than taking coins
      {std::nanf(""), {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.price);
    const Rewards r = ui::DialogDailyMission::RewardsFor(c.price);
    EXPECT_EQ(r.Reward, c.rewards.Reward);
    EXPECT_EQ(r.Reward2Day, c.rewards.Reward2Day);
    EXPECT_EQ(r.Reward4Day, c.rewards.Reward4Day);
  }
  // The limit has to hold for the fourfold chest, not just the base reward. Requiring exactly four
  // times the base also rules out clamping the amounts separately, which would break the 1:2:4
  // ratio.
  const Rewards huge = ui::DialogDailyMission::RewardsFor(std::numeric_limits<float>::max());
  EXPECT_GT(huge.Reward4Day, 0) << "the largest chest still fits the balance";
  EXPECT_EQ(huge.Reward4Day, huge.Reward * 4);

  // The price is set before the dialog is shown because the button labels are checked against the
  // amounts drawn on showing.
  Data().CoinUpgradePower = 32.21f;
  ShowMissions();
  EXPECT_EQ(Item(0)->ButtonCollect->GetNode()->GetComponentInChildren<pui::Text>()->GetText(), "30");
  EXPECT_EQ(Missions()->Button2->GetNode()->GetComponentInChildren<pui::Text>()->GetText(), "60");
  EXPECT_EQ(Missions()->Button4->GetNode()->GetComponentInChildren<pui::Text>()->GetText(), "120");
}

// Follows one row across its threshold: 499 of 500 is locked with the slider at 499 / 500 = 0.998,
// and 500 swaps the slider for the complete mark and unlocks the button.
TEST_F(MissionTest, AMissionIsCollectedOnceAndOnlyWhenFinished) {
  Data().NumBallShoot = 499;
  ShowMissions();
  ui::MissionItem* balls = Item(0);
  EXPECT_EQ(balls->TextValue->GetText(), "499/500");
  EXPECT_TRUE(balls->Slider->GetNode()->ActiveSelf());
  EXPECT_NEAR(balls->Slider->Value(), 0.998f, 1e-6f);
  EXPECT_FALSE(Active(balls->Complete));
  EXPECT_FLOAT_EQ(Fader(balls->ButtonCollect.Get()), 0.6f);
  EXPECT_EQ(Tint(balls->ButtonCollect.Get()), core::Color::Black());
  const int32_t coins = Data().Coin;
  balls->ButtonCollect->Press();
  EXPECT_EQ(Data().Coin, coins) << "an unfinished mission pays nothing";
  EXPECT_FALSE(Data().DoneMi[0]);

  Data().NumBallShoot = 500;
  // The counter was written directly into the record, so the menu is asked to recheck it before
  // the dot is read.
  Menu->UpdateMission();
  EXPECT_TRUE(Dot());
  ShowMissions();
  EXPECT_FALSE(balls->Slider->GetNode()->ActiveSelf());
  EXPECT_TRUE(Active(balls->Complete));
  EXPECT_FALSE(Active(balls->GoDone));
  EXPECT_FLOAT_EQ(Fader(balls->ButtonCollect.Get()), 1.f);
  EXPECT_EQ(Tint(balls->ButtonCollect.Get()), core::Color::White());
  // Counted before the press, because the burst's coins are added as children of the dialog and
  // must all be removed again within a second.
  const size_t before = Missions()->GetNode()->ChildCount();
  balls->ButtonCollect->Press();
  EXPECT_EQ(Data().Coin, coins + 20) << "paid at once";
  EXPECT_TRUE(Data().DoneMi[0]);
  EXPECT_FALSE(balls->ButtonCollect->GetNode()->ActiveSelf());
  EXPECT_FALSE(Dot());
  EXPECT_EQ(Missions()->GetNode()->ChildCount(), before + ui::DialogDailyMission::BurstCoins);
  RunFor(1.f);
  EXPECT_EQ(Missions()->GetNode()->ChildCount(), before) << "the burst's coins are gone";

  // Called directly since the button is hidden by now; the collection itself has to refuse a
  // second payout, not just the button.
  Missions()->CollectMission(0);
  EXPECT_EQ(Data().Coin, coins + 20) << "once a day";
  ShowMissions();
  EXPECT_FALSE(balls->ButtonCollect->GetNode()->ActiveSelf()) << "a collected mission stays collected";
}

TEST_F(MissionTest, TheChestsOpenAfterTwoAndFourCollectedMissionsOnceEach) {
  // Three missions are collected and the fourth is finished but not collected. That separates the
  // two states: the four-mission chest must stay grey until the last row is actually collected.
  Data().DoneMi = {true, true, true, false};
  Data().NumBossKill = 1;
  ShowMissions();
  ui::DialogDailyMission* missions = Missions();
  pui::Button* two = missions->Button2.Get();
  pui::Button* four = missions->Button4.Get();
  EXPECT_FLOAT_EQ(Fader(two), 1.f);
  EXPECT_EQ(Tint(two), core::Color::White());
  EXPECT_FLOAT_EQ(Fader(four), 0.6f);
  EXPECT_EQ(Tint(four), ui::DialogDailyMission::ChestGrey);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(missions->ImageStep[(size_t)i]->Color, i < 3 ? missions->ColorGreen : missions->ColorBlack)
        << i;

  const int32_t coins = Data().Coin;
  four->Press();
  EXPECT_EQ(Data().Coin, coins) << "four missions are not collected yet";
  two->Press();
  EXPECT_EQ(Data().Coin, coins + 40);
  EXPECT_TRUE(Data().DoneMi2);
  EXPECT_FALSE(two->GetNode()->ActiveSelf());
  ShowMissions();
  EXPECT_FALSE(two->GetNode()->ActiveSelf()) << "hidden for the rest of the day";

  // Adds 20 to the 40 from the first chest. The second chest must light up from this press alone,
  // without the dialog being shown again.
  Item(3)->ButtonCollect->Press();
  EXPECT_EQ(Data().Coin, coins + 60);
  EXPECT_FLOAT_EQ(Fader(four), 1.f);
  four->Press();
  // The repeated press must add nothing: 60 + 80 = 140, where a second payout would give 220.
  four->Press();
  EXPECT_EQ(Data().Coin, coins + 140);
  EXPECT_TRUE(Data().DoneMi4);
}

TEST_F(MissionTest, EachDailyRewardRestartsTheMissions) {
  Data().NumBallShoot = 800;
  Data().NumUpgradeSpeed = 12;
  Data().NumPlay = 60;
  Data().NumBossKill = 2;
  Data().DoneMi = {true, true, false, false};
  Data().DoneMi2 = true;
  LocalClock::Start(Ticks(2026, 12, 24, 0, 1));
  // Returning from a pause has to notice the new day too, without the stage being opened again.
  Play->OnApplicationPause(false);
  EXPECT_TRUE(Shown(Dialogs->DialogDailyReward()));
  EXPECT_FALSE(Dot());
  for (int k = 0; k < 4; ++k) EXPECT_EQ(ui::DialogDailyMission::Counter(k), 0) << k;

  ShowMissions();
  const char* texts[] = {"0/500", "0/10", "0/50", "0/1"};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(Item(k)->TextValue->GetText(), texts[k]);
    EXPECT_TRUE(Item(k)->ButtonCollect->GetNode()->ActiveSelf());
  }
  EXPECT_TRUE(Missions()->Button2->GetNode()->ActiveSelf());
  // The chest is visible again because its own flag was cleared, and dimmed because the count of
  // collected missions is back to zero.
  EXPECT_FLOAT_EQ(Fader(Missions()->Button2.Get()), 0.6f);
}

}  // namespace
}  // namespace kelvorin::testing

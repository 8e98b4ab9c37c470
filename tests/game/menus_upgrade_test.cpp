/*
 * Checks the main menu against the player's record: buying upgrades, the mission dot, the coin
 * fly-in, starting a run and the tutorial pointer. Tests write the record through Data(), have
 * OpenMenu() take the values up, press buttons, and then compare both the record and what the menu
 * shows. Coins start at 1000 and both upgrade prices at 20 unless a test writes other values.
 * Texts such as the coin total are read after a frame, while button prices are read straight after
 * the press.
 */
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "game/menus_fixture.hpp"

namespace kelvorin::testing {
namespace {

using Status = gameplay::PlayController::Game_Status;

std::string Label(const pui::Button* button) {
  return button->GetNode()->GetComponentInChildren<pui::Text>(true)->GetText();
}

class MenuUpgradeTest : public MenusTest {};

TEST_F(MenuUpgradeTest, EachSpeedUpgradeRaisesTheNextPriceByATenthTruncatedToWholeCoins) {
  OpenMenu();
  EXPECT_EQ(Label(Menu->ButonUpgradeSpeed.Get()), "20");
  // The stored price grows in float (20, 22, 24.2, 26.62, 29.282, 32.21...); the player pays it truncated.
  const int32_t paid[] = {20, 22, 24, 26, 29, 32};
  // Each press takes the truncated price, but the fraction stays in the stored one: 24.2 costs 24
  // and grows to 26.62, not 26.4. The six payments add up to 153, which leaves the 847 checked at
  // the end.
  int32_t coins = 1000;
  for (size_t i = 0; i < std::size(paid); ++i) {
    SCOPED_TRACE(i);
    Menu->ButonUpgradeSpeed->Press();
    coins -= paid[i];
    EXPECT_EQ(Data().Coin, coins);
    EXPECT_EQ(Data().FireSpeed, 6 + (int32_t)i);
    EXPECT_EQ(Data().NumUpgradeSpeed, 1 + (int32_t)i);
  }
  EXPECT_EQ(Label(Menu->ButonUpgradeSpeed.Get()), "35");
  Frame();
  EXPECT_EQ(Menu->TextFireSpeed->GetText(), "11 bps");
  EXPECT_EQ(Menu->TextCoin->GetText(), "847");
}

TEST_F(MenuUpgradeTest, WithExactlyThePriceTheUpgradeGoesThroughThenTheGreyButtonRefusesSilently) {
  // Equal to the start price, so the check must accept a balance that just covers it; the purchase
  // then leaves 0.
  Data().Coin = 20;
  OpenMenu();
  EXPECT_TRUE(Menu->FlashSpeed->ActiveSelf());
  Menu->ButonUpgradeSpeed->Press();
  EXPECT_EQ(Data().Coin, 0);
  EXPECT_EQ(Data().FireSpeed, 6);

  // Both buttons now read as unaffordable: grey button, faded price and coin, no glow.
  for (auto [button, coin, glow] :
       {std::tuple{Menu->ButonUpgradeSpeed.Get(), Menu->ImageCoinSpeed.Get(), Menu->FlashSpeed.Get()},
        std::tuple{Menu->ButtonUpgradePower.Get(), Menu->ImageCoinPower.Get(), Menu->FlashPower.Get()}}) {
    EXPECT_EQ(button->GetNode()->GetComponent<pui::Image>()->Color, ui::MenuUI::Unaffordable);
    EXPECT_FLOAT_EQ(button->GetNode()->GetComponentInChildren<pui::Text>()->Color.a, 0.5f);
    EXPECT_FLOAT_EQ(coin->Color.a, 0.5f);
    EXPECT_FALSE(glow->ActiveSelf());
  }
  // Shown by hand so that a press has something to hide, even when the upgrade itself is refused.
  Menu->ImageTutUpgrade->GetNode()->SetActive(true);
  Menu->ButonUpgradeSpeed->Press();
  Menu->ButtonUpgradePower->Press();
  EXPECT_EQ(Data().Coin, 0);
  EXPECT_EQ(Data().FireSpeed, 6);
  EXPECT_FLOAT_EQ(Data().FirePower, 1.f);
  // 22 is the price after the one paid upgrade; a refused press must not raise it further.
  EXPECT_FLOAT_EQ(Data().CoinUpgradeSpeed, 22.f);
  EXPECT_FALSE(Menu->ImageTutUpgrade->GetNode()->ActiveSelf()) << "any press hides the tutorial pointer";
  EXPECT_TRUE(Hint().empty()) << "a refused upgrade shows no hint";
}

TEST_F(MenuUpgradeTest, TenPowerUpgradesShowTwoHundredPercentAndDoNotCountForTheMissions) {
  Data().Coin = 100000;
  OpenMenu();
  for (int i = 0; i < 10; ++i) Menu->ButtonUpgradePower->Press();
  // Power grows by adding 0.1 to 1, not by compounding, which would give about 2.59. The tolerance
  // is there because 0.1 has no exact float value.
  EXPECT_NEAR(Data().FirePower, 2.f, 1e-5f);
  EXPECT_EQ(Data().NumUpgradeSpeed, 0);
  EXPECT_EQ(Data().FireSpeed, 5);
  Frame();
  EXPECT_EQ(Menu->TextFirePower->GetText(), "200%");
  // 20 × 1.1^10 in float, truncated, is what the eleventh upgrade costs.
  EXPECT_EQ(Label(Menu->ButtonUpgradePower.Get()), "51");
}

TEST_F(MenuUpgradeTest, ADamagedStoredPriceFallsBackToTheStartPrice) {
  // A negative price would add coins and a zero one would be free. NaN needs its own case because
  // ordered comparisons with it are false, so a plain "price <= 0" test would let it through.
  for (float stored : {-50.f, 0.f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(stored);
    Data().Coin = 1000;
    Data().CoinUpgradeSpeed = stored;
    OpenMenu();
    Menu->ButonUpgradeSpeed->Press();
    EXPECT_EQ(Data().Coin, 980) << "never free, never paying out";
    EXPECT_FLOAT_EQ(Data().CoinUpgradeSpeed, 22.f);
  }
}

TEST_F(MenuUpgradeTest, TheMissionDotShowsForEachCollectableMission) {
  struct Case {
    const char* what;
    int32_t ballShoot, upgrades, plays, bossKills;
    int doneIndex;  // -1: none done
    bool dot;
  };
  // The first row sits one below each threshold: 500 balls, 10 speed upgrades, 50 runs, 1 boss.
  // doneIndex picks the flag in DoneMi, where 1 belongs to the upgrades and 3 to the boss.
  const Case cases[] = {
      {"nothing yet", 499, 9, 49, 0, -1, false},    {"500 balls", 500, 0, 0, 0, -1, true},
      {"10 speed upgrades", 0, 10, 0, 0, -1, true}, {"9 speed upgrades", 0, 9, 0, 0, -1, false},
      {"50 runs", 0, 0, 50, 0, -1, true},           {"a boss", 0, 0, 0, 1, -1, true},
      {"a boss, collected", 0, 0, 0, 1, 3, false},  {"10 upgrades, collected", 0, 10, 0, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Data().NumBallShoot = c.ballShoot;
    Data().NumUpgradeSpeed = c.upgrades;
    Data().NumPlay = c.plays;
    Data().NumBossKill = c.bossKills;
    Data().DoneMi.assign(4, false);
    if (c.doneIndex >= 0) Data().DoneMi[(size_t)c.doneIndex] = true;
    Menu->UpdateMission();
    EXPECT_EQ(Menu->ImageDot->GetNode()->ActiveSelf(), c.dot);
  }
  // The last row left 10 upgrades in the record, so with the flags gone that mission is
  // collectable again.
  Data().DoneMi.clear();  // a short record counts missing flags as not collected
  Menu->UpdateMission();
  EXPECT_TRUE(Menu->ImageDot->GetNode()->ActiveSelf());
}

TEST_F(MenuUpgradeTest, TheTenthSpeedUpgradeOfTheDayLightsTheMissionDot) {
  Data().Coin = 100000;
  Data().NumUpgradeSpeed = 8;
  OpenMenu();
  // Takes the counter from 8 to 9, one short; the next press makes it 10, and the dot must follow
  // without the menu being reopened.
  Menu->ButonUpgradeSpeed->Press();
  EXPECT_FALSE(Menu->ImageDot->GetNode()->ActiveSelf());
  Menu->ButonUpgradeSpeed->Press();
  EXPECT_TRUE(Menu->ImageDot->GetNode()->ActiveSelf());
}

TEST_F(MenuUpgradeTest, TheCoinFlyInCreditsTheWholeAmountOnceWhenTheFirstCoinLands) {
  // Zero still sends coins flying but must leave the balance as it was.
  for (int32_t amount : {75, 0}) {
    SCOPED_TRACE(amount);
    OpenMenu();
    int32_t before = Data().Coin;
    size_t children = Menu->GetNode()->ChildCount();
    Menu->StartAddCoinEffect(amount);
    size_t flying = Menu->GetNode()->ChildCount() - children;
    EXPECT_GE(flying, 20u);
    EXPECT_LE(flying, 29u);
    Frames(20);
    EXPECT_EQ(Data().Coin, before) << "nothing is credited before a coin lands";
    // Long enough for the coins to land and vanish. With at least 20 of them, crediting 75 per
    // landing would add 1500 or more, so the exact sum shows that it is paid once.
    RunFor(1.5f);
    EXPECT_EQ(Data().Coin, before + amount);
    EXPECT_EQ(Menu->GetNode()->ChildCount(), children) << "every coin is gone";
  }
}

TEST_F(MenuUpgradeTest, AFlyInOnAHiddenMenuPaysAtOnce) {
  OpenMenu();
  Menu->GetNode()->SetActive(false);
  // No frame runs here, so the amount must be added within the call: 1000 + 40.
  Menu->StartAddCoinEffect(40);
  EXPECT_EQ(Data().Coin, 1040);
}

TEST_F(MenuUpgradeTest, StartGameStartsARunOnlyFromTheMenu) {
  for (Status status : {Status::PLAYING, Status::GAMEOVER, Status::WAIT}) {
    SCOPED_TRACE(gameplay::PlayController::Game_StatusName(status));
    Play->GameStatus = status;
    int32_t plays = Data().NumPlay;
    Menu->StartGame();
    EXPECT_EQ(Play->GameStatus, status);
    EXPECT_EQ(Data().NumPlay, plays);
  }
  OpenMenu();
  Menu->StartGame();
  EXPECT_EQ(Play->GameStatus, Status::PLAYING);
  EXPECT_TRUE(Logged("startGame..................................1"));
  RunFor(0.5f);
  EXPECT_FALSE(Menu->GetNode()->ActiveSelf()) << "the menu closes";
  EXPECT_TRUE(Hud->GetNode()->ActiveSelf());
}

TEST_F(MenuUpgradeTest, TheTutorialPointsAtTheUpgradeAfterTheFirstLossOnlyWhenItIsAffordable) {
  // 20 is exactly the start price and 19 is one short. Opening clears Tutorial in both cases, so
  // the pointer gets a single chance to appear.
  for (int32_t coins : {20, 19}) {
    SCOPED_TRACE(coins);
    Data().Coin = coins;
    Menu->ImageTutUpgrade->GetNode()->SetActive(false);
    Play->Tutorial = true;
    OpenMenu();
    EXPECT_FALSE(Play->Tutorial);
    EXPECT_EQ(Menu->ImageTutUpgrade->GetNode()->ActiveSelf(), coins >= 20);
  }
  // The arrow bobs 10 units down from where it was laid out, and back.
  Data().Coin = 20;
  Play->Tutorial = true;
  OpenMenu();
  core::Node* arrow = Menu->ImageArrow->GetNode();
  const float top = 0.f;
  RunFor(0.28f);
  EXPECT_NEAR(arrow->LocalPosition().y, top - 10.f, 0.5f);
  RunFor(0.3f);
  EXPECT_NEAR(arrow->LocalPosition().y, top, 0.5f);
}

TEST_F(MenuUpgradeTest, OpeningShowsTheLevelOrTheBestScoreAndTheSwitchFromLevelEight) {
  Data().CurrentLevel = 6;
  Data().HighScore = 12345;
  OpenMenu();
  EXPECT_EQ(Menu->TextLevel->GetText(), "Lv 7");
  EXPECT_EQ(Menu->TextHighScore->GetText(), "12.3K");
  EXPECT_TRUE(Menu->TextLevel->GetNode()->Parent()->ActiveSelf());
  EXPECT_FALSE(Menu->TextHighScore->GetNode()->Parent()->ActiveSelf());
  EXPECT_FALSE(Mode->GetNode()->ActiveSelf());

  // CurrentLevel counts from zero, so 7 reads as "Lv 8". The 6 used above still keeps the switch
  // hidden.
  Data().CurrentLevel = 7;
  Play->SurvivalMode = true;
  OpenMenu();
  EXPECT_TRUE(Mode->GetNode()->ActiveSelf());
  EXPECT_EQ(Mode->TextLevel->GetText(), "Lv 8");
  EXPECT_EQ(Mode->TextHighScore->GetText(), "12.3K");
  EXPECT_FALSE(Menu->TextLevel->GetNode()->Parent()->ActiveSelf());
  EXPECT_TRUE(Menu->TextHighScore->GetNode()->Parent()->ActiveSelf());
}

}  // namespace
}  // namespace kelvorin::testing

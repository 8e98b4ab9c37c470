/*
 * Drives the dialogs shown after a lost run, a cleared level or a long absence, and checks what
 * they pay, which dialog follows and what state the game is left in. Each fixture class stages its
 * situation by writing the record and the play controller, then hands the test a dialog whose
 * buttons it presses. Coins are credited some time after the press, so balances are read after
 * RunFor and compared with a starting balance of 1000. Where a video is involved, StartAds picks
 * its outcome before the button is pressed. Tests that need a fresh balance per case call TearDown
 * and SetUp inside their loop.
 */
#include <string>

#include "game/menus_fixture.hpp"
#include "platform/time/game_time.hpp"
#include "platform/time/local_clock.hpp"
#include "record/format_util.hpp"

namespace kelvorin::testing {
namespace {

using standins::AdsMode;
using Status = gameplay::PlayController::Game_Status;

// Text looked up with Count, so it must match the game's wording character for character. It says
// that an interstitial ad is being shown; the next one says that the video was not played to its
// end.
constexpr const char* Interstitial = "展示插页广告";
constexpr const char* NotWatched = "未成功播放完视频";

// Accepts null because a dialog's Ins may be empty before the dialog has first been used; such a
// dialog counts as closed.
bool Open(const platform::core::Component* dialog) {
  return dialog && dialog->GetNode()->ActiveSelf();
}

// Ends a run through the play controller instead of showing the dialog by hand, so the payout is
// tested together with the loss that leads to it.
class GameOverDialogTest : public MenusTest {
 protected:
  /// A lost level run with `picked` coins picked up; the first loss ever, so no revival is offered.
  ui::DialogGameOver* Lose(int32_t level, int32_t picked) {
    Data().CurrentLevel = level;
    Playing(25);
    // Set once the run is under way and before GameOver, since the dialog's amount is built from
    // this value when it appears.
    Play->CurrentCoin = picked;
    Play->GameOver();
    Frame();
    return ui::DialogGameOver::Ins.Get();
  }
};

// The loss bonus is 2 × (level index + 1): 2, 4 and 6 for the indexes 0, 1 and 2. With 7 coins
// picked up at index 2 the plain button pays 13 and the video 26. For -50 the sum is -48, which is
// raised to 0 before any doubling.
TEST_F(GameOverDialogTest, ALostLevelPaysTheRunsCoinsPlusTheLossBonusWithAnInterstitialAfterLevelTwo) {
  struct Case {
    int32_t level;
    int32_t picked;
    bool video;
    const char* shown;
    int32_t paid;
    bool interstitial;
  };
  const Case cases[] = {
      {0, 7, false, "9", 9, false},   // 7 + the first level's bonus of 2
      {1, 0, false, "4", 4, false},   // level index 1 is not past the interstitial threshold
      {2, 7, false, "13", 13, true},  // 7 + 6
      {2, 7, true, "13", 26, false},  // doubled, and a video is never followed by an interstitial
      {0, 7, true, "9", 18, false},
      {0, -50, false, "0", 0, false},  // a run's coins set below zero: a payout is never negative
      {0, -50, true, "0", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << (c.video ? " video" : " plain"));
    // Every row needs its own balance of 1000 and its own counts of ads. Ending on SetUp leaves a
    // live fixture for the test framework's closing TearDown.
    TearDown();
    SetUp();
    StartAds(AdsMode::Instant);
    ui::DialogGameOver* dialog = Lose(c.level, c.picked);
    ASSERT_TRUE(Open(dialog));
    EXPECT_EQ(dialog->TextCoin->GetText(), c.shown);
    EXPECT_EQ(dialog->TextScore->GetText(), "25%");
    (c.video ? dialog->ButtonX2Coin : dialog->ButtonContinue)->Press();
    Frames(3);
    // The game is back at START within three frames, while the balance is checked two seconds
    // later, once the coins have landed.
    EXPECT_EQ(Play->GameStatus, Status::START);
    RunFor(2.f);
    EXPECT_EQ(Data().Coin, 1000 + c.paid);
    EXPECT_FALSE(Open(dialog));
    EXPECT_EQ(Count(Interstitial), c.interstitial ? 1 : 0);
    EXPECT_EQ(SdkCalls("showInterPage"), c.interstitial ? 1u : 0u);
    // A late second answer, or a second press while the dialog slides out, pays nothing more.
    dialog->showRewardAdSuccess("true");
    // Called directly because a press might not reach a closed dialog; the payout must guard
    // itself against both answers.
    dialog->Continue();
    RunFor(2.f);
    EXPECT_EQ(Data().Coin, 1000 + c.paid);
  }
}

// The run ends at 25%, below the stored 40, so the record stays. Raising the score to 63 and
// showing the dialog again must replace it.
TEST_F(GameOverDialogTest, TheBestPercentKeepsTheHighestLoss) {
  Data().HighPercent = 40;
  ui::DialogGameOver* dialog = Lose(0, 0);
  EXPECT_EQ(dialog->TextHightScore->GetText(), "40%");
  EXPECT_EQ(Data().HighPercent, 40);
  Hud->Score = 63;
  dialog->Show();
  EXPECT_EQ(dialog->TextHightScore->GetText(), "63%");
  EXPECT_EQ(Data().HighPercent, 63);
}

TEST_F(GameOverDialogTest, ASurvivalLossPaysNoBonusAndRaisesTheBestScoreOnlyWhenBeaten) {
  Play->SurvivalMode = true;
  Data().HighScore = 5000;
  Play->CurrentCoin = 12;
  struct Case {
    int32_t score;
    const char* best;
  };
  // The order matters, as both cases share one record: 3200 must leave 5000 in place before 12345
  // beats it.
  for (Case c : {Case{3200, "5,000"}, Case{12345, "12,345"}}) {
    SCOPED_TRACE(c.score);
    Hud->Score = c.score;
    ui::DialogGameOver* dialog = Dialogs->DialogGameOver();
    dialog->Show();
    EXPECT_EQ(dialog->TextScore->GetText(), record::FormatUtil::FormatMoneyDetail(c.score));
    EXPECT_EQ(dialog->TextHightScore->GetText(), c.best);
    EXPECT_EQ(dialog->TextCoin->GetText(), "12");
    // The dialog is shown twice in this test, so a bonus added to the run's coins would show up
    // here as a changed amount.
    EXPECT_EQ(Play->CurrentCoin, 12);
  }
  EXPECT_EQ(Data().HighScore, 12345);
}

// The two failures differ in what the player sees: a skipped video is only logged, while an ad
// error also brings up the "no ads" hint.
TEST_F(GameOverDialogTest, AVideoThatFailsOrIsSkippedLeavesTheDialogOpenAndPaysNothing) {
  struct Case {
    AdsMode mode;
    const char* line;
    const char* hint;
  };
  const Case cases[] = {
      {AdsMode::Skip, NotWatched, ""},
      {AdsMode::Error, "**********no  ads***********simulated: no video could be shown", "no ads"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(standins::AdsModeName(c.mode)));
    TearDown();
    SetUp();
    StartAds(c.mode);
    ui::DialogGameOver* dialog = Lose(0, 7);
    dialog->ButtonX2Coin->Press();
    Frames(3);
    EXPECT_EQ(Count(c.line), 1);
    EXPECT_EQ(Hint(), c.hint);
    RunFor(1.f);
    EXPECT_TRUE(Open(dialog));
    EXPECT_EQ(Data().Coin, 1000);
    EXPECT_EQ(Play->GameStatus, Status::GAMEOVER);
    // The plain reward is still there.
    dialog->ButtonContinue->Press();
    RunFor(2.f);
    EXPECT_EQ(Data().Coin, 1009);
  }
}

// The revival offer needs both an earlier loss and some progress in the run; LoseWithProgress
// supplies them before ending the run.
class RevivalTest : public MenusTest {
 protected:
  /// A lost level run with progress after an earlier loss: the revival is offered.
  ui::DialogSecondChance* LoseWithProgress() {
    Data().FirstDie = true;
    Playing(40);
    Play->GameOver();
    return ui::DialogSecondChance::Ins.Get();
  }
  // Counts the logged losses. The loss that opens the offer is logged once, and a countdown that
  // runs out logs a second one.
  int Losses() const { return Count("FailLevel..................................1"); }
};

// The label shows whole seconds rounded down: just under five reads "4" after one frame, and about
// 0.18 s left reads "0". The next 0.3 s crosses the end. Although the loss is logged twice,
// NumLose must rise by just 1.
TEST_F(RevivalTest, TheCountdownRunsFiveSecondsThenTheRunEndsExactlyOnce) {
  ui::DialogSecondChance* dialog = LoseWithProgress();
  ASSERT_TRUE(Open(dialog));
  EXPECT_EQ(Play->GameStatus, Status::GAMEOVER);
  Frame();
  EXPECT_EQ(dialog->TextTime->GetText(), "4");
  RunFor(4.8f);
  EXPECT_EQ(dialog->TextTime->GetText(), "0");
  EXPECT_FALSE(Open(Dialogs->DialogGameOver()));
  EXPECT_EQ(Losses(), 1);
  RunFor(0.3f);
  EXPECT_TRUE(dialog->_end);
  EXPECT_TRUE(Open(Dialogs->DialogGameOver())) << "the revival is used up: the game-over dialog follows";
  RunFor(2.f);
  EXPECT_EQ(Losses(), 2);
  EXPECT_EQ(Data().NumLose, 1);
  EXPECT_FALSE(Open(dialog));
}

TEST_F(RevivalTest, AWatchedVideoRevivesTheRunAndStopsTheCountdown) {
  StartAds(AdsMode::Instant);
  ui::DialogSecondChance* dialog = LoseWithProgress();
  Frame();
  dialog->ButtonSecondChance->Press();
  Frames(3);
  EXPECT_EQ(Play->GameStatus, Status::PLAYING);
  EXPECT_TRUE(dialog->_end);
  // Longer than the whole countdown, so a timer that had survived the revival would end the run
  // here.
  RunFor(6.f);
  EXPECT_FALSE(Open(dialog));
  EXPECT_EQ(Play->GameStatus, Status::PLAYING);
  EXPECT_EQ(Losses(), 1);
  EXPECT_FALSE(Open(Dialogs->DialogGameOver()));
}

TEST_F(RevivalTest, ASkippedVideoLetsTheCountdownRunOut) {
  StartAds(AdsMode::Skip);
  ui::DialogSecondChance* dialog = LoseWithProgress();
  Frame();
  dialog->ButtonSecondChance->Press();
  Frames(3);
  EXPECT_EQ(Count(NotWatched), 1);
  // Skipping must leave the offer undecided; setting _end here would stop the countdown and the
  // game-over dialog would never follow.
  EXPECT_FALSE(dialog->_end);
  RunFor(5.f);
  EXPECT_EQ(Play->GameStatus, Status::GAMEOVER);
  EXPECT_TRUE(Open(Dialogs->DialogGameOver()));
}

// The video starts at 1 s and ends at about 6 s, but the countdown is over at 5 s. Its success
// therefore arrives after the run has ended and must not bring it back to PLAYING.
TEST_F(RevivalTest, AVideoThatEndsAfterTheCountdownRevivesNothing) {
  StartAds(AdsMode::Watch);  // the stand-in's video lasts five seconds
  ui::DialogSecondChance* dialog = LoseWithProgress();
  RunFor(1.f);
  dialog->ButtonSecondChance->Press();
  // The game stands still behind the video; a clock that runs on anyway lets the countdown end first.
  platform::time::Time::SetTimeScale(1.f);
  RunFor(6.f);
  // Proves that a video was really started, so the missing revival is not just a press that did
  // nothing.
  EXPECT_EQ(SdkCalls("startRewardAd"), 1u);
  EXPECT_EQ(Play->GameStatus, Status::GAMEOVER);
  EXPECT_TRUE(Open(Dialogs->DialogGameOver()));
}

// The counterpart with the clock left alone: about four seconds remain at the press, and they must
// still remain after a five-second video because game time stands still behind it.
TEST_F(RevivalTest, AWatchedVideoAsLongAsTheCountdownStillRevives) {
  StartAds(AdsMode::Watch);
  ui::DialogSecondChance* dialog = LoseWithProgress();
  RunFor(1.f);
  dialog->ButtonSecondChance->Press();
  // Stops at the revival itself, so the checks see the state right after it; the limit of 360
  // frames keeps a failed revival from looping forever.
  for (int i = 0; i < 6 * 60 && Play->GameStatus != Status::PLAYING; ++i) Frame();
  EXPECT_EQ(Play->GameStatus, Status::PLAYING);
  EXPECT_FALSE(Open(Dialogs->DialogGameOver()));
  // The clock stopped for the video must run again, or the revived run would stay frozen.
  EXPECT_EQ(platform::time::Time::timeScale(), 1.f);
}

class LevelClearDialogTest : public MenusTest {
 protected:
  /// The play controller has already raised CurrentLevel when it shows the dialog.
  ui::DialogLevelClear* Clear(int32_t clearedLevelNumber) {
    // The raised zero-based index equals the one-based number of the level just cleared: clearing
    // index 2 leaves 3, which the dialog first shows as "3".
    Data().CurrentLevel = clearedLevelNumber;
    Play->GameStatus = Status::GAMEOVER;
    ui::DialogLevelClear* dialog = Dialogs->DialogLevelClear();
    dialog->Show();
    return dialog;
  }
};

// The credit falls between 0.3 s and 0.4 s after showing. The balance is read again a second later
// to catch a second credit, and 1050 instead of 1080 shows that the 30 picked-up coins stay out of
// it.
TEST_F(LevelClearDialogTest, TheBonusIsFiftyTimesFirePowerCreditedWhenTheDialogHasOpened) {
  ui::DialogLevelClear* dialog = Clear(3);
  Play->CurrentCoin = 30;  // picked up during the level: not paid
  EXPECT_EQ(dialog->TextCoinBonus->GetText(), "50");
  EXPECT_EQ(dialog->TextLevel->GetText(), "3");
  RunFor(0.3f);
  EXPECT_EQ(Data().Coin, 1000);
  RunFor(0.1f);
  EXPECT_EQ(Data().Coin, 1050);
  RunFor(1.f);
  EXPECT_EQ(dialog->TextLevel->GetText(), "4") << "the number turns over to the next level";
  EXPECT_FLOAT_EQ(dialog->TextLevel->GetNode()->LocalPosition().x, 0.f);
  EXPECT_EQ(Data().Coin, 1050);
}

// Adding 0.1f fourteen times ends slightly below 2.4 in float, so fifty times it is just under 120
// and is cut to 119. Rounding, or computing the power as 1 + 14 × 0.1, could give a different
// bonus.
TEST_F(LevelClearDialogTest, FourteenPowerUpgradesGiveABonusOf119) {
  float power = 1.f;
  for (int i = 0; i < 14; ++i) power += 0.1f;
  EXPECT_LT(power, 2.4f);
  EXPECT_EQ(ui::DialogLevelClear::BonusFor(power), 119);
  EXPECT_EQ(ui::DialogLevelClear::BonusFor(1.f), 50);
}

TEST_F(LevelClearDialogTest, SixtyFireworksFallAndAreGone) {
  core::Node* layer = Dialogs->GetNode();
  Clear(1);
  // Read after Clear, because showing the dialog may add it to the list. The fireworks share the
  // layer with the dialogs, so the dialogs have to be subtracted.
  size_t dialogs = Dialogs->ListDialogs.size();
  EXPECT_EQ(layer->ChildCount(), dialogs + ui::DialogLevelClear::FireworkCount);
  RunFor(2.8f);
  EXPECT_EQ(layer->ChildCount(), dialogs);
}

// The question depends on the exact level number, so 6 and 8 stay silent, and on RateUs, which is
// set as soon as the question appears and so prevents a second one.
TEST_F(LevelClearDialogTest, ContinueGoesBackToTheMenuAndAsksForARatingAfterTheSeventhLevelOnce) {
  struct Case {
    int32_t cleared;
    bool rated;
    bool asks;
  };
  const Case cases[] = {{7, false, true}, {7, true, false}, {6, false, false}, {8, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cleared);
    TearDown();
    SetUp();
    Data().RateUs = c.rated;
    ui::DialogLevelClear* dialog = Clear(c.cleared);
    Frame();
    dialog->ButtonContinue->Press();
    EXPECT_EQ(Play->GameStatus, Status::START);
    RunFor(0.4f);
    EXPECT_TRUE(Menu->GetNode()->ActiveSelf());
    EXPECT_EQ(Open(Dialogs->DialogRateUs()), c.asks);
    EXPECT_EQ(Data().RateUs, c.rated || c.asks);
  }
}

class IdleEarnDialogTest : public MenusTest {
 protected:
  void Away(int64_t seconds) {
    int64_t now = platform::time::LocalClock::NowTicks();
    Data().LastOnlineTime = now - seconds * platform::time::TicksPerSecond;
    // Marks today's reward as taken, so the calendar is not due and cannot show up in these tests.
    Data().DailyRewardLastTime = now;
  }
};

// The limit is exclusive: exactly 600 s opens nothing, 601 s does. Opening also stamps
// LastOnlineTime, so the same absence is not offered twice.
TEST_F(IdleEarnDialogTest, TheDialogOpensOnlyAfterMoreThanTenMinutesAway) {
  OpenMenu();
  Away(600);
  Play->CheckOfflineEarn();
  EXPECT_FALSE(Open(ui::DialogIdleEarn::Ins.Get()));
  Away(601);
  Play->CheckOfflineEarn();
  EXPECT_TRUE(Open(ui::DialogIdleEarn::Ins.Get()));
  EXPECT_EQ(Data().LastOnlineTime, platform::time::LocalClock::NowTicks()) << "stamped anew";
}

// Earnings are the number of 300 s periods times (level index + 1). For 7200 s at index 4 that is
// 24 × 5 = 120, which the cap of (20 + 20) × 1 cuts to 40. At 601 s and index 0, 2.003 is cut to
// 2. A negative absence ends at 0, and the overall limit of 5000 holds even for inputs whose
// product is beyond float's range.
TEST_F(IdleEarnDialogTest, EarningsAreAFiveMinuteRateCappedByThePricesTimesFirePowerAndByFiveThousand) {
  struct Case {
    double seconds;
    int32_t level;
    float pricePower, priceSpeed, firePower;
    int32_t coins;
  };
  const Case cases[] = {
      {7200, 4, 20.f, 20.f, 1.f, 40},                 // raw 120, capped by (20 + 20) × 1
      {7200, 4, 200.f, 200.f, 1.f, 120},              // uncapped
      {601, 0, 20.f, 20.f, 1.f, 2},                   // 2.003 periods
      {1e9, 50, 1e6f, 1e6f, 3.f, 5000},               // a very long absence
      {-3600, 5, 20.f, 20.f, 1.f, 0},                 // a clock set back takes nothing away
      {1e30, 2000000000, 1e30f, 1e30f, 1e30f, 5000},  // nothing overflows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(ui::DialogIdleEarn::EarnFor(c.seconds, c.level, c.pricePower, c.priceSpeed, c.firePower),
              c.coins);
  }
}

// The video triples the capped amount: the raw 120 is first cut to 40, and 3 × 40 = 120 is paid.
// Tripling before the cap would leave the offer at 40.
TEST_F(IdleEarnDialogTest, CollectPaysTheEarningsAndTheVideoTriplesThem) {
  for (bool video : {false, true}) {
    SCOPED_TRACE(video);
    TearDown();
    SetUp();
    StartAds(AdsMode::Instant);
    OpenMenu();
    Data().CurrentLevel = 4;
    Away(7200);
    ui::DialogIdleEarn* dialog = Dialogs->DialogIdleEarn();
    dialog->Show();
    Frame();
    EXPECT_EQ(dialog->TextCoin->GetText(), "40");
    (video ? dialog->ButtonX3 : dialog->ButtonCollect)->Press();
    Frames(3);
    RunFor(2.f);
    EXPECT_EQ(Data().Coin, 1000 + (video ? 120 : 40));
    EXPECT_FALSE(Open(dialog));
  }
}

// After the error the dialog has to stay open with nothing credited, so the player can still take
// the plain reward.
TEST_F(IdleEarnDialogTest, AVideoErrorShowsTheNoAdsHintAndKeepsTheOffer) {
  StartAds(AdsMode::Error);
  OpenMenu();
  Away(3600);
  ui::DialogIdleEarn* dialog = Dialogs->DialogIdleEarn();
  dialog->Show();
  Frame();
  dialog->ButtonX3->Press();
  Frames(3);
  EXPECT_EQ(Hint(), "no ads");
  RunFor(1.f);
  EXPECT_TRUE(Open(dialog));
  EXPECT_EQ(Data().Coin, 1000);
}

}  // namespace
}  // namespace kelvorin::testing
